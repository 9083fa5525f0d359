/*
 * Tests shell::execute. A missing file must raise ShellError with reason Missing and the system's
 * text. A script is started with its parameters in a given folder. A file no program handles must
 * give NoHandler. A stub xdg-open placed first on PATH shows how its exit code and stderr decide
 * whether execute raises and with which reason. ScopedEnvironment restores each variable it
 * changes.
 */
#include "platform/shell/ShellExecute.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using testing_support::ScopedEnvironment;

TEST(ShellExecute, MissingFileRaisesTheSystemText)
{
    try {
        shell::execute(QStringLiteral("/no/such/file.xls"));
        FAIL() << "no error";
    } catch (const shell::ShellError& error) {
        // The system's own words, in the desktop's language.
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("/no/such/file.xls: ") + QString::fromLocal8Bit(std::strerror(ENOENT)));
        // The text is the path, a colon and a space, then strerror(ENOENT) decoded from the
        // locale's encoding.
        EXPECT_EQ(error.reason(), shell::ShellError::Reason::Missing);
    }
}

TEST(ShellExecute, StartsAProgramWithItsParametersInItsFolder)
{
    testing_support::TempDir dir;
    const QString script = dir.write(QStringLiteral("prog.sh"),
        QByteArrayLiteral("#!/bin/sh\necho \"$1|$2|$(pwd)\" > out.txt\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The quotes group "a b" into one parameter, so the script sees a b and c.
    shell::execute(script, QStringLiteral("\"a b\" c"), dir.path());
    // execute does not wait for the program, so the test polls at most 200 × 20 ms = 4 s for
    // out.txt, then waits 50 ms more for the write to finish.
    for (int i = 0; i < 200 && !QFileInfo::exists(dir.file(QStringLiteral("out.txt"))); ++i)
        QThread::msleep(20);
    QThread::msleep(50);
    EXPECT_EQ(dir.read(QStringLiteral("out.txt")).trimmed(), (QStringLiteral("a b|c|") + QFileInfo(dir.path()).canonicalFilePath()).toUtf8());
}

TEST(ShellExecute, AFileThatNoProgramOpensIsReported)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        GTEST_SKIP() << "xdg-open is not installed";
    testing_support::TempDir dir;
    const QString file = dir.write(QStringLiteral("данные.kerbo-unknown"), QByteArray(64, '\x01'));
    // A desktop that knows no program at all: no associations, no browser.
    ScopedEnvironment env;
    // With no display or session variables, XDG folders pointing at a missing empty folder, and
    // BROWSER=false, xdg-open has no way to open the file.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                             "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP"})
        env.unset(name);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        env.set(name, dir.file(QStringLiteral("empty")).toUtf8());
    env.set("BROWSER", "false");
    try {
        shell::execute(file);
        FAIL() << "no error";
    } catch (const shell::ShellError& error) {
        EXPECT_EQ(error.reason(), shell::ShellError::Reason::NoHandler) << error.what();
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(file)) << error.what();
        // The expected text is Russian and also contains the file's name.
        EXPECT_TRUE(text.contains(QStringLiteral("нет программы, которая открывает такие файлы"))) << error.what();
    }
}

// The desktop's opener as a script of the test's own, first on the PATH.
struct OpenerCase {
    const char* name;
    const char* script; // body after #!/bin/sh
    // raises, reason and said are checked only when execute throws. said is a part of the text
    // that must appear along with the file's name.
    bool raises;
    shell::ShellError::Reason reason;
    const char* said; // part of the text
};

class DesktopOpener : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(DesktopOpener, ItsAnswerDecides)
{
    const OpenerCase c = GetParam();
    testing_support::TempDir dir;
    const QString opener = dir.write(QStringLiteral("bin/xdg-open"), QByteArray("#!/bin/sh\n") + c.script + '\n');
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString file = dir.write(QStringLiteral("a.xls"), "x");
    ScopedEnvironment env;
    // bin comes first, so the stub is found before any xdg-open of the system.
    env.set("PATH", dir.file(QStringLiteral("bin")).toUtf8() + ':' + qgetenv("PATH"));
    try {
        shell::execute(file);
        EXPECT_FALSE(c.raises);
    } catch (const shell::ShellError& error) {
        EXPECT_TRUE(c.raises) << error.what();
        EXPECT_EQ(error.reason(), c.reason) << error.what();
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::fromUtf8(c.said))) << error.what();
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(file)) << error.what();
    }
}

// Exit 0 and a stub still running after sleep 5 both count as started. Exit 3 with "no method
// available" gives NoHandler. Exit 4 gives Failed and carries the stub's stderr. Exit 2 gives
// Missing with a Russian text.
INSTANTIATE_TEST_SUITE_P(
    ShellExecute, DesktopOpener,
    ::testing::Values(
        OpenerCase{"handed_over", "exit 0", false, {}, ""},
        OpenerCase{"no_program", "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3", true,
                   shell::ShellError::Reason::NoHandler, "no method available"},
        OpenerCase{"program_failed", "echo 'viewer crashed' >&2; exit 4", true, shell::ShellError::Reason::Failed,
                   "viewer crashed"},
        OpenerCase{"file_gone", "exit 2", true, shell::ShellError::Reason::Missing, "файл не найден"},
        // An opener that runs the program itself holds on: taken as started.
        OpenerCase{"still_running", "sleep 5", false, {}, ""}),
    [](const ::testing::TestParamInfo<OpenerCase>& info) { return std::string(info.param.name); });

} // namespace
