#pragma once

#include "platform/sheet/model/Value.h"

#include <ostream>

namespace sheet {

// Lets test failures show values as 1.5, "abc", TRUE, #N/A.
inline void PrintTo(const Value& value, std::ostream* os)
{
    *os << value.debugText().toStdString();
}

} // namespace sheet
