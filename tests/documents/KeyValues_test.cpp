// The values of the template keys for one fill, on a real project database
// (a copy of the installed empty project) and a captions file written here:
// each filler's sequence, the forms, the conditions, the caption keys and
// the decimal separator around the dash sums.

#include "documents/KeyValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "platform/ini/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <stdexcept>

using namespace documents;

namespace {

const QStringList kGenitiveMonths = {"Января", "Февраля", "Марта", "Апреля", "Мая", "Июня",
                                     "Июля", "Августа", "Сентября", "Октября", "Ноября", "Декабря"};

// Builds a Money from a literal written with a point. The point is first swapped for the current
// decimal separator so that Money::fromText reads it under any settings; for example, "234.5"
// becomes "234,5" under the Russian settings put in place by SetUp.
Money amount(const char* text)
{
    return *Money::fromText(QString::fromLatin1(text).replace(u'.', format::settings().decimalSeparator));
}

// Copies the empty project database into a temporary directory and opens the project, AGENT and
// FIRM tables. It then fills one record of each, writes a captions file and points sources_ at all
// of it. TearDown puts back the process-wide format settings, which both the tests and the fills
// change.
class KeyValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // saved_ keeps the settings as they were before the test. The tests change
        // decimalSeparator, and some fills leave it changed, as
        // DecimalPointBecomesCommaAtTheFillersPlace shows.
        saved_ = format::settings();
        // With these genitive month names, the long date forms read as in "05 Марта 2024", which
        // the cases expect.
        format::settings() = format::russianSettings();
        for (int m = 0; m < 12; ++m)
            format::settings().longMonthNames[m] = kGenitiveMonths[m];

