#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

// The template-key vocabulary as data: one table from which the Word
// filler's order, the Excel filler's order, the estimate workbook's subset
// and the keys browser's lists are all taken. QtCore only.
//
// A key is a fixed text that a user writes into a document template ("#ЗАКАЗЧИК",
// "#ф1ДАТА СМЕТЫ", "$ВИД РАБОТ", "#?ЗАК ФИО"); a filler replaces it by a
// particular of the open estimate. Caption rows stand for a family of keys
// built from the card captions of "infostr.ini" ("#" + caption + "#").
namespace documents {

// The three fillers that replace keys.
enum class Filler : std::uint8_t { Word, Excel, Workbook };

// Where a key's value comes from.
enum class Source : std::uint8_t {
    None,       // the row's fixed text (label marks, filler actions)
    Project,    // a field of the project record (DM->P)
    Customer,   // a field of the project's customer (DM->PA)
    Contractor, // a field of the project's contractor (DM->FA)
    Figure,     // a stored figure of the last calculation
    Today,      // today's date when the fill runs
};

enum class Figure : std::uint8_t { None, Vat, WithCoefficient, Total, Chapter1, Chapter2, Chapter3 };

// How the value is written.
enum class Form : std::uint8_t {
    Fixed,                // the row's fixed text
    Text,                 // the field's text; empty when null
    Date1,                // "DD.MM.YYYY"; empty for a null date
    Date2,                // "DD MMMM YYYY" with the process-wide long month names
    Date3,                // "DD.MM.YY"
    Year,                 // "YYYY"
    PlainSum,             // Word: general form; Excel: "0.00"
    DashSum,              // "0.00" with "-" for the decimal separator
    SumInWords,           // Word: kopecks as two digits; Excel: kopecks in words
    LowerCase,            // the field's text in lower case
    Initials,             // surname with initials of the field's text
    Percent,              // the field's text followed by "%"
    InflationCoefficient, // the field's text; Excel: "0.000", negative gives the number 0, null leaves the key
    ContractCoefficient,  // the field's text (the condition decides "0")
    CommaSeparator,       // no key: a filler action, the decimal separator "." becomes "," for good
};

// When the key takes its value; see Otherwise for the rest.
enum class Condition : std::uint8_t {
    Always,
    ContractorSet,              // the text of FA.Name is not empty
    CustomerSet,                // the main window's customer field shows a text
    CustomerNotSet,
    ContractNumberSet,          // the text of P."Номер договора" is not empty
    ContractCoefficientInForce, // P."Договорный коэфф" > 0 and P."Договорный коэфф вкл"
};

// What an unmet condition gives.
enum class Otherwise : std::uint8_t { LeaveAsTyped, Empty, Zero };

// How one filler treats a key.
enum class Use : std::uint8_t {
    No,              // not replaced: stays in the document as typed
    Yes,             // the value, under the row's condition
    Apostrophe,      // Excel: the value preceded by "'"
    Unconditional,   // the value whatever the condition
    WholeCellNumber, // workbook: as Yes, and a cell holding only the key takes a number formula
};

struct FillerUse {
    std::uint8_t order = 0;              // place in the filler's sequence; 0: not used
    Use use = Use::No;
    std::uint16_t hideRowWhenUnmet = 0;  // Excel: row (1-based) of the first worksheet hidden when the condition fails
    std::uint8_t again = 0;              // a second place in the sequence (the workbook's "#ОБЪЕКТ")
};

// Card captions of "infostr.ini" that make a family of keys.
enum class Captions : std::uint8_t {
    None,
    Contractor, // section "Tab25", "Edit1" to "Edit40": FA "Info1" to "Info40"
    Customer,   // section "TabMore", "Edit1" to "Edit9": PA "Info1" to "Info9"
};

enum class BrowserPage : std::uint8_t { None, Data, Totals, Customer };

struct BrowserEntry {
    BrowserPage page = BrowserPage::None;
    std::uint8_t position = 0; // tab order on the page; variants of one control share it
    const char* control = nullptr;
    const char* hint = nullptr; // what the key inserts; on the first variant of a control
};

struct TemplateKey {
    const char* text;   // the key; a caption row's key has "%1" where the caption goes
    Source source;
    const char* field;  // field name; a caption row's "Info%1"; a fixed row's text
    Figure figure;
    Form form;
    Condition condition;
    Otherwise otherwise;
    Captions captions;
    FillerUse word;
    FillerUse excel;
    FillerUse workbook;
    BrowserEntry browser;

    const FillerUse& useBy(Filler filler) const;
    QString keyText() const { return QString::fromUtf8(text); }
    QString fieldName() const { return QString::fromUtf8(field); }
};

// Every row, in the Word filler's order (then the rows the Word filler does
// not use).
std::span<const TemplateKey> TemplateKeyTable();

// One place of a row in a filler's sequence.
struct KeyPlace {
    const TemplateKey* key;
    int order;
};
// The rows a filler uses, in its order (a row with a second place appears
// twice; the comma-separator action is among them).
std::vector<KeyPlace> KeysInOrder(Filler filler);

// The card captions file in the bases folder, its sections and counts.
inline const QString kCaptionsFile = QStringLiteral("infostr.ini");
QString CaptionSection(Captions captions);
int CaptionCount(Captions captions);
// The caption a filler uses when the file lacks one; the browser shows "---".
inline const QString kFillerMissingCaption = QStringLiteral("UNKNOWNKEY");
inline const QString kBrowserMissingCaption = QStringLiteral("---");
// The key of a caption row for one caption ("#" + caption + "#").
QString CaptionKey(const TemplateKey& row, const QString& caption);

// One control of the keys browser with the keys it offers.
struct BrowserControl {
    BrowserPage page;
    QString name;
    QString hint;
    QStringList variants;            // the keys, in the Word filler's order
    Captions captions = Captions::None; // the user-key list: built from the captions on show
};
// The browser's controls, page by page in tab order.
std::vector<BrowserControl> BrowserControls();

} // namespace documents
