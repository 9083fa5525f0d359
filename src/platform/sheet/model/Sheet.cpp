/*
 * Keeps a sheet's cells in rows of slots taken from the sheet's own arena; a slot counts as a cell
 * only while present_ is set. Reads go through cell() and give nullptr, an empty value, 0 or empty
 * text for a missing cell. Writes go through ensureCell, which falls back to makeCell to add rows
 * and slots. Growth of row or slot storage is reported with cellsMoved, and each formula set or
 * dropped with formulasChanged.
 */
#include "platform/sheet/model/Sheet.h"

#include "platform/format/NumberText.h"
#include "platform/sheet/calc/FunctionTable.h"
#include "platform/sheet/formula/Parser.h"
#include "platform/sheet/model/SheetError.h"
#include "platform/sheet/model/Workbook.h"

#include <algorithm>
#include <cmath>

namespace sheet {

namespace {

const Value& emptyValue()
{
    static const Value empty;
    return empty;
}

[[noreturn]] void outsideSheet(int col, int row)
{
    throw SheetError(QStringLiteral("Cell (column %1, row %2) lies outside the sheet").arg(col).arg(row).toStdString());
}

// Throws SheetError for a position outside 256 columns by 65536 rows.
CellAddress checkedAddress(int col, int row)
{
    const CellAddress a{col, row};
    if (!a.isValid())
        outsideSheet(col, row);
    return a;
}

// Unlike number(a1) and text(a1), which answer 0 or empty text, a bad reference here throws.
CellAddress checkedAddress(const QString& a1)
{
    const auto a = parseA1(a1);
    if (!a)
        throw SheetError(QStringLiteral("\"%1\" is not a cell of the sheet").arg(a1).toStdString());
    return *a;
}

// Excel forbids these in sheet names, and limits them to 31 characters.
void checkSheetName(const QString& name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    // Names of blanks only are refused as well.
    bool bad = name.trimmed().isEmpty() || name.size() > 31;
    for (QChar c : name)
        bad = bad || forbidden.contains(c);
    if (bad)
        throw SheetError(QStringLiteral("\"%1\" cannot name a sheet").arg(name).toStdString());
}

} // namespace

Sheet::Sheet(Workbook& workbook, QString name)
    : workbook_(&workbook)
    , name_(std::move(name))
{
    checkSheetName(name_);
}

Sheet::~Sheet() = default;

void Sheet::setName(const QString& name)
{
    checkSheetName(name);
    // Finding this same sheet is allowed, so renaming to the current name passes.
    const Sheet* other = workbook_->findSheet(name);
    if (other && other != this)
        throw SheetError(QStringLiteral("A sheet named \"%1\" exists already").arg(name).toStdString());
    name_ = name;
    workbook_->formulasChanged(true);
}

int Sheet::index() const
{
    return workbook_->sheetIndex(*this);
}

// ---- cell storage

const Cell* Sheet::cell(int col, int row) const
{
    // Nothing for a negative position, one past the stored rows or slots, or a slot whose cell is
    // absent.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || col < 0)
        return nullptr;
    const CellRow& cells = rows_[row];
    if (col >= static_cast<int>(cells.size()) || !cells[col].present_)
        return nullptr;
    return &cells[col];
}

Cell* Sheet::findCell(int col, int row)
{
    return const_cast<Cell*>(static_cast<const Sheet*>(this)->cell(col, row));
}

inline void Sheet::growUsedArea(int col, int row)
{
    if (!usedArea_) {
        usedArea_ = CellRange{{col, row}, {col, row}};
        return;
    }
    // Mostly the cell lies inside already: compare, store only when not.
    CellRange& area = *usedArea_;
    // Since first.col never exceeds last.col, one comparison per axis suffices: with area B2:D4, a
    // cell at column 5, row 0 sets last.col to 5 and first.row to 0.
    if (col < area.first.col)
        area.first.col = col;
    else if (col > area.last.col)
        area.last.col = col;
    if (row < area.first.row)
        area.first.row = row;
    else if (row > area.last.row)
        area.last.row = row;
}

// Inlined into the setters: it runs once for every cell a file sets.
[[gnu::always_inline]] inline Cell& Sheet::ensureCell(int col, int row)
{
    // The common cases first: a cell that is there, or one further on in
    // a row with room for it (a file's cells come row by row, left to right).
    if (row >= 0 && row < static_cast<int>(rows_.size()) && col >= 0) {
        CellRow& cells = rows_[row];
        const auto at = static_cast<std::size_t>(col);
        if (at < cells.size() && cells[at].present_)
            return cells[at];
        // The slot lies past the row's end but within its reserved room, so no reallocation is
        // needed; capacity can exceed 256, so the kMaxColumns test keeps this path from accepting
        // a column makeCell would refuse.
        if (at >= cells.size() && at < cells.capacity() && col < kMaxColumns) {
            while (at >= cells.size())
                cells.emplace_back();
            workbook_->cellsMoved();
            Cell& c = cells[at];
            c.present_ = true;
            growUsedArea(col, row);
            return c;
        }
    }
    return makeCell(col, row);
}

Cell& Sheet::makeCell(int col, int row)
{
    checkedAddress(col, row);
    if (row >= static_cast<int>(rows_.size())) {
        // Files list their rows in order: mostly the next one, or a few on.
        while (row >= static_cast<int>(rows_.size()))
            rows_.emplace_back();
        workbook_->cellsMoved();
    }
    CellRow& cells = rows_[row];
    // For an empty row with columnsPerRow_ 0, col 2 reserves 8 slots; a later col 9 then reserves
    // max(10, 16, 0, 8) = 16.
    if (col >= static_cast<int>(cells.size())) {
        // Rows fill left to right: room for the columns the file said it
        // uses, or for a few more cells at once.
        if (static_cast<std::size_t>(col) >= cells.capacity())
            cells.reserve(std::max({static_cast<std::size_t>(col) + 1, 2 * cells.capacity(),
                                    static_cast<std::size_t>(columnsPerRow_), std::size_t(8)}));
        while (col >= static_cast<int>(cells.size()))
            cells.emplace_back();
        workbook_->cellsMoved();
    }
    Cell& c = cells[col];
    // A slot that was absent, even one cleared earlier, becomes a cell with the default style and
    // widens the used area.
    if (!c.present_) {
        c.present_ = true;
        c.xf_ = StyleTable::kDefaultXf;
        growUsedArea(col, row);
    }
    return c;
}

Cell& Sheet::ensureCell(const QString& a1)
{
    const CellAddress a = checkedAddress(a1);
    return ensureCell(a.col, a.row);
}

void Sheet::reserve(int rows, int cols)
{
    // Rows are clamped to 0..65536, and capacity is only ever raised; cols only sets how much room
    // makeCell gives a row it grows.
    const auto wanted = static_cast<std::size_t>(std::clamp(rows, 0, kMaxRows));
    if (wanted > rows_.capacity()) {
        rows_.reserve(wanted);
        workbook_->cellsMoved();
    }
    columnsPerRow_ = std::clamp(cols, 0, kMaxColumns);
}

int Sheet::columnSlots(int row) const
{
    // Counts slots, present or not, so it can exceed the cells in the row; 0 for a row outside the
    // stored ones.
    return row >= 0 && row < static_cast<int>(rows_.size()) ? static_cast<int>(rows_[row].size()) : 0;
}

std::span<const Cell> Sheet::rowCells(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    return rows_[row];
}

// Rebuilds the area by scanning every stored row, where growUsedArea only ever widens it.
void Sheet::recomputeUsedArea()
{
    int top = -1;
    int bottom = -1;
    int left = kMaxColumns;
    int right = -1;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const CellRow& cells = rows_[static_cast<std::size_t>(r)];
        int first = 0;
        while (first < static_cast<int>(cells.size()) && !cells[static_cast<std::size_t>(first)].present_)
            ++first;
        // A row with no present slot adds nothing; otherwise the backward scan below stops at
        // first at the latest.
        if (first == static_cast<int>(cells.size()))
            continue;
        int last = static_cast<int>(cells.size()) - 1;
        while (!cells[static_cast<std::size_t>(last)].present_)
            --last;
        if (top < 0)
            top = r;
        bottom = r;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    usedArea_.reset();
    if (top >= 0)
        usedArea_ = CellRange{{left, top}, {right, bottom}};
}

// ---- reading

const Value& Sheet::value(int col, int row) const
{
    const Cell* c = cell(col, row);
    return c ? c->value() : emptyValue();
}

double Sheet::number(int col, int row) const
{
    const Value& v = value(col, row);
    // Booleans count as 1 and 0, text as the number it parses to or 0, errors and blanks as 0.
    switch (v.type()) {
    case ValueType::Number:
        return v.number();
    case ValueType::Boolean:
        return v.boolean() ? 1.0 : 0.0;
    case ValueType::Text:
        return format::strToFloat(v.text()).value_or(0.0);
    default:
        return 0.0;
    }
}

double Sheet::number(const QString& a1) const
{
    const auto a = parseA1(a1);
    return a ? number(a->col, a->row) : 0.0;
}

QString Sheet::text(int col, int row) const
{
    const Cell* c = cell(col, row);
    if (!c)
        return {};
    // The value is formatted through the cell's style, using the workbook's 1904 date setting.
    return workbook_->styles().format(c->xf()).format(c->value(), workbook_->options().dateSystem1904);
}

QString Sheet::text(const QString& a1) const
{
    const auto a = parseA1(a1);
    return a ? text(a->col, a->row) : QString();
}

// ---- writing values

void Sheet::dropFormula(Cell& cell)
{
    if (cell.formula_) {
        cell.formula_.reset();
        workbook_->formulasChanged(false);
    }
}

[[gnu::always_inline]] inline void Sheet::storeConstant(Cell& cell, Value&& value)
{
    dropFormula(cell);
    // An infinity or NaN is stored as #NUM!, never as a number.
    if (value.isNumber() && !std::isfinite(value.number())) {
        cell.value_ = Value::fromError(ErrorCode::Num);
        return;
    }
    // With precision as displayed, the number is rounded by the cell's current style before it is
    // kept.
    if (value.isNumber() && workbook_->options().precisionAsDisplayed) {
        cell.value_ = Value::fromNumber(workbook_->styles().format(cell.xf_).roundAsDisplayed(value.number()));
        return;
    }
    cell.value_ = std::move(value);
}

void Sheet::setValue(CellAddress address, Value value)
{
    storeConstant(ensureCell(address.col, address.row), std::move(value));
}

void Sheet::setValue(CellAddress address, Value value, std::uint16_t xf)
{
    Cell& c = ensureCell(address.col, address.row);
    storeConstant(c, std::move(value));
    c.xf_ = xf;
}

void Sheet::setValue(const QString& a1, Value value)
{
    storeConstant(ensureCell(a1), std::move(value));
}

void Sheet::setNumber(int col, int row, double value)
{
    storeConstant(ensureCell(col, row), Value::fromNumber(value));
}

void Sheet::setNumber(const QString& a1, double value)
{
    storeConstant(ensureCell(a1), Value::fromNumber(value));
}

void Sheet::setText(int col, int row, const QString& value)
{
    storeConstant(ensureCell(col, row), Value::fromText(value));
}

void Sheet::setText(const QString& a1, const QString& value)
{
    storeConstant(ensureCell(a1), Value::fromText(value));
}

void Sheet::setBoolean(CellAddress address, bool value)
{
    setValue(address, Value::fromBoolean(value));
}

void Sheet::setError(CellAddress address, ErrorCode value)
{
    setValue(address, Value::fromError(value));
}

void Sheet::setBlank(CellAddress address)
{
    setValue(address, Value());
}

void Sheet::clearCell(CellAddress address)
{
    Cell* c = findCell(address.col, address.row);
    if (!c)
        return;
    // The formula is dropped first so the workbook is told; the slot then becomes an absent
    // default cell while its storage remains.
    dropFormula(*c);
    *c = Cell();
}

void Sheet::clear()
{
    bool hadFormulas = false;
    // Formulas are looked for before the rows are dropped, since afterwards nothing is left to
    // ask.
    forEachCell([&hadFormulas](CellAddress, const Cell& c) { hadFormulas = hadFormulas || c.hasFormula(); });
    // rows_ is replaced before the arena is released, so no vector is left pointing into the freed
    // memory.
    rows_ = std::pmr::vector<CellRow>(&cellArena_);
    formulas_.forget();
    cellArena_.release();
    workbook_->cellsMoved();
    rowInfos_.clear();
    columns_.clear();
    usedArea_.reset();
    if (hadFormulas)
        workbook_->formulasChanged(false);
}

// ---- writing formulas

void Sheet::setFormula(int col, int row, const QString& text, formula::Notation notation)
{
    const CellAddress a = checkedAddress(col, row);
    // The address is checked before parsing, so an outside cell throws before the text is read.
    setFormula(a, formula::parseFormula(text, notation));
}

void Sheet::setFormula(const QString& a1, const QString& text, formula::Notation notation)
{
    const CellAddress a = checkedAddress(a1);
    setFormula(a, formula::parseFormula(text, notation));
}

void Sheet::setFormula(CellAddress address, formula::Node tree, Value cachedResult)
{
    checkedAddress(address.col, address.row);
    // Both checks come before ensureCell, so a failing formula leaves no new cell behind.
    calc::checkArguments(tree);
    Cell& c = ensureCell(address.col, address.row);
    // Any previous formula of the cell is replaced, and the cached result stands as the value
    // until a recalculation.
    c.formula_ = formulas_.make(std::move(tree));
    c.value_ = std::move(cachedResult);
    workbook_->formulasChanged(false);
}

// ---- styles

std::uint16_t Sheet::xf(CellAddress address) const
{
    const Cell* c = cell(address);
    return c ? c->xf() : StyleTable::kDefaultXf;
}

void Sheet::setXf(CellAddress address, std::uint16_t xf)
{
    // Setting a style creates the cell if needed, a blank that only carries a style, and widens
    // the used area.
    ensureCell(address.col, address.row).xf_ = xf;
}

void Sheet::setNumberFormat(CellAddress address, const QString& code)
{
    setXf(address, workbook_->styles().styleForFormat(code));
}

QString Sheet::numberFormat(CellAddress address) const
{
    return workbook_->styles().formatCode(xf(address));
}

// ---- rows

bool Sheet::isRowHidden(int row) const
{
    const auto it = rowInfos_.find(row);
    return it != rowInfos_.end() && it->second.hidden;
}

void Sheet::setRowHidden(int row, bool hidden)
{
    // Rows outside the sheet are ignored rather than raising an error, unlike the cell setters.
    if (row < 0 || row >= kMaxRows)
        return;
    const auto it = rowInfos_.find(row);
    // Starts from the row's current attributes, so height, style and outline survive.
    RowInfo info = it != rowInfos_.end() ? it->second : RowInfo{};
    info.hidden = hidden;
    setRowInfo(row, info);
}

void Sheet::setRowInfo(int row, const RowInfo& info)
{
    if (row < 0 || row >= kMaxRows)
        return;
    // A row back at all defaults is removed, so the table keeps only rows with something set.
    if (info.isDefault())
        rowInfos_.erase(row);
    else
        rowInfos_.set(row, info);
}

} // namespace sheet
