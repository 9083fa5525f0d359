/*
 * Converts values to numbers, text and truth values for formulas, and orders them with a tolerance
 * of about 15 significant digits. Text parsing and number writing read the process-wide decimal
 * and date separators. compareValues replaces an empty side, then uses approxEqual for numbers,
 * and approxAdd and approxSub build on it too.
 */
#include "platform/sheet/calc/Coercion.h"

#include "platform/format/DateText.h"
#include "platform/format/FormatSettings.h"
#include "platform/format/NumberText.h"
#include "platform/sheet/numfmt/DateSerial.h"

#include <cmath>

namespace sheet::calc {

bool toNumber(const Value& v, double& out, ErrorCode& error)
{
    switch (v.type()) {
    case ValueType::Number:
        out = v.number();
        return true;
    case ValueType::Empty:
        out = 0.0;
        return true;
    case ValueType::Boolean:
        out = v.boolean() ? 1.0 : 0.0;
        return true;
    case ValueType::Text:
        // This uses the default of parseNumberText, so a date inside a text is read in the 1900
        // system whatever the workbook uses.
        if (const auto n = parseNumberText(v.text())) {
            out = *n;
            return true;
        }
        error = ErrorCode::Value;
        return false;
    case ValueType::Error:
        error = v.error();
        return false;
    }
    error = ErrorCode::Value;
    return false;
}

std::optional<double> parseNumberText(const QString& text, bool date1904)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    double scale = 1.0;
    // A trailing percent sign divides by 100: "50%" leaves "50" and gives 0.5.
    if (t.endsWith(u'%')) {
        t.chop(1);
        scale = 100.0;
    }
    if (const auto n = format::strToFloat(t))
        return *n / scale;
    // A percent sign on something that is not a plain number gives nothing; dates are never tried
    // with one.
    if (scale != 1.0)
        return std::nullopt;
    // A date in the short date form with all three parts.
    if (t.count(format::settings().dateSeparator) == 2 || t.count(u'/') == 2 || t.count(u'.') == 2
        || t.count(u'-') == 2) {
        // A text is tried as a date only when it holds exactly two of one separator, such as two
        // slashes.
        if (const auto d = format::strToDate(t))
            return serialFromDate(d->year(), d->month(), d->day(), date1904);
    }
    return std::nullopt;
}

QString numberToText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    const format::DecimalNumber n = format::DecimalNumber::fromDouble(value);
    const QString sign = n.negative ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(n.digits);
    const QChar sep = format::settings().decimalSeparator;
    // Scientific from 1E+15 up and below 1E-9, as Excel writes such numbers.
    if (n.exponent > 15 || n.exponent < -8) {
        QString mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += sep + digits.mid(1);
        // The value reads as 0.digits times 10^exponent, so the printed exponent is one less:
        // digits "12" with exponent 17 give 1.2E+16.
        const int e = n.exponent - 1;
        QString exponent = QString::number(std::abs(e));
        if (exponent.size() < 2)
            exponent.prepend(u'0');
        return sign + mantissa + (e < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + exponent;
    }
    // Below 1, zeros fill in after the separator: digits "5" with exponent -1 give 0.05.
    if (n.exponent <= 0)
        return sign + u'0' + sep + QString(-n.exponent, u'0') + digits;
    // Whole numbers get trailing zeros: digits "12" with exponent 4 give 1200.
    if (n.exponent >= digits.size())
        return sign + digits + QString(n.exponent - digits.size(), u'0');
    // Otherwise the separator goes inside the digits: "125" with exponent 2 gives 12.5.
    return sign + digits.left(n.exponent) + sep + digits.mid(n.exponent);
}

QString toText(const Value& v)
{
    switch (v.type()) {
    case ValueType::Number:
        return numberToText(v.number());
    case ValueType::Text:
        return v.text();
    case ValueType::Boolean:
        return v.boolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return {};
    }
}

bool toBoolean(const Value& v, bool& out, ErrorCode& error)
{
    switch (v.type()) {
    case ValueType::Number:
        out = v.number() != 0.0;
        return true;
    case ValueType::Boolean:
        out = v.boolean();
        return true;
    case ValueType::Empty:
        out = false;
        return true;
    case ValueType::Text:
        if (v.text().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
            out = true;
            return true;
        }
        if (v.text().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
            out = false;
            return true;
        }
        error = ErrorCode::Value;
        return false;
    case ValueType::Error:
        error = v.error();
        return false;
    }
    return false;
}

namespace {

// Rank of a kind in Excel's ordering of mixed values.
int kindRank(ValueType t)
{
    switch (t) {
    case ValueType::Number:
        return 0;
    case ValueType::Text:
        return 1;
    case ValueType::Boolean:
        return 2;
    default:
        return 3;
    }
}

// An empty value compares as the zero of the other side's kind.
Value emptyAs(ValueType other)
{
    switch (other) {
    case ValueType::Text:
        return Value::fromText(QString());
    case ValueType::Boolean:
        return Value::fromBoolean(false);
    default:
        return Value::fromNumber(0.0);
    }
}

} // namespace

int compareValues(const Value& a, const Value& b)
{
    if (a.isEmpty() && b.isEmpty())
        return 0;
    // An empty side becomes "", FALSE or 0 to match the other side, so an empty value equals ""
    // and is less than TRUE.
    if (a.isEmpty())
        return compareValues(emptyAs(b.type()), b);
    if (b.isEmpty())
        return compareValues(a, emptyAs(a.type()));
    // Different kinds are ordered by kind alone: any number is less than any text, and any text is
    // less than any boolean.
    if (a.type() != b.type())
        return kindRank(a.type()) < kindRank(b.type()) ? -1 : 1;
    switch (a.type()) {
    case ValueType::Number:
        if (approxEqual(a.number(), b.number()))
            return 0;
        return a.number() < b.number() ? -1 : 1;
    case ValueType::Text: {
        const int c = a.text().compare(b.text(), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case ValueType::Boolean:
        // FALSE is less than TRUE, giving -1, 0 or 1.
        return static_cast<int>(a.boolean()) - static_cast<int>(b.boolean());
    default:
        return 0;
    }
}

bool approxEqualSlow(double a, double b)
{
    if (a == b)
        return true;
    // Zero against a nonzero number, and numbers of opposite signs, are never approximately equal.
    if (a == 0.0 || b == 0.0 || std::signbit(a) != std::signbit(b))
        return false;
    const double d = std::fabs(a - b);
    if (!std::isfinite(d))
        return false;
    // 2^-48: about 15 significant decimal digits.
    constexpr double e48 = 1.0 / (16777216.0 * 16777216.0);
    const double x = std::fabs(a);
    const double y = std::fabs(b);
    // Whole numbers that a double holds exactly are equal only when equal.
    if (x < 9007199254740992.0 && y < 9007199254740992.0 && std::trunc(x) == x && std::trunc(y) == y)
        return false;
    return d < x * e48 && d < y * e48;
}

double approxAdd(double a, double b)
{
    // Only operands of opposite signs can cancel, and the sum becomes 0 when a is within the
    // tolerance of -b.
    if (((a < 0.0 && b > 0.0) || (b < 0.0 && a > 0.0)) && approxEqual(a, -b))
        return 0.0;
    return a + b;
}

double approxSub(double a, double b)
{
    // In 0.3 - 0.1 - 0.2, the first step gives 0.19999999999999998, and that against 0.2 gives
    // exactly 0.
    if (((a < 0.0 && b < 0.0) || (a > 0.0 && b > 0.0)) && approxEqual(a, b))
        return 0.0;
    return a - b;
}

} // namespace sheet::calc
