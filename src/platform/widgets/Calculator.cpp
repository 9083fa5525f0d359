/*
 * Runs a four-function calculator that has no operator precedence. Each operator or '=' first
 * folds the typed entry into the accumulator through apply(), using the operator stored before it.
 * Pressing 2 + 3 * 4 = gives 2, then 5, then 20. An error flag, set by a division by zero or a
 * non-finite result, blocks every key except 'C'.
 */
#include "platform/widgets/Calculator.h"

#include "platform/format/FormatSettings.h"
#include "platform/format/NumberText.h"

#include <cmath>

namespace widgets {

namespace {

constexpr int maxDigits = 15;

double entryValue(const QString& entry)
{
    return entry.toDouble(); // '.' and digits only
}

} // namespace

Calculator::Calculator(double start)
    : accumulator_(start)
{
}

void Calculator::press(char key)
{
    if (key == 'C') {
        accumulator_ = 0;
        entry_.clear();
        pending_ = 0;
        error_ = false;
        return;
    }
    if (error_)
        return;
    if (key >= '0' && key <= '9') {
        // Only digits count, not the point: "1.5" counts as 2 of the 15.
        if (entry_.size() - entry_.count(u'.') >= maxDigits)
            return;
        // A lone zero is replaced, so 0 then 7 gives "7", not "07".
        if (entry_ == QLatin1String("0"))
            entry_.clear();
        entry_ += QLatin1Char(key);
    } else if (key == '.') {
        if (!entry_.contains(u'.'))
            entry_ += entry_.isEmpty() ? QStringLiteral("0.") : QStringLiteral(".");
    } else if (key == '<') {
        entry_.chop(1);
    } else if (key == '+' || key == '-' || key == '*' || key == '/') {
        // An operator with nothing typed only replaces the pending one, so "5 + *" multiplies.
        if (!entry_.isEmpty())
            apply();
        pending_ = key;
    } else if (key == '=') {
        if (!entry_.isEmpty())
            apply();
        pending_ = 0;
    }
}

void Calculator::apply()
{
    const double operand = entryValue(entry_);
    entry_.clear();
    switch (pending_) {
    case '+':
        accumulator_ += operand;
        break;
    case '-':
        accumulator_ -= operand;
        break;
    case '*':
        accumulator_ *= operand;
        break;
    case '/':
        if (operand == 0)
            error_ = true;
        else
            accumulator_ /= operand;
        break;
    default:
        // With no pending operator, the entry replaces the accumulator, as for the first number
        // after a clear or '='.
        accumulator_ = operand;
        break;
    }
    if (!std::isfinite(accumulator_))
        error_ = true;
}

std::optional<double> Calculator::result()
{
    press('=');
    if (error_)
        return std::nullopt;
    return accumulator_;
}

QString Calculator::display() const
{
    if (error_)
        return QStringLiteral("E");
    if (entry_.isEmpty())
        return format::floatToStr(accumulator_);
    QString shown = entry_;
    return shown.replace(u'.', format::settings().decimalSeparator);
}

} // namespace widgets
