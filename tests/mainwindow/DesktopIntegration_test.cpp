#include "mainwindow/DesktopIntegration.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace {

QByteArray bytesOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user's data folder pointed at a scratch folder for the test's length.
class ScratchDataHome {
public:
    ScratchDataHome()
        : saved_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    }
    ~ScratchDataHome() { qputenv("XDG_DATA_HOME", saved_); }

    TempDir dir;

private:
    QByteArray saved_;
};

// A program folder holding the two registration files of the build.
QString programIn(const TempDir& folder, const QString& name)
{
    for (const char* file : {"kerbo.desktop", "kerbo-mime.xml"})
        folder.write(QString::fromLatin1(file), bytesOf(QStringLiteral(KERBO_PROGRAM_DIR "/") + QString::fromLatin1(file)));
    return folder.write(name, "#!/bin/sh\n");
}

} // namespace

struct ExecCase {
    const char* program;
    const char* exec;
};

class DesktopExec : public testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExec, QuotesAndEscapesTheProgram)
{
    EXPECT_EQ(DesktopExecValue(QString::fromUtf8(GetParam().program)).toStdString(), GetParam().exec);
}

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

    ASSERT_TRUE(InstallDesktopIntegration(program));
    const QString entry = QString::fromUtf8(bytesOf(home.dir.file(QStringLiteral("applications/kerbo.desktop"))));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + DesktopExecValue(program) + u'\n')) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-kerbo-project;\n")));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_EQ(bytesOf(home.dir.file(QStringLiteral("mime/packages/kerbo.xml"))), bytesOf(folder.file(QStringLiteral("kerbo-mime.xml"))));
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        const QByteArray globs = bytesOf(home.dir.file(QStringLiteral("mime/globs2")));
        EXPECT_TRUE(globs.contains("application/x-kerbo-project:*.kbp")) << globs.toStdString();
    }

    // Already registered: nothing is written again.
    EXPECT_FALSE(InstallDesktopIntegration(program));
}

TEST(DesktopIntegration, AMovedProgramIsRegisteredAgain)
{
    ScratchDataHome home;
    TempDir first;
    TempDir second;
    ASSERT_TRUE(InstallDesktopIntegration(programIn(first, QStringLiteral("kerbo"))));
    const QString moved = programIn(second, QStringLiteral("kerbo"));
    ASSERT_TRUE(InstallDesktopIntegration(moved));
    const QString entry = QString::fromUtf8(bytesOf(home.dir.file(QStringLiteral("applications/kerbo.desktop"))));
    EXPECT_TRUE(entry.contains(DesktopExecValue(moved)));
}

TEST(DesktopIntegration, AProgramFolderWithoutTheFilesRegistersNothing)
{
    ScratchDataHome home;
    TempDir folder;
    EXPECT_FALSE(InstallDesktopIntegration(folder.write(QStringLiteral("kerbo"), "")));
    EXPECT_FALSE(QDir(home.dir.file(QStringLiteral("applications"))).exists());
}
