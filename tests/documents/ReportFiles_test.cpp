#include "documents/ReportFiles.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testing_support::TempDir;

TEST(ReportFiles, EstimateNumberIsTheIntegerOrOne)
{
    const struct {
        const char* text;
        int number;
    } cases[] = {{"7", 7}, {"007", 7}, {"-3", -3}, {"7а", 1}, {"", 1}, {"12.5", 1}, {"abc", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(EstimateNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(ReportFiles, NamesOfTheWorkbook)
{
    EXPECT_EQ(RegularReportName(7), QStringLiteral("Смета №7.xls"));
    EXPECT_EQ(RegularReportName(-2), QStringLiteral("Смета №-2.xls"));
    const QDateTime at(QDate(2025, 3, 3), QTime(14, 5, 9));
    EXPECT_EQ(FallbackReportName(12, at), QStringLiteral("Смета №12 (03.03.25 14-05-09).xls"));
}

TEST(ReportFiles, StaleAndOldWorkbooksGoTheRegularNameIsWritten)
{
    TempDir dir;
    const QString folder = dir.path() + u'/';
    dir.write(QStringLiteral("Смета.xls"), "stale");
    dir.write(QStringLiteral("Смета №7.xls"), "old");
    dir.write(QStringLiteral("Смета №8.xls"), "other");
    const QString target = PrepareReportTarget(folder, 7, QDateTime::currentDateTime());
    EXPECT_EQ(target, folder + QStringLiteral("Смета №7.xls"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Смета.xls")));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Смета №8.xls")));
}

TEST(ReportFiles, AnOldWorkbookThatCannotBeRemovedGetsATimeStampedNeighbour)
{
    TempDir dir;
    const QString folder = dir.path() + u'/';
    // A name that cannot be removed as a file: a folder with something in it.
    dir.write(QStringLiteral("Смета №7.xls/held"), "open elsewhere");
    const QDateTime at(QDate(2025, 3, 3), QTime(14, 5, 9));
    EXPECT_EQ(PrepareReportTarget(folder, 7, at), folder + QStringLiteral("Смета №7 (03.03.25 14-05-09).xls"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Смета №7.xls/held")));
}

// What LibreOffice writes into the lock file of a document it has open.
constexpr char kOfficeLock[] = ",user,host,13.12.2025 10:00,file:///home/user/.config/libreoffice/4;";

// A workbook that an office holds open, as the lock file beside it shows
// ("~lock" and the name: LibreOffice's), is not removed even though Linux
// would let it go: the office would go on showing the old estimate.
TEST(ReportFiles, AWorkbookHeldOpenInAnOfficeIsLeftAlone)
{
    TempDir dir;
    const QString folder = dir.path() + u'/';
    dir.write(QStringLiteral("Смета.xls"), "stale");
    dir.write(QStringLiteral(".~lock.Смета.xls#"), kOfficeLock);
    dir.write(QStringLiteral("Смета №7.xls"), "open");
    dir.write(QStringLiteral(".~lock.Смета №7.xls#"), kOfficeLock);
    const QDateTime at(QDate(2025, 3, 3), QTime(14, 5, 9));
    EXPECT_EQ(PrepareReportTarget(folder, 7, at), folder + QStringLiteral("Смета №7 (03.03.25 14-05-09).xls"));
    EXPECT_EQ(dir.read(QStringLiteral("Смета №7.xls")), "open");
    EXPECT_EQ(dir.read(QStringLiteral("Смета.xls")), "stale");
}

TEST(ReportFiles, OnlyTheWorkbooksOwnLockFileHoldsIt)
{
    const struct {
        const char* lockFile; // beside "Смета №7.xls"
        bool held;
    } cases[] = {
        {".~lock.Смета №7.xls#", true},
        {".~lock.Смета №70.xls#", false},
        {".~lock.Смета №7.xls", false},
        {"~lock.Смета №7.xls#", false},
        {".~lock.Смета.xls#", false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write(QStringLiteral("Смета №7.xls"), "old");
        dir.write(QString::fromUtf8(c.lockFile), "");
        EXPECT_EQ(IsHeldOpen(dir.file(QStringLiteral("Смета №7.xls"))), c.held) << c.lockFile;
    }
    // A lock file alone, empty, perhaps left by an office that ended: the
    // name is taken all the same, since its owner cannot be told for sure.
    TempDir dir;
    dir.write(QStringLiteral(".~lock.Смета №7.xls#"), "");
    EXPECT_TRUE(IsHeldOpen(dir.file(QStringLiteral("Смета №7.xls"))));
    EXPECT_EQ(PrepareReportTarget(dir.path() + u'/', 7, QDateTime(QDate(2025, 3, 3), QTime(14, 5, 9))),
              dir.path() + QStringLiteral("/Смета №7 (03.03.25 14-05-09).xls"));
}
