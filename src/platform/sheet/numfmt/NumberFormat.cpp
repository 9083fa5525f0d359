/*
 * Turns a number format code into sections of tokens and renders values with them. The constructor
 * splits the code at unquoted semicolons, parses each part with parseSection into a Section, and
 * keeps them in one Parsed object that copies of the format share through a pointer to const.
 * formatNumber and roundShown both ask Parsed::pick for the section that fits a value. They then
 * either render date and time tokens with renderDateTime, or scale the number by its percent and
 * thousands counts and fill the Number and General tokens. Text values use the fourth section or
 * the first one holding "@".
 */
#include "platform/sheet/numfmt/NumberFormat.h"

#include "platform/format/FormatSettings.h"
#include "platform/format/NumberText.h"
#include "platform/sheet/calc/DecimalRounding.h"
#include "platform/sheet/numfmt/DateSerial.h"

#include <cmath>

namespace sheet {

namespace {

// One piece of a format section.
struct Token {
    enum Kind {
        Literal,    // text shown as it is
        Number,     // the digit placeholders: `text` is the pattern ("#,##0.00", "0.00E+00")
        General,    // the number in the General form
        Text,       // "@": the cell's text
        DatePart,   // `text`: y yy yyyy m mm mmm mmmm mmmmm d dd ddd dddd h hh M MM s ss
        AmPm,       // `text`: "AM/PM" or "A/P"
        Elapsed,    // `text`: "h", "m" or "s" of [h], [mm], [ss]
        Fraction,   // `text`: the decimals of seconds ("00" for .00)
    };
    Kind kind;
    QString text;
};

enum class Compare { None, Lt, Le, Gt, Ge, Eq, Ne };

// The parse of one section. Besides the tokens it keeps counts that rendering and rounding read
// without walking the tokens again: percents and thousandsScale set the scaling, decimals,
// integerDigits and scientific feed roundShown, and compare and bound come from a condition tag
// such as [<100].
struct Section {
    std::vector<Token> tokens;
    // Set by any date letter, AM/PM or elapsed tag; formatNumber then renders the section with
    // renderDateTime and never as a number.
    bool dateTime = false;
    bool hasNumber = false;
    bool general = false;
    bool text = false;
    int percents = 0;
    int thousandsScale = 0; // trailing commas: each divides by 1000
    int decimals = 0;       // decimal placeholders of the number
    int integerDigits = 0;  // integer placeholders of the number
    bool scientific = false;
    Compare compare = Compare::None;
    double bound = 0;
};

// The letters that start date and time parts, in either case; the uppercase "M" for minutes is
// made later from "m".
bool isDateLetter(QChar c)
{
    const char16_t u = c.toLower().unicode();
    return u == u'y' || u == u'm' || u == u'd' || u == u'h' || u == u's';
}

// Reads one section of a code into tokens.
Section parseSection(const QString& s)
{
    Section sec;
    // Adjacent literal pieces merge into one token, so \a\b yields the single literal "ab".
    auto literal = [&sec](const QString& t) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == Token::Literal)
            sec.tokens.back().text += t;
        else
            sec.tokens.push_back({Token::Literal, t});
    };
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c == u'"') {
            // An unclosed quote takes the rest of the section as literal text.
            const int end = s.indexOf(u'"', i + 1);
            const int stop = end < 0 ? n : end;
            literal(s.mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (c == u'\\') {
            if (i + 1 < n)
                literal(QString(s[i + 1]));
            i += 2;
        } else if (c == u'_') {
            literal(QStringLiteral(" ")); // room for the next character
            i += 2;
        } else if (c == u'*') {
            i += 2; // fill character: a cell text has no width to fill
        } else if (c == u'[') {
            // An unclosed bracket runs to the end of the section.
            const int end = s.indexOf(u']', i + 1);
            const int stop = end < 0 ? n : end;
            const QString inside = s.mid(i + 1, stop - i - 1);
            i = stop + 1;
            const QString lower = inside.toLower();
            // Elapsed tags keep only their unit letter, so [hh] and [h] both become "h".
            if (lower == u"h" || lower == u"hh" || lower == u"m" || lower == u"mm" || lower == u"s" || lower == u"ss") {
                sec.tokens.push_back({Token::Elapsed, lower.left(1)});
                sec.dateTime = true;
            } else if (inside.startsWith(u'$')) {
                const int dash = inside.indexOf(u'-');
                // A currency tag adds the text between "$" and the first "-": [$X-419] adds X, and
                // a bare [$-419] adds an empty literal.
                literal(inside.mid(1, dash < 0 ? -1 : dash - 1));
            } else if (!inside.isEmpty() && QStringLiteral("<>=").contains(inside[0])) {
                // Two-character operators come first so that "<=5" is not read as "<" followed by
                // the bound "=5".
                static const struct {
                    const char16_t* text;
                    Compare op;
                } ops[] = {{u"<=", Compare::Le}, {u">=", Compare::Ge}, {u"<>", Compare::Ne},
                           {u"<", Compare::Lt},  {u">", Compare::Gt},  {u"=", Compare::Eq}};
                for (const auto& op : ops) {
                    if (inside.startsWith(QStringView(op.text))) {
                        sec.compare = op.op;
                        // The bound is written with "." in the code; that dot is replaced by the
                        // settings' decimal separator before strToFloatDef reads it.
                        sec.bound = format::strToFloatDef(inside.mid(QStringView(op.text).size()).replace(u'.', format::settings().decimalSeparator), 0);
                        break;
                    }
                }
            }
            // colours and other tags show nothing
        } else if (s.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
            sec.tokens.push_back({Token::General, {}});
            sec.general = true;
            i += 7;
        } else if (c == u'@') {
            sec.tokens.push_back({Token::Text, {}});
            sec.text = true;
            ++i;
        } else if (s.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            sec.tokens.push_back({Token::AmPm, QStringLiteral("AM/PM")});
            sec.dateTime = true;
            i += 5;
        } else if (s.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            sec.tokens.push_back({Token::AmPm, QStringLiteral("A/P")});
            sec.dateTime = true;
            i += 3;
        } else if (isDateLetter(c)) {
            int j = i;
            while (j < n && s[j].toLower() == c.toLower())
                ++j;
            sec.tokens.push_back({Token::DatePart, s.mid(i, j - i).toLower()});
            sec.dateTime = true;
            i = j;
        } else if (c == u'0' || c == u'#' || c == u'?' || (c == u'.' && i + 1 < n && (s[i + 1] == u'0' || s[i + 1] == u'#' || s[i + 1] == u'?'))) {
            // The number: placeholders, "." and "," and an exponent, up to
            // the first other character.
            if (c == u'.' && sec.dateTime) {
                // Once the section has a date or time part, ".00" is the decimals of seconds: only
                // the zeros after the dot are taken, and the Fraction token holds them.
                int j = i + 1;
                while (j < n && s[j] == u'0')
                    ++j;
                sec.tokens.push_back({Token::Fraction, s.mid(i + 1, j - i - 1)});
                i = j;
                continue;
            }
            QString pattern;
            int j = i;
            while (j < n) {
                const QChar d = s[j];
                if (d == u'0' || d == u'#' || d == u'.' || d == u',') {
                    pattern += d;
                    ++j;
                } else if (d == u'?') {
                    pattern += u'#';
                    ++j;
                } else if ((d == u'E' || d == u'e') && j + 1 < n && (s[j + 1] == u'+' || s[j + 1] == u'-')) {
                    pattern += QStringLiteral("E") + s[j + 1];
                    j += 2;
                    while (j < n && s[j] == u'0')
                        pattern += s[j++];
                    sec.scientific = true;
                    break;
                } else {
                    break;
                }
            }
            // Commas after the last placeholder scale by a thousand each.
            while (pattern.endsWith(u',')) {
                pattern.chop(1);
                ++sec.thousandsScale;
            }
            // A comma just before the point also scales, as in "0,.0"; the loop body ends with
            // break, so at most one such comma is taken.
            const int point = pattern.indexOf(u'.');
            while (point > 0 && pattern[point - 1] == u',') {
                pattern.remove(point - 1, 1);
                ++sec.thousandsScale;
                break;
            }
            const int dot = pattern.indexOf(u'.');
            const int ePos = pattern.indexOf(u'E');
            // The integer part ends at the point or, without one, at the exponent. For "#,##0.00"
            // that is "#,##0" with 4 placeholders, and decimals counts the 2 after the point.
            const QString integerPart = dot < 0 ? (ePos < 0 ? pattern : pattern.left(ePos)) : pattern.left(dot);
            for (QChar d : integerPart)
                if (d == u'0' || d == u'#')
                    ++sec.integerDigits;
            if (dot >= 0) {
                const QString decimals = ePos < 0 ? pattern.mid(dot + 1) : pattern.mid(dot + 1, ePos - dot - 1);
                sec.decimals = static_cast<int>(decimals.count(u'0') + decimals.count(u'#'));
            }
            sec.tokens.push_back({Token::Number, pattern});
            sec.hasNumber = true;
            i = j;
        } else {
            if (c == u'%')
                ++sec.percents;
            literal(QString(c));
            ++i;
        }
    }
    // "m" after hours or before seconds means minutes.
    for (std::size_t k = 0; k < sec.tokens.size(); ++k) {
        Token& t = sec.tokens[k];
        if (t.kind != Token::DatePart || !t.text.startsWith(u'm') || t.text.size() > 2)
            continue;
        bool minutes = false;
        for (std::size_t b = k; b-- > 0;) {
            const Token& p = sec.tokens[b];
            if (p.kind == Token::DatePart || p.kind == Token::Elapsed) {
                minutes = p.text.startsWith(u'h');
                break;
            }
        }
        for (std::size_t a = k + 1; a < sec.tokens.size() && !minutes; ++a) {
            const Token& p = sec.tokens[a];
            if (p.kind == Token::DatePart || p.kind == Token::Elapsed) {
                minutes = p.text.startsWith(u's');
                break;
            }
        }
        if (minutes)
            t.text = t.text.toUpper();
    }
    return sec;
}

