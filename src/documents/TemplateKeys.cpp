/*
 * Keeps the whole template-key vocabulary in one constexpr table and derives every per-use view
 * from it. Rows are written with short helpers and aliases so each stays on one line: at and no
 * build a filler's FillerUse, while data, totals, customer and hidden build the browser entry.
 * KeysInOrder picks the rows a filler uses and sorts them into that filler's sequence. The caption
 * functions give the captions file's section, count and expanded key for caption rows.
 * BrowserControls merges the rows that share a control into one control carrying its variants.
 * Nothing is mutable, so every caller sees the same rows.
 */
#include "documents/TemplateKeys.h"

#include <algorithm>
#include <array>

namespace documents {

namespace {

// Order 0 makes KeysInOrder skip the row for that filler, so the key stays in the document as
// typed.
constexpr FillerUse no{};
// Builds one filler's column entry. By default the row is used under its condition, hides no row
// and has no second place. For example, at(35, Yes, 5) on "#НОМЕР ДОГОВОРА" gives Excel place 35
// and hides sheet row 5 when no contract number is set.
constexpr FillerUse at(std::uint8_t order, Use use = Use::Yes, std::uint16_t hideRow = 0, std::uint8_t again = 0)
{
    return FillerUse{order, use, hideRow, again};
}
// Ties the entry to the Data page; totals and customer do the same for their pages. Only the first
// row of a control carries a hint, and later variants leave it null.
constexpr BrowserEntry data(std::uint8_t position, const char* control, const char* hint = nullptr)
{
    return BrowserEntry{BrowserPage::Data, position, control, hint};
}
constexpr BrowserEntry totals(std::uint8_t position, const char* control, const char* hint = nullptr)
{
    return BrowserEntry{BrowserPage::Totals, position, control, hint};
}
constexpr BrowserEntry customer(std::uint8_t position, const char* control, const char* hint = nullptr)
{
    return BrowserEntry{BrowserPage::Customer, position, control, hint};
}
// Its page is None, so BrowserControls leaves the row out of the browser.
constexpr BrowserEntry hidden{};

// Aliases exist only so a table row fits on one line; they add no meaning beyond their enum
// values.
constexpr Use Yes = Use::Yes;
constexpr Use Apostrophe = Use::Apostrophe;
constexpr Use Unconditional = Use::Unconditional;
constexpr Use WholeCellNumber = Use::WholeCellNumber;

constexpr auto P = Source::Project;
constexpr auto PA = Source::Customer;
constexpr auto FA = Source::Contractor;
constexpr auto Fig = Source::Figure;
constexpr auto Today = Source::Today;
// A Fixed row's value is its field text, for example "Заказчик:" for the "!Заказчик:" row.
constexpr auto Fixed = Source::None;

constexpr auto Always = Condition::Always;
constexpr auto Contractor = Condition::ContractorSet;
constexpr auto CustomerSet = Condition::CustomerSet;
constexpr auto CustomerNotSet = Condition::CustomerNotSet;
constexpr auto Contract = Condition::ContractNumberSet;
constexpr auto InForce = Condition::ContractCoefficientInForce;

constexpr auto Keep = Otherwise::LeaveAsTyped;
constexpr auto Empty = Otherwise::Empty;
constexpr auto Zero = Otherwise::Zero;

// Only Captions::None gets an alias; the two caption rows of each kind spell Captions::Contractor
// or Captions::Customer in full.
constexpr auto NoCaptions = Captions::None;

// clang-format off
// Rows in the Word filler's order. Columns: key, source, field, figure, form,
// condition, otherwise, captions, Word, Excel, workbook, browser.
constexpr std::array kTable = std::to_array<TemplateKey>({
    {"#ПОДРЯДЧИК", FA, "Name", Figure::None, Form::Text, Contractor, Keep, NoCaptions, at(1), at(8), at(8, Unconditional), data(2, "Edit23", "полное наименование Подрядчика")},
    {"#%1#", FA, "Info%1", Figure::None, Form::Text, Contractor, Keep, Captions::Contractor, at(2), at(9), no, hidden},
    {"#?%1#", FA, "Info%1", Figure::None, Form::Initials, Contractor, Keep, Captions::Contractor, at(3), at(10), no, hidden},
    {"#ЗАКАЗЧИК", PA, "Полное наименование", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(4), at(11), at(6, Unconditional), data(1, "Edit22", "полное наименование Заказчика")},
    {"!Заказчик:", Fixed, "Заказчик:", Figure::None, Form::Fixed, CustomerSet, Keep, NoCaptions, at(5), no, no, hidden},
    {"!ЗАКАЗЧИК:", Fixed, "", Figure::None, Form::Fixed, CustomerNotSet, Keep, NoCaptions, at(6), no, no, hidden},
    {"#ЗАК ДОЛЖНОСТЬ", PA, "РукДолжность", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(7), at(12), no, customer(1, "Edit10", "Должность руководителя заказчика")},
    {"#?ЗАК ФИО", PA, "РукФИО", Figure::None, Form::Initials, CustomerSet, Empty, NoCaptions, at(8), at(13), no, hidden},
    {"#ЗАК ФИО", PA, "РукФИО", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(9), at(14), no, customer(2, "Edit11", "фамилию, имя, отчество руководителя заказчика")},
    {"#ЗАК ЮР", PA, "ЮрАдрес", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(10), at(15), no, customer(3, "Edit12", "Юридический адрес заказчика")},
    {"#ЗАК ФАКТ", PA, "ФактАдрес", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(11), at(16), no, customer(4, "Edit13", "Фактический адрес заказчика")},
    {"#ЗАК ТЕЛ", PA, "Телефон", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(12), at(17), no, customer(5, "Edit14", "номер телефона заказчика")},
    {"#ЗАК ФАКС", PA, "Факс", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(13), at(18), no, customer(6, "Edit15", "номер факса заказчика")},
    {"#ЗАК ИНН", PA, "ИНН", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(14), at(19), no, customer(7, "Edit16", "ИНН заказчика")},
    {"#ЗАК КПП", PA, "КПП", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(15), at(20), no, customer(8, "Edit17", "КПП заказчика")},
    {"#ЗАК БАНК", PA, "Банк", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(16), at(21), no, customer(9, "Edit18", "наименование банка заказчика")},
    {"#ЗАК РСЧ", PA, "БанкРсч", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(17), at(22), no, customer(10, "Edit19", "номер расчетного счета заказчика")},
    {"#ЗАК КОРСЧ", PA, "БанкКорСч", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(18), at(23), no, customer(11, "Edit20", "Корр.счет банка заказчика")},
    {"#ЗАК БИК", PA, "БанкБик", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(19), at(24), no, customer(12, "Edit21", "БИК банка заказчика")},
    {"#ЗАК ОСНОВА", PA, "Info0", Figure::None, Form::Text, CustomerSet, Empty, NoCaptions, at(20), at(25), no, customer(13, "Edit4", "основание деятельности заказчика")},
    {"#%1#", PA, "Info%1", Figure::None, Form::Text, CustomerSet, Empty, Captions::Customer, at(21), at(26), no, customer(14, "UBox")},
    {"#ТЕКУЩАЯ ДАТА", Today, "", Figure::None, Form::Date1, Always, Keep, NoCaptions, at(22), at(27, Apostrophe), no, data(10, "DateBox3", "текущую дату  составления документа")},
    {"#ф1ТЕКУЩАЯ ДАТА", Today, "", Figure::None, Form::Date2, Always, Keep, NoCaptions, at(23), at(28, Apostrophe), no, data(10, "DateBox3")},
    {"#ф2ТЕКУЩАЯ ДАТА", Today, "", Figure::None, Form::Date3, Always, Keep, NoCaptions, at(24), at(29, Apostrophe), no, data(10, "DateBox3")},
    {"#ГОД", Today, "", Figure::None, Form::Year, Always, Keep, NoCaptions, at(25), at(30, Apostrophe), no, data(10, "DateBox3")},
    {"#НОМЕР СМЕТЫ", P, "Номер", Figure::None, Form::Text, Always, Keep, NoCaptions, at(26), at(31), at(17), data(6, "Edit1", "номер сметы")},
    {"#ДАТА СМЕТЫ", P, "Дата", Figure::None, Form::Date1, Always, Keep, NoCaptions, at(27), at(32), no, data(7, "DateBox1", "дату сметы")},
    {"#ф1ДАТА СМЕТЫ", P, "Дата", Figure::None, Form::Date2, Always, Keep, NoCaptions, at(28), at(33), no, data(7, "DateBox1")},
    {"#ф2ДАТА СМЕТЫ", P, "Дата", Figure::None, Form::Date3, Always, Keep, NoCaptions, at(29), at(34), no, data(7, "DateBox1")},
    {"#НОМЕР ДОГОВОРА", P, "Номер договора", Figure::None, Form::Text, Contract, Keep, NoCaptions, at(30), at(35, Yes, 5), at(15, Unconditional), data(8, "Edit3", "номер договора")},
    {"#ДАТА ДОГОВОРА", P, "Дата договора", Figure::None, Form::Date1, Contract, Keep, NoCaptions, at(31), at(36), at(16, Unconditional), data(9, "DateBox2", "дату договора")},
    {"#ф1ДАТА ДОГОВОРА", P, "Дата договора", Figure::None, Form::Date2, Contract, Keep, NoCaptions, at(32), at(37), no, data(9, "DateBox2")},
    {"#ф2ДАТА ДОГОВОРА", P, "Дата договора", Figure::None, Form::Date3, Contract, Keep, NoCaptions, at(33), at(38), no, data(9, "DateBox2")},
    {"#ОБЪЕКТ", P, "З_Объект", Figure::None, Form::Text, Always, Keep, NoCaptions, at(34), at(1), at(1, Yes, 0, 7), data(3, "Edit24", "наименование объекта")},
    {"#АДРЕС ОБЪЕКТА", P, "З_Адрес", Figure::None, Form::Text, Always, Keep, NoCaptions, at(35), at(2), at(2), data(4, "Edit25", "адрес объекта")},
    {"#ВИД РАБОТ", P, "Основание", Figure::None, Form::Text, Always, Keep, NoCaptions, at(36), at(3), at(3), data(5, "Edit26", "наименование работ\r\nиз панели управления")},
    {"$ВИД РАБОТ", P, "Основание", Figure::None, Form::LowerCase, Always, Keep, NoCaptions, at(37), no, at(4), hidden},
    {"#СМЕТУ СОСТАВИЛ", P, "Пользователь", Figure::None, Form::Text, Always, Keep, NoCaptions, at(38), at(4), at(5), data(14, "Edit28", "фамилию и должность\r\nсоставителя сметы")},
    {"#ИНФЛ.КОЭФФ", P, "Действ коэфф инфляции", Figure::None, Form::InflationCoefficient, Always, Keep, NoCaptions, at(39), at(6), at(10), data(11, "Edit5", "цифровое значение действующего коэффициента инфляции")},
    {"#ИНФЛ.ОСНОВАНИЕ", P, "Письмо", Figure::None, Form::Text, Always, Keep, NoCaptions, at(40), at(7), at(11), data(12, "Edit6", "текстовую ссылку на документ,\r\nявляющийся основанием применения\r\nдействующего коэффициента инфляции")},
    {"#ДОГ.КОЭФФ", P, "Договорный коэфф", Figure::None, Form::ContractCoefficient, InForce, Zero, NoCaptions, at(41), at(39, Yes, 113), at(13, WholeCellNumber), data(13, "Edit7", "цифровое значение  договорного\r\nкоэффициента пересчета стоимости работ")},
    {"#НДС%", P, "НДС", Figure::None, Form::Percent, Always, Keep, NoCaptions, at(42), at(40), at(14, WholeCellNumber), totals(4, "Edit2", "процент НДС")},
    {"#СУММА НДС", Fig, "", Figure::Vat, Form::PlainSum, Always, Keep, NoCaptions, at(43), at(41), no, totals(3, "NumBox7", "общую сумму НДС")},
    {"#ВСЕГО БЕЗ НДС", Fig, "", Figure::WithCoefficient, Form::PlainSum, Always, Keep, NoCaptions, at(44), at(42), no, totals(1, "NumBox5", "сметную стоимость без НДС")},
    {"#ВСЕГО ПО СМЕТЕ", Fig, "", Figure::Total, Form::PlainSum, Always, Keep, NoCaptions, at(45), at(43), no, totals(2, "NumBox6", "сметную стоимость с НДС")},
    {"#ИТОГ.ПС", Fig, "", Figure::Chapter1, Form::PlainSum, Always, Keep, NoCaptions, at(46), at(44), no, hidden},
    {"#ИТОГ.СО", Fig, "", Figure::Chapter2, Form::PlainSum, Always, Keep, NoCaptions, at(47), at(45), no, hidden},
    {"#ИТОГ.ОС", Fig, "", Figure::Chapter3, Form::PlainSum, Always, Keep, NoCaptions, at(48), at(46), no, hidden},
    {"#ф1СУММА НДС", Fig, "", Figure::Vat, Form::DashSum, Always, Keep, NoCaptions, at(49), at(47, Apostrophe), no, totals(3, "NumBox7")},
    {"#ф1ВСЕГО БЕЗ НДС", Fig, "", Figure::WithCoefficient, Form::DashSum, Always, Keep, NoCaptions, at(50), at(48, Apostrophe), no, totals(1, "NumBox5")},
    {"#ф1ВСЕГО ПО СМЕТЕ", Fig, "", Figure::Total, Form::DashSum, Always, Keep, NoCaptions, at(51), at(49, Apostrophe), no, totals(2, "NumBox6")},
    {"#ф1ИТОГ.ПС", Fig, "", Figure::Chapter1, Form::DashSum, Always, Keep, NoCaptions, at(52), at(50, Apostrophe), no, hidden},
    {"#ф1ИТОГ.СО", Fig, "", Figure::Chapter2, Form::DashSum, Always, Keep, NoCaptions, at(53), at(51, Apostrophe), no, hidden},
    {"#ф1ИТОГ.ОС", Fig, "", Figure::Chapter3, Form::DashSum, Always, Keep, NoCaptions, at(54), at(52, Apostrophe), no, hidden},
    {"#ф2СУММА НДС", Fig, "", Figure::Vat, Form::SumInWords, Always, Keep, NoCaptions, at(55), at(53), no, hidden},
    {"#ф2ВСЕГО БЕЗ НДС", Fig, "", Figure::WithCoefficient, Form::SumInWords, Always, Keep, NoCaptions, at(56), at(54), no, totals(1, "NumBox5")},
    {"#ф2ВСЕГО ПО СМЕТЕ", Fig, "", Figure::Total, Form::SumInWords, Always, Keep, NoCaptions, at(57), at(55), no, totals(2, "NumBox6")},
    {"#ф2ИТОГ.ПС", Fig, "", Figure::Chapter1, Form::SumInWords, Always, Keep, NoCaptions, at(58), at(56), no, hidden},
    {"#ф2ИТОГ.СО", Fig, "", Figure::Chapter2, Form::SumInWords, Always, Keep, NoCaptions, at(59), at(57), no, hidden},
    {"#ф2ИТОГ.ОС", Fig, "", Figure::Chapter3, Form::SumInWords, Always, Keep, NoCaptions, at(60), at(58), no, hidden},
    {"#ОСНОВАНИЕ", P, "З_Дополнительно", Figure::None, Form::Text, Always, Keep, NoCaptions, no, no, at(9), hidden},
    {"", Fixed, "", Figure::None, Form::CommaSeparator, Always, Keep, NoCaptions, no, at(5), at(12), hidden},
});
// clang-format on

} // namespace

// Returns a reference into the row itself, so it lives as long as kTable. Workbook breaks out of
// the switch to share the final return, so every path yields one of the three columns.
const FillerUse& TemplateKey::useBy(Filler filler) const
{
    switch (filler) {
    case Filler::Word:
        return word;
    case Filler::Excel:
        return excel;
    case Filler::Workbook:
        break;
    }
    return workbook;
}

// The span views the static array and stays valid for the whole run. The last two rows have Word
// order 0, so the Word filler skips them.
std::span<const TemplateKey> TemplateKeyTable()
{
    return kTable;
}

// Each row whose order for this filler is nonzero gives one place, plus a second place when again
// is set. The places are then sorted by order. For example, the workbook's "#ОБЪЕКТ", at(1, Yes,
// 0, 7), appears at places 1 and 7. Within each filler's column the orders are all distinct, so
// the unstable sort still gives a single result.
std::vector<KeyPlace> KeysInOrder(Filler filler)
{
    std::vector<KeyPlace> places;
    for (const TemplateKey& key : kTable) {
        const FillerUse& use = key.useBy(filler);
        if (use.order == 0)
            continue;
        // The comma-separator row has an empty key but a nonzero Excel order (5) and workbook
        // order (12). It therefore lands in the sequence, and places after it see the ","
        // separator. Excel's "#ИНФЛ.КОЭФФ" at 6 is one of those.
        places.push_back({&key, use.order});
        if (use.again != 0)
            places.push_back({&key, use.again});
    }
    // Ties cannot occur, as noted above. A duplicate order added to the table would make the
    // relative position of the tied rows unspecified.
    std::sort(places.begin(), places.end(), [](const KeyPlace& a, const KeyPlace& b) { return a.order < b.order; });
    return places;
}

// Any value other than Contractor, including None, gives "TabMore". CaptionCount returns 0 for
// None, so a loop bounded by the count reads nothing from that section.
QString CaptionSection(Captions captions)
{
    return captions == Captions::Contractor ? QStringLiteral("Tab25") : QStringLiteral("TabMore");
}

// The counts match the key names listed for each section: "Edit1" to "Edit40" for the contractor
// and "Edit1" to "Edit9" for the customer.
int CaptionCount(Captions captions)
{
    switch (captions) {
    case Captions::Contractor:
        return 40;
    case Captions::Customer:
        return 9;
    case Captions::None:
        break;
    }
    return 0;
}

// Every "%1" in the row's key becomes the caption; for example, "#%1#" with caption "ОГРН" gives
// "#ОГРН#". Unlike QString::arg, replace leaves any "%" text inside the caption as it is. A row
// without "%1" comes back unchanged.
QString CaptionKey(const TemplateKey& row, const QString& caption)
{
    QString key = row.keyText();
    return key.replace(QLatin1String("%1"), caption);
}

// Rows are grouped by control name, and the first row seen for a name fixes the control's page,
// captions and sort key. For example, "DateBox3" collects "#ТЕКУЩАЯ ДАТА", "#ф1ТЕКУЩАЯ ДАТА",
// "#ф2ТЕКУЩАЯ ДАТА" and "#ГОД" in table order. "NumBox5" collects its three "ВСЕГО БЕЗ НДС" keys,
// including the "#ф2" row that sits far below the others.
std::vector<BrowserControl> BrowserControls()
{
    std::vector<std::pair<const TemplateKey*, BrowserControl>> found;
    for (const TemplateKey& key : kTable) {
        if (key.browser.page == BrowserPage::None)
            continue;
        const QString name = QString::fromUtf8(key.browser.control);
        // A linear search over the controls found so far. The control name is the only thing that
        // merges rows; page and position of later rows are not compared.
        auto it = std::find_if(found.begin(), found.end(), [&](const auto& entry) { return entry.second.name == name; });
        if (it == found.end()) {
            // The hint starts empty and is filled below, so a control whose first row has no hint
            // can still take one from a later row.
            found.push_back({&key, BrowserControl{key.browser.page, name, QString(), {}, key.captions}});
            // push_back may reallocate, which invalidates it, so the iterator is taken again as
            // the new last element.
            it = found.end() - 1;
        }
        // The first hint found wins and later hints are ignored. For example, "NumBox7" keeps
        // "общую сумму НДС" from "#СУММА НДС", since "#ф1СУММА НДС" carries none.
        if (key.browser.hint && it->second.hint.isEmpty())
            it->second.hint = QString::fromUtf8(key.browser.hint);
        // A caption row adds no fixed key. "UBox" therefore ends with an empty variant list and
        // Captions::Customer, and its keys come from the captions at showing time.
        if (key.captions == Captions::None)
            it->second.variants.append(key.keyText());
    }
    // Controls sort by page in enum order (Data, Totals, Customer), then by position. For example,
    // "DateBox3" (position 10) precedes "Edit1" (position 6) in the table but sorts after it. The
    // stable sort keeps table order for equal keys.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const BrowserEntry& x = a.first->browser;
        const BrowserEntry& y = b.first->browser;
        return x.page != y.page ? x.page < y.page : x.position < y.position;
    });
    std::vector<BrowserControl> controls;
    controls.reserve(found.size());
    // The pairs in found are discarded after this, so each control is moved out rather than
    // copied.
    for (auto& entry : found)
        controls.push_back(std::move(entry.second));
    return controls;
}

} // namespace documents
