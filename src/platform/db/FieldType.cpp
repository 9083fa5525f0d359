/*
 * Converts values between three forms: what a record stores (null, qint64, double, text or bytes),
 * what a field reads out (typedValue), and what is written (storedValue). Writes are normalized:
 * booleans become 0 or 1, dates become ISO text, and text is parsed according to the field's kind.
 * The to* functions give plain values for the Field accessors; null gives the kind's default, and
 * anything that cannot convert throws an Error::Mismatch naming the field. fieldTypeFromDeclared
 * picks the kind from a column's declared SQL type.
 */
#include "platform/db/FieldType.h"

#include "platform/db/Error.h"
#include "platform/format/DateText.h"
#include "platform/format/FormatSettings.h"
#include "platform/format/NumberText.h"
#include "platform/format/VisibleText.h"

#include <QDateTime>

#include <cmath>
#include <optional>

namespace db {

namespace {

// Days between the classic day zero (30 December 1899) and a date, the
// number a date reads as.
const QDate& dayZero()
{
    static const QDate zero(1899, 12, 30);
    return zero;
}

bool isDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

// The first ten characters must be an ISO date; text of exactly ten characters is that date at
// midnight. Longer text needs a space or 'T' next, then a time with milliseconds, seconds or only
// minutes, tried in that order: "2001-02-03T04:05" gives 04:05:00.
std::optional<QDateTime> parseIsoDateTime(const QString& text)
{
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0));
    if (text[10] != u' ' && text[10] != u'T')
        return std::nullopt;
    const QString timeText = text.mid(11);
    QTime time = QTime::fromString(timeText, QStringLiteral("HH:mm:ss.zzz"));
    if (!time.isValid())
        time = QTime::fromString(timeText, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(timeText, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// Midnight stores only the date; other times keep whole seconds, so 04:05:06.789 stores as
// "2001-02-03 04:05:06".
QString isoText(const QDateTime& value)
{
    if (value.time() == QTime(0, 0))
        return value.date().toString(Qt::ISODate);
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime asDateTime(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

// Surrounding spaces are ignored and the words match in any case; "-1" also counts as true. Any
// other text gives no result rather than false.
std::optional<bool> parseBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")
        || t == QLatin1String("-1"))
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The message quotes the value in its text form, passed through format::visibleText.
Error mismatch(const QVariant& value, const QString& fieldName, const char* kind)
{
    return Error(Error::Mismatch, QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                                      .arg(format::visibleText(toText(value)), QLatin1String(kind), fieldName));
}

QVariant storedText(FieldType type, const QString& text, const QString& fieldName)
{
    if (type == FieldType::String || type == FieldType::Unknown)
        return text;
    if (text.trimmed().isEmpty())
        return QVariant();
    switch (type) {
    case FieldType::Integer:
        if (const auto i = format::strToInt(text))
            return qint64(*i);
        if (const auto d = format::strToFloat(text); d && std::nearbyint(*d) == *d && std::abs(*d) < 9.2e18)
            return qint64(*d);
        throw mismatch(text, fieldName, "integer");
    case FieldType::Float:
        if (const auto d = format::strToFloat(text))
            return *d;
        throw mismatch(text, fieldName, "floating point");
    case FieldType::Boolean:
        if (const auto b = parseBoolean(text))
            return qint64(*b ? 1 : 0);
        throw mismatch(text, fieldName, "boolean");
    case FieldType::DateTime:
        if (const auto d = format::strToDate(text))
            return d->toString(Qt::ISODate);
        if (const auto dt = parseIsoDateTime(text.trimmed()))
            return isoText(*dt);
        throw mismatch(text, fieldName, "date");
    default:
        return text;
    }
}

// An Integer field rounds a floating value to the nearest whole number (2.5 stores 3); infinities,
// NaN and magnitudes from 9.2e18 up are mismatches. Values of integer types are taken as they are.
// A String field stores the formatted number text, and DateTime refuses numbers. Any other kind
// keeps a double as a double and anything else as an integer.
QVariant storedNumber(FieldType type, const QVariant& value, const QString& fieldName)
{
    const double d = value.toDouble();
    switch (type) {
    case FieldType::Integer:
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            if (!std::isfinite(d) || std::abs(d) >= 9.2e18)
                throw mismatch(value, fieldName, "integer");
            return qint64(std::llround(d));
        }
        return value.toLongLong();
    case FieldType::Float:
        return d;
    case FieldType::Boolean:
        return qint64(d != 0 ? 1 : 0);
    case FieldType::String:
        return toText(value);
    case FieldType::DateTime:
        throw mismatch(value, fieldName, "date");
    default:
        return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float ? QVariant(d)
                                                                                          : QVariant(value.toLongLong());
    }
}

} // namespace

// Bool is not counted, so callers test it separately.
bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& value)
{
    return isInteger(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Checks run in this order and the first part found wins: "BOOL_INT" is Boolean, "INT_TEXT" is
// Integer, and "DATETIME" matches DATE. An empty declaration, or one with no known part, is
// Unknown.
FieldType fieldTypeFromDeclared(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    const auto has = [&t](const char* part) { return t.contains(QLatin1String(part)); };
    if (t.isEmpty())
        return FieldType::Unknown;
    if (has("BOOL") || has("BIT") || has("YESNO") || has("LOGICAL"))
        return FieldType::Boolean;
    if (has("DATE") || has("TIME"))
        return FieldType::DateTime;
    if (has("INT") || has("COUNTER") || has("AUTOINCREMENT"))
        return FieldType::Integer;
    if (has("CHAR") || has("TEXT") || has("CLOB") || has("MEMO"))
        return FieldType::String;
    if (has("BLOB"))
        return FieldType::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB") || has("NUM") || has("DEC") || has("CURR") || has("MONEY"))
        return FieldType::Float;
    return FieldType::Unknown;
}

// What fails to convert is returned as stored. A Float field gives numbers as double and keeps
// text. A Boolean field gives nonzero numbers as true and parses text. A DateTime field parses
// only ISO text, so a stored number stays a number. All other kinds give the stored value
// unchanged.
QVariant typedValue(FieldType type, const QVariant& stored)
{
    if (stored.isNull())
        return QVariant();
    const bool text = stored.typeId() == QMetaType::QString;
    switch (type) {
    case FieldType::Float:
        return isNumber(stored) ? QVariant(stored.toDouble()) : stored;
    case FieldType::Boolean:
        if (isNumber(stored))
            return stored.toDouble() != 0;
        if (text)
            if (const auto b = parseBoolean(stored.toString()))
                return *b;
        return stored;
    case FieldType::DateTime:
        if (text)
            if (const auto dt = parseIsoDateTime(stored.toString()))
                return *dt;
        return stored;
    default:
        return stored;
    }
}

// The cases are tried in this order: null, text, bool, number, date, bytes, then anything else
// through its string form. A bool stores "True" or "False" in a String field and 1 or 0 in any
// kind but DateTime, which refuses it. A date is accepted only by DateTime, String and Unknown
// fields, and an invalid one stores null.
QVariant storedValue(FieldType type, const QVariant& value, const QString& fieldName)
{
    if (value.isNull())
        return QVariant();
    if (value.typeId() == QMetaType::QString)
        return storedText(type, value.toString(), fieldName);
    if (value.typeId() == QMetaType::Bool) {
        if (type == FieldType::String)
            return booleanText(value.toBool());
        if (type == FieldType::DateTime)
            throw mismatch(value, fieldName, "date");
        return qint64(value.toBool() ? 1 : 0);
    }
    if (isNumber(value))
        return storedNumber(type, value, fieldName);
    if (isDate(value)) {
        if (type != FieldType::DateTime && type != FieldType::String && type != FieldType::Unknown)
            throw mismatch(value, fieldName, type == FieldType::Boolean ? "boolean" : "numeric");
        const QDateTime dt = asDateTime(value);
        if (!dt.isValid())
            return QVariant();
        return isoText(dt);
    }
    if (value.typeId() == QMetaType::QByteArray)
        return value;
    return storedText(type, value.toString(), fieldName);
}

// Dates read as days since day zero plus the fraction of the day: 1900-01-01 12:00 gives 2 + 0.5 =
// 2.5.
double toFloat(const QVariant& value, const QString& fieldName)
{
    if (value.isNull())
        return 0;
    if (isNumber(value) || value.typeId() == QMetaType::Bool)
        return value.toDouble();
    if (isDate(value)) {
        const QDateTime dt = asDateTime(value);
        return double(dayZero().daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    if (const auto d = format::strToFloat(value.toString()))
        return *d;
    throw mismatch(value, fieldName, "floating point");
}

// LongLong, Int and Bool are taken directly, and text is tried with strToInt. Everything else goes
// through toFloat and is rounded: 2.5 gives 3, and a date at noon gives the next day's number.
qint64 toInteger(const QVariant& value, const QString& fieldName)
{
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Bool)
        return value.toLongLong();
    if (value.typeId() == QMetaType::QString)
        if (const auto i = format::strToInt(value.toString()))
            return *i;
    const double d = toFloat(value, fieldName);
    if (!std::isfinite(d) || std::abs(d) >= 9.2e18)
        throw mismatch(value, fieldName, "integer");
    return std::llround(d);
}

bool toBoolean(const QVariant& value, const QString& fieldName)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool || isNumber(value))
        return value.toDouble() != 0;
    if (const auto b = parseBoolean(value.toString()))
        return *b;
    throw mismatch(value, fieldName, "boolean");
}

// A date at midnight uses the short date format; any other time uses the short date format and the
// long time format from the settings, joined by a space.
QString toText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return booleanText(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return format::floatToStr(value.toDouble());
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt = asDateTime(value);
        if (dt.time() == QTime(0, 0))
            return format::dateToStr(dt.date());
        const format::Settings& s = format::settings();
        return format::formatDateTime(s.shortDateFormat + QLatin1Char(' ') + s.longTimeFormat, dt);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

// Numbers read as days since day zero, with the whole part taken by floor, so -0.25 gives floor
// -1, that is 1899-12-29, plus 0.75 of a day, 18:00. Blank text is an invalid date, not a
// mismatch.
QDateTime toDateTime(const QVariant& value, const QString& fieldName)
{
    if (value.isNull())
        return QDateTime();
    if (isDate(value))
        return asDateTime(value);
    if (isNumber(value)) {
        const double days = value.toDouble();
        const double whole = std::floor(days);
        return QDateTime(dayZero().addDays(qint64(whole)), QTime(0, 0)).addMSecs(qint64(std::llround((days - whole) * 86400000.0)));
    }
    const QString text = value.toString();
    if (text.trimmed().isEmpty())
        return QDateTime();
    if (const auto d = format::strToDate(text))
        return QDateTime(*d, QTime(0, 0));
    if (const auto dt = parseIsoDateTime(text.trimmed()))
        return *dt;
    throw mismatch(value, fieldName, "date");
}

} // namespace db