        const QString file = dir_.file(QStringLiteral("project.mdb"));
        // Working on a copy keeps the edits of setFields out of the installed file. The ASSERT
        // ends SetUp if the copy fails.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb"), file));
        // The database is opened with mode=rw, so that edit and post can store the values set
        // below.
        connection_.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), file));
        P_.setSql(QStringLiteral("SELECT * FROM [проект]"));
        PA_.setSql(QStringLiteral("SELECT * FROM AGENT"));
        FA_.setSql(QStringLiteral("SELECT * FROM FIRM"));
        // Each query must be open before setFields edits its current record.
        for (db::Query* q : {&P_, &PA_, &FA_})
            q->open();

        // Sets the project values. The non-empty contract number makes the contract keys appear.
        // Coefficient 1.2 with its switch on is in force, and the inflation coefficient is 1.25
        // with a VAT rate of 20. "Основание" is written in mixed case so that both the "#ВИД
        // РАБОТ" and "$ВИД РАБОТ" forms can be checked. "З_Дополнительно" is what the workbook's
        // "#ОСНОВАНИЕ" shows.
        setFields(P_, {{"Номер", "7"}, {"Дата", QDate(2024, 3, 5)}, {"Номер договора", "12-Д"},
                       {"Дата договора", QDate(2024, 2, 1)}, {"Договорный коэфф", 1.2}, {"Договорный коэфф вкл", true},
                       {"Действ коэфф инфляции", 1.25}, {"НДС", 20}, {"Письмо", "Письмо №5"}, {"З_Объект", "Склад"},
                       {"З_Адрес", "ул. Мира, 1"}, {"З_Дополнительно", "Техзадание"}, {"Основание", "Монтаж СИСТЕМЫ"},
                       {"Пользователь", "Петров П. П."}});
        // The customer's three-word РукФИО is shortened to "Сидоров С.С." for "#?ЗАК ФИО", and
        // Info0 becomes the text of "#ЗАК ОСНОВА".
        setFields(PA_, {{"Полное наименование", "ООО «Ромашка»"}, {"РукДолжность", "Директор"},
                        {"РукФИО", "Сидоров Сидор Сидорович"}, {"ЮрАдрес", "юр"}, {"ФактАдрес", "факт"}, {"Телефон", "тел"},
                        {"Факс", "факс"}, {"ИНН", "инн"}, {"КПП", "кпп"}, {"Банк", "банк"}, {"БанкРсч", "рсч"},
                        {"БанкКорСч", "корсч"}, {"БанкБик", "бик"}, {"Info0", "Устава"}});
        // Info1 to Info9 get "доп1" to "доп9". These are the texts of the customer caption keys
        // "#ДОП n#".
        PA_.edit();
        for (int i = 1; i <= 9; ++i)
            PA_.fieldByName(QStringLiteral("Info%1").arg(i)).setAsString(QStringLiteral("доп%1").arg(i));
        PA_.post();
        setContractor(QStringLiteral("ООО «Звезда»"));

        // Section Tab25 gives the contractor captions for Edit1 to Edit40. Edit3 is left out and
        // Edit4 is present but empty, which is what contractorCaption mirrors.
        QByteArray captions = "[Tab25]\r\n";
        for (int i = 1; i <= 40; ++i) {
            if (i == 3)
                continue; // missing
            // An empty value for Edit4 gives an empty caption, and so the keys "##" and "#?#".
            captions += i == 4 ? QByteArray("Edit4=\r\n") : QStringLiteral("Edit%1=ПОЛЕ %1\r\n").arg(i).toUtf8();
        }
        captions += "[TabMore]\r\n";
        // Section TabMore gives the nine customer captions, with Edit2 left out; customerCaption
        // mirrors this.
        for (int i = 1; i <= 9; ++i)
            if (i != 2)
                captions += QStringLiteral("Edit%1=ДОП %1\r\n").arg(i).toUtf8();
        sources_.captionsFile = dir_.write(QStringLiteral("infostr.ini"), captions);

        sources_.project = &P_;
        sources_.customer = &PA_;
        sources_.contractor = &FA_;
        // A non-empty customer field text means a customer is shown.
        // NoCustomerEmptiesEveryCustomerKeyInTheSameOrder clears it.
        sources_.customerFieldText = QStringLiteral("ООО «Ромашка»");
        // A fixed today keeps the current-date keys and "#ГОД" (2026) independent of the clock.
        sources_.today = QDate(2026, 12, 12);
        // The figures agree with each other: 1172.5 + 234.5 = 1407. The three chapter costs feed
        // "ИТОГ.ПС", "ИТОГ.СО" and "ИТОГ.ОС" in that order, going by the cases below (0, 21.05 and
        // 1000000.99).
        sources_.figures.EstimateVat = amount("234.5");
        sources_.figures.EstimateWithCoefficient = amount("1172.5");
        sources_.figures.EstimateTotal = amount("1407");
        sources_.figures.ChapterCosts = {amount("0"), amount("21.05"), amount("1000000.99")};
    }

    void TearDown() override { format::settings() = saved_; }

    // Edits the current record, sets each named field and posts. Tests call it between fills to
    // change a single value.
    static void setFields(db::Query& query, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        query.edit();
        for (const auto& [name, value] : values)
            query.fieldByName(QString::fromUtf8(name)).setValue(value);
        query.post();
    }

    // Sets the name and gives each of the forty Info fields three words "ФамилияN Имя Отчество".
    // The short form of each is then "ФамилияN И.О.". An empty name stands for no contractor.
    void setContractor(const QString& name)
    {
        FA_.edit();
        FA_.fieldByName(QStringLiteral("Name")).setAsString(name);
        for (int i = 1; i <= 40; ++i)
            FA_.fieldByName(QStringLiteral("Info%1").arg(i)).setAsString(QStringLiteral("Фамилия%1 Имя Отчество").arg(i));
        FA_.post();
    }

    // Each call builds the steps afresh from the current sources, so edits made between two fills
    // show in the second.
    std::vector<FillStep> fill(Filler filler) { return BuildFillSteps(filler, sources_); }

    // Keys come out in step order with duplicates kept, so a key filled twice is counted twice.
    static QStringList keysOf(const std::vector<FillStep>& steps)
    {
        QStringList keys;
        for (const FillStep& step : steps)
            keys << step.key;
        return keys;
    }

    // The step of a key; fails the test when there is none.
    static const FillStep& stepOf(const std::vector<FillStep>& steps, const QString& key)
    {
        // The first step with the key is returned. For "#UNKNOWNKEY#" that is the contractor's, so
        // the customer's step is reached with lastIndexOf instead.
        for (const FillStep& step : steps)
            if (step.key == key)
                return step;
        // The exception ends the test, and gtest reports it as a failure.
        throw std::runtime_error("no step for " + key.toStdString());
    }
    static QString textOf(const std::vector<FillStep>& steps, const char* key)
    {
        return stepOf(steps, QString::fromUtf8(key)).text;
    }
    static bool hasKey(const std::vector<FillStep>& steps, const char* key)
    {
        return keysOf(steps).contains(QString::fromUtf8(key));
    }

    format::Settings saved_;
    testing_support::TempDir dir_;
    db::Connection connection_;
    // The queries are declared after connection_, so they are built after it and destroyed before
    // it. dir_ is destroyed last of the three, after the connection has gone.
    db::Query P_{connection_, QStringLiteral("P")};
    db::Query PA_{connection_, QStringLiteral("PA")};
    db::Query FA_{connection_, QStringLiteral("FA")};
    KeySources sources_;
};

// Field 3 has no caption line, which gives "UNKNOWNKEY", and field 4 has an empty one; every other
// field is "ПОЛЕ n".
QString contractorCaption(int i)
{
    return i == 3 ? QStringLiteral("UNKNOWNKEY") : i == 4 ? QString() : QStringLiteral("ПОЛЕ %1").arg(i);
}
// Only customer field 2 lacks a caption.
QString customerCaption(int i)
{
    return i == 2 ? QStringLiteral("UNKNOWNKEY") : QStringLiteral("ДОП %1").arg(i);
}

QStringList list(std::initializer_list<const char*> keys)
{
    QStringList out;
    for (const char* key : keys)
        out << QString::fromUtf8(key);
    return out;
}

// These are the customer keys in the order the fills emit them, after "#ЗАКАЗЧИК".
const QStringList kCustomerKeys = list({"#ЗАК ДОЛЖНОСТЬ", "#?ЗАК ФИО", "#ЗАК ФИО", "#ЗАК ЮР", "#ЗАК ФАКТ", "#ЗАК ТЕЛ", "#ЗАК ФАКС",
                                        "#ЗАК ИНН", "#ЗАК КПП", "#ЗАК БАНК", "#ЗАК РСЧ", "#ЗАК КОРСЧ", "#ЗАК БИК", "#ЗАК ОСНОВА"});
// Each filler emits these six sums three times, under the prefixes "#", "#ф1" and "#ф2": 18 keys
// in all.
const QStringList kSumKeys = list({"СУММА НДС", "ВСЕГО БЕЗ НДС", "ВСЕГО ПО СМЕТЕ", "ИТОГ.ПС", "ИТОГ.СО", "ИТОГ.ОС"});

