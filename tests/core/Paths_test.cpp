/*
 * Checks how readConfiguredPaths fills a Paths from config.ini in the program folder. Defaults sit
 * under AppPath. Configured values are taken as written, with backslashes turned to slashes. A
 * missing projects folder falls back on its own. An uncreatable temporary folder falls back to the
 * user's cache folder. A parameterised suite drives UseWritableTemporaryFolder, which moves the
 * temporary folder or the working copy into a fallback when they cannot be written. A last test
 * checks the advice text.
 */
#include "core/Paths.h"
#include "core/TemporaryFolder.h"
#include "platform/ini/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using testing_support::TempDir;

namespace {

// Writes the text as config.ini in the scratch folder, then reads it. AppPath is the folder plus a
// slash, because the defaults are built by appending to it.
Paths readFrom(const TempDir& dir, const QByteArray& configText)
{
    dir.write(QStringLiteral("config.ini"), configText);
    Paths p;
    p.AppPath = dir.path() + u'/';
    readConfiguredPaths(ini::IniFile(dir.file(QStringLiteral("config.ini"))), p);
    return p;
}

// Only a DB folder exists and there is no config.ini, so every value takes its default under
// AppPath. DB/tmp is missing and has to be made.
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

// Documents names a folder that does not exist, so only it reverts to its default. Reports names
// an existing folder and is kept.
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

// Section and key names match regardless of case. Backslashes become slashes, and a relative value
// stays relative, not joined to AppPath.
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

// The user's cache folder, pointed at a scratch folder while it lives.
class ScratchCache {
public:
    // dir_ is built before the body runs, so the cache variable can point into it at once. The old
    // value is kept in saved_.
    ScratchCache()
        : saved_(qgetenv("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", dir_.path().toUtf8());
    }
    // The destructor body runs before dir_ is destroyed, so the variable is restored before the
    // scratch folder goes away.
    ~ScratchCache() { qputenv("XDG_CACHE_HOME", saved_); }
    // Where UserTemporaryFolder is expected to land under the scratch cache.
    QString userFolder() const { return dir_.path() + QStringLiteral("/kerbo/tmp/"); }

private:
    TempDir dir_;
    QByteArray saved_;
};

// TEMPPath lies three levels under missing folders, and only one missing level is created, so it
// fails and the user's cache folder is used. TEMPDB keeps its default because DB/tmp already
// exists.
TEST(Paths, UncreatableTemporaryFolderFallsBackToTheUsersOwn)
{
    ScratchCache cache;
    TempDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("DB/tmp"));
    const Paths p = readFrom(dir, QStringLiteral("[PATHS]\nTEMPPath=%1\n")
                                      .arg(dir.file(QStringLiteral("a/b/c/"))).toUtf8());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("a/b")))); // one level only
    EXPECT_EQ(p.TEMPPath, cache.userFolder());
    EXPECT_EQ(UserTemporaryFolder(), cache.userFolder());
    EXPECT_TRUE(QFileInfo(p.TEMPPath).isDir());
    EXPECT_EQ(p.TEMPDB, p.AppPath + QStringLiteral("DB/tmp/tmpbase.mdb")); // its own folder can be written
}

// A folder below a regular file can be neither made nor written, whoever
// runs the test (the superuser included).
struct FolderCase {
    const char* name;
    bool tempPathWritable;
    bool workingCopyFolderWritable;
    bool workingCopyReadOnly;
};

// Each FolderCase below runs as its own test, named by its name field.
class TemporaryFolderChoice : public ::testing::TestWithParam<FolderCase> {};

TEST_P(TemporaryFolderChoice, MovesWhatCannotBeWrittenIntoTheFallback)
{
    const FolderCase c = GetParam();
    TempDir dir;
    // write returns the new file's path, so blocked is a folder under a regular file.
    const QString blocked = dir.write(QStringLiteral("not-a-folder"), "x") + QStringLiteral("/tmp/");
    QDir(dir.path()).mkpath(QStringLiteral("tmp"));
    const QString open = dir.file(QStringLiteral("tmp/"));
    const QString fallback = dir.file(QStringLiteral("cache/kerbo/tmp/"));

    Paths p;
    p.TEMPPath = c.tempPathWritable ? open : blocked;
    p.TEMPDB = (c.workingCopyFolderWritable ? open : blocked) + QStringLiteral("work.mdb");
    // A read-only working copy needs a real file, which can only exist where its folder is open.
    if (c.workingCopyReadOnly && c.workingCopyFolderWritable) {
        dir.write(QStringLiteral("tmp/work.mdb"), "db");
        QFile::setPermissions(p.TEMPDB, QFile::ReadOwner);
    }
    // The superuser may write any file: a read-only working copy moves only
    // for the others.
    const bool copyClosed = !c.workingCopyFolderWritable || (c.workingCopyReadOnly && !QFileInfo(p.TEMPDB).isWritable());
    // Changes p in place and reports whether either value was moved.
    const bool moved = UseWritableTemporaryFolder(p, fallback);

    // The two moves are independent. For temporary_folder_closed only TEMPPath moves and TEMPDB
    // stays in open; for working_copy_folder_closed only TEMPDB moves.
    EXPECT_EQ(p.TEMPPath, c.tempPathWritable ? open : fallback);
    EXPECT_EQ(p.TEMPDB, (copyClosed ? fallback : open) + QStringLiteral("work.mdb"));
    EXPECT_EQ(moved, !c.tempPathWritable || copyClosed);
    if (moved) {
        EXPECT_TRUE(CanCreateFilesIn(fallback));
    }
    // The blocked folder is never created along the way.
    EXPECT_FALSE(CanCreateFilesIn(blocked));
}

INSTANTIATE_TEST_SUITE_P(Paths, TemporaryFolderChoice,
                         ::testing::Values(FolderCase{"all_writable", true, true, false},
                                           FolderCase{"temporary_folder_closed", false, true, false},
                                           FolderCase{"working_copy_folder_closed", true, false, false},
                                           FolderCase{"both_closed", false, false, false},
                                           FolderCase{"working_copy_read_only", true, true, true}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// The advice must quote the folder in «» and name the TEMPDB key, the [PATHS] section and
// config.ini, so the user can change the setting.
TEST(Paths, AdviceNamesTheFolderAndTheSetting)
{
    const QString advice = TemporaryFolderAdvice(QStringLiteral("/opt/kerbo/DB/tmp"));
    EXPECT_TRUE(advice.contains(QStringLiteral("«/opt/kerbo/DB/tmp»")));
    EXPECT_TRUE(advice.contains(QStringLiteral("TEMPDB")));
    EXPECT_TRUE(advice.contains(QStringLiteral("[PATHS]")));
    EXPECT_TRUE(advice.contains(QStringLiteral("config.ini")));
}

} // namespace
