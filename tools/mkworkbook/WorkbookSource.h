#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A workbook as its text description gives it, with every include read,
// every table laid out into cells and every table reference resolved: what
// the generator writes into the workbook file. Rows and columns are 0-based.
namespace mkworkbook {

enum class CellKind {
    Text,
    Number,
    Formula,   // text holds the formula with its leading "=", invariant notation
    Input,     // a number that the program overwrites; number holds the default
    InputText, // a text that the program overwrites; text holds the default
};

struct CellSource {
    int row = 0;
    int column = 0;
    CellKind kind = CellKind::Text;
    QString text;
    double number = 0;
    QString format;   // number format; empty for General
    QString absentIf; // condition under which the estimate hides the row
    QString where;    // "file:line" of the description
};

enum class Origin {
    Public,     // a published table
    Sample,     // a sample that an installation replaces with its own
    Assumption, // our extension of a published table
};

struct PriceRange {
    double from = 0;
    std::optional<double> to; // none: the range is open upwards
    double a = 0;
    std::optional<double> b;  // none: a fixed price
    Origin origin = Origin::Sample;
};

struct PriceTable {
    QString id;
    QString title;
    QString quantity; // what X is, with its unit
    QString unit;     // unit of b
    int sheet = 0;
    int row = 0;      // anchor: the title cell
    int column = 0;
    std::vector<PriceRange> ranges;
};

struct LookupItem {
    QString key;
    double value = 0;
    Origin origin = Origin::Sample;
};

struct LookupTable {
    QString id;
    QString title;
    int sheet = 0;
    int row = 0;
    int column = 0;
    std::vector<LookupItem> items;
};

// The rows of one chapter on a sheet, both included.
struct ChapterBlock {
    int chapter = 0;
    int sheet = 0;
    int firstRow = 0;
    int lastRow = 0;
};

struct ColumnSource {
    int column = 0;
    double width = 0; // in characters
    bool hidden = false;
};

// How the cells of a range look: "bold", "title" (bold, larger), "wrap"
// (wrapped, top aligned), "money" (#,##0.00), "coefficient" (0.00##). Applies to the cells given.
struct StyleRange {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    QStringList looks;
};

// The sheet on paper.
struct PrintSetup {
    bool a4FitWidth = false;     // A4 portrait, one page wide
    std::vector<double> margins; // left, right, top, bottom in cm; empty: the default
    int titleRow = -1;           // 0-based row repeated on every page; -1: none
    QString header;              // Excel header and footer codes ("&P", "&N")
    QString footer;
};

struct SheetSource {
    QString name;
    std::vector<ColumnSource> columns;
    std::vector<CellSource> cells; // in description order, tables after the cells
    std::vector<StyleRange> styles;
    PrintSetup print;
};

struct WorkbookSource {
    QString title;
    bool absentRows = false; // estimate: rows that do not apply read "Отсутствует" in column B
    std::vector<SheetSource> sheets;
    std::vector<PriceTable> prices;
    std::vector<LookupTable> lookups;
    std::vector<ChapterBlock> blocks;

    // The cell at an A1 reference of a sheet, or null.
    const CellSource* cell(int sheet, const QString& reference) const;
};

} // namespace mkworkbook
