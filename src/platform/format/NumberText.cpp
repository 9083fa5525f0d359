/*
 * Turns doubles and exact fixed-point amounts into DecimalNumber digit strings, formats them by
 * section patterns or in a general 15-digit form, and reads numbers back from text. formatDecimal
 * splits a pattern into sections, analyse reduces one to a Section, and renderFixed or
 * renderScientific lay out the rounded digits. Separators are read from settings() at each call,
 * so a separator changed at run time affects the next call. Parsing maps the chosen decimal
 * separator to '.' and hands plain ASCII to std::from_chars, so the C locale never takes part.
 */
#include "platform/format/NumberText.h"

#include "platform/format/FormatSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace format {

namespace {

// Keeps the DecimalNumber invariant: leading zeros move into the exponent, trailing zeros go
// without changing the value, and an all-zero result becomes an unsigned zero. Example: digits
// "00120", exponent 5 becomes "12", exponent 3 (0.12 × 10^3 = 120).
void stripLeadingZeros(DecimalNumber& n)
{
    int lead = 0;
    while (lead < n.digits.size() && n.digits[lead] == '0')
        ++lead;
    n.digits.remove(0, lead);
    n.exponent -= lead;
    while (!n.digits.isEmpty() && n.digits.back() == '0')
        n.digits.chop(1);
    if (n.digits.isEmpty()) {
        n.exponent = 0;
        n.negative = false;
    }
}

// One section of a pattern, analysed.
struct Section {
    QString prefix;       // literal text before the first placeholder
    QString suffix;       // literal text after the number
    int minInteger = 0;   // integer digits always shown
    int minDecimals = 0;  // decimal digits always shown
    int maxDecimals = 0;  // decimal digits at most
    bool grouping = false;
    bool scientific = false;
    bool exponentSignAlways = false;
    int exponentDigits = 0;
    bool hasPlaceholder = false;
};

// Splits on ';' outside quotes; quote characters stay in the section text for analyse. "0;;" gives
// three sections, the last two empty, which formatDecimal treats as absent.
std::vector<QString> splitSections(const QString& pattern)
{
    std::vector<QString> sections(1);
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.emplace_back();
            continue;
        }
        sections.back().append(c);
    }
    return sections;
}

// Literal text before the first placeholder is the prefix and quoted text is copied without its
// quotes, up to the end when unclosed. The first character that isn't part of the number ends it,
// and everything after, digits included, is suffix.
Section analyse(const QString& text)
{
    Section s;
    bool inDecimals = false;
    bool numberDone = false;
    int integerPlaceholders = 0;
    // minInteger counts integer placeholders from the first '0' on: "#,##0" has four, the first
    // '0' at index 3, so one digit always shows.
    int firstZeroInInteger = -1;
    int decimalPlaceholders = 0;
    // The last '0' among the decimals fixes minDecimals: "0.0#" shows one to two decimals.
    int lastZeroInDecimals = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        QString& literal = s.hasPlaceholder ? s.suffix : s.prefix;
        if (c == u'"' || c == u'\'') {
            const int end = text.indexOf(c, i + 1);
            const int stop = end < 0 ? text.size() : end;
            literal += text.mid(i + 1, stop - i - 1);
            i = stop;
            continue;
        }
        if (!numberDone && (c == u'0' || c == u'#')) {
            s.hasPlaceholder = true;
            if (inDecimals) {
                ++decimalPlaceholders;
                if (c == u'0')
                    lastZeroInDecimals = decimalPlaceholders;
            } else {
                if (c == u'0' && firstZeroInInteger < 0)
                    firstZeroInInteger = integerPlaceholders;
                ++integerPlaceholders;
            }
            continue;
        }
        // A leading '.' counts as a placeholder too, so ".00" formats 0.5 as ".50" with no integer
        // digit.
        if (!numberDone && c == u'.' && !inDecimals) {
            inDecimals = true;
            s.hasPlaceholder = true;
            continue;
        }
        if (!numberDone && c == u',' && !inDecimals) {
            s.grouping = true;
            continue;
        }
        // The zeros after E+ or E- give the exponent's minimum width; i is stepped back onto the
        // last one consumed because the loop's ++i follows.
        if (!numberDone && s.hasPlaceholder && (c == u'E' || c == u'e') && i + 1 < text.size()
            && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
            s.scientific = true;
            s.exponentSignAlways = text[i + 1] == u'+';
            i += 2;
            while (i < text.size() && text[i] == u'0') {
                ++s.exponentDigits;
                ++i;
            }
            --i;
            numberDone = true;
            continue;
        }
        if (s.hasPlaceholder)
            numberDone = true;
        literal += c;
    }
    s.minInteger = firstZeroInInteger < 0 ? 0 : integerPlaceholders - firstZeroInInteger;
    s.minDecimals = lastZeroInDecimals;
    s.maxDecimals = decimalPlaceholders;
    return s;
}

