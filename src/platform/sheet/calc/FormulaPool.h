#pragma once

#include "platform/sheet/calc/FormulaCell.h"

#include <memory_resource>

namespace sheet::calc {

// Where the formula cells of one sheet live: blocks taken from an arena (the
// sheet's), each block a formula gives back kept for the next formula, so
// the memory stays that of the most formulas the sheet had at once.
//
// The arena must outlive every cell the pool made; once the arena has been
// emptied, forget() drops the blocks that were kept.
class FormulaPool {
public:
    explicit FormulaPool(std::pmr::memory_resource& arena)
        : arena_(&arena)
    {
    }
    FormulaPool(const FormulaPool&) = delete;
    FormulaPool& operator=(const FormulaPool&) = delete;

    FormulaCellPtr make(formula::Node&& tree);
    void forget() noexcept { free_ = nullptr; }

private:
    friend struct FormulaCell::Release;
    struct FreeBlock {
        FreeBlock* next;
    };

    void give(FormulaCell* cell) noexcept;

    std::pmr::memory_resource* arena_;
    FreeBlock* free_ = nullptr;
};

} // namespace sheet::calc
