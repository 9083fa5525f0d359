#include "core/Paths.h"
#include "platform/ini/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using testing_support::TempDir;

namespace {

Paths readFrom(const TempDir& dir, const QByteArray& configText)
{
    dir.write(QStringLiteral("config.ini"), configText);
    Paths p;
    p.AppPath = dir.path() + u'/';
    readConfiguredPaths(ini::IniFile(dir.file(QStringLiteral("config.ini"))), p);
    return p;
}

TEST(Paths, EmptyProgramFolderGivesTheDefaults)
{
    TempDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("DB"));
    Paths p;
    p.AppPath = dir.path() + u'/';
    readConfiguredPaths(ini::IniFile(dir.file(QStringLiteral("config.ini"))), p);
    const QString app = p.AppPath;
    EXPECT_EQ(p.BasesPath, app + QStringLiteral("DB/"));
    EXPECT_EQ(p.CoreDatabaseFile, app + QStringLiteral("DB/core.mdb"));
    EXPECT_EQ(p.AgentsDatabaseFile, app + QStringLiteral("DB/agents.mdb"));
    EXPECT_EQ(p.HintsDatabaseFile, app + QStringLiteral("DB/hints.mdb"));
    EXPECT_EQ(p.TemplateDatabaseFile, app + QStringLiteral("DB/dummy.mdb"));
    EXPECT_EQ(p.TEMPPath, app + QStringLiteral("DB/tmp/"));
    EXPECT_EQ(p.TEMPDB, app + QStringLiteral("DB/tmp/tmpbase.mdb"));
    EXPECT_EQ(p.NormsFolder, app + QStringLiteral("Нормативы/"));
    EXPECT_EQ(p.Templates, app + QStringLiteral("Шаблоны документов/"));
    EXPECT_EQ(p.Documents, app + QStringLiteral("Проекты"));
    EXPECT_EQ(p.Reports, app + QStringLiteral("Сметы"));
    EXPECT_EQ(p.SkinFolder, app + QStringLiteral("skin/"));
    EXPECT_EQ(p.EditorPassword, QStringLiteral("908172"));
    EXPECT_TRUE(QFileInfo(p.TEMPPath).isDir()); // created when missing
}

TEST(Paths, MissingProjectsFolderFallsBackAloneAndReportsStays)
{
    TempDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("MyReports"));
    const QString reports = dir.file(QStringLiteral("MyReports"));
    const Paths p = readFrom(dir, QStringLiteral("[PATHS]\nDocuments=%1\nReports=%2\n")
                                      .arg(dir.file(QStringLiteral("nowhere")), reports).toUtf8());
    EXPECT_EQ(p.Documents, p.AppPath + QStringLiteral("Проекты"));
    EXPECT_EQ(p.Reports, reports);
}

TEST(Paths, ConfiguredValuesAreUsedAsWrittenWithSlashes)
{
    TempDir dir;
    const Paths p = readFrom(dir, QByteArrayLiteral(
        "[paths]\nbasespath=D:\\Bases\ncorepath=X\\core.mdb\nAgentsPath=a.mdb\n[EDITOR]\nPASSWORD=secret\n"));
    EXPECT_EQ(p.BasesPath, QStringLiteral("D:/Bases")); // no slash added
    EXPECT_EQ(p.CoreDatabaseFile, QStringLiteral("X/core.mdb"));
    EXPECT_EQ(p.AgentsDatabaseFile, QStringLiteral("a.mdb"));
    EXPECT_EQ(p.EditorPassword, QStringLiteral("secret"));
}

TEST(Paths, UncreatableTemporaryFolderIsNotAnError)
{
    TempDir dir;
    const Paths p = readFrom(dir, QStringLiteral("[PATHS]\nTEMPPath=%1\n")
                                      .arg(dir.file(QStringLiteral("a/b/c/"))).toUtf8());
    EXPECT_FALSE(QFileInfo(p.TEMPPath).exists()); // one level only
}

} // namespace
