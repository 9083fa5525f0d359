/*
 * Checks the conversions between values and field kinds. Declared SQL column types are mapped to a
 * kind, given values are converted to the stored form, stored values are read back typed, and the
 * as-readings return defaults for null. A value that does not fit is refused with a Mismatch error
 * that names the field. The fixture installs the Russian format settings for each test and
 * restores the saved ones afterwards, because the decimal separator and the date format come from
 * those process-wide settings.
 */
#include "platform/db/Error.h"
#include "platform/db/FieldType.h"
#include "platform/format/FormatSettings.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

using db::FieldType;

class FieldTypeTest : public ::testing::Test {
protected:
    FieldTypeTest()
        : saved(format::settings())
    {
        format::settings() = format::russianSettings();
    }
    // Restoring the settings keeps later tests from inheriting the comma separator.
    ~FieldTypeTest() override { format::settings() = saved; }

    format::Settings saved;
};

TEST_F(FieldTypeTest, KindFromDeclaredType)
{
    struct Case {
        const char* declared;
        FieldType type;
    };
    // Matching ignores case ("int", "bit") and allows a size suffix ("NUMERIC(10,2)",
    // "VARCHAR(255)"). An empty or unrecognised declaration gives Unknown.
    const Case cases[] = {
        {"INTEGER", FieldType::Integer},   {"int", FieldType::Integer},        {"COUNTER", FieldType::Integer},
        {"REAL", FieldType::Float},        {"DOUBLE", FieldType::Float},       {"CURRENCY", FieldType::Float},
        {"NUMERIC(10,2)", FieldType::Float}, {"BOOLEAN", FieldType::Boolean},  {"bit", FieldType::Boolean},
        {"YESNO", FieldType::Boolean},     {"DATE", FieldType::DateTime},      {"DATETIME", FieldType::DateTime},
        {"TEXT", FieldType::String},       {"VARCHAR(255)", FieldType::String}, {"MEMO", FieldType::String},
        {"BLOB", FieldType::Blob},         {"", FieldType::Unknown},           {"WHATEVER", FieldType::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::fieldTypeFromDeclared(QString::fromUtf8(c.declared)), c.type) << c.declared;
}

TEST_F(FieldTypeTest, ValuesAreStoredInTheKindsForm)
{
    struct Case {
        FieldType type;
        QVariant given;
        QVariant stored;
    };
    // Booleans are stored as integers, and any nonzero number gives 1. Floats parse text with the
    // comma separator. Empty or blank text becomes null for Float and DateTime but stays an empty
    // string for String. Integer rounds 2.5 to 3. Dates are stored as ISO text, with no time part
    // when none was given.
    const Case cases[] = {
        {FieldType::Boolean, true, qint64(1)},
        {FieldType::Boolean, false, qint64(0)},
        {FieldType::Boolean, QStringLiteral("True"), qint64(1)},
        {FieldType::Boolean, 5, qint64(1)},
        {FieldType::Float, QStringLiteral("1,15"), 1.15},
        {FieldType::Float, qint64(3), 3.0},
        {FieldType::Float, QStringLiteral(""), QVariant()},
        {FieldType::Integer, QStringLiteral("42"), qint64(42)},
        {FieldType::Integer, 2.5, qint64(3)},
        {FieldType::DateTime, QDate(2024, 3, 5), QStringLiteral("2024-03-05")},
        {FieldType::DateTime, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QStringLiteral("2024-03-05 14:07:09")},
        {FieldType::DateTime, QStringLiteral("05.03.2024"), QStringLiteral("2024-03-05")},
        {FieldType::DateTime, QStringLiteral(" "), QVariant()},
        {FieldType::DateTime, QDate(), QVariant()},
        {FieldType::String, 1.5, QStringLiteral("1,5")},
        {FieldType::String, QStringLiteral(""), QStringLiteral("")},
        {FieldType::Unknown, QStringLiteral("x"), QStringLiteral("x")},
        {FieldType::Float, QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        const QVariant stored = db::storedValue(c.type, c.given, QStringLiteral("f"));
        EXPECT_EQ(stored, c.stored) << c.given.toString().toStdString();
        // Nullness is checked apart from equality so that an empty string and a null are always
        // told apart.
        EXPECT_EQ(stored.isNull(), c.stored.isNull()) << c.given.toString().toStdString();
    }
}

TEST_F(FieldTypeTest, ValuesThatDoNotFitAreRefused)
{
    struct Case {
        FieldType type;
        QVariant given;
    };
    // Integer refuses the text "1,5" even though it rounds the double 2.5. The date 31.02.2024
    // does not exist. A number is refused for DateTime when storing, although toDateTime accepts
    // one when reading.
    const Case cases[] = {
        {FieldType::Float, QStringLiteral("abc")},      {FieldType::Float, QStringLiteral("1.15")}, // a dot is not the separator here
        {FieldType::Integer, QStringLiteral("1,5")},    {FieldType::Boolean, QStringLiteral("Да")},
        {FieldType::DateTime, QStringLiteral("31.02.2024")}, {FieldType::DateTime, 12.5},
        {FieldType::Float, QDate(2024, 1, 1)},
    };
    for (const Case& c : cases) {
        try {
            db::storedValue(c.type, c.given, QStringLiteral("Сумма"));
            ADD_FAILURE() << "accepted " << c.given.toString().toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.code(), db::Error::Mismatch);
            // The third argument to storedValue is the field name the message must carry.
            EXPECT_TRUE(e.message().contains(QStringLiteral("Сумма")));
        }
    }
}

TEST_F(FieldTypeTest, StoredValuesReadTyped)
{
    EXPECT_EQ(db::typedValue(FieldType::Boolean, qint64(1)), QVariant(true));
    // Any nonzero stored integer, negative included, reads as true.
    EXPECT_EQ(db::typedValue(FieldType::Boolean, qint64(-1)), QVariant(true));
    EXPECT_EQ(db::typedValue(FieldType::Boolean, qint64(0)), QVariant(false));
    EXPECT_EQ(db::typedValue(FieldType::Float, qint64(2)).typeId(), QMetaType::Double);
    // A date stored without a time reads back as midnight of that day.
    EXPECT_EQ(db::typedValue(FieldType::DateTime, QStringLiteral("2024-03-05")),
              QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    EXPECT_EQ(db::typedValue(FieldType::DateTime, QStringLiteral("2024-03-05T10:11:12")),
              QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12))));
    // What does not fit is given as stored, not lost.
    EXPECT_EQ(db::typedValue(FieldType::DateTime, QStringLiteral("soon")), QVariant(QStringLiteral("soon")));
    EXPECT_TRUE(db::typedValue(FieldType::Integer, QVariant()).isNull());
}

