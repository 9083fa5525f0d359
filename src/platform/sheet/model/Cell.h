#pragma once

#include "platform/sheet/calc/FormulaCell.h"
#include "platform/sheet/formula/Ast.h"
#include "platform/sheet/formula/Notation.h"
#include "platform/sheet/model/StyleTable.h"
#include "platform/sheet/model/Value.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

namespace sheet {

namespace calc {
class Recalculator;
}

// One cell of a sheet: a constant value or a formula with its last computed
// result, and a style index. A cell with an empty value and no formula is a
// blank cell that only carries a style.
//
// Cells are owned by their sheet; a pointer to one stays valid until the cell
// is removed (clearCell, Sheet::clear, Workbook::clear) or a formula is set
// or removed on it.
class Cell {
public:
    // Inline: sheets make and drop cells by the thousand.
    Cell() = default;
    ~Cell() = default;
    Cell(Cell&&) noexcept = default;
    Cell& operator=(Cell&&) noexcept = default;

    // The constant, or for a formula its result of the last recalculation
    // (the cached result given when it was set, until then).
    const Value& value() const { return value_; }
    bool hasFormula() const { return formula_ != nullptr; }
    // The formula's tree; nullptr for a constant.
    const formula::Node* formula() const;
    // A number that tells this formula from every other set in the process
    // (0 for a constant): the same number means the formula was not set anew.
    std::uint64_t formulaSerial() const;
    // "=SUM(A1:A3)"; empty for a constant.
    QString formulaText(formula::Notation notation = formula::Notation::Invariant) const;
    // The style index (see StyleTable).
    std::uint16_t xf() const { return xf_; }

private:
    friend class Sheet;
    friend class Workbook;
    friend class calc::Recalculator;

    Value value_;
    calc::FormulaCellPtr formula_;
    std::uint16_t xf_ = StyleTable::kDefaultXf;
    bool present_ = false; // the slot holds a cell (sheets store rows densely)
};

// The cell slots of one row of a sheet, columns 0 to size() - 1. The sheet
// allocates all its rows from one arena of its own.
using CellRow = std::pmr::vector<Cell>;

} // namespace sheet