QStringList sumKeys(const char* prefix)
{
    QStringList out;
    for (const QString& key : kSumKeys)
        out << QString::fromUtf8(prefix) + key;
    return out;
}

// "#ПОДРЯДЧИК" is followed by a full and a short key for each of the 40 fields: 1 + 80 = 81 keys.
// NoContractorLeavesItsKeysAsTyped subtracts these 81.
QStringList contractorBlock()
{
    QStringList out = list({"#ПОДРЯДЧИК"});
    for (int i = 1; i <= 40; ++i)
        out << u'#' + contractorCaption(i) + u'#' << QStringLiteral("#?") + contractorCaption(i) + u'#';
    return out;
}

// The customer fields get only the full form of the key, nine in all.
QStringList customerCaptionKeys()
{
    QStringList out;
    for (int i = 1; i <= 9; ++i)
        out << u'#' + customerCaption(i) + u'#';
    return out;
}

TEST_F(KeyValuesTest, WordSequenceWithEveryPartySetMakes145Replacements)
{
    // The count is 81 contractor keys, plus 2, 14 and 9 customer keys, plus 21 project keys and 18
    // sums: 145.
    const QStringList expected = contractorBlock() + list({"#ЗАКАЗЧИК", "!Заказчик:"}) + kCustomerKeys + customerCaptionKeys()
                               + list({"#ТЕКУЩАЯ ДАТА", "#ф1ТЕКУЩАЯ ДАТА", "#ф2ТЕКУЩАЯ ДАТА", "#ГОД", "#НОМЕР СМЕТЫ",
                                       "#ДАТА СМЕТЫ", "#ф1ДАТА СМЕТЫ", "#ф2ДАТА СМЕТЫ", "#НОМЕР ДОГОВОРА", "#ДАТА ДОГОВОРА",
                                       "#ф1ДАТА ДОГОВОРА", "#ф2ДАТА ДОГОВОРА", "#ОБЪЕКТ", "#АДРЕС ОБЪЕКТА", "#ВИД РАБОТ",
                                       "$ВИД РАБОТ", "#СМЕТУ СОСТАВИЛ", "#ИНФЛ.КОЭФФ", "#ИНФЛ.ОСНОВАНИЕ", "#ДОГ.КОЭФФ", "#НДС%"})
                               + sumKeys("#") + sumKeys("#ф1") + sumKeys("#ф2");
    const auto steps = fill(Filler::Word);
    EXPECT_EQ(keysOf(steps), expected);
    EXPECT_EQ(steps.size(), 145u);
}

TEST_F(KeyValuesTest, ExcelSequenceMakesAtMost143Replacements)
{
    // Excel puts the object, address, work kind, author and inflation keys first. It has no "$ВИД
    // РАБОТ" and no "!Заказчик:": 6 + 81 + 1 + 14 + 9 + 14 + 18 = 143.
    const QStringList expected = list({"#ОБЪЕКТ", "#АДРЕС ОБЪЕКТА", "#ВИД РАБОТ", "#СМЕТУ СОСТАВИЛ", "#ИНФЛ.КОЭФФ", "#ИНФЛ.ОСНОВАНИЕ"})
                               + contractorBlock() + list({"#ЗАКАЗЧИК"}) + kCustomerKeys + customerCaptionKeys()
                               + list({"#ТЕКУЩАЯ ДАТА", "#ф1ТЕКУЩАЯ ДАТА", "#ф2ТЕКУЩАЯ ДАТА", "#ГОД", "#НОМЕР СМЕТЫ",
                                       "#ДАТА СМЕТЫ", "#ф1ДАТА СМЕТЫ", "#ф2ДАТА СМЕТЫ", "#НОМЕР ДОГОВОРА", "#ДАТА ДОГОВОРА",
                                       "#ф1ДАТА ДОГОВОРА", "#ф2ДАТА ДОГОВОРА", "#ДОГ.КОЭФФ", "#НДС%"})
                               + sumKeys("#") + sumKeys("#ф1") + sumKeys("#ф2");
    const auto steps = fill(Filler::Excel);
    EXPECT_EQ(keysOf(steps), expected);
    EXPECT_EQ(steps.size(), 143u);
    // With a contract number set and a coefficient in force, no step hides a row.
    for (const FillStep& step : steps)
        EXPECT_EQ(step.hideRow, 0) << step.key.toStdString();
}

TEST_F(KeyValuesTest, WorkbookSubsetInItsOrder)
{
    const auto steps = fill(Filler::Workbook);
    // The workbook emits only these 16 keys, with "#ОБЪЕКТ" twice and "#ОСНОВАНИЕ" added. It has
    // no date forms and no sums.
    EXPECT_EQ(keysOf(steps), list({"#ОБЪЕКТ", "#АДРЕС ОБЪЕКТА", "#ВИД РАБОТ", "$ВИД РАБОТ", "#СМЕТУ СОСТАВИЛ", "#ЗАКАЗЧИК",
                                   "#ОБЪЕКТ", "#ПОДРЯДЧИК", "#ОСНОВАНИЕ", "#ИНФЛ.КОЭФФ", "#ИНФЛ.ОСНОВАНИЕ", "#ДОГ.КОЭФФ",
                                   "#НДС%", "#НОМЕР ДОГОВОРА", "#ДАТА ДОГОВОРА", "#НОМЕР СМЕТЫ"}));
    EXPECT_EQ(textOf(steps, "#ОСНОВАНИЕ"), "Техзадание");
    EXPECT_EQ(textOf(steps, "$ВИД РАБОТ"), "монтаж системы");
    // Only the figure keys carry a whole-cell formula; a text key such as "#ОБЪЕКТ" carries an
    // empty one.
    EXPECT_EQ(stepOf(steps, "#НДС%").wholeCellFormula, "20%");
    EXPECT_EQ(stepOf(steps, "#ДОГ.КОЭФФ").wholeCellFormula, "1,2");
    EXPECT_EQ(stepOf(steps, "#ОБЪЕКТ").wholeCellFormula, QString());
}

