#pragma once

#include <QString>
#include <QVariant>

namespace db {

// The kind of a field, from the column's declared type. SQLite keeps any
// value in any column; the kind decides how values are converted on the way
// in and out:
//  - Boolean (BOOLEAN, BIT, YESNO, LOGICAL): stored as the integers 0 and 1;
//  - DateTime (DATE, TIME, DATETIME, TIMESTAMP): stored as ISO text,
//    "yyyy-MM-dd" for a date alone, "yyyy-MM-dd HH:mm:ss" with a time;
//  - Integer (names with INT, COUNTER, AUTOINCREMENT), Float (REAL, FLOAT,
//    DOUBLE, NUMERIC, DECIMAL, CURRENCY, MONEY), String (CHAR, TEXT, CLOB,
//    MEMO), Blob (BLOB); Unknown for expressions and undeclared columns,
//    whose values pass unchanged.
enum class FieldType { Unknown, Integer, Float, Boolean, DateTime, String, Blob };

FieldType fieldTypeFromDeclared(const QString& declaredType);

// A QVariant holding a number: any integer type, float or double.
bool isNumber(const QVariant& value);
bool isInteger(const QVariant& value);

// The value of a field as a caller sees it, from the value SQLite stores:
// qint64, double, bool, QDateTime, QString, QByteArray; a null value gives
// an invalid QVariant. A stored value that does not fit the kind is given
// as it is stored.
QVariant typedValue(FieldType type, const QVariant& stored);

// The value to store for a value given to a field, converted to the field's
// kind (texts with the process-wide number and date formats; an empty text
// is null for every kind but String). Throws db::Error (Mismatch) when the
// value cannot be converted; `fieldName` names the field in the message.
QVariant storedValue(FieldType type, const QVariant& value, const QString& fieldName);

// Readings of a typed value with the defaults for null: 0, false, "" and
// an invalid date. Throw db::Error (Mismatch) for a value of another kind
// that does not convert.
double toFloat(const QVariant& value, const QString& fieldName);
qint64 toInteger(const QVariant& value, const QString& fieldName);
bool toBoolean(const QVariant& value, const QString& fieldName);
QString toText(const QVariant& value);
QDateTime toDateTime(const QVariant& value, const QString& fieldName);

} // namespace db
