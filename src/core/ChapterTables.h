#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The nine chapters of an estimate as data: what each chapter frame shows,
// which field of the chapter row each control edits, and which cell of the
// calculation workbook each entry writes, in writing order. The frames build
// their controls and their apply from it, and the estimate report repeats
// the same writes into its own workbook.
namespace chapters {

enum class EntryKind {
    Factor,   // a check box bound to a boolean field
    Caption,  // a static text that carries a selector's caption
    Base,     // writes a fixed value into a cell that several factors share
    Selector, // a list selector or a number edit bound to a numeric field
};

// How a factor reaches its cell.
enum class FactorWrite {
    OnOrOne,    // the on-value when ticked, 1 when not
    WhenTicked, // the on-value when ticked; nothing when not
    Never,      // stores its field only: no cell, or the base write stands for it
};

// Rules that tie factors of one chapter together (the frame's SelectCh).
enum class Exclusion {
    None,
    Leader,   // ticking it unticks the followers; while ticked they write 1
    Follower, // ticking one unticks the leader
    Option,   // one of a group that behaves as option buttons
    Pair,     // two factors that exclude each other; both may be off
};

enum class SelectorKind {
    None,
    Val15List,  // the list with the ellipsis button (list editor)
    Val14List,
    Val13List,
    TypeList,   // its chosen position selects a label text
    NumberEdit,
};

// How a selector's value reaches its cell.
enum class SelectorWrite {
    Checked,       // only a number or a text is converted and written
    Unchecked,     // converted and written; a failure leaves the cell
    Hundredth,     // as Unchecked, the value divided by 100
    WhenNotEmpty,  // as Unchecked, and only when the edit is not empty
    Label,         // the label of the chosen position, as text
};

// Where a selector is placed over its row by the layout pass.
enum class Placement {
    Designed, // keeps its design-time place (over an indented box, or on its row)
    TopOnly,  // its top follows the row; it covers the row
    Leading,  // follows the row's text (measured), top with the row
    Inline,   // the row's text starts 4 pixels right of it, top with the row
    Margin,   // as Inline, but the selector keeps its design-time top
};

struct ChapterEntry {
    EntryKind kind = EntryKind::Factor;
    int screen = 0;        // 1-based row from the top of the panel; 0 for a base write
    QString control;       // "Tab1_Ch3", "Tab1_Sel1"; empty for a base write
    QString field;         // bound field of the chapter row; empty when none
    QString cell;          // A1 reference on the first sheet; empty when nothing is written
    double on = 1;         // factor: value when ticked; base: the value written
    bool indented = false; // drawn indented (caption rows, check boxes under a selector)

    // Factors.
    FactorWrite write = FactorWrite::OnOrOne;
    Exclusion exclusion = Exclusion::None;
    QString suppressedBy;  // writes its off-value 1 while this check box is ticked
    bool appliesOnClick = true; // its click runs the frame's apply

    // Selectors.
    SelectorKind selector = SelectorKind::None;
    SelectorWrite selectorWrite = SelectorWrite::Checked;
    QString captionRow;    // the row it lies on
    Placement placement = Placement::Designed;
    int width = 0;         // width in pixels; 0: a type list reaches the panel's right edge
    bool writesOnChange = false;   // its change handler writes its own cell before the apply
    bool appliesOnCloseUp = false; // closing its drop-down list applies the frame
    QString displayFormat; // number edits
    double maximum = 0;    // number edits: 0 when unbounded
    int decimals = 0;      // number edits: decimals that may be typed
    bool zeroFirstInReport = false; // the report writes 0 into the cell before the value
    bool recalculateAfter = false;  // the frame recalculates the workbook right after it
    QStringList labels;    // type lists: the label of each position; the first is also
                           // written when no position of the list is chosen
};

struct Chapter {
    int number = 0;
    QString title;        // caption of the frame's title tab, leading blanks included
    QString subtitle;     // one line above both panels; empty when the frame has none
    QString quantityCell;
    QString basePriceCell; // the price by the table, a + b·X: column F under the quantity
    QString costCell;     // the base price times the chapter's coefficients
    int firstRow = 0;     // sheet rows of the chapter's block, 1-based, both included
    int lastRow = 0;
    int rowCount = 0;     // rows Tab<n>_Ch1 .. Tab<n>_Ch<rowCount>, one basis line each
    bool continuesAfterFailedQuantityPost = false;
    std::vector<ChapterEntry> entries; // in writing order, which is screen order
};

// The nine chapters, chapter 1 first.
const std::vector<Chapter>& chapterTables();

// Chapter 1 to 9; throws std::out_of_range for any other number.
const Chapter& chapterTable(int number);

// Control names of the naming contract.
QString rowName(int chapter, int row);       // "Tab1_Ch3"
QString basisLineName(int chapter, int row); // "Tab1_txt3"

} // namespace chapters