TEST_F(KeyValuesTest, ValueFormsWithDecimalComma)
{
    struct Case {
        Filler filler;
        const char* key;
        const char* expected;
    };
    // In Word, sums drop trailing zeros ("234,5", "0", "1407"), while Excel always shows two
    // decimals. The dash form is "234-50", and Excel puts an apostrophe in front of it. The words
    // form keeps the kopecks as digits in Word and spells them out in Excel. In Excel the
    // current-date keys and "#ГОД" carry the apostrophe, but "#ф1ДАТА СМЕТЫ" does not.
    const Case cases[] = {
        {Filler::Word, "#СУММА НДС", "234,5"},
        {Filler::Excel, "#СУММА НДС", "234,50"},
        {Filler::Word, "#ф1СУММА НДС", "234-50"},
        {Filler::Excel, "#ф1СУММА НДС", "'234-50"},
        {Filler::Word, "#ф2СУММА НДС", "Двести тридцать четыре рубля 50 копеек"},
        {Filler::Excel, "#ф2СУММА НДС", "Двести тридцать четыре рубля пятьдесят копеек"},
        {Filler::Word, "#ИТОГ.ПС", "0"},
        {Filler::Excel, "#ИТОГ.ПС", "0,00"},
        {Filler::Word, "#ф1ИТОГ.ПС", "0-00"},
        {Filler::Word, "#ф2ИТОГ.ПС", "Ноль рублей 00 копеек"},
        {Filler::Word, "#ф2ИТОГ.СО", "Двадцать один рубль 05 копеек"},
        {Filler::Excel, "#ф2ИТОГ.СО", "Двадцать один рубль пять копеек"},
        {Filler::Word, "#ИТОГ.ОС", "1000000,99"},
        {Filler::Word, "#ВСЕГО ПО СМЕТЕ", "1407"},
        {Filler::Excel, "#ф1ВСЕГО ПО СМЕТЕ", "'1407-00"},
        {Filler::Word, "#ДАТА СМЕТЫ", "05.03.2024"},
        {Filler::Word, "#ф1ДАТА СМЕТЫ", "05 Марта 2024"},
        {Filler::Word, "#ф2ДАТА СМЕТЫ", "05.03.24"},
        {Filler::Excel, "#ф1ДАТА СМЕТЫ", "05 Марта 2024"},
        {Filler::Word, "#ТЕКУЩАЯ ДАТА", "12.12.2026"},
        {Filler::Excel, "#ТЕКУЩАЯ ДАТА", "'12.12.2026"},
        {Filler::Excel, "#ф1ТЕКУЩАЯ ДАТА", "'12 Декабря 2026"},
        {Filler::Excel, "#ф2ТЕКУЩАЯ ДАТА", "'12.12.26"},
        {Filler::Word, "#ГОД", "2026"},
        {Filler::Excel, "#ГОД", "'2026"},
        {Filler::Word, "#ДАТА ДОГОВОРА", "01.02.2024"},
        {Filler::Workbook, "#ДАТА ДОГОВОРА", "01.02.2024"},
        {Filler::Word, "$ВИД РАБОТ", "монтаж системы"},
        {Filler::Word, "#ВИД РАБОТ", "Монтаж СИСТЕМЫ"},
        {Filler::Word, "#?ЗАК ФИО", "Сидоров С.С."},
        {Filler::Excel, "#?ЗАК ФИО", "Сидоров С.С."},
        {Filler::Word, "#ЗАК ОСНОВА", "Устава"},
        {Filler::Word, "#НДС%", "20%"},
        {Filler::Word, "#ИНФЛ.КОЭФФ", "1,25"},
        {Filler::Excel, "#ИНФЛ.КОЭФФ", "1,250"},
        {Filler::Workbook, "#ИНФЛ.КОЭФФ", "1,25"},
        {Filler::Word, "#ДОГ.КОЭФФ", "1,2"},
        {Filler::Word, "!Заказчик:", "Заказчик:"},
        {Filler::Word, "#ПОДРЯДЧИК", "ООО «Звезда»"},
        {Filler::Word, "#ПОЛЕ 1#", "Фамилия1 Имя Отчество"},
        {Filler::Word, "#?ПОЛЕ 1#", "Фамилия1 И.О."},
        {Filler::Excel, "#?ПОЛЕ 40#", "Фамилия40 И.О."},
        {Filler::Word, "#ДОП 9#", "доп9"},
    };
    // Each filler is built once and only its own cases are checked. A missing key throws from
    // stepOf.
    for (Filler filler : {Filler::Word, Filler::Excel, Filler::Workbook}) {
        const auto steps = fill(filler);
        for (const Case& c : cases)
            if (c.filler == filler) {
                EXPECT_EQ(textOf(steps, c.key).toStdString(), c.expected) << c.key;
            }
    }
    // The fills end with the comma they started with under the Russian settings.
    EXPECT_EQ(format::settings().decimalSeparator, u',');
}

