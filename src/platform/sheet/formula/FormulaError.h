#pragma once

#include "platform/sheet/model/SheetError.h"

#include <QString>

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

    // "Formula error at position 5: <what>", the position counted from 1 for
    // the reader; "Formula error: <what>" when it is unknown (-1).
    static FormulaError at(int position, const QString& what)
    {
        const QString where = position < 0 ? QString() : QStringLiteral(" at position %1").arg(position + 1);
        return FormulaError(QStringLiteral("Formula error%1: %2").arg(where, what).toStdString(), position);
    }

private:
    int position_;
};

} // namespace sheet::formula
