#pragma once

#include "platform/sheet/calc/Program.h"
#include "platform/sheet/model/Value.h"

#include <QStringView>

namespace sheet::calc {

// A condition of COUNTIF and SUMIF: a value to equal, or a text with a
// comparison in front ("<5", ">=x", "<>", "=") and "*", "?" wildcards ("~"
// escapes them). Texts match without regard to case.
class Criterion {
public:
    explicit Criterion(const Value& criterion);

    bool matches(const Value& cell) const;

private:
    bool equals(const Value& cell) const;

    OpCode op_ = OpCode::Eq; // Lt to Ne
    Value operand_;
    bool wildcard_ = false;
    bool blankOrEmptyText_ = false; // the criterion "" (no operator): blank cells and empty texts
};

// Excel's wildcard match of a whole text: "*" any run, "?" one character,
// "~*", "~?", "~~" literal; letters without regard to case.
bool wildcardMatch(QStringView pattern, QStringView text);
bool hasWildcards(QStringView pattern);

} // namespace sheet::calc