// Puts the thousands separator before each group of three counted from the right: "1234567" gives
// "1,234,567".
QString groupDigits(const QString& integer)
{
    const QChar sep = settings().thousandSeparator;
    QString out;
    const int n = integer.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += integer[i];
    }
    return out;
}

// The number part of a section, without sign.
QString renderFixed(const Section& s, const DecimalNumber& rounded)
{
    QString integer;
    QString decimals;
    // The integer part is the first exponent digits, padded with zeros past the stored ones: 1200
    // ("12", exponent 4) gives "1200". An exponent of zero or below gives no integer digit.
    for (int pos = rounded.exponent - 1; pos >= 0; --pos) {
        const int idx = rounded.exponent - 1 - pos;
        integer += idx < rounded.digits.size() ? QChar(rounded.digits[idx]) : QChar(u'0');
    }
    // Decimal k is digit exponent + k, or '0' outside the stored digits: 0.05 ("5", exponent -1)
    // with two decimals gives "05".
    for (int k = 0; k < s.maxDecimals; ++k) {
        const int idx = rounded.exponent + k;
        decimals += idx >= 0 && idx < rounded.digits.size() ? QChar(rounded.digits[idx]) : QChar(u'0');
    }
    while (decimals.size() > s.minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    while (integer.size() < s.minInteger)
        integer.prepend(u'0');
    if (s.grouping)
        integer = groupDigits(integer);
    QString out = integer;
    if (!decimals.isEmpty())
        out += settings().decimalSeparator + decimals;
    return out;
}

// Moves the point so integerDigits digits stand before it and puts the shift into the printed
// exponent. With "0.00E+00", 12345 ("12345", exponent 5) has mantissa 1.2345, rounded to 1.23, and
// exponent 5 - 1 = 4: "1.23E+04".
QString renderScientific(const Section& s, const DecimalNumber& value)
{
    const int integerDigits = std::max(1, s.minInteger);
    DecimalNumber mantissa = value;
    int exponent = 0;
    if (!value.isZero()) {
        exponent = value.exponent - integerDigits;
        mantissa.exponent = integerDigits;
    }
    DecimalNumber rounded = mantissa.roundedTo(s.maxDecimals);
    // 99960 has mantissa 9.996, which rounds to "1" with exponent 2; it is put back to one integer
    // digit and the exponent rises, giving "1.00E+05".
    if (rounded.exponent > integerDigits) { // 9.99 rounded up to 10.0
        rounded.exponent = integerDigits;
        ++exponent;
    }
    Section fixed = s;
    fixed.minInteger = integerDigits;
    QString out = renderFixed(fixed, rounded);
    out += u'E';
    if (exponent < 0)
        out += u'-';
    else if (s.exponentSignAlways)
        out += u'+';
    QString digits = QString::number(std::abs(exponent));
    while (digits.size() < s.exponentDigits)
        digits.prepend(u'0');
    return out + digits;
}

} // namespace