TEST_F(FieldTypeTest, NullReadsAsTheDefaults)
{
    const QVariant null;
    // Null gives 0, false, empty text or an invalid date instead of an error.
    EXPECT_EQ(db::toFloat(null, QStringLiteral("f")), 0.0);
    EXPECT_EQ(db::toInteger(null, QStringLiteral("f")), 0);
    EXPECT_FALSE(db::toBoolean(null, QStringLiteral("f")));
    EXPECT_EQ(db::toText(null), QString());
    EXPECT_FALSE(db::toDateTime(null, QStringLiteral("f")).isValid());
}

TEST_F(FieldTypeTest, ReadingsConvertWithTheProcessFormat)
{
    EXPECT_EQ(db::toText(1.15), QStringLiteral("1,15"));
    EXPECT_EQ(db::toText(true), QStringLiteral("True"));
    EXPECT_EQ(db::toText(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("05.03.2024"));
    EXPECT_EQ(db::toFloat(QStringLiteral("2,5"), QStringLiteral("f")), 2.5);
    // Reading 2.5 as an integer rounds it to 3, as storing it does.
    EXPECT_EQ(db::toInteger(2.5, QStringLiteral("f")), 3);
    // Dates count days as floats: 1900-01-01 12:00 is 2.5, so the whole part 2 is that day and .5
    // is noon, which puts day 0 at 1899-12-30.
    EXPECT_EQ(db::toFloat(QDateTime(QDate(1900, 1, 1), QTime(12, 0)), QStringLiteral("f")), 2.5);
    EXPECT_EQ(db::toDateTime(2.5, QStringLiteral("f")), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    EXPECT_THROW(db::toFloat(QStringLiteral("abc"), QStringLiteral("f")), db::Error);
    EXPECT_THROW(db::toBoolean(QStringLiteral("maybe"), QStringLiteral("f")), db::Error);
}

} // namespace
