// Cell texts of number formats. The codes that TEXT() takes are also
// checked against LibreOffice in formulas.txt; these cases cover what TEXT
// cannot show: General in a cell, the process-wide separators and names,
// text sections, and rounding for precision as displayed.

#include "FormatScope.h"

#include "platform/format/FormatSettings.h"
#include "platform/sheet/numfmt/NumberFormat.h"

#include <gtest/gtest.h>

using namespace sheet;

namespace {

// code is a format code, value the number given to formatNumber, and text the exact expected
// output. Both strings are UTF-8, so non-ASCII expectations compare correctly.
struct Case {
    const char* code;
    double value;
    const char* text;
};

// A fresh NumberFormat is built for each case, so nothing carries over between codes. A failure
// names the code and the value.
void expectTexts(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat(QString::fromUtf8(c.code)).formatNumber(c.value), QString::fromUtf8(c.text))
            << c.code << " " << c.value;
}

// General as Excel shows it in a standard column: at most 11 characters,
// scientific when the number does not fit.
TEST(NumberFormat, ShowsGeneralInElevenCharacters)
{
    FormatScope scope;
    // -1/3 shows one digit fewer than 1/3 because the minus sign uses one of the eleven
    // characters. 123456789012 has twelve digits and so turns scientific.
    expectTexts({
        {"General", 0, "0"},
        {"General", 1.0 / 3, "0.333333333"},
        {"General", -1.0 / 3, "-0.33333333"},
        {"General", 2.0 / 3, "0.666666667"},
        {"General", 1234567890, "1234567890"},
        {"General", 12345678901.0, "12345678901"},
        {"General", 123456789012.0, "1.23457E+11"},
        {"General", 0.1 + 0.2, "0.3"},
        {"General", 123456.789012, "123456.789"},
        {"General", 0.0001, "0.0001"},
        {"General", 0.000012345, "1.2345E-05"},
        {"General", 1e20, "1E+20"},
        {"General", 1e100, "1E+100"},
        {"General", -5, "-5"},
        {"General", 9999999999.9, "10000000000"},
    });
}

TEST(NumberFormat, UsesTheProcessWideSeparatorsAndNames)
{
    // Comma decimal and no-break space for thousands. The scope saves the whole settings, so it
    // also restores the month name changed below.
    FormatScope scope(u',', QChar(0x00A0));
    format::settings().longMonthNames[2] = QStringLiteral("Марта");
    // The codes keep '.' and ',' as placeholders. Only the output takes the separators from the
    // settings.
    expectTexts({
        {"General", 1.5, "1,5"},
        {"#,##0.00", 1234567.891, "1\u00a0234\u00a0567,89"},
        {"0.00%", 0.1234, "12,34%"},
        {"d mmmm yyyy", 45356, "5 Марта 2024"},
        {"dd.mm.yyyy", 45356.99, "05.03.2024"},
        {"0.00\" руб.\"", 7, "7,00 руб."},
        {"[$р.-419]#,##0.00", 5, "р.5,00"},
        {"[Red]0.0;[Blue]-0.0", -2, "-2,0"},
    });
}

TEST(NumberFormat, ShowsTextsBooleansAndErrors)
{
    FormatScope scope;
    // The sections are positive, negative, zero and text. A zero value picks the third section,
    // and text is shown through @ between brackets.
    const NumberFormat withText(QStringLiteral("0.00;-0.00;0;\"[\"@\"]\""));
    EXPECT_EQ(withText.format(Value::fromText(QStringLiteral("abc"))), QStringLiteral("[abc]"));
    EXPECT_EQ(withText.format(Value::fromNumber(0)), QStringLiteral("0"));
    // With "@" a number shows as under General, and a numeric code leaves text as it is.
    EXPECT_EQ(NumberFormat(QStringLiteral("@")).format(Value::fromNumber(1.5)), QStringLiteral("1.5"));
    EXPECT_EQ(NumberFormat(QStringLiteral("0.00")).format(Value::fromText(QStringLiteral("x"))), QStringLiteral("x"));
    EXPECT_EQ(NumberFormat().format(Value::fromBoolean(true)), QStringLiteral("TRUE"));
    EXPECT_EQ(NumberFormat().format(Value::fromError(ErrorCode::Div0)), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(NumberFormat().format(Value()), QString());
    // A negative date serial cannot be shown as a date and fills with '#'.
    EXPECT_EQ(NumberFormat(QStringLiteral("dd.mm.yyyy")).formatNumber(-1), QStringLiteral("########"));
}

TEST(NumberFormat, AcceptsAnyCodeWithoutFailing)
{
    FormatScope scope;
    // Malformed or unusual codes. Only the absence of an exception is checked here, not the text
    // produced.
    for (const char* code : {"", ";;;", "\"unclosed", "[", "0.0.0", "#,##0.00_);(#,##0.00)", "*-0", "yyyy\\", "E+"})
        EXPECT_NO_THROW(NumberFormat(QString::fromUtf8(code)).formatNumber(-12.5)) << code;
    // The second section applies to -12.5: the parentheses replace the minus sign, and the first
    // section's _) padding does not appear.
    EXPECT_EQ(NumberFormat(QStringLiteral("#,##0.00_);(#,##0.00)")).formatNumber(-12.5), QStringLiteral("(12.50)"));
}

TEST(NumberFormat, RoundsAsDisplayed)
{
    struct Rounding {
        const char* code;
        double value;
        double shown;
    };
    // "#,##0," divides by 1000 for display, so 1499.9 shows 1 and rounds to 1000. "0.0E+00" shows
    // 1.2E+05, giving 120000. "0%" shows 12%, keeping 0.12.
    const Rounding cases[] = {
        {"0.00", 2.675, 2.68},
        {"0.00", -2.675, -2.68},
        {"0", 0.5, 1},
        {"0%", 0.12345, 0.12},
        {"#,##0,", 1499.9, 1000},
        {"0.0E+00", 123456, 120000},
        {"General", 1.0 / 3, 1.0 / 3},
        {"hh:mm", 0.123456, 0.123456},
    };
    for (const Rounding& c : cases)
        EXPECT_DOUBLE_EQ(NumberFormat(QString::fromUtf8(c.code)).roundAsDisplayed(c.value), c.shown) << c.code;
}

} // namespace
