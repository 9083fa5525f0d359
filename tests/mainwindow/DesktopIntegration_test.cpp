/*
 * Checks that InstallDesktopIntegration registers a program folder with the desktop. It writes a
 * desktop entry with a quoted Exec line, installs the project-file MIME package and hicolor icons
 * into the user data folder, and refreshes the MIME database and icon cache when their tools
 * exist. ScratchDataHome redirects XDG_DATA_HOME for each test's duration. programIn copies the
 * built registration files and icons into a scratch program folder. A repeated call reports that
 * nothing was written, while a moved program registers again. main sets up a headless
 * QGuiApplication so QIcon theme lookups work.
 */
#include "mainwindow/DesktopIntegration.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file simply compares as
// empty.
QByteArray bytesOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user's data folder pointed at a scratch folder for the test's length.
class ScratchDataHome {
public:
    // Saves the earlier value so the destructor can put it back.
    ScratchDataHome()
        : saved_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    }
    ~ScratchDataHome() { qputenv("XDG_DATA_HOME", saved_); }

    // Public so tests can build paths inside the redirected data folder.
    TempDir dir;

private:
    QByteArray saved_;
};

// Ends with a slash, so mid(kBuilt.size()) yields paths relative to the build folder.
const QString kBuilt = QStringLiteral(KERBO_PROGRAM_DIR "/");

// A program folder holding the registration files and icons of the build.
QString programIn(const TempDir& folder, const QString& name)
{
    // Copies the desktop file, the MIME XML and every icon under "icons", keeping their relative
    // paths. It then writes a shell script as the program and returns the script's path.
    QStringList files{QStringLiteral("kerbo.desktop"), QStringLiteral("kerbo-mime.xml")};
    QDirIterator icons(kBuilt + QStringLiteral("icons"), QDir::Files, QDirIterator::Subdirectories);
    while (icons.hasNext())
        files << icons.next().mid(kBuilt.size());
    for (const QString& file : files)
        folder.write(file, bytesOf(kBuilt + file));
    return folder.write(name, "#!/bin/sh\n");
}

// The PNG sizes each icon must have in the theme.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

} // namespace

// A program path and the Exec value expected for it.
struct ExecCase {
    const char* program;
    const char* exec;
};

class DesktopExec : public testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExec, QuotesAndEscapesTheProgram)
{
    EXPECT_EQ(DesktopExecValue(QString::fromUtf8(GetParam().program)).toStdString(), GetParam().exec);
}

