#include "platform/sheet/calc/FunctionTable.h"

namespace sheet::calc {

void checkArguments(const formula::Node&)
{
}

} // namespace sheet::calc
