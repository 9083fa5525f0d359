// The word-processor filler on the sample templates: every key of its order
// replaced or kept as the estimate says, read back before the hand-over;
// the separator around the dash sums; a template that cannot be opened.
#include "FillersTest.h"

using namespace fillers_test;

// Uses FillersTest's fixtures: apply, fillWord, templateText and the message and read counters.
class WordFillerTest : public FillersTest {};

TEST_F(WordFillerTest, EveryWordSampleIsFilledWithEveryPartySet)
{
    apply({});
    // Each of the four sample formats is filled. Every step of the word filler's order must be
    // done, and no '#', '$' or '!' may remain.
    for (const char* name : {"Договор на проектирование.doc", "Акт сдачи-приемки.rtf", "Сопроводительное письмо.htm",
                             "Служебная записка.txt"}) {
        const QString before = templateText(kFolder + u8(name));
        const QString after = fillWord(name);
        expectEveryStepDone(Filler::Word, before, after, name);
        for (const QChar mark : {u'#', u'$', u'!'})
            EXPECT_FALSE(after.contains(mark)) << name << ":\n" << after.toStdString();
    }
    // Four templates and four reads, one read for each fill.
    EXPECT_EQ(sourceReads_, 4);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

TEST_F(WordFillerTest, ContractReadsAsTheEstimateSays)
{
    apply({});
    const QString text = fillWord("Договор на проектирование.doc");
    // Fragments of the filled contract with the default options. Amounts use the comma separator,
    // amounts in words follow the figures, and each party's signature line carries the abbreviated
    // name.
    for (const char* part : {"ДОГОВОР № 12-Д", "01 Февраля 2024", "ООО «Ромашка», именуемое",
                             "действует Директор Сидоров Сидор Сидорович на основании Устава, с одной",
                             "и Общество с ограниченной ответственностью «Звезда», именуемое", "действует Генеральный директор Звездин Иван Петрович на основании Устава, с другой",
                             "проектирования: Ассоциация «СРО „Проектировщики“», регистрационный номер П-001.",
                             "принимает на себя проектирование апс на объекте «Склад № 3»",
                             "сметой № 7 от 05.03.2024", "договора (смету составил Петров П. П.).", "1407 руб. (Одна тысяча четыреста семь рублей 00 копеек)", "НДС 20% — 234,5 руб.",
                             "(Одна тысяча сто семьдесят два рубля 50 копеек)", "коэффициента пересчета 1,25 (письмо Минрегиона № 5)",
                             "повышающего коэффициента 1,2.", "охранная сигнализация — 1151,45 руб.", "\nЗаказчик:",
                             "_______________ Сидоров С.С.", "_______________ Звездин И.П.", "ОГРН 1026900000001\n",
                             "Эл. почта: romashka@example.ru\n", "Юридический адрес: г. Москва, ул. Тверская, 1\n",
                             "Тел. 495-000-00-00\n", "ИНН 7701000002, КПП 770101002\nОГРН 1027700000002\n",
                             "Р/с 40702810100000000003 в Московский банк\n", "К/с 30101810100000000004, БИК 044525001\n",
                             "Эл. почта: zvezda@example.ru\n"}) {
        EXPECT_TRUE(text.contains(u8(part))) << part << "\n" << text.toStdString();
    }
    // Filling leaves the process's decimal separator as it was, a comma here.
    EXPECT_EQ(format::settings().decimalSeparator, u',');
}

// A fresh installation: the installed card captions and sample parties fill
// every requisite line of the contract, so each line reads whole.
TEST_F(WordFillerTest, InstalledPartiesFillTheContractsRequisites)
{
    const char* name = "Договор на проектирование.doc";
    // Six customer and contractor pairs from the installed data are checked. A line ending in a
    // space or comma, or containing " ,", a double space or "..", would show a requisite left
    // empty.
    for (int customer = 1; customer <= 3; ++customer)
        for (int contractor = 1; contractor <= 2; ++contractor) {
            applyInstalledParties(customer, contractor);
            const QString text = fillWord(name);
            const std::string which = std::to_string(customer) + "/" + std::to_string(contractor);
            for (const QChar mark : {u'#', u'$', u'!'})
                EXPECT_FALSE(text.contains(mark)) << which << "\n" << text.toStdString();
            for (const QString& line : text.split(u'\n'))
                EXPECT_FALSE(line.endsWith(u' ') || line.endsWith(u',') || line.contains(u8(" ,")) || line.contains(u8("  ")) ||
                             line.contains(u8("..")))
                    << which << ": " << line.toStdString();
        }

    // One pair is then checked in full: heads, registration line, requisites and signatures.
    applyInstalledParties(1, 1);
    const QString text = fillWord(name);
    for (const char* part : {"от имени которого действует Генеральный директор Воронцов Игорь Анатольевич на основании Устава, с одной",
                             "от имени которого действует Генеральный директор Кольцов Андрей Викторович на основании Устава, с другой",
                             "проектирования: Ассоциация «СРО „Проектный союз“», регистрационный номер П-000-0000.",
                             "Юридический адрес: 197000, г. Санкт-Петербург, Лесной пр., д. 41, лит. Б, пом. 12-Н\n",
                             "Тел. +7 (812) 000-70-70\n", "ИНН 6252760187, КПП 781001001\nОГРН 1955597971144\n",
                             "Р/с 40702810700000098765 в ПАО «Банк „Невская линия“»\n", "К/с 30101810900000000555, БИК 044030555\n",
                             "Эл. почта: smeta@sev-zvezda.example\n", "ОГРН 1083016613188\n", "Эл. почта: office@ladoga-bereg.example\n",
                             "_______________ Воронцов И.А.", "_______________ Кольцов А.В.",
                             "и Общество с ограниченной ответственностью «Бюро пожарной автоматики „Северная звезда“», именуемое",
                             "Подрядчик:\nООО «Северная звезда»\n"})
        EXPECT_TRUE(text.contains(u8(part))) << part << "\n" << text.toStdString();
}

TEST_F(WordFillerTest, ActHasTheDashSumsAndThePointSurvives)
{
    apply({});
    // The separator is switched to a point. The dash form still writes roubles and kopecks joined
    // by '-', as in 1407-00 and 234-50.
    format::settings().decimalSeparator = u'.';
    const QString text = fillWord("Акт сдачи-приемки.rtf");
    for (const char* part : {"составляет 1407-00 руб. (Одна тысяча четыреста семь рублей 00 копеек)", "НДС 20% — 234-50 руб.",
                             "(Двести тридцать четыре рубля 50 копеек)", "пожарная сигнализация — 0-00 руб. (Ноль рублей 00 копеек)",
                             "— 21-05 руб. (Двадцать один рубль 05 копеек)", "Итого без НДС — 1172-50 руб.", "12 Декабря 2026",
                             "от 01.02.2024", "от 05.03.24", "Заказчик: Директор",
                             "представитель Заказчика (ООО «Ромашка») — Директор Сидоров Сидор Сидорович, с одной",
                             "представитель Подрядчика (ООО «Звезда») — Генеральный директор Звездин Иван Петрович, с другой",
                             "Подрядчик: Генеральный директор _______________ Звездин И.П."}) {
        EXPECT_TRUE(text.contains(u8(part))) << part << "\n" << text.toStdString();
    }
    // The word processor keeps the process's separator; the dash form puts it back.
    EXPECT_EQ(format::settings().decimalSeparator, u'.');
}

TEST_F(WordFillerTest, WithoutCustomerAndContractorTheirKeysVanishOrStay)
{
    // Customer, contractor and coefficient are all switched off.
    apply({.customer = false, .contractor = false, .coefficientOn = false});
    const char* name = "Договор на проектирование.doc";
    const QString before = templateText(kFolder + u8(name));
    const QString text = fillWord(name);
    expectEveryStepDone(Filler::Word, before, text, name);
    // No customer: every customer key and the customer's heading vanish.
    for (const char* gone : {"#ЗАК", "Заказчик:", "Ромашка", "Сидоров", "1026900000001", "romashka@", "заказчика#"})
        EXPECT_FALSE(text.contains(u8(gone), Qt::CaseInsensitive)) << gone;
    EXPECT_TRUE(text.contains(u8(", именуемое в дальнейшем «Заказчик», от имени которого действует   на основании , с одной")));
    EXPECT_TRUE(text.contains(u8("ОГРН \n"))) << text.toStdString();
    // No contractor: its name and caption keys stay as typed.
    for (const char* kept : {"и #Полное наименование#, именуемое", "Подрядчик:\n#ПОДРЯДЧИК\n", "#Должность руководителя# #Руководитель# на основании #Действует на основании#",
                             "#?Руководитель#", "ИНН #ИНН#, КПП #КПП#", "К/с #Корр. счёт#, БИК #БИК#", "Эл. почта: #E-mail#"})
        EXPECT_TRUE(text.contains(u8(kept))) << kept;
    // The coefficient not in force is 0 for the word processor too.
    EXPECT_TRUE(text.contains(u8("повышающего коэффициента 0.")));
}

TEST_F(WordFillerTest, NullDatesEmptyTheirKeys)
{
    // With null dates the contract number line ends right after the number, and the estimate date
    // is left empty.
    apply({.nullDates = true});
    const char* name = "Договор на проектирование.doc";
    const QString before = templateText(kFolder + u8(name));
    const QString text = fillWord(name);
    expectEveryStepDone(Filler::Word, before, text, name);
    EXPECT_TRUE(text.contains(u8("ДОГОВОР № 12-Д\n")));
    EXPECT_TRUE(text.contains(u8("сметой № 7 от , являющейся")));
    // The word processor takes a null coefficient's text, which is empty.
    EXPECT_TRUE(text.contains(u8("коэффициента пересчета  (письмо")));
}

TEST_F(WordFillerTest, AWordRequestThatCannotOpenTheTemplateShowsTheErrorAndLeavesNoOffice)
{
    apply({});
    ReadingWordFiller filler(reader());
    // The office is started first. A failed open must still end it, show exactly one message and
    // hand over one result.
    office::Office::instance().ensureRunning();
    filler.FillWordTemplate(dir_.file(QStringLiteral("нет такого.doc")));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(filler.handedOver, 1); // what there is goes to the user
    EXPECT_FALSE(office::Office::instance().processAlive());
}
