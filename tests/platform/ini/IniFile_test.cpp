/*
 * Checks IniFile, which reads and writes INI files by section and key, matches names without
 * regard to case, and decodes each line as UTF-8 or else as Windows-1251. Writes change only the
 * lines they touch, keep comments, unknown lines, line ends and the BOM, and add new lines in
 * UTF-8. An object rereads the file when another writer has changed it, and a failed write throws
 * ini::WriteError. The float tests change format::settings() and restore it themselves.
 */
#include "platform/format/FormatSettings.h"
#include "platform/ini/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <thread>

using ini::IniFile;
using testing_support::TempDir;

namespace {

// Case is folded for Cyrillic names as well as Latin ones; spaces around key and value are trimmed
// and double quotes around a value removed.
TEST(IniFile, MatchesCyrillicSectionsAndKeysWithoutRegardToCase)
{
    TempDir dir;
    const QString name = dir.write(QStringLiteral("a.ini"), QByteArrayLiteral(
        "[ИНТЕРФЕЙС]\nSkinEnabled=1\n[PATHS]\n  Нормативы = Нормы/ \nDocuments=\"C:/Мои проекты\"\n"));
    IniFile file(name);
    EXPECT_TRUE(file.readBool(QStringLiteral("интерфейс"), QStringLiteral("skinenabled"), false));
    EXPECT_EQ(file.readString(QStringLiteral("paths"), QStringLiteral("НОРМАТИВЫ"), {}), QStringLiteral("Нормы/"));
    EXPECT_EQ(file.readString(QStringLiteral("PATHS"), QStringLiteral("Documents"), {}), QStringLiteral("C:/Мои проекты"));
    // A missing key and a missing section both give the default.
    EXPECT_EQ(file.readString(QStringLiteral("PATHS"), QStringLiteral("missing"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(file.readString(QStringLiteral("nosuch"), QStringLiteral("Documents"), QStringLiteral("def")), QStringLiteral("def"));
}

TEST(IniFile, MissingFileReadsDefaultsAndIsCreatedOnWrite)
{
    TempDir dir;
    // Reading a file that does not exist gives defaults and creates nothing.
    IniFile file(dir.file(QStringLiteral("new.ini")));
    EXPECT_EQ(file.readInteger(QStringLiteral("WndPos"), QStringLiteral("HintWnd_height"), 300), 300);
    EXPECT_FALSE(file.sectionExists(QStringLiteral("WndPos")));
    file.writeInteger(QStringLiteral("WndPos"), QStringLiteral("HintWnd_height"), 420);
    // The first write creates the file with LF line ends and nothing before the section header.
    EXPECT_EQ(dir.read(QStringLiteral("new.ini")), QByteArrayLiteral("[WndPos]\nHintWnd_height=420\n"));
}

TEST(IniFile, ReadsNumbersAndBooleansWithDefaults)
{
    TempDir dir;
    const QString name = dir.write(QStringLiteral("n.ini"), QByteArrayLiteral(
        "[s]\nint=12\nhex=0x10\nbad=12abc\nb0=0\nb2=2\nbx=yes\nf=1,5\nfdot=1.5\nfbad=one\n"));
    IniFile file(name);
    // readInteger takes 0x hex, so hex reads 16; trailing text such as 12abc sends the whole value
    // to the default.
    EXPECT_EQ(file.readInteger(QStringLiteral("s"), QStringLiteral("int"), 0), 12);
    EXPECT_EQ(file.readInteger(QStringLiteral("s"), QStringLiteral("hex"), 0), 16);
    EXPECT_EQ(file.readInteger(QStringLiteral("s"), QStringLiteral("bad"), 5), 5);
    // Any nonzero number reads as true, e.g. 2; a value that is not a number returns the default,
    // which is why bx is read once with each default.
    EXPECT_FALSE(file.readBool(QStringLiteral("s"), QStringLiteral("b0"), true));
    EXPECT_TRUE(file.readBool(QStringLiteral("s"), QStringLiteral("b2"), false));
    EXPECT_TRUE(file.readBool(QStringLiteral("s"), QStringLiteral("bx"), true)); // not a number: the default
    EXPECT_FALSE(file.readBool(QStringLiteral("s"), QStringLiteral("bx"), false));

    const format::Settings saved = format::settings();
    // readFloat accepts a dot or a comma whatever the current separator, while writeFloat uses the
    // current one, so 2.25 is stored as 2,25 here and as 2.25 after the switch.
    format::settings().decimalSeparator = u',';
    EXPECT_EQ(file.readFloat(QStringLiteral("s"), QStringLiteral("f"), 0), 1.5);
    EXPECT_EQ(file.readFloat(QStringLiteral("s"), QStringLiteral("fdot"), 9), 1.5); // written on another desktop
    EXPECT_EQ(file.readFloat(QStringLiteral("s"), QStringLiteral("fbad"), 9), 9);
    file.writeFloat(QStringLiteral("s"), QStringLiteral("w"), 2.25);
    EXPECT_EQ(file.readString(QStringLiteral("s"), QStringLiteral("w"), {}), QStringLiteral("2,25"));
    format::settings().decimalSeparator = u'.';
    EXPECT_EQ(file.readFloat(QStringLiteral("s"), QStringLiteral("fdot"), 9), 1.5);
    EXPECT_EQ(file.readFloat(QStringLiteral("s"), QStringLiteral("f"), 9), 1.5);
    file.writeFloat(QStringLiteral("s"), QStringLiteral("w"), 2.25);
    EXPECT_EQ(file.readString(QStringLiteral("s"), QStringLiteral("w"), {}), QStringLiteral("2.25"));
    // The shared settings are put back because this test has no fixture to do it.
    format::settings() = saved;
}

TEST(IniFile, ReadsWindows1251WhenNotUtf8AndKeepsItsLines)
{
    TempDir dir;
    // "[Раздел]\nКлюч=Значение" in Windows-1251.
    const QString name = dir.write(QStringLiteral("cp.ini"),
        QByteArray("[\xD0\xE0\xE7\xE4\xE5\xEB]\n\xCA\xEB\xFE\xF7=\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5\n"));
    IniFile file(name);
    // Bytes that are not UTF-8 are read as Windows-1251, and names still match without regard to
    // case.
    EXPECT_EQ(file.readString(QStringLiteral("раздел"), QStringLiteral("ключ"), {}), QStringLiteral("Значение"));
    // The new key goes after the last line of its section, which here is the end of the file.
    file.writeString(QStringLiteral("Раздел"), QStringLiteral("Другой"), QStringLiteral("ё"));
    // The lines not written stay in their encoding; the new one is UTF-8.
    EXPECT_EQ(dir.read(QStringLiteral("cp.ini")),
              QByteArray("[\xD0\xE0\xE7\xE4\xE5\xEB]\n\xCA\xEB\xFE\xF7=\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5\n")
                  + QStringLiteral("Другой=ё\n").toUtf8());
    // A fresh object decodes the untouched Windows-1251 lines and the new UTF-8 line alike.
    EXPECT_EQ(IniFile(name).readString(QStringLiteral("Раздел"), QStringLiteral("Другой"), {}), QStringLiteral("ё"));
}

// A UTF-8 file in which one line was saved in Windows-1251 by another editor.
TEST(IniFile, MixedEncodingsAreDecodedLineByLineAndOnlyChangedLinesRewritten)
{
    TempDir dir;
    const QByteArray cp1251Line("\xCF\xF0\xEE\xE5\xEA\xF2\xFB=C:/\xCC\xEE\xE8\r"); // "Проекты=C:/Мои" with CR
    // The file starts with a BOM, uses CRLF, holds one Windows-1251 line among UTF-8 ones, and its
    // last line has no line end.
    const QByteArray original = QStringLiteral("\uFEFF[ИНТЕРФЕЙС]\r\nSkinEnabled=1\r\n[PATHS]\r\nНормативы=Нормы/\r\n").toUtf8()
        + cp1251Line + QByteArray("\n; комментарий\r\n[WndPos]\r\nHintWnd_top=5");
    const QString name = dir.write(QStringLiteral("config.ini"), original);
    IniFile file(name);
    EXPECT_TRUE(file.readBool(QStringLiteral("ИНТЕРФЕЙС"), QStringLiteral("SkinEnabled"), false));
    EXPECT_EQ(file.readString(QStringLiteral("PATHS"), QStringLiteral("Нормативы"), {}), QStringLiteral("Нормы/"));
    // The Windows-1251 line is decoded on its own while its UTF-8 neighbours stay UTF-8.
    EXPECT_EQ(file.readString(QStringLiteral("PATHS"), QStringLiteral("Проекты"), {}), QStringLiteral("C:/Мои"));

    // Rewriting a value in place changes that line only.
    file.writeInteger(QStringLiteral("WndPos"), QStringLiteral("HintWnd_top"), 40);
    QByteArray expected = original;
    expected.replace("HintWnd_top=5", "HintWnd_top=40");
    EXPECT_EQ(dir.read(QStringLiteral("config.ini")), expected);
    // A new key is added with the file's line ends; the other lines stay as they were.
    file.writeInteger(QStringLiteral("WndPos"), QStringLiteral("HintWnd_left"), 7);
    // The last line had no line end, so the write first ends it with the file's CRLF, then adds
    // the key with the same ending.
    EXPECT_EQ(dir.read(QStringLiteral("config.ini")), expected + QByteArray("\r\nHintWnd_left=7\r\n"));
    // A fresh reader of the rewritten file still decodes the untouched Windows-1251 line.
    IniFile again(name);
    EXPECT_EQ(again.readString(QStringLiteral("PATHS"), QStringLiteral("Проекты"), {}), QStringLiteral("C:/Мои"));
    EXPECT_EQ(again.readString(QStringLiteral("ИНТЕРФЕЙС"), QStringLiteral("SkinEnabled"), {}), QStringLiteral("1"));
}

TEST(IniFile, DecodeTextTakesEachLineInItsOwnEncoding)
{
    const QByteArray bytes = QStringLiteral("Нормативы=1\n").toUtf8() + QByteArray("\xD1\xEC\xE5\xF2\xFB=2");
    // The first line is valid UTF-8; the expected text shows the second read as Windows-1251.
    EXPECT_EQ(ini::decodeText(bytes), QStringLiteral("Нормативы=1\nСметы=2"));
}

TEST(IniFile, KeepsCommentsAndUnknownLinesOnRewrite)
{
    TempDir dir;
    const QByteArray original =
        "; settings of the program\n"
        "[PATHS]\n"
        "; where the bases are\n"
        "BasesPath=DB/\n"
        "garbage line\n"
        "\n"
        "[Editor]\n"
        "password=1\n";
    const QString name = dir.write(QStringLiteral("c.ini"), original);
    IniFile file(name);
    // Writing an existing key keeps its spelling in the file, here BasesPath, whatever case the
    // caller used.
    file.writeString(QStringLiteral("paths"), QStringLiteral("basespath"), QStringLiteral("X/"));
    // A new key goes after the last non-blank line of its section, so the blank line before
    // [Editor] stays between the sections.
    file.writeString(QStringLiteral("PATHS"), QStringLiteral("Reports"), QStringLiteral("R"));
    // A new section is added at the end, after one blank line.
    file.writeString(QStringLiteral("WndPos"), QStringLiteral("NoteWnd_top"), QStringLiteral("5"));
    EXPECT_EQ(dir.read(QStringLiteral("c.ini")), QByteArray(
        "; settings of the program\n"
        "[PATHS]\n"
        "; where the bases are\n"
        "BasesPath=X/\n"
        "garbage line\n"
        "Reports=R\n"
        "\n"
        "[Editor]\n"
        "password=1\n"
        "\n"
        "[WndPos]\n"
        "NoteWnd_top=5\n"));
    file.deleteKey(QStringLiteral("PATHS"), QStringLiteral("reports"));
    file.eraseSection(QStringLiteral("wndpos"));
    // readSections gives names as spelled in the file and in file order; deleteKey and
    // eraseSection match without regard to case.
    EXPECT_EQ(file.readSections(), (QStringList{QStringLiteral("PATHS"), QStringLiteral("Editor")}));
    // Comments and lines without = are not counted as keys.
    EXPECT_EQ(file.readSection(QStringLiteral("paths")), QStringList{QStringLiteral("BasesPath")});
}

TEST(IniFile, SeesWritesOfAnotherReaderAndKeepsOtherSections)
{
    TempDir dir;
    const QString name = dir.write(QStringLiteral("s.ini"), QByteArrayLiteral("[A]\nx=1\n"));
    IniFile longLived(name);
    EXPECT_EQ(longLived.readString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("1"));
    {
        IniFile other(name);
        // Another object writes section B while longLived keeps its own state.
        other.writeString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"));
    }
    // longLived sees that the file changed and rereads it.
    EXPECT_EQ(longLived.readString(QStringLiteral("B"), QStringLiteral("y"), {}), QStringLiteral("2"));
    // The write starts from the current file, so section B survives it.
    longLived.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("3"));
    IniFile fresh(name);
    EXPECT_EQ(fresh.readString(QStringLiteral("B"), QStringLiteral("y"), {}), QStringLiteral("2"));
    EXPECT_EQ(fresh.readString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("3"));
}

TEST(IniFile, SectionValuesReadAsKeyByKeyAndSeeAnotherWriter)
{
    TempDir dir;
    const QString name = dir.write(QStringLiteral("v.ini"), QByteArrayLiteral(
        "[Other]\nEdit1=no\n[Tab25]\r\n Edit1 = ПОЛЕ 1 \r\n;Edit2=comment\r\nEDIT2=\"в кавычках\"\r\n"
        "Edit2=second\r\nEdit3=\r\nstray line\r\n\r\n[tab25]\r\nEdit4=later section\r\n"));
    IniFile file(name);
    using Entries = std::vector<std::pair<QString, QString>>;
    const Entries expected{{QStringLiteral("Edit1"), QStringLiteral("ПОЛЕ 1")},
                           {QStringLiteral("EDIT2"), QStringLiteral("в кавычках")},
                           {QStringLiteral("Edit2"), QStringLiteral("second")},
                           {QStringLiteral("Edit3"), QString()}};
    // Entries keep file order and key spelling, with spaces and quotes removed. Comments and the
    // stray line are skipped, a duplicate key appears twice, an empty value is a null QString, and
    // the later [tab25] section is not merged in.
    EXPECT_EQ(file.readSectionValues(QStringLiteral("TAB25")), expected);
    // For each key, readString must give the value of its first entry in the first matching
    // section, so Edit4, present only in [tab25], reads as the default.
    for (const QString& key : {QStringLiteral("edit1"), QStringLiteral("Edit2"), QStringLiteral("Edit3"), QStringLiteral("Edit4")}) {
        const auto entries = file.readSectionValues(QStringLiteral("Tab25"));
        const auto first = std::find_if(entries.begin(), entries.end(),
                                        [&](const auto& e) { return e.first.compare(key, Qt::CaseInsensitive) == 0; });
        EXPECT_EQ(first == entries.end() ? QStringLiteral("-") : first->second,
                  file.readString(QStringLiteral("Tab25"), key, QStringLiteral("-"))) << key.toStdString();
    }
    // A missing section gives an empty list.
    EXPECT_TRUE(file.readSectionValues(QStringLiteral("missing")).empty());

    IniFile(name).writeString(QStringLiteral("Tab25"), QStringLiteral("Edit1"), QStringLiteral("changed"));
    // A write through another object is seen by the next call on this one.
    EXPECT_EQ(file.readSectionValues(QStringLiteral("Tab25")).front().second, QStringLiteral("changed"));
}

// Once a file has not changed for a while, its stamp alone tells a change:
// a rewrite through another object (a new file of the same size) and one in
// place are both seen.
TEST(IniFile, ASettledFileIsStillSeenToChange)
{
    TempDir dir;
    const QString name = dir.write(QStringLiteral("t.ini"), QByteArrayLiteral("[A]\nx=1\n"));
    // The sleep makes the file's timestamp more than a second old before it is first read.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    IniFile longLived(name);
    EXPECT_EQ(longLived.readString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("1"));
    // A second read of the unchanged file must give the same value.
    EXPECT_EQ(longLived.readString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("1"));
    IniFile(name).writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"));
    EXPECT_EQ(longLived.readString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("2"));
    // The overwrite through QFile does not truncate and has the same length, so the file's size
    // stays as it was.
    QFile inPlace(name);
    ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
    inPlace.write("[A]\nx=3\n");
    inPlace.close();
    EXPECT_EQ(longLived.readString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("3"));
}

TEST(IniFile, ValueWithLineBreakStaysOneLine)
{
    TempDir dir;
    IniFile file(dir.file(QStringLiteral("l.ini")));
    // The line break inside the value must not start a new line in the file, or b=c would read as
    // a key of its own.
    file.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("a\nb=c"));
    file.writeString(QStringLiteral("s"), QStringLiteral("k2"), QStringLiteral("v"));
    // Only k and k2 are listed, so the value stayed on one line.
    EXPECT_EQ(file.readSection(QStringLiteral("s")), (QStringList{QStringLiteral("k"), QStringLiteral("k2")}));
}

TEST(IniFile, WriteIntoUnwritableFolderThrows)
{
    // The folder cannot be created under /proc, so the write fails and must throw WriteError
    // rather than return quietly.
    IniFile file(QStringLiteral("/proc/kerbo-no-such-folder/x.ini"));
    EXPECT_THROW(file.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")), ini::WriteError);
}

} // namespace
