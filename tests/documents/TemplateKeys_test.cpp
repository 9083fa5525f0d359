// The key table itself: each filler's places are one unbroken sequence, and
// the keys browser's pages list the controls, variants and hints as the
// window shows them.

#include "documents/TemplateKeys.h"

#include <gtest/gtest.h>

#include <set>

using namespace documents;

namespace {

// Each filler's places, in the order KeysInOrder returns them, must be numbered 1, 2, 3 and so on
// with no gap or repeat.
TEST(TemplateKeyTable, EachFillerHasOneUnbrokenSequence)
{
    struct Expect {
        Filler filler;
        int places;
    };
    // The counts are fixed here, so adding a place to a filler means changing its count as well.
    for (const Expect& e : {Expect{Filler::Word, 60}, Expect{Filler::Excel, 58}, Expect{Filler::Workbook, 17}}) {
        const std::vector<KeyPlace> places = KeysInOrder(e.filler);
        ASSERT_EQ(int(places.size()), e.places);
        for (int i = 0; i < e.places; ++i)
            EXPECT_EQ(places[std::size_t(i)].order, i + 1);
    }
}

TEST(TemplateKeyTable, KeysAreUniqueAndMarked)
{
    std::set<QString> seen;
    for (const TemplateKey& key : TemplateKeyTable()) {
        // Comma separators have no key text and are exempt from the checks below.
        if (key.form == Form::CommaSeparator) {
            EXPECT_TRUE(key.keyText().isEmpty());
            continue;
        }
        const QString text = key.keyText();
        EXPECT_TRUE(text.startsWith(u'#') || text.startsWith(u'$') || text.startsWith(u'!')) << text.toStdString();
        // Uniqueness is by text together with source, so the same text may appear under two
        // sources; insert's second is false on a repeat.
        EXPECT_TRUE(seen.insert(text + QString::number(int(key.source))).second) << text.toStdString();
        // A key has a %1 placeholder exactly when it is built from captions.
        EXPECT_EQ(key.captions != Captions::None, text.contains(QLatin1String("%1"))) << text.toStdString();
        // A figure is set exactly for keys whose source is Figure.
        EXPECT_EQ(key.source == Source::Figure, key.figure != Figure::None) << text.toStdString();
    }
}

TEST(TemplateKeyTable, CaptionKeysAreBuiltExactlyFromTheCaption)
{
    const TemplateKey* text = nullptr;
    const TemplateKey* initials = nullptr;
    // Keeps the last Contractor caption key in Initials form and the last one in any other form.
    for (const TemplateKey& key : TemplateKeyTable())
        if (key.captions == Captions::Contractor)
            (key.form == Form::Initials ? initials : text) = &key;
    ASSERT_TRUE(text && initials);
    // The caption is used exactly as given, spaces included: " Телефон " becomes "# Телефон #".
    EXPECT_EQ(CaptionKey(*text, QStringLiteral(" Телефон ")), QStringLiteral("# Телефон #"));
    // An empty caption in initials form gives #?#.
    EXPECT_EQ(CaptionKey(*initials, QString()), "#?#");
    // A caption that is itself %1 is inserted once and not substituted again.
    EXPECT_EQ(CaptionKey(*text, QStringLiteral("%1")), "#%1#");
    EXPECT_EQ(CaptionSection(Captions::Contractor), "Tab25");
    EXPECT_EQ(CaptionSection(Captions::Customer), "TabMore");
    EXPECT_EQ(CaptionCount(Captions::Contractor), 40);
    // The nine customer captions match the nine entries of the keys browser's user-key list.
    EXPECT_EQ(CaptionCount(Captions::Customer), 9);
}

// One expected browser control: its page, object name, variants in list order, and hint with CRLF
// breaks.
struct ControlCase {
    BrowserPage page;
    const char* name;
    std::vector<const char*> variants;
    const char* hint;
};

TEST(BrowserControls, PagesInTabOrder)
{
    // Listed in tab order; a control with several variants has the plain key first, then the ф1
    // and ф2 forms, and DateBox3 ends with #ГОД.
    const std::vector<ControlCase> expected = {
        {BrowserPage::Data, "Edit22", {"#ЗАКАЗЧИК"}, "полное наименование Заказчика"},
        {BrowserPage::Data, "Edit23", {"#ПОДРЯДЧИК"}, "полное наименование Подрядчика"},
        {BrowserPage::Data, "Edit24", {"#ОБЪЕКТ"}, "наименование объекта"},
        {BrowserPage::Data, "Edit25", {"#АДРЕС ОБЪЕКТА"}, "адрес объекта"},
        {BrowserPage::Data, "Edit26", {"#ВИД РАБОТ"}, "наименование работ\r\nиз панели управления"},
        {BrowserPage::Data, "Edit1", {"#НОМЕР СМЕТЫ"}, "номер сметы"},
        {BrowserPage::Data, "DateBox1", {"#ДАТА СМЕТЫ", "#ф1ДАТА СМЕТЫ", "#ф2ДАТА СМЕТЫ"}, "дату сметы"},
        {BrowserPage::Data, "Edit3", {"#НОМЕР ДОГОВОРА"}, "номер договора"},
        {BrowserPage::Data, "DateBox2", {"#ДАТА ДОГОВОРА", "#ф1ДАТА ДОГОВОРА", "#ф2ДАТА ДОГОВОРА"}, "дату договора"},
        {BrowserPage::Data, "DateBox3", {"#ТЕКУЩАЯ ДАТА", "#ф1ТЕКУЩАЯ ДАТА", "#ф2ТЕКУЩАЯ ДАТА", "#ГОД"}, "текущую дату  составления документа"},
        {BrowserPage::Data, "Edit5", {"#ИНФЛ.КОЭФФ"}, "цифровое значение действующего коэффициента инфляции"},
        {BrowserPage::Data, "Edit6", {"#ИНФЛ.ОСНОВАНИЕ"}, "текстовую ссылку на документ,\r\nявляющийся основанием применения\r\nдействующего коэффициента инфляции"},
        {BrowserPage::Data, "Edit7", {"#ДОГ.КОЭФФ"}, "цифровое значение  договорного\r\nкоэффициента пересчета стоимости работ"},
        {BrowserPage::Data, "Edit28", {"#СМЕТУ СОСТАВИЛ"}, "фамилию и должность\r\nсоставителя сметы"},
        {BrowserPage::Totals, "NumBox5", {"#ВСЕГО БЕЗ НДС", "#ф1ВСЕГО БЕЗ НДС", "#ф2ВСЕГО БЕЗ НДС"}, "сметную стоимость без НДС"},
        {BrowserPage::Totals, "NumBox6", {"#ВСЕГО ПО СМЕТЕ", "#ф1ВСЕГО ПО СМЕТЕ", "#ф2ВСЕГО ПО СМЕТЕ"}, "сметную стоимость с НДС"},
        {BrowserPage::Totals, "NumBox7", {"#СУММА НДС", "#ф1СУММА НДС"}, "общую сумму НДС"},
        {BrowserPage::Totals, "Edit2", {"#НДС%"}, "процент НДС"},
        {BrowserPage::Customer, "Edit10", {"#ЗАК ДОЛЖНОСТЬ"}, "Должность руководителя заказчика"},
        {BrowserPage::Customer, "Edit11", {"#ЗАК ФИО"}, "фамилию, имя, отчество руководителя заказчика"},
        {BrowserPage::Customer, "Edit12", {"#ЗАК ЮР"}, "Юридический адрес заказчика"},
        {BrowserPage::Customer, "Edit13", {"#ЗАК ФАКТ"}, "Фактический адрес заказчика"},
        {BrowserPage::Customer, "Edit14", {"#ЗАК ТЕЛ"}, "номер телефона заказчика"},
        {BrowserPage::Customer, "Edit15", {"#ЗАК ФАКС"}, "номер факса заказчика"},
        {BrowserPage::Customer, "Edit16", {"#ЗАК ИНН"}, "ИНН заказчика"},
        {BrowserPage::Customer, "Edit17", {"#ЗАК КПП"}, "КПП заказчика"},
        {BrowserPage::Customer, "Edit18", {"#ЗАК БАНК"}, "наименование банка заказчика"},
        {BrowserPage::Customer, "Edit19", {"#ЗАК РСЧ"}, "номер расчетного счета заказчика"},
        {BrowserPage::Customer, "Edit20", {"#ЗАК КОРСЧ"}, "Корр.счет банка заказчика"},
        {BrowserPage::Customer, "Edit21", {"#ЗАК БИК"}, "БИК банка заказчика"},
        {BrowserPage::Customer, "Edit4", {"#ЗАК ОСНОВА"}, "основание деятельности заказчика"},
        {BrowserPage::Customer, "UBox", {}, ""},
    };
    const std::vector<BrowserControl> controls = BrowserControls();
    // Asserted rather than expected, so a size mismatch stops the test before the loop indexes
    // past either vector.
    ASSERT_EQ(controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ControlCase& e = expected[i];
        const BrowserControl& c = controls[i];
        EXPECT_EQ(c.page, e.page) << e.name;
        EXPECT_EQ(c.name.toStdString(), e.name);
        QStringList variants;
        for (const char* v : e.variants)
            variants << QString::fromUtf8(v);
        // Variants are built with fromUtf8 from the literals so the Cyrillic keys compare as
        // Unicode text.
        EXPECT_EQ(c.variants, variants) << e.name;
        EXPECT_EQ(c.hint.toStdString(), e.hint) << e.name;
    }
    // Only the last control, UBox with no variants and no hint, is checked for captions: its
    // entries come from the customer captions.
    EXPECT_EQ(controls.back().captions, Captions::Customer);
}

} // namespace