// std::to_chars in scientific form with 14 decimals gives 15 significant digits; the point is
// dropped and the e-exponent raised by one. 1250.5 gives "1.25050000000000e+03", so digits "12505"
// after stripping and exponent 4. Zero, NaN and infinities all give zero.
DecimalNumber DecimalNumber::fromDouble(double value)
{
    DecimalNumber n;
    if (value == 0 || !std::isfinite(value))
        return n;
    n.negative = value < 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    const auto ePos = text.find('e');
    for (std::size_t i = 0; i < ePos; ++i)
        if (text[i] != '.')
            n.digits.append(text[i]);
    n.exponent = std::atoi(text.c_str() + ePos + 1) + 1;
    stripLeadingZeros(n);
    return n;
}

// Count 125050, scale 2 gives "125050" with exponent 4, stripped to "12505", that is 1250.50.
DecimalNumber DecimalNumber::fromScaled(std::int64_t count, int scale)
{
    DecimalNumber n;
    n.negative = count < 0;
    // Through unsigned so that the most negative count has a magnitude too.
    const std::uint64_t magnitude = n.negative ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    n.digits = QByteArray::number(static_cast<qulonglong>(magnitude));
    n.exponent = n.digits.size() - scale;
    stripLeadingZeros(n);
    return n;
}

DecimalNumber DecimalNumber::roundedTo(int decimals) const
{
    DecimalNumber r = *this;
    // keep is the number of digits kept: 1.25 ("125", exponent 1) to one decimal keeps 2, sees '5'
    // and gives "13".
    const int keep = exponent + decimals; // digits kept
    if (keep >= digits.size())
        return r;
    // Every digit lies past the requested decimals: 0.006 (exponent -2) to one decimal has keep -1
    // and rounds to zero.
    if (keep < 0) {
        r.digits.clear();
        stripLeadingZeros(r);
        return r;
    }
    const bool up = digits[keep] >= '5';
    r.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        // 9s carry leftwards; a carry past the first digit prepends 1 and raises the exponent:
        // 0.996 to two decimals becomes "1", exponent 1.
        while (i >= 0 && r.digits[i] == '9') {
            r.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            r.digits.prepend('1');
            ++r.exponent;
        } else {
            r.digits[i] = static_cast<char>(r.digits[i] + 1);
        }
    }
    stripLeadingZeros(r);
    return r;
}

// The third section is used when the value, rounded to the first section's decimals, is zero;
// otherwise the second for a negative value; otherwise the first, with '-' added unless the value
// rounds to zero. A section counts only if given and not empty. So -0.001 with "0.00" gives
// "0.00".
QString formatDecimal(const QString& pattern, const DecimalNumber& value)
{
    const std::vector<QString> texts = splitSections(pattern);
    Section positive = analyse(texts[0]);
    const DecimalNumber roundedForZero = positive.scientific ? value : value.roundedTo(positive.maxDecimals);

    Section chosen = positive;
    bool needsMinus = value.negative && !roundedForZero.isZero();
    if (roundedForZero.isZero() && texts.size() >= 3 && !texts[2].isEmpty()) {
        chosen = analyse(texts[2]);
        needsMinus = false;
    } else if (value.negative && texts.size() >= 2 && !texts[1].isEmpty()) {
        chosen = analyse(texts[1]);
        needsMinus = false;
    }
    // A section without placeholders prints its literal alone: "0;0;'nil'" shows zero as "nil".
    if (!chosen.hasPlaceholder)
        return chosen.prefix + chosen.suffix;

    DecimalNumber magnitude = value;
    magnitude.negative = false;
    const QString number = chosen.scientific ? renderScientific(chosen, magnitude)
                                             : renderFixed(chosen, magnitude.roundedTo(chosen.maxDecimals));
    return (needsMinus ? QStringLiteral("-") : QString()) + chosen.prefix + number + chosen.suffix;
}

