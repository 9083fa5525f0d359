#include "platform/sheet/model/Cell.h"

#include "platform/sheet/calc/FormulaCell.h"
#include "platform/sheet/formula/Printer.h"
#include "platform/sheet/model/StyleTable.h"

namespace sheet {

Cell::Cell()
    : xf_(StyleTable::kDefaultXf)
{
}

Cell::~Cell() = default;
Cell::Cell(Cell&&) noexcept = default;
Cell& Cell::operator=(Cell&&) noexcept = default;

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
