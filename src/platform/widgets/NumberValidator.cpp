/*
 * Checks a number as it is typed, first rewriting every "." or "," in place to the decimal
 * separator from format::settings() so the field shows the separator already normalised.
 */
#include "platform/widgets/NumberValidator.h"

#include "platform/format/FormatSettings.h"

namespace widgets {

NumberValidator::NumberValidator(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    const QChar separator = format::settings().decimalSeparator;
    for (QChar& c : input)
        if (c == u'.' || c == u',')
            c = separator;
    int start = 0;
    if (input.startsWith(u'-')) {
        if (!allowNegative_)
            return Invalid;
        start = 1;
    }
    int digits = 0;
    int decimals = -1; // no separator yet
    for (int i = start; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
            // Counting starts after the separator: with decimals_ at 2, "1,234" fails at its third
            // decimal.
            if (decimals >= 0 && ++decimals > decimals_)
                return Invalid;
        } else if (c == separator && decimals < 0 && decimals_ > 0) {
            decimals = 0;
        } else {
            return Invalid;
        }
    }
    // Input without a digit, such as "", "-" or ",", may still become a number, so it is
    // Intermediate.
    return digits > 0 ? Acceptable : Intermediate;
}

} // namespace widgets
