#pragma once

#include "platform/sheet/calc/Program.h"
#include "platform/sheet/formula/Ast.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace sheet::calc {

class FormulaPool;

// The formula part of a cell: its tree as set, and the compiled program the
// recalculation runs. Owned by the cell, made by its sheet's FormulaPool;
// the recalculation compiles it when it first needs it and again after
// sheets or names changed.
class FormulaCell {
public:
    // Gives a cell back to the pool it came from.
    struct Release {
        void operator()(FormulaCell* cell) const noexcept;
    };

    FormulaCell(formula::Node&& tree, FormulaPool& pool) noexcept
        : tree_(std::move(tree))
        , pool_(&pool)
    {
    }
    FormulaCell(const FormulaCell&) = delete;
    FormulaCell& operator=(const FormulaCell&) = delete;

    const formula::Node& tree() const { return tree_; }
    // Unique among the formula cells of the process: a formula set anew
    // never has the number of one it replaced.
    std::uint64_t serial() const { return serial_; }

    Program program;
    bool compiled = false;

private:
    static std::uint64_t nextSerial()
    {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    formula::Node tree_;
    std::uint64_t serial_ = nextSerial();
    FormulaPool* pool_;
};

using FormulaCellPtr = std::unique_ptr<FormulaCell, FormulaCell::Release>;

} // namespace sheet::calc