// Splits at semicolons outside quotes and not escaped by a backslash; the escape pair is kept for
// parseSection. The result has at least one part even for an empty code, so sections.front()
// always exists.
std::vector<QString> splitSections(const QString& code)
{
    std::vector<QString> parts(1);
    bool quoted = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c == u'\\' && i + 1 < code.size()) {
            parts.back() += c;
            parts.back() += code[++i];
            continue;
        }
        if (!quoted && c == u';') {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    return parts;
}

// A section without a condition accepts every value.
bool holds(Compare op, double value, double bound)
{
    switch (op) {
    case Compare::Lt:
        return value < bound;
    case Compare::Le:
        return value <= bound;
    case Compare::Gt:
        return value > bound;
    case Compare::Ge:
        return value >= bound;
    case Compare::Eq:
        return value == bound;
    case Compare::Ne:
        return value != bound;
    case Compare::None:
        return true;
    }
    return true;
}

// Excel's General form in a standard column: at most 11 characters.
QString generalText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    // A minus sign takes one of the 11 characters.
    const int room = negative ? 10 : 11;
    const QChar sep = format::settings().decimalSeparator;
    const format::DecimalNumber n = format::DecimalNumber::fromDouble(magnitude);
    const int integerDigits = std::max(1, n.exponent);
    // The fixed form is tried when the integer digits fit; the decimals get the rest of the room
    // less one for the separator. For 1/3 that is 11 - 1 - 1 = 9 decimals, giving 0.333333333; for
    // 1234567890 it is 0 decimals.
    if (magnitude >= 1e-4 && integerDigits <= room) {
        const int decimals = std::max(0, room - integerDigits - 1);
        const format::DecimalNumber r = n.roundedTo(decimals);
        // If rounding leaves zero or carries past the room, the fixed form is dropped for the
        // scientific one.
        if (!r.isZero() && r.exponent <= room) {
            QString digits = QString::fromLatin1(r.digits);
            QString out;
            // The exponent counts the digits before the separator: 0 or less puts -exponent zeros
            // after "0." ahead of the digits, and an exponent at least the digit count pads with
            // trailing zeros.
            if (r.exponent <= 0)
                out = QStringLiteral("0") + sep + QString(-r.exponent, u'0') + digits;
            else if (r.exponent >= digits.size())
                out = digits + QString(r.exponent - digits.size(), u'0');
            else
                out = digits.left(r.exponent) + sep + digits.mid(r.exponent);
            return (negative ? QStringLiteral("-") : QString()) + out;
        }
    }
    // Scientific: d.ddddE+xx filling the room.
    int exponent = n.exponent - 1;
    const QString exponentText = QString::number(std::abs(exponent));
    // The exponent part takes "E", its sign and at least two digits, and the mantissa decimals get
    // the rest after the first digit and separator. For 123456789012 the exponent is 11 and its
    // width 4, so 11 - 2 - 4 = 5 decimals give 1.23457E+11.
    const int exponentWidth = 2 + std::max<int>(2, exponentText.size());
    const int decimals = std::max(0, room - 2 - exponentWidth);
    format::DecimalNumber mantissa = n;
    // An exponent of 1 puts one digit before the separator, so roundedTo counts decimals of the
    // mantissa.
    mantissa.exponent = 1;
    format::DecimalNumber r = mantissa.roundedTo(decimals);
    if (r.exponent > 1) { // 9.99995 became 10
        r.exponent = 1;
        ++exponent;
    }
    const QString digits = QString::fromLatin1(r.digits);
    QString out = digits.left(1);
    if (digits.size() > 1)
        out += sep + digits.mid(1);
    QString e = QString::number(std::abs(exponent));
    if (e.size() < 2)
        e.prepend(u'0');
    return (negative ? QStringLiteral("-") : QString()) + out + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + e;
}

