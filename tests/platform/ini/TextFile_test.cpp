/*
 * Checks that ini::readTextLines turns a file's bytes into lines whatever its encoding and line
 * endings, and that ini::writeTextLines replaces a whole file in UTF-8 or throws WriteError while
 * leaving the old file as it was. Each test works in its own TempDir, so no file carries over
 * between cases.
 */
#include "platform/ini/IniFile.h"
#include "platform/ini/TextFile.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace {

// One read case: name becomes the test's suffix, bytes go into the file unchanged, and lines are
// what readTextLines must return.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

class TextFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextFileRead, LinesAsWritten)
{
    TempDir dir;
    const QString file = dir.write(QStringLiteral("list.txt"), GetParam().bytes);
    EXPECT_EQ(ini::readTextLines(file), GetParam().lines);
}

// The cases pin the edges: a missing final break still ends the last line, an empty file gives an
// empty list rather than one empty line, and a blank line between two others comes back as an
// empty string while the final break adds none.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TextFileRead,
    ::testing::Values(
        ReadCase{"utf8", QByteArray("Иванов\nПетров\n"), {QStringLiteral("Иванов"), QStringLiteral("Петров")}},
        ReadCase{"crlf_no_final_break", QByteArray("Иванов\r\nПетров"), {QStringLiteral("Иванов"), QStringLiteral("Петров")}},
        // "Смета" in Windows-1251: an old list file still reads.
        ReadCase{"cp1251", QByteArray("\xD1\xEC\xE5\xF2\xE0\r\n"), {QStringLiteral("Смета")}},
        ReadCase{"empty", QByteArray(), {}},
        ReadCase{"blank_line_kept", QByteArray("а\n\nб\n"), {QStringLiteral("а"), QString(), QStringLiteral("б")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file throws instead of reading as the empty list the empty case expects.
TEST(TextFile, MissingFileIsAReadError)
{
    TempDir dir;
    EXPECT_THROW(ini::readTextLines(dir.file(QStringLiteral("нет.txt"))), ini::ReadError);
}

TEST(TextFile, WriteReplacesTheWholeFileInUtf8)
{
    TempDir dir;
    const QString file = dir.write(QStringLiteral("list.txt"), QByteArray("\xD1\xEC\xE5\xF2\xE0\r\nold\r\nold\r\n"));
    ini::writeTextLines(file, {QStringLiteral("Составитель"), QStringLiteral("второй")});
    // None of the old bytes remain, and each line, the last one included, ends with a bare LF.
    EXPECT_EQ(dir.read(QStringLiteral("list.txt")), QStringLiteral("Составитель\nвторой\n").toUtf8());
    EXPECT_EQ(ini::readTextLines(file), (QStringList{QStringLiteral("Составитель"), QStringLiteral("второй")}));
}

TEST(TextFile, AWriteThatCannotBeDoneIsReported)
{
    TempDir dir;
    EXPECT_THROW(ini::writeTextLines(dir.file(QStringLiteral("нет папки/list.txt")), {QStringLiteral("x")}),
                 ini::WriteError);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("нет папки/list.txt"))));
}

TEST(TextFile, FailedWriteLeavesTheOldFile)
{
    TempDir dir;
    const QString file = dir.write(QStringLiteral("sub/list.txt"), QByteArray("old\n"));
    // The folder refuses new files: the temporary file cannot be made.
    QFile::setPermissions(dir.file(QStringLiteral("sub")), QFile::ReadOwner | QFile::ExeOwner);
    // Where a file can still be made, as with rights that override folder permissions, the refusal
    // below cannot happen, so the test skips.
    if (QFile(dir.file(QStringLiteral("sub/probe"))).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_THROW(ini::writeTextLines(file, {QStringLiteral("new")}), ini::WriteError);
    QFile::setPermissions(dir.file(QStringLiteral("sub")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(dir.read(QStringLiteral("sub/list.txt")), QByteArray("old\n"));
}

} // namespace
