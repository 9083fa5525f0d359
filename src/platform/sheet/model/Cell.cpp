/*
 * Gives a cell's formula as its tree, its serial, or "=" plus the printed text; a constant answers
 * with nullptr, 0 or empty text.
 */
#include "platform/sheet/model/Cell.h"

#include "platform/sheet/formula/Printer.h"

namespace sheet {

const formula::Node* Cell::formula() const
{
    return formula_ ? &formula_->tree() : nullptr;
}

std::uint64_t Cell::formulaSerial() const
{
    return formula_ ? formula_->serial() : 0;
}

QString Cell::formulaText(formula::Notation notation) const
{
    if (!formula_)
        return {};
    return u'=' + formula::printFormula(formula_->tree(), notation);
}

} // namespace sheet