TEST_F(KeyValuesTest, MissingAndEmptyCaptions)
{
    const auto steps = fill(Filler::Word);
    // The first field with a missing caption fills #UNKNOWNKEY#; the later
    // one of the customer meets nothing in a document, but is still a step.
    EXPECT_EQ(textOf(steps, "#UNKNOWNKEY#"), "Фамилия3 Имя Отчество");
    EXPECT_EQ(textOf(steps, "#?UNKNOWNKEY#"), "Фамилия3 И.О.");
    EXPECT_EQ(keysOf(steps).count(QStringLiteral("#UNKNOWNKEY#")), 2);
    // The empty caption of field 4 leaves just the marks around it.
    EXPECT_EQ(textOf(steps, "##"), "Фамилия4 Имя Отчество");
    EXPECT_EQ(textOf(steps, "#?#"), "Фамилия4 И.О.");
    // lastIndexOf picks the second "#UNKNOWNKEY#", which belongs to the customer. Its captionIndex
    // of 2 names the customer field whose caption is missing.
    const FillStep& unknownCustomer = steps[static_cast<std::size_t>(keysOf(steps).lastIndexOf(QStringLiteral("#UNKNOWNKEY#")))];
    EXPECT_EQ(unknownCustomer.text, "доп2");
    EXPECT_EQ(unknownCustomer.captionIndex, 2);
}

TEST_F(KeyValuesTest, NoCustomerEmptiesEveryCustomerKeyInTheSameOrder)
{
    // With no customer text shown, every step whose row comes from the customer keeps its key and
    // order but gets empty text. The contractor is unaffected.
    sources_.customerFieldText.clear();
    for (Filler filler : {Filler::Word, Filler::Excel}) {
        const auto steps = fill(filler);
        QStringList customerKeys;
        for (const FillStep& step : steps)
            if (step.row->source == Source::Customer) {
                customerKeys << step.key;
                EXPECT_EQ(step.text, QString()) << step.key.toStdString();
            }
        EXPECT_EQ(customerKeys, list({"#ЗАКАЗЧИК"}) + kCustomerKeys + customerCaptionKeys());
        // Word then emits "!ЗАКАЗЧИК:", in upper case and empty, right after "#ЗАКАЗЧИК", in place
        // of "!Заказчик:". Excel emits neither.
        EXPECT_FALSE(hasKey(steps, "!Заказчик:"));
        EXPECT_EQ(textOf(steps, "#ПОДРЯДЧИК"), "ООО «Звезда»");
    }
    const auto word = fill(Filler::Word);
    EXPECT_EQ(textOf(word, "!ЗАКАЗЧИК:"), QString());
    EXPECT_EQ(keysOf(word).indexOf(QStringLiteral("!ЗАКАЗЧИК:")), keysOf(word).indexOf(QStringLiteral("#ЗАКАЗЧИК")) + 1);
    EXPECT_FALSE(hasKey(fill(Filler::Excel), "!ЗАКАЗЧИК:"));
    // The workbook takes the field's text whatever the customer field shows.
    EXPECT_EQ(textOf(fill(Filler::Workbook), "#ЗАКАЗЧИК"), "ООО «Ромашка»");
}

TEST_F(KeyValuesTest, NoContractorLeavesItsKeysAsTyped)
{
    // An empty contractor name drops all 81 contractor keys from Word and Excel, leaving 64 and 62
    // steps. The workbook still emits "#ПОДРЯДЧИК", empty.
    setContractor(QString());
    for (Filler filler : {Filler::Word, Filler::Excel}) {
        const auto steps = fill(filler);
        EXPECT_FALSE(hasKey(steps, "#ПОДРЯДЧИК"));
        EXPECT_FALSE(hasKey(steps, "#ПОЛЕ 1#"));
        EXPECT_FALSE(hasKey(steps, "#?ПОЛЕ 1#"));
        EXPECT_EQ(steps.size(), filler == Filler::Word ? 145u - 81u : 143u - 81u);
    }
    EXPECT_EQ(textOf(fill(Filler::Workbook), "#ПОДРЯДЧИК"), QString());
}

