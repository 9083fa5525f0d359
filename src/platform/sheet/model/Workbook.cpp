/*
 * Owns the sheets, styles, defined names and options, and reports every change to sheets or names
 * through formulasChanged(true), so the next recalculate or recalculateSheet rebuilds its order
 * and recompiles. Sheets are found by case-insensitive name or by position; defined names are
 * scoped to a sheet index or to the workbook (-1), and removing a sheet renumbers the local names
 * of later sheets. Switching precision as displayed on rounds number constants in place.
 */
#include "platform/sheet/model/Workbook.h"

#include "platform/sheet/calc/Recalculator.h"
#include "platform/sheet/model/SheetError.h"

#include <algorithm>

namespace sheet {

Workbook::Workbook()
    : recalculator_(std::make_unique<calc::Recalculator>(*this))
{
}

Workbook::~Workbook() = default;

void Workbook::clear()
{
    sheets_.clear();
    options_ = WorkbookOptions{};
    styles_.clear();
    names_.clear();
    formulasChanged(true);
}

// ---- sheets

Sheet& Workbook::sheet(int index)
{
    // Delegates to the const overload so the range check lives in one place.
    return const_cast<Sheet&>(static_cast<const Workbook*>(this)->sheet(index));
}

const Sheet& Workbook::sheet(int index) const
{
    if (index < 0 || index >= sheetCount())
        throw SheetError(QStringLiteral("The workbook has no sheet %1").arg(index).toStdString());
    return *sheets_[index];
}

Sheet* Workbook::findSheet(QStringView name)
{
    const int i = sheetIndex(name);
    return i < 0 ? nullptr : sheets_[i].get();
}

const Sheet* Workbook::findSheet(QStringView name) const
{
    const int i = sheetIndex(name);
    return i < 0 ? nullptr : sheets_[i].get();
}

int Workbook::sheetIndex(QStringView name) const
{
    for (int i = 0; i < sheetCount(); ++i)
        if (name.compare(sheets_[i]->name(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Workbook::sheetIndex(const Sheet& sheet) const
{
    for (int i = 0; i < sheetCount(); ++i)
        if (sheets_[i].get() == &sheet)
            return i;
    return -1;
}

Sheet& Workbook::addSheet(const QString& name)
{
    return insertSheet(sheetCount(), name);
}

Sheet& Workbook::insertSheet(int index, const QString& name)
{
    if (index < 0 || index > sheetCount())
        throw SheetError(QStringLiteral("A sheet cannot go to position %1").arg(index).toStdString());
    if (findSheet(name))
        throw SheetError(QStringLiteral("A sheet named \"%1\" exists already").arg(name).toStdString());
    // The Sheet constructor is private and reachable only by friends, so std::make_unique cannot
    // call it.
    std::unique_ptr<Sheet> sheet(new Sheet(*this, name));
    // The reference stays valid after the move, because only the owning pointer moves into the
    // vector.
    Sheet& added = *sheet;
    sheets_.insert(sheets_.begin() + index, std::move(sheet));
    formulasChanged(true);
    return added;
}

void Workbook::removeSheet(int index)
{
    if (index < 0 || index >= sheetCount())
        throw SheetError(QStringLiteral("The workbook has no sheet %1").arg(index).toStdString());
    sheets_.erase(sheets_.begin() + index);
    // Names local to later sheets move down with them; those of the removed sheet go.
    names_.erase(std::remove_if(names_.begin(), names_.end(), [index](const DefinedName& n) { return n.scopeSheet == index; }),
                 names_.end());
    // Example: removing sheet 1 drops the names scoped to 1, turns scope 2 into 1 and leaves
    // workbook names (-1) alone.
    for (DefinedName& n : names_)
        if (n.scopeSheet > index)
            --n.scopeSheet;
    formulasChanged(true);
}

// ---- options

void Workbook::setOptions(const WorkbookOptions& options)
{
    // Rounds only on the switch from off to on; setting the option again while it is already on
    // rounds nothing.
    const bool roundNow = options.precisionAsDisplayed && !options_.precisionAsDisplayed;
    options_ = options;
    if (roundNow)
        roundConstantsAsDisplayed();
}

void Workbook::roundConstantsAsDisplayed()
{
    for (auto& sheet : sheets_) {
        for (int r = 0; r < sheet->rowSlots(); ++r) {
            for (Cell& c : sheet->rows_[r]) {
                // Every slot of a row is visited, so absent cells are skipped; formula cells are
                // skipped because their numbers are results, not constants.
                if (c.present_ && !c.formula_ && c.value_.isNumber())
                    c.value_ = Value::fromNumber(styles_.format(c.xf_).roundAsDisplayed(c.value_.number()));
            }
        }
    }
}

// ---- names

void Workbook::setName(DefinedName name)
{
    for (DefinedName& n : names_) {
        if (n.scopeSheet == name.scopeSheet && n.name.compare(name.name, Qt::CaseInsensitive) == 0) {
            n = std::move(name);
            formulasChanged(true);
            return;
        }
    }
    names_.push_back(std::move(name));
    formulasChanged(true);
}

// Only the exact scope is removed: the default -1 leaves a sheet-local name with the same text in
// place.
bool Workbook::removeName(QStringView name, int scopeSheet)
{
    const auto it = std::find_if(names_.begin(), names_.end(), [&](const DefinedName& n) {
        return n.scopeSheet == scopeSheet && name.compare(n.name, Qt::CaseInsensitive) == 0;
    });
    if (it == names_.end())
        return false;
    names_.erase(it);
    formulasChanged(true);
    return true;
}

const DefinedName* Workbook::findName(QStringView name, int fromSheet) const
{
    const DefinedName* global = nullptr;
    for (const DefinedName& n : names_) {
        if (name.compare(n.name, Qt::CaseInsensitive) != 0)
            continue;
        // With Rate defined globally and locally to sheet 2, a lookup from sheet 2 returns the
        // local one at once, and a lookup from sheet 0 or -1 returns the global one.
        if (fromSheet >= 0 && n.scopeSheet == fromSheet)
            return &n;
        if (n.scopeSheet < 0)
            global = &n;
    }
    return global;
}

// ---- recalculation

void Workbook::recalculate()
{
    recalculator_->recalculate(-1);
}

void Workbook::recalculateSheet(int index)
{
    // Called only for its range check.
    sheet(index); // throws for a bad index
    recalculator_->recalculate(index);
}

void Workbook::formulasChanged(bool structure)
{
    recalculator_->invalidate(structure);
}

} // namespace sheet
