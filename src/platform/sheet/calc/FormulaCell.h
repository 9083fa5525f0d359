#pragma once

#include "platform/sheet/calc/Program.h"
#include "platform/sheet/formula/Ast.h"

#include <atomic>
#include <cstdint>

namespace sheet::calc {

// The formula part of a cell: its tree as set, and the compiled program the
// recalculation runs. Owned by the cell; the recalculation compiles it when
// it first needs it and again after sheets or names changed.
class FormulaCell {
public:
    explicit FormulaCell(formula::Node tree)
        : tree_(std::move(tree))
    {
    }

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
};

} // namespace sheet::calc
