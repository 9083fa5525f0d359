#pragma once

#include "platform/sheet/model/SheetError.h"

namespace sheet::formula {

// A formula text that cannot be read, or a call of a known function with a
// wrong number of arguments. The message says what and where; position() is
// the 0-based offset in the text (after a leading "="), -1 when unknown.
class FormulaError : public SheetError {
public:
    FormulaError(const std::string& message, int position)
        : SheetError(message)
        , position_(position)
    {
    }
    int position() const { return position_; }

private:
    int position_;
};

} // namespace sheet::formula
