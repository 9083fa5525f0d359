#pragma once

#include "platform/sheet/model/DefinedName.h"
#include "platform/sheet/model/Sheet.h"
#include "platform/sheet/model/StyleTable.h"
#include "platform/sheet/model/WorkbookOptions.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace sheet {

namespace calc {
class Recalculator;
}

// A workbook: its sheets, styles, defined names and calculation options, and
// the recalculation of its formulas.
//
// Recalculation computes every formula exactly once (a cycle as many times as
// the iteration settings allow), each after the cells it reads, across sheets.
// It never changes the floating-point rounding direction: a caller that sets
// std::fesetround(FE_UPWARD) gets every operation of the evaluation rounded
// upward, since nothing is computed in advance (constants stay as written,
// nothing is folded).
//
// Single-threaded. The workbook owns its sheets: references to a Sheet stay
// valid until that sheet is removed or the workbook cleared.
class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // No sheets, default options, no styles, no names.
    void clear();

    // ---- sheets
    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    // Throws SheetError for an index out of range.
    Sheet& sheet(int index);
    const Sheet& sheet(int index) const;
    // By name, without regard to case; nullptr / -1 when there is none.
    Sheet* findSheet(QStringView name);
    const Sheet* findSheet(QStringView name) const;
    int sheetIndex(QStringView name) const;
    int sheetIndex(const Sheet& sheet) const;
    // Adds a sheet at the end (or before `index`); throws SheetError for a
    // taken name or one Excel refuses (see Sheet::setName).
    Sheet& addSheet(const QString& name);
    Sheet& insertSheet(int index, const QString& name);
    // Formulas that referred to the sheet then give #REF!.
    void removeSheet(int index);

    // ---- options
    const WorkbookOptions& options() const { return options_; }
    // Switching precision as displayed on rounds every number constant to the
    // decimals its cell shows, as Excel does.
    void setOptions(const WorkbookOptions& options);

    // ---- styles
    StyleTable& styles() { return styles_; }
    const StyleTable& styles() const { return styles_; }

    // ---- defined names
    const std::vector<DefinedName>& names() const { return names_; }
    // Adds the name or replaces the one with the same name and scope.
    void setName(DefinedName name);
    bool removeName(QStringView name, int scopeSheet = -1);
    // The name as a formula on sheet `fromSheet` sees it: a name local to that
    // sheet first, then the workbook's. nullptr when there is none.
    const DefinedName* findName(QStringView name, int fromSheet = -1) const;

    // ---- recalculation
    // Every formula of every sheet.
    void recalculate();
    // The formulas of one sheet, in dependency order, reading the current
    // values of other sheets' cells. Throws SheetError for a bad index.
    void recalculateSheet(int index);

private:
    friend class Sheet;

    // Called by sheets when a formula is set or removed, and on changes of
    // sheets and names: the calculation order is rebuilt before the next
    // recalculation (and formulas recompiled when `structure` is set).
    void formulasChanged(bool structure);
    // Called by sheets when their cell storage grows or is emptied, which
    // may move cells in memory.
    void cellsMoved() { ++layoutGeneration_; }
    std::uint64_t layoutGeneration() const { return layoutGeneration_; }
    void roundConstantsAsDisplayed();

    std::vector<std::unique_ptr<Sheet>> sheets_;
    WorkbookOptions options_;
    StyleTable styles_;
    std::vector<DefinedName> names_;
    std::unique_ptr<calc::Recalculator> recalculator_;
    std::uint64_t layoutGeneration_ = 0;

    friend class calc::Recalculator;
};

} // namespace sheet