// Pads to at least two digits: 5 gives "05", and larger values keep all their digits.
QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Renders a date or time section. The value is first rounded to the finest unit shown, so seconds
// can carry into the next day before the date is taken: 0.99999999 days is 86399.999 seconds,
// which rounds to 86400 and shows as the next day at 00:00:00.
QString renderDateTime(const Section& sec, double value, bool date1904)
{
    // Round to the finest unit shown: whole seconds, or the decimals of .00.
    int fractionDigits = 0;
    for (const Token& t : sec.tokens)
        if (t.kind == Token::Fraction)
            fractionDigits = std::max(fractionDigits, static_cast<int>(t.text.size()));
    const double unitsPerSecond = std::pow(10.0, fractionDigits);
    const double totalUnits = std::round(value * 86400.0 * unitsPerSecond);
    const double days = std::floor(totalUnits / (86400.0 * unitsPerSecond));
    const auto d = dateFromSerial(days, date1904);
    // Negative values and days that dateFromSerial rejects show as a row of hashes.
    if (!d || value < 0)
        return QStringLiteral("########");
    // The rest of the day splits into whole seconds and the units below them: with ".00" and 12.34
    // seconds, 1234 units give second 12 and fraction 34.
    const double dayUnits = totalUnits - days * 86400.0 * unitsPerSecond;
    const long long secondsOfDay = static_cast<long long>(dayUnits / unitsPerSecond);
    const long long fraction = static_cast<long long>(dayUnits - secondsOfDay * unitsPerSecond);
    const int hour = static_cast<int>(secondsOfDay / 3600);
    const int minute = static_cast<int>(secondsOfDay / 60 % 60);
    const int second = static_cast<int>(secondsOfDay % 60);
    // Any AM/PM or A/P token switches every hour part to the 12-hour clock.
    bool twelveHour = false;
    for (const Token& t : sec.tokens)
        twelveHour = twelveHour || t.kind == Token::AmPm;
    const format::Settings& fs = format::settings();
    QString out;
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::DatePart: {
            const QString& p = t.text;
            const int len = p.size();
            // One or two "y" show the last two digits of the year and three or more the full year;
            // five or more "m" show the first letter of the long month name, and the uppercase "M"
            // set by parseSection shows minutes.
            if (p[0] == u'y')
                out += len <= 2 ? twoDigits(d->year % 100) : QString::number(d->year);
            else if (p[0] == u'm')
                out += len == 1 ? QString::number(d->month)
                    : len == 2  ? twoDigits(d->month)
                    : len == 3  ? fs.shortMonthNames[static_cast<std::size_t>(d->month - 1)]
                    : len == 4  ? fs.longMonthNames[static_cast<std::size_t>(d->month - 1)]
                                : fs.longMonthNames[static_cast<std::size_t>(d->month - 1)].left(1);
            else if (p[0] == u'M')
                out += len == 1 ? QString::number(minute) : twoDigits(minute);
            else if (p[0] == u'd')
                out += len == 1 ? QString::number(d->day)
                    : len == 2  ? twoDigits(d->day)
                    : len == 3  ? fs.shortDayNames[static_cast<std::size_t>(d->weekday)]
                                : fs.longDayNames[static_cast<std::size_t>(d->weekday)];
            else if (p[0] == u'h') {
                // On the 12-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
                const int h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
                out += len == 1 ? QString::number(h) : twoDigits(h);
            } else if (p[0] == u's')
                out += len == 1 ? QString::number(second) : twoDigits(second);
            break;
        }
        case Token::AmPm:
            out += t.text == u"A/P" ? (hour < 12 ? QStringLiteral("A") : QStringLiteral("P"))
                                    : (hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
            break;
        case Token::Elapsed: {
            // Elapsed tags count from serial 0 across days: 1.5 days show 36 under [h] and 2160
            // under [mm].
            const long long total = static_cast<long long>(days) * 86400 + secondsOfDay;
            out += QString::number(t.text == u"h" ? total / 3600 : t.text == u"m" ? total / 60 : total);
            break;
        }
        case Token::Fraction:
            // The fraction is padded to the widest fraction token, and a shorter token shows its
            // leading digits: with ".000" and ".0" both present, 5 units show as "005" and "0".
            out += format::settings().decimalSeparator
                + QStringLiteral("%1").arg(fraction, fractionDigits, 10, QLatin1Char('0')).left(t.text.size());
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

// The parsed code, shared by all copies of a format; the pointer to const keeps it unchanged after
// the constructor.
struct NumberFormat::Parsed {
    std::vector<Section> sections;
    bool general = false;
    bool anyCondition = false;

    // The section for a number and whether it shows the sign itself.
    const Section& pick(double value, bool& ownSign) const
    {
        ownSign = false;
        const std::size_t count = sections.size();
        if (anyCondition) {
            if (holds(sections[0].compare, value, sections[0].bound))
                return sections[0];
            if (count > 1 && holds(sections[1].compare == Compare::None ? Compare::Lt : sections[1].compare, value,
                                   sections[1].compare == Compare::None ? 0 : sections[1].bound)) {
                ownSign = sections[1].compare == Compare::None;
                return sections[1];
            }
            return sections[std::min<std::size_t>(2, count - 1)];
        }
        // Without conditions, negatives take the second section and zero the third, unless that
        // section holds "@"; ownSign tells the caller to drop the minus, since the section writes
        // its own.
        if (value < 0 && count > 1 && !sections[1].text) {
            ownSign = true;
            return sections[1];
        }
        if (value == 0 && count > 2 && !sections[2].text)
            return sections[2];
        return sections[0];
    }
};

// Parses once; a code that is only "General", or blank, is marked general so formatting and
// rounding skip section selection.
NumberFormat::NumberFormat(const QString& code)
    : code_(code)
{
    auto parsed = std::make_shared<Parsed>();
    for (const QString& part : splitSections(code))
        parsed->sections.push_back(parseSection(part));
    const Section& first = parsed->sections.front();
    parsed->general = parsed->sections.size() == 1 && first.general && first.tokens.size() == 1;
    if (code.trimmed().isEmpty())
        parsed->general = true;
    for (const Section& s : parsed->sections)
        parsed->anyCondition = parsed->anyCondition || s.compare != Compare::None;
    general_ = parsed->general;
    parsed_ = std::move(parsed);
}

NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(const NumberFormat&) = default;
NumberFormat& NumberFormat::operator=(const NumberFormat&) = default;

bool NumberFormat::isDateTime() const
{
    return parsed_->sections.front().dateTime;
}

// Text values go to the fourth section when there are four or more, otherwise to the first section
// holding "@"; there only "@" and literals show, so number placeholders add nothing. Without such
// a section the text shows unchanged.
QString NumberFormat::format(const Value& value, bool date1904) const
{
    switch (value.type()) {
    case ValueType::Number:
        return formatNumber(value.number(), date1904);
    case ValueType::Text: {
        const Section* textSection = nullptr;
        if (parsed_->sections.size() >= 4)
            textSection = &parsed_->sections[3];
        else
            for (const Section& s : parsed_->sections)
                if (s.text && !textSection)
                    textSection = &s;
        if (!textSection)
            return value.text();
        QString out;
        for (const Token& t : textSection->tokens)
            out += t.kind == Token::Text ? value.text() : (t.kind == Token::Literal ? t.text : QString());
        return out;
    }
    case ValueType::Boolean:
        return value.boolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ValueType::Error:
        return errorText(value.error());
    case ValueType::Empty:
        return {};
    }
    return {};
}

QString NumberFormat::formatNumber(double value, bool date1904) const
{
    // Infinite and NaN values show the text of ErrorCode::Num.
    if (!std::isfinite(value))
        return errorText(ErrorCode::Num);
    if (parsed_->general)
        return generalText(value);
    bool ownSign = false;
    const Section& sec = parsed_->pick(value, ownSign);
    if (sec.dateTime)
        return renderDateTime(sec, value, date1904);
    if (!sec.hasNumber && !sec.general && sec.text)
        return generalText(value); // "@" shows numbers as General does
    // Each percent sign multiplies by 100 and each thousands comma divides by 1000: 0.25 under
    // "0%" becomes 25, and 1234567 under "#,##0," becomes 1234.567.
    double shown = ownSign ? std::fabs(value) : value;
    for (int k = 0; k < sec.percents; ++k)
        shown *= 100.0;
    for (int k = 0; k < sec.thousandsScale; ++k)
        shown /= 1000.0;
    QString out;
    bool anyDigit = false;
    for (const Token& t : sec.tokens) {
        if (t.kind == Token::Literal) {
            out += t.text;
        } else if (t.kind == Token::Number) {
            // Digits are rendered from the magnitude; the minus is added once, for the whole text,
            // after the loop.
            const QString digits = format::formatFloat(t.text, std::fabs(shown));
            for (QChar c : digits)
                anyDigit = anyDigit || (c >= u'1' && c <= u'9');
            out += digits;
        } else if (t.kind == Token::General) {
            const QString digits = generalText(std::fabs(shown));
            anyDigit = anyDigit || shown != 0;
            out += digits;
        }
    }
    // The minus appears only when some digit 1 to 9 was shown, so a small negative whose digits
    // all come out as 0 gets none. With ownSign the value is already positive.
    const bool numeric = sec.hasNumber || sec.general;
    if (numeric && shown < 0 && anyDigit)
        out.prepend(u'-');
    return out;
}

// Rounds to the decimals the chosen section shows, each percent adding two and each thousands
// comma taking three: "0.0%" keeps 3, so 0.12345 becomes 0.123, shown as 12.3%.
double NumberFormat::roundShown(double value) const
{
    if (parsed_->general || !std::isfinite(value))
        return value;
    bool ownSign = false;
    const Section& sec = parsed_->pick(value, ownSign);
    if (sec.dateTime || sec.general || !sec.hasNumber)
        return value;
    int decimals = sec.decimals + 2 * sec.percents - 3 * sec.thousandsScale;
    // Scientific codes keep a fixed count of significant digits: for "0.00E+00" and 12345 the
    // exponent is 4, so 2 + 1 - 1 - 4 = -2 decimals, rounding to hundreds, give 12300. Zero
    // returns first because its logarithm is not finite.
    if (sec.scientific) {
        if (value == 0)
            return value;
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        decimals = sec.decimals + std::max(1, sec.integerDigits) - 1 - exponent;
    }
    return calc::roundDecimal(value, decimals, calc::RoundingRule::HalfAwayFromZero);
}

} // namespace sheet