TEST_F(KeyValuesTest, ContractNumberDecidesTheContractKeys)
{
    const QStringList contractKeys = list({"#НОМЕР ДОГОВОРА", "#ДАТА ДОГОВОРА", "#ф1ДАТА ДОГОВОРА", "#ф2ДАТА ДОГОВОРА"});
    // An empty contract number drops the four contract keys from Word and Excel.
    setFields(P_, {{"Номер договора", ""}});
    const auto word = fill(Filler::Word);
    const auto excel = fill(Filler::Excel);
    for (const QString& key : contractKeys) {
        EXPECT_FALSE(keysOf(word).contains(key)) << key.toStdString();
        EXPECT_FALSE(keysOf(excel).contains(key)) << key.toStdString();
    }
    // Excel hides row 5 where the number's replacement would have been.
    const auto hidden = std::find_if(excel.begin(), excel.end(), [](const FillStep& s) { return s.hideRow != 0; });
    ASSERT_NE(hidden, excel.end());
    EXPECT_EQ(hidden->hideRow, 5);
    EXPECT_TRUE(hidden->key.isEmpty());
    EXPECT_EQ(hidden[-1].key, "#ф2ДАТА СМЕТЫ");
    // The workbook fills both keys all the same.
    const auto workbook = fill(Filler::Workbook);
    EXPECT_EQ(textOf(workbook, "#НОМЕР ДОГОВОРА"), QString());
    EXPECT_EQ(textOf(workbook, "#ДАТА ДОГОВОРА"), "01.02.2024");

    // A number with a null date fills the number and empties the dates.
    setFields(P_, {{"Номер договора", "12-Д"}, {"Дата договора", QVariant()}, {"Дата", QVariant()}});
    for (Filler filler : {Filler::Word, Filler::Excel}) {
        const auto steps = fill(filler);
        EXPECT_EQ(textOf(steps, "#НОМЕР ДОГОВОРА"), "12-Д");
        for (const char* key : {"#ДАТА ДОГОВОРА", "#ф1ДАТА ДОГОВОРА", "#ф2ДАТА ДОГОВОРА", "#ДАТА СМЕТЫ", "#ф1ДАТА СМЕТЫ", "#ф2ДАТА СМЕТЫ"})
            EXPECT_EQ(textOf(steps, key), QString()) << key;
    }
}

TEST_F(KeyValuesTest, ContractCoefficientInForceOnlyWhenPositiveAndSwitchedOn)
{
    struct Case {
        QVariant coefficient;
        bool on;
        const char* text;           // Word, Excel and workbook text
        double excelNumber;         // Excel: a cell holding only the key
        bool row113;                // Excel: row 113 hidden
        const char* wholeCell;      // workbook: a cell holding only the key
    };
    // With the switch on and a value above zero, the text is "1,2", Excel gets the number 1.2 and
    // row 113 stays shown. Any other case gives "0", the number 0 and row 113 hidden. The
    // workbook's whole-cell formula follows the switch but not the sign: on with -0.5 gives
    // "-0,5", while off, or a null value, gives "0".
    const Case cases[] = {
        {1.2, false, "0", 0, true, "0"},
        {0, true, "0", 0, true, "0"},
        {1.2, true, "1,2", 1.2, false, "1,2"},
        {-0.5, true, "0", 0, true, "-0,5"},
        {QVariant(), true, "0", 0, true, "0"},
    };
    for (const Case& c : cases) {
        // Each case rewrites both fields, and the fills that follow read them.
        setFields(P_, {{"Договорный коэфф", c.coefficient}, {"Договорный коэфф вкл", c.on}});
        EXPECT_EQ(textOf(fill(Filler::Word), "#ДОГ.КОЭФФ").toStdString(), c.text) << c.coefficient.toString().toStdString();
        const FillStep excel = stepOf(fill(Filler::Excel), QStringLiteral("#ДОГ.КОЭФФ"));
        EXPECT_EQ(excel.text.toStdString(), c.text);
        EXPECT_EQ(excel.number, std::optional<double>(c.excelNumber));
        EXPECT_EQ(excel.hideRow, c.row113 ? 113 : 0);
        const FillStep workbook = stepOf(fill(Filler::Workbook), QStringLiteral("#ДОГ.КОЭФФ"));
        EXPECT_EQ(workbook.text.toStdString(), c.text);
        EXPECT_EQ(workbook.wholeCellFormula.toStdString(), c.wholeCell);
    }
}

TEST_F(KeyValuesTest, ExcelInflationCoefficientHasItsOwnForm)
{
    struct Case {
        QVariant value;
        bool replaced;
        const char* text;
        double number;
        const char* format;
    };
    // A positive or zero value is shown with three decimals under "0.000". A negative one becomes
    // a bare "0" under "0". A null value drops the key from the Excel steps.
    const Case cases[] = {
        {1.25, true, "1,250", 1.25, "0.000"},
        {0, true, "0,000", 0, "0.000"},
        {-1, true, "0", 0, "0"},
        {QVariant(), false, "", 0, ""},
    };
    for (const Case& c : cases) {
        setFields(P_, {{"Действ коэфф инфляции", c.value}});
        const auto steps = fill(Filler::Excel);
        // ASSERT rather than EXPECT, because stepOf would throw if the key were absent.
        ASSERT_EQ(hasKey(steps, "#ИНФЛ.КОЭФФ"), c.replaced);
        if (!c.replaced)
            continue;
        const FillStep& step = stepOf(steps, QStringLiteral("#ИНФЛ.КОЭФФ"));
        EXPECT_EQ(step.text.toStdString(), c.text);
        EXPECT_EQ(step.number, std::optional<double>(c.number));
        EXPECT_EQ(step.numberFormat.toStdString(), c.format);
    }
}

