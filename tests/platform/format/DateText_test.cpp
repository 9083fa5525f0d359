/*
 * Checks date formatting and parsing against the process-wide format settings, which the fixture
 * switches to Russian with genitive month names and puts back after each test. Formatting covers
 * pattern letters of each width, quoted literals and negative years; parsing covers the short
 * day.month.year order and the texts it must refuse.
 */
#include "platform/format/DateText.h"
#include "platform/format/FormatSettings.h"

#include <gtest/gtest.h>

using namespace format;

namespace {

class DateTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // settings() is shared by the whole process, so the copy taken here is what TearDown
        // restores.
        saved_ = settings();
        settings() = russianSettings();
        const char* genitive[] = {"Января", "Февраля", "Марта", "Апреля", "Мая", "Июня",
                                  "Июля", "Августа", "Сентября", "Октября", "Ноября", "Декабря"};
        // Genitive forms replace the long month names, so "MMMM" for March gives "Марта".
        for (int m = 0; m < 12; ++m)
            settings().longMonthNames[m] = QString::fromUtf8(genitive[m]);
    }
    void TearDown() override { settings() = saved_; }

private:
    Settings saved_;
};

TEST_F(DateTextTest, FormatsThePatternsOfDocuments)
{
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 7, 4));
    // After d, mm is the month; nn is minutes.
    EXPECT_EQ(formatDateTime(QStringLiteral("dd.mm.yy hh-nn-ss"), when), QStringLiteral("05.03.26 09-07-04"));
    EXPECT_EQ(formatDateTime(QStringLiteral("DD MMMM YYYY"), when), QStringLiteral("05 Марта 2026"));
    EXPECT_EQ(formatDateTime(QStringLiteral("DD.MM.YY"), when), QStringLiteral("05.03.26"));
    EXPECT_EQ(formatDateTime(QStringLiteral("hh:mm"), when), QStringLiteral("09:07")); // m after h: minutes
    // The slash is written as the date separator of the Russian settings, a dot.
    EXPECT_EQ(formatDateTime(QStringLiteral("d/m/yyyy"), when), QStringLiteral("5.3.2026"));
    // mmm gives the short month name in lower case, and text in single quotes is copied without
    // its quotes.
    EXPECT_EQ(formatDateTime(QStringLiteral("dd mmm 'г.'"), when), QStringLiteral("05 мар г."));
    EXPECT_EQ(dateToStr(QDate(2026, 12, 31)), QStringLiteral("31.12.2026"));
}

TEST_F(DateTextTest, NumbersOfEveryWidth)
{
    struct Case {
        const char* pattern;
        QDateTime when;
        const char* expected;
    };
    const QDateTime late(QDate(2026, 11, 25), QTime(23, 59, 58, 987));
    // early has year 7, month 1, minute 5 and 4 ms, so one-letter codes show bare digits while
    // repeated ones pad, e.g. yyyy to 0007 and zzz to 004.
    const QDateTime early(QDate(7, 1, 2), QTime(0, 5, 0, 4));
    // Five y's still give the four-digit year and ddddd the whole short date; for year -44 the
    // minus takes one of yyyy's four places, giving -044.
    const Case cases[] = {
        {"d.m.yy h:n:s z", late, "25.11.26 23:59:58 987"},
        {"dd.mm.yyyy hh:nn:ss zzz", late, "25.11.2026 23:59:58 987"},
        {"d.m.yy h:n:s z", early, "2.1.07 0:5:0 4"},
        {"dd.mm.yyyy hh:nn:ss zzz", early, "02.01.0007 00:05:00 004"},
        {"yyyyy", late, "2026"},
        {"ddddd", late, "25.11.2026"},
        {"dd.mm.yyyy", QDateTime(QDate(-44, 3, 15), QTime(0, 0)), "15.03.-044"},
        {"yy", QDateTime(QDate(-44, 3, 15), QTime(0, 0)), "-44"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTime(QString::fromLatin1(c.pattern), c.when).toStdString(), c.expected) << c.pattern;
    // A date alone is at midnight.
    EXPECT_EQ(formatDate(QStringLiteral("dd.mm.yyyy hh:nn:ss"), QDate(2026, 3, 5)), QStringLiteral("05.03.2026 00:00:00"));
    EXPECT_EQ(formatDate(QStringLiteral("dd mmmm yyyy"), QDate(2026, 3, 5)), QStringLiteral("05 Марта 2026"));
    // An invalid date formats exactly as an invalid date-time.
    EXPECT_EQ(formatDate(QStringLiteral("dd.mm.yyyy"), QDate()), formatDateTime(QStringLiteral("dd.mm.yyyy"), QDateTime()));
}

TEST_F(DateTextTest, ReadsDatesInTheShortOrder)
{
    // strToDate returns an optional: spaces are trimmed, one-digit days and months pass, and 29
    // February stands only in a leap year.
    EXPECT_EQ(strToDate(QStringLiteral("31.12.2026")), QDate(2026, 12, 31));
    EXPECT_EQ(strToDate(QStringLiteral(" 1.2.2024 ")), QDate(2024, 2, 1));
    EXPECT_EQ(strToDate(QStringLiteral("29.02.2024")), QDate(2024, 2, 29));
    EXPECT_FALSE(strToDate(QStringLiteral("29.02.2023")));
    EXPECT_FALSE(strToDate(QStringLiteral("32.01.2024")));
    EXPECT_FALSE(strToDate(QStringLiteral("01.2024")));
    EXPECT_FALSE(strToDate(QStringLiteral("aa.bb.cccc")));
    // A two-digit year is placed close to the current year; the check allows up to 50 years either
    // way.
    const int year = strToDate(QStringLiteral("01.01.30"))->year();
    EXPECT_LT(std::abs(year - QDate::currentDate().year()), 51);
}

} // namespace
