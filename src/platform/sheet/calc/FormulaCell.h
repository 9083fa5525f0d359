#pragma once

#include "platform/sheet/calc/Program.h"
#include "platform/sheet/formula/Ast.h"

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

    Program program;
    bool compiled = false;

private:
    formula::Node tree_;
};

} // namespace sheet::calc
