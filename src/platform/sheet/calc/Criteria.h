#pragma once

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
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    bool equals(const Value& cell) const;

    Op op_ = Op::Eq;
    Value operand_;
    bool wildcard_ = false;
    bool blankOrEmptyText_ = false; // the criterion "" (no operator): blank cells and empty texts
};

// Excel's wildcard match of a whole text: "*" any run, "?" one character,
// "~*", "~?", "~~" literal; letters without regard to case.
bool wildcardMatch(QStringView pattern, QStringView text);
bool hasWildcards(QStringView pattern);

} // namespace sheet::calc