// In a spreadsheet the sums, the VAT rate and the coefficients are numbers
// shown as their texts; every other particular stays text, however much it
// looks like a number.
TEST_F(KeyValuesTest, ExcelNumbersAreTheFiguresOnly)
{
    // A VAT rate of 12.5 becomes "12,5%", the number 0.125 and the format "0.0%". The digit
    // strings of the estimate number, the bank account and the INN must stay text.
    setFields(P_, {{"НДС", 12.5}, {"Номер", "125"}});
    setFields(PA_, {{"БанкРсч", "40702810400000012345"}, {"ИНН", "7701234567"}});
    struct Case {
        const char* key;
        const char* text;
        double number;
        const char* format;
    };
    // Only the "#"-prefixed sums carry numbers; their "#ф1" and "#ф2" forms stay text.
    const Case numbers[] = {
        {"#СУММА НДС", "234,50", 234.5, "0.00"},       {"#ВСЕГО БЕЗ НДС", "1172,50", 1172.5, "0.00"},
        {"#ВСЕГО ПО СМЕТЕ", "1407,00", 1407, "0.00"},  {"#ИТОГ.ПС", "0,00", 0, "0.00"},
        {"#ИТОГ.ОС", "1000000,99", 1000000.99, "0.00"}, {"#НДС%", "12,5%", 0.125, "0.0%"},
        {"#ДОГ.КОЭФФ", "1,2", 1.2, "0.0"},             {"#ИНФЛ.КОЭФФ", "1,250", 1.25, "0.000"},
    };
    const auto steps = fill(Filler::Excel);
    for (const Case& c : numbers) {
        const FillStep& step = stepOf(steps, QString::fromUtf8(c.key));
        EXPECT_EQ(step.text.toStdString(), c.text) << c.key;
        EXPECT_EQ(step.number, std::optional<double>(c.number)) << c.key;
        EXPECT_EQ(step.numberFormat.toStdString(), c.format) << c.key;
    }
    int figures = 0;
    for (const FillStep& step : steps) {
        const bool figure = std::any_of(std::begin(numbers), std::end(numbers),
                                        [&](const Case& c) { return step.key == QString::fromUtf8(c.key); })
                            || step.key == QStringLiteral("#ИТОГ.СО");
        figures += figure ? 1 : 0;
        EXPECT_EQ(step.number.has_value(), figure) << step.key.toStdString() << " = " << step.text.toStdString();
    }
    EXPECT_EQ(figures, 9);
    // No Word step carries a number.
    for (const FillStep& step : fill(Filler::Word))
        EXPECT_FALSE(step.number) << step.key.toStdString();
}

TEST(NumberShownAs, ReadsPlainNumbersOnlyAndShowsThemAsWritten)
{
    struct Case {
        const char* text;
        QChar separator;
        std::optional<double> value;
        const char* format;
    };
    // Accepted are ASCII digits with an optional leading minus, at most one current separator with
    // digits on both sides, and an optional trailing "%", which divides by 100. The format has one
    // zero per written decimal and always uses a point: "1,250" gives 1.25 and "0.000", and
    // "16,67%" gives 0.1667 and "0.00%". Rejected are the other separator, spaces, dashes,
    // apostrophes, a plus sign, an exponent, a lone sign and non-ASCII digits.
    const Case cases[] = {
        {"11269,46", u',', 11269.46, "0.00"},  {"-5,00", u',', -5.0, "0.00"},  {"1,250", u',', 1.25, "0.000"},
        {"0", u',', 0.0, "0"},                 {"20%", u',', 0.2, "0%"},       {"12,5%", u',', 0.125, "0.0%"},
        {"16,67%", u',', 0.1667, "0.00%"},     {"1.5", u'.', 1.5, "0.0"},      {"1.5", u',', {}, ""},
        {"1 234,50", u',', {}, ""},            {"'1407-00", u',', {}, ""},     {"1407-00", u',', {}, ""},
        {"", u',', {}, ""},                    {"%", u',', {}, ""},            {"5,", u',', {}, ""},
        {",5", u',', {}, ""},                  {"-", u',', {}, ""},            {"+5", u',', {}, ""},
        {"1E5", u',', {}, ""},                 {"05.03.2024", u'.', {}, ""},   {"١٢", u',', {}, ""},
    };
    // This test has no fixture, so it saves and restores the settings itself.
    const format::Settings saved = format::settings();
    for (const Case& c : cases) {
        format::settings().decimalSeparator = c.separator;
        const auto shown = NumberShownAs(QString::fromUtf8(c.text));
        ASSERT_EQ(shown.has_value(), c.value.has_value()) << c.text;
        if (!shown)
            continue;
        EXPECT_EQ(shown->value, *c.value) << c.text;
        EXPECT_EQ(shown->format.toStdString(), c.format) << c.text;
    }
    format::settings() = saved;
}

TEST_F(KeyValuesTest, DecimalPointBecomesCommaAtTheFillersPlace)
{
    // With a point set, the workbook writes the inflation coefficient with the point and the
    // contract coefficient with a comma, and it leaves the comma set.
    format::settings().decimalSeparator = u'.';
    // The workbook writes the inflation coefficient before its switch, the
    // contract coefficient after it.
    const auto workbook = fill(Filler::Workbook);
    EXPECT_EQ(textOf(workbook, "#ИНФЛ.КОЭФФ"), "1.25");
    EXPECT_EQ(textOf(workbook, "#ДОГ.КОЭФФ"), "1,2");
    EXPECT_EQ(format::settings().decimalSeparator, u',');

    format::settings().decimalSeparator = u'.';
    // Word keeps the point, both in its plain forms and afterwards. The dash form is "234-50"
    // whatever the separator.
    const auto word = fill(Filler::Word);
    EXPECT_EQ(textOf(word, "#СУММА НДС"), "234.5");
    EXPECT_EQ(textOf(word, "#ф1СУММА НДС"), "234-50");
    EXPECT_EQ(format::settings().decimalSeparator, u'.');

    // Excel writes a comma into every form and leaves the comma set.
    const auto excel = fill(Filler::Excel);
    EXPECT_EQ(textOf(excel, "#ИНФЛ.КОЭФФ"), "1,250");
    EXPECT_EQ(textOf(excel, "#СУММА НДС"), "234,50");
    EXPECT_EQ(textOf(excel, "#ф1СУММА НДС"), "'234-50");
    EXPECT_EQ(format::settings().decimalSeparator, u',');
}

