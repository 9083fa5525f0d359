#pragma once

#include <QString>

namespace sheet {
class Sheet;
}

// Where a chapter frame writes its chapter: the calculation workbook for the
// frame's own apply, or the estimate workbook, which repeats the same writes
// for the report. Every cell lies on the target's first sheet.
class ChapterCells {
public:
    virtual ~ChapterCells() = default;
    // A factor or base write: ifTrue when Ch is set, otherwise ifFalse.
    virtual void WriteChCell(bool Ch, const QString& place, double ifTrue, double ifFalse) = 0;
    // The sheet that selector values and label texts go to.
    virtual sheet::Sheet& firstSheet() = 0;
    // After a selector whose table asks for it: the apply recalculates at
    // once; the report recalculates only at its end.
    virtual void recalculateAfterSelector() { }
    // The report empties some selector cells before their value, so that a
    // value that cannot be read leaves 0 instead of the template's default.
    virtual bool zeroesBeforeValue() const { return false; }
};