QString formatFloat(const QString& pattern, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return formatDecimal(pattern, DecimalNumber::fromDouble(value));
}

// Scientific form is used at 10^15 and above or below 10^-5, that is, exponent above 15 or below
// -4. 1e20 (exponent 21) gives "1E20", 1e-7 gives "1E-7", and 0.0001 stays fixed.
QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const DecimalNumber n = DecimalNumber::fromDouble(value);
    if (n.isZero())
        return QStringLiteral("0");
    const QString sign = n.negative ? QStringLiteral("-") : QString();
    const QChar sep = settings().decimalSeparator;
    if (n.exponent > 15 || n.exponent < -4) {
        QString mantissa = QString::fromLatin1(n.digits.left(1));
        if (n.digits.size() > 1)
            mantissa += sep + QString::fromLatin1(n.digits.mid(1));
        return sign + mantissa + QStringLiteral("E") + QString::number(n.exponent - 1);
    }
    QString integer;
    QString decimals;
    // Below 1, -exponent zeros precede the digits: 0.05 ("5", exponent -1) gives "0" and "05".
    if (n.exponent <= 0) {
        integer = QStringLiteral("0");
        decimals = QString(-n.exponent, u'0') + QString::fromLatin1(n.digits);
    } else {
        integer = QString::fromLatin1(n.digits.left(n.exponent));
        while (integer.size() < n.exponent)
            integer += u'0';
        decimals = QString::fromLatin1(n.digits.mid(n.exponent));
    }
    return sign + integer + (decimals.isEmpty() ? QString() : sep + decimals);
}

namespace {

// Builds ASCII for std::from_chars: digits kept, the separator made '.', a sign only at the start
// or after the exponent letter ('+' dropped). Anything else, thousands separators included,
// rejects the text. "1,5e+3" with ',' becomes "1.5e3".
std::optional<double> parseFloat(const QString& text, QChar sep)
{
    const QString t = text.trimmed();
    std::string ascii;
    ascii.reserve(t.size());
    bool seenDigit = false;
    bool seenPoint = false;
    bool seenExponent = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            ascii += static_cast<char>(c.unicode());
        } else if (c == sep && !seenPoint && !seenExponent) {
            seenPoint = true;
            ascii += '.';
        } else if ((c == u'+' || c == u'-') && (i == 0 || (!ascii.empty() && ascii.back() == 'e'))) {
            if (c == u'-')
                ascii += '-';
        } else if ((c == u'e' || c == u'E') && seenDigit && !seenExponent) {
            seenExponent = true;
            ascii += 'e';
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit || ascii.back() == 'e' || ascii.back() == '-')
        return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Out-of-range text such as "1e999" gives an error from from_chars, and so nothing.
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> strToFloat(const QString& text)
{
    return parseFloat(text, settings().decimalSeparator);
}

// Neither pass accepts the other separator, so "1.15" succeeds in the first and "1,15" only in the
// second.
std::optional<double> dataFileFloat(const QString& text)
{
    if (const std::optional<double> value = parseFloat(text, u'.'))
        return value;
    return parseFloat(text, u',');
}

double strToFloatDef(const QString& text, double defaultValue)
{
    return strToFloat(text).value_or(defaultValue);
}

// One sign, then an optional '$' or 0x prefix: "-$1F" gives -31. A sign left after that is
// refused, so "--5" gives nothing.
std::optional<int> strToInt(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong magnitude = t.toLongLong(&ok, base);
    if (!ok || t.startsWith(u'-') || t.startsWith(u'+'))
        return std::nullopt;
    const qlonglong value = negative ? -magnitude : magnitude;
    // "2147483648" gives nothing; "-2147483648" gives the lowest int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

int strToIntDef(const QString& text, int defaultValue)
{
    return strToInt(text).value_or(defaultValue);
}

} // namespace format