TEST_F(KeyValuesTest, DashFormPutsTheSeparatorBackOnEveryPath)
{
    const Money amounts[] = {amount("12.5"), amount("0"), amount("1000000.99")};
    for (QChar separator : {QChar(u','), QChar(u'.')}) {
        format::settings().decimalSeparator = separator;
        // The dash form comes out the same under either separator, and the separator set before
        // the call is back afterwards.
        EXPECT_EQ(DashSumTexts(amounts), (QStringList{"12-50", "0-00", "1000000-99"}));
        EXPECT_EQ(format::settings().decimalSeparator, separator);

        int calls = 0;
        // This formatter stands in for the real one. It checks that the separator is '-' while it
        // runs, so that "0.00" yields "12-50", and it throws on its second call.
        auto failing = [&](Money m) -> QString {
            EXPECT_EQ(format::settings().decimalSeparator, u'-');
            if (++calls == 2)
                throw std::runtime_error("formatting failed");
            return m.format(QStringLiteral("0.00"));
        };
        EXPECT_THROW(DashSumTexts(amounts, failing), std::runtime_error);
        // The separator is put back even when the formatter throws.
        EXPECT_EQ(format::settings().decimalSeparator, separator);
    }
}

TEST_F(KeyValuesTest, AFailingSourceLeavesTheSeparatorAsItWas)
{
    // A contractor record without most of its fields: the read fails in the
    // middle of the captions.
    db::Query narrow(connection_, QStringLiteral("narrow"));
    narrow.setSql(QStringLiteral("SELECT ID, Name, Info1 FROM FIRM"));
    narrow.open();
    // sources_ points at a local query that lives only through this test's fills.
    sources_.contractor = &narrow;
    for (Filler filler : {Filler::Word, Filler::Excel}) {
        format::settings().decimalSeparator = u',';
        // Only Word and Excel are tried; after each throw, the comma is still set.
        EXPECT_THROW(fill(filler), db::Error);
        EXPECT_EQ(format::settings().decimalSeparator, u',');
    }
}

// Captions are matched as the settings reader matches keys (either case,
// the first of a repeated key, "Edit02" is not "Edit2"), and a change of the
// file between two fills is in the second, however it was written.
TEST_F(KeyValuesTest, CaptionsAsTheReaderGivesThemAndChangedBetweenFills)
{
    // EDIT1 and edit1 both match Edit1, and the first wins, giving "Один". Edit02 matches no
    // field, so field 2 is unknown. The quotes around field 3 are dropped. Edit41 lies beyond the
    // forty fields.
    const QByteArray captions = "[tab25]\r\nEDIT1=Один\r\nedit1=дубль\r\nEdit02=ноль-два\r\nEdit3=\"В кавычках\"\r\n"
                                "Edit41=лишний\r\n[TABMORE]\r\nEdit9=ДОП 9\r\n";
    sources_.captionsFile = dir_.write(QStringLiteral("captions.ini"), captions);
    // Skips "#ПОДРЯДЧИК" and takes the full and short keys of fields 1 to 3.
    auto contractorKeys = [&] { return keysOf(fill(Filler::Word)).mid(1, 6); };
    EXPECT_EQ(contractorKeys(), (QStringList{"#Один#", "#?Один#", "#UNKNOWNKEY#", "#?UNKNOWNKEY#", "#В кавычках#", "#?В кавычках#"}));
    EXPECT_TRUE(keysOf(fill(Filler::Word)).contains(QStringLiteral("#ДОП 9#")));

    // Rewritten in place at once, same size: the file's times may not move.
    QByteArray same = captions;
    same.replace("Один", "Одна");
    ASSERT_EQ(same.size(), captions.size());
    QFile inPlace(sources_.captionsFile);
    ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
    inPlace.write(same);
    inPlace.close();
    // The next fill must show the new text, even though the size is unchanged.
    EXPECT_EQ(contractorKeys().front(), QStringLiteral("#Одна#"));

    // The value written under "Tab25" is found by the fill in the file's "[tab25]" section, as
    // field 2's caption.
    ini::IniFile(sources_.captionsFile).writeString(QStringLiteral("Tab25"), QStringLiteral("Edit2"), QStringLiteral("Два"));
    EXPECT_EQ(contractorKeys().mid(2, 2), (QStringList{"#Два#", "#?Два#"}));
}

TEST_F(KeyValuesTest, MissingCaptionsFileGivesUnknownKeys)
{
    sources_.captionsFile = dir_.file(QStringLiteral("absent.ini"));
    const auto steps = fill(Filler::Word);
    // Without the file, every caption is unknown: 40 contractor and 9 customer keys, 49 in all.
    // The first of them belongs to contractor field 1.
    EXPECT_EQ(keysOf(steps).count(QStringLiteral("#UNKNOWNKEY#")), 49);
    EXPECT_EQ(textOf(steps, "#UNKNOWNKEY#"), "Фамилия1 Имя Отчество");
}

} // namespace
