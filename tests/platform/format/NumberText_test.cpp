/*
 * Checks number formatting and parsing under process-wide settings that the fixture sets to a
 * comma decimal separator and a space thousands separator, then restores. Pattern formatting,
 * exact fixed-point amounts, floatToStr's general form and the float and integer readers are each
 * checked. The last test, outside the fixture, checks how switching the decimal separator moves a
 * thousands separator that clashes with it.
 */
#include "platform/format/FormatSettings.h"
#include "platform/format/NumberText.h"

#include <gtest/gtest.h>

#include <cfenv>

using namespace format;

namespace {

class NumberTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = settings();
        settings().decimalSeparator = u',';
        settings().thousandSeparator = u' ';
    }
    void TearDown() override { settings() = saved_; }

private:
    Settings saved_;
};

struct PatternCase {
    const char* pattern;
    double value;
    const char* expected;
};

TEST_F(NumberTextTest, FormatsByPattern)
{
    // A comma in the pattern turns on grouping, # is an optional digit and 0 a forced one,
    // sections after ; serve negatives and zero, and quoted text is copied as is.
    const PatternCase cases[] = {
        {"0.00", 12.345, "12,35"},        // half away from zero, on the decimal digits
        {"0.00", 1.005, "1,01"},          // as a user reads the number, not its binary tail
        {"0.00", -2.5, "-2,50"},
        {"0.00", -0.001, "0,00"},         // no minus before a zero
        {",0.00", 1234567.891, "1 234 567,89"},
        {",0.00", 0, "0,00"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.####", 1.5, "1,5"},
        {"0.####", 3, "3"},               // no separator without decimals
        {"0.00##", 1.5, "1,50"},
        {"0.00##", 1.123456, "1,1235"},
        {"0%", 20, "20%"},                // a literal sign; the value is not scaled
        {"0.##", 0.125, "0,13"},
        {"#.##", 0.5, ",5"},
        {"0.########", 0.1, "0,1"},
        {"0.00;(0.00);zero", -3, "(3,00)"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.00\" руб.\"", 7, "7,00 руб."},
        {"0.00E+00", 12345, "1,23E+04"},
        {"000", 7, "007"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected)) << c.pattern << " " << c.value;
}

// fromScaled(n, 4) stands for n / 10^4, so 123450 is 12.3450, held exactly in fixed point.
TEST_F(NumberTextTest, FormatsExactAmounts)
{
    // 12.3450 as a fixed-point amount rounds up exactly, whatever its binary form.
    EXPECT_EQ(formatDecimal(QStringLiteral("0.00"), DecimalNumber::fromScaled(123450, 4)), QStringLiteral("12,35"));
    // -5 at scale 4 is -0.0005, which rounds to zero and so loses its minus.
    EXPECT_EQ(formatDecimal(QStringLiteral("0.00"), DecimalNumber::fromScaled(-5, 4)), QStringLiteral("0,00"));
    // INT64_MIN at scale 4 is -922337203685477.5808; rounding it to two places must not overflow
    // when the sign is taken off.
    EXPECT_EQ(formatDecimal(QStringLiteral("0.00"), DecimalNumber::fromScaled(INT64_MIN, 4)),
              QStringLiteral("-922337203685477,58"));
}

TEST_F(NumberTextTest, FormatIgnoresRoundingDirection)
{
    // Under upward rounding 0.1 + 0.2 must still print as 0,30; the mode is put back to nearest at
    // once so the rest of the process runs unchanged.
    std::fesetround(FE_UPWARD);
    const QString text = formatFloat(QStringLiteral("0.00"), 0.1 + 0.2);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(text, QStringLiteral("0,30"));
}

TEST_F(NumberTextTest, FloatToStrUsesGeneralForm)
{
    // floatToStr uses the current separator and drops trailing zeros and the binary tail of 0.1 +
    // 0.2; 1e20 and 1.5e-7 take the E form, while 0.0001 is written out.
    EXPECT_EQ(floatToStr(0.5), QStringLiteral("0,5"));
    EXPECT_EQ(floatToStr(10), QStringLiteral("10"));
    EXPECT_EQ(floatToStr(-1234.25), QStringLiteral("-1234,25"));
    EXPECT_EQ(floatToStr(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(floatToStr(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(floatToStr(1.5e-7), QStringLiteral("1,5E-7"));
    EXPECT_EQ(floatToStr(0.0001), QStringLiteral("0,0001"));
}

TEST_F(NumberTextTest, ReadsNumbersWithTheCurrentSeparator)
{
    // Spaces are trimmed and only the current decimal separator is accepted; a thousands
    // separator, an empty string, a bare exponent or two signs each give an empty result.
    EXPECT_EQ(strToFloat(QStringLiteral(" 1,5 ")), 1.5);
    EXPECT_EQ(strToFloat(QStringLiteral("-2,25e2")), -225);
    EXPECT_EQ(strToFloat(QStringLiteral(",5")), 0.5);
    EXPECT_FALSE(strToFloat(QStringLiteral("1.5")));   // not this process's separator
    EXPECT_FALSE(strToFloat(QStringLiteral("1 000")));
    EXPECT_FALSE(strToFloat(QStringLiteral("")));
    EXPECT_FALSE(strToFloat(QStringLiteral("abc")));
    EXPECT_FALSE(strToFloat(QStringLiteral("1e")));
    EXPECT_FALSE(strToFloat(QStringLiteral("+-1")));
    // This change to the shared settings is undone by TearDown.
    settings().decimalSeparator = u'.';
    EXPECT_EQ(strToFloat(QStringLiteral("1.5")), 1.5);
    EXPECT_FALSE(strToFloat(QStringLiteral("1,5")));
    // strToFloatDef returns the fallback when the text does not parse.
    EXPECT_EQ(strToFloatDef(QStringLiteral("x"), 7.0), 7.0);
}

TEST_F(NumberTextTest, ReadsIntegers)
{
    // strToInt trims spaces and takes hex after $ or 0x; 99999999999 lies beyond a 32-bit int and
    // is refused.
    EXPECT_EQ(strToInt(QStringLiteral("42")), 42);
    EXPECT_EQ(strToInt(QStringLiteral(" -7 ")), -7);
    EXPECT_EQ(strToInt(QStringLiteral("$1F")), 31);
    EXPECT_EQ(strToInt(QStringLiteral("0x1f")), 31);
    EXPECT_FALSE(strToInt(QStringLiteral("1.5")));
    EXPECT_FALSE(strToInt(QStringLiteral("99999999999")));
    EXPECT_FALSE(strToInt(QStringLiteral("--1")));
    // strToIntDef returns its fallback for empty text.
    EXPECT_EQ(strToIntDef(QStringLiteral(""), 10), 10);
}

} // namespace

// Not a fixture test, so it copies the settings itself and restores them at the end.
TEST(DecimalSeparatorTest, AThousandsSeparatorNeverReadsAsTheDecimalOne)
{
    const Settings saved = settings();
    struct Case {
        char16_t decimal, thousand, switchedTo;
        const char* shown;
    };
    const Case cases[] = {
        {u'.', u',', u',', "1\u00A0250,50"}, // a desktop with a decimal point, switched to a comma
        {u',', u'.', u'.', "1\u00A0250.50"},
        {u'.', u' ', u',', "1 250,50"},       // a separator that cannot be mistaken stays
    };
    for (const Case& c : cases) {
        settings().decimalSeparator = c.decimal;
        settings().thousandSeparator = c.thousand;
        // When the new decimal separator equals the thousands one, the thousands separator becomes
        // a no-break space, U+00A0; otherwise it is left as it was.
        setDecimalSeparator(c.switchedTo);
        EXPECT_EQ(formatFloat(QStringLiteral("#,##0.00"), 1250.5), QString::fromUtf8(c.shown));
        {
            // Inside this block the guard's separator is in effect; after it, the thousands
            // separator must still be the one setDecimalSeparator chose.
            DecimalSeparatorGuard guard(c.decimal);
            EXPECT_EQ(settings().decimalSeparator, QChar(c.decimal));
        }
        EXPECT_EQ(settings().thousandSeparator, c.thousand == c.switchedTo ? QChar(0x00A0) : QChar(c.thousand));
    }
    settings() = saved;
}
