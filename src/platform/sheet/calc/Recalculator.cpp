#include "platform/sheet/calc/Recalculator.h"

namespace sheet::calc {

Recalculator::Recalculator(Workbook& workbook)
    : workbook_(workbook)
{
}

Recalculator::~Recalculator() = default;

void Recalculator::invalidate(bool structure)
{
    orderValid_ = false;
    if (structure)
        compiledValid_ = false;
}

void Recalculator::recalculate(int)
{
}

} // namespace sheet::calc
