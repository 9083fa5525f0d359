#pragma once

#include "platform/format/FormatSettings.h"

// Sets the process-wide separators for one test and puts the settings back
// afterwards, however the test ends.
class FormatScope {
public:
    explicit FormatScope(QChar decimal = u'.', QChar thousands = u',')
        : saved_(format::settings())
    {
        format::settings().decimalSeparator = decimal;
        format::settings().thousandSeparator = thousands;
    }
    ~FormatScope() { format::settings() = saved_; }
    FormatScope(const FormatScope&) = delete;
    FormatScope& operator=(const FormatScope&) = delete;

private:
    format::Settings saved_;
};