// The path is quoted and "%f" appended. '$', '"', '`' and '\' each gain an escaping backslash that
// is itself doubled, and '%' is doubled. For example, /opt/a$b/kerbo gives "/opt/a\\$b/kerbo" %f.
INSTANTIATE_TEST_SUITE_P(Paths, DesktopExec,
                         testing::Values(ExecCase{"/opt/kerbo/kerbo", R"("/opt/kerbo/kerbo" %f)"},
                                         ExecCase{"/home/u/Мои программы/kerbo", R"("/home/u/Мои программы/kerbo" %f)"},
                                         ExecCase{"/opt/a$b/kerbo", R"("/opt/a\\$b/kerbo" %f)"},
                                         ExecCase{"/opt/a\"b/kerbo", R"("/opt/a\\"b/kerbo" %f)"},
                                         ExecCase{"/opt/a`b/kerbo", R"("/opt/a\\`b/kerbo" %f)"},
                                         ExecCase{"/opt/a\\b/kerbo", R"("/opt/a\\\\b/kerbo" %f)"},
                                         ExecCase{"/opt/100%/kerbo", R"("/opt/100%%/kerbo" %f)"}));

TEST(DesktopIntegration, RegistersTheProgramForProjectFilesOnce)
{
    ScratchDataHome home;
    TempDir folder;
    const QString program = programIn(folder, QStringLiteral("kerbo"));

    // The first install writes files and returns true.
    ASSERT_TRUE(InstallDesktopIntegration(program));
    const QString entry = QString::fromUtf8(bytesOf(home.dir.file(QStringLiteral("applications/kerbo.desktop"))));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + DesktopExecValue(program) + u'\n')) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-kerbo-project;\n")));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_EQ(bytesOf(home.dir.file(QStringLiteral("mime/packages/kerbo.xml"))), bytesOf(folder.file(QStringLiteral("kerbo-mime.xml"))));
    // The globs file exists only after update-mime-database has run, so it is checked only when
    // that tool is present.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        const QByteArray globs = bytesOf(home.dir.file(QStringLiteral("mime/globs2")));
        EXPECT_TRUE(globs.contains("application/x-kerbo-project:*.kbp")) << globs.toStdString();
    }

    // Already registered: nothing is written again.
    EXPECT_FALSE(InstallDesktopIntegration(program));
}

TEST(DesktopIntegration, TheProgramAndItsProjectFilesHaveTheirIconsInTheUsersTheme)
{
    ScratchDataHome home;
    TempDir folder;
    ASSERT_TRUE(InstallDesktopIntegration(programIn(folder, QStringLiteral("kerbo"))));
    const QString entry = QString::fromUtf8(bytesOf(home.dir.file(QStringLiteral("applications/kerbo.desktop"))));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=kerbo\n"))) << entry.toStdString();
    EXPECT_TRUE(bytesOf(kBuilt + QStringLiteral("kerbo.desktop")).contains("\nIcon=kerbo\n"));

    // Every size, and the drawing itself, for the program and for its files.
    const QString theme = home.dir.file(QStringLiteral("icons/hicolor"));
    for (const char* icon : {"apps/kerbo", "mimetypes/application-x-kerbo-project"}) {
        const QString name = QString::fromLatin1(icon);
        EXPECT_TRUE(QFile::exists(QStringLiteral("%1/scalable/%2.svg").arg(theme, name))) << icon;
        for (const int size : kIconSizes) {
            // Each PNG must decode at exactly its folder's size.
            const QImage image(QStringLiteral("%1/%2x%2/%3.png").arg(theme).arg(size).arg(name));
            EXPECT_EQ(image.size(), QSize(size, size)) << icon << " " << size;
        }
    }

    // The desktop finds them by name in its icon theme, whose folders are
    // "icons" in the user's data folder and in the system's.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths(
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory));
    QIcon::setThemeName(QStringLiteral("hicolor"));
    for (const char* name : {"kerbo", "application-x-kerbo-project"}) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
        EXPECT_FALSE(icon.pixmap(48).isNull()) << name;
        EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256))) << name;
    }
    QIcon::setThemeSearchPaths(searchPaths);

    // The project files' type names its icon, and a common one where it is missing.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(bytesOf(home.dir.file(QStringLiteral("mime/icons")))
                        .contains("application/x-kerbo-project:application-x-kerbo-project\n"));
        EXPECT_TRUE(bytesOf(home.dir.file(QStringLiteral("mime/generic-icons")))
                        .contains("application/x-kerbo-project:x-office-document\n"));
    }
}

// A theme with an icon cache is looked up through the cache alone: the cache
// is made again when icons are added.
TEST(DesktopIntegration, AnIconCacheIsRefreshed)
{
    // A skipped test reports the reason rather than failing.
    if (QStandardPaths::findExecutable(QStringLiteral("gtk-update-icon-cache")).isEmpty())
        GTEST_SKIP() << "gtk-update-icon-cache is not installed";
    ScratchDataHome home;
    // A stale cache is planted first. Installing icons must rebuild it to list the new icon.
    const QString cache = home.dir.write(QStringLiteral("icons/hicolor/icon-theme.cache"), "stale");
    TempDir folder;
    ASSERT_TRUE(InstallDesktopIntegration(programIn(folder, QStringLiteral("kerbo"))));
    const QByteArray rebuilt = bytesOf(cache);
    EXPECT_NE(rebuilt, "stale");
    EXPECT_TRUE(rebuilt.contains("application-x-kerbo-project"));
}

TEST(DesktopIntegration, AMovedProgramIsRegisteredAgain)
{
    ScratchDataHome home;
    TempDir first;
    TempDir second;
    ASSERT_TRUE(InstallDesktopIntegration(programIn(first, QStringLiteral("kerbo"))));
    const QString moved = programIn(second, QStringLiteral("kerbo"));
    // A program at a new location is registered again, and the Exec line names the new path.
    ASSERT_TRUE(InstallDesktopIntegration(moved));
    const QString entry = QString::fromUtf8(bytesOf(home.dir.file(QStringLiteral("applications/kerbo.desktop"))));
    EXPECT_TRUE(entry.contains(DesktopExecValue(moved)));
}

TEST(DesktopIntegration, AProgramFolderWithoutTheFilesRegistersNothing)
{
    ScratchDataHome home;
    TempDir folder;
    // A program folder holding only the program registers nothing and creates no applications
    // folder.
    EXPECT_FALSE(InstallDesktopIntegration(folder.write(QStringLiteral("kerbo"), "")));
    EXPECT_FALSE(QDir(home.dir.file(QStringLiteral("applications"))).exists());
}

int main(int argc, char** argv)
{
    // Headless also when the tests are listed at build time.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // for the icon theme's look-up
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
