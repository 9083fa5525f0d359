#include "platform/format/FormatSettings.h"
#include "platform/ini/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

using ini::IniFile;
using testing_support::TempDir;

namespace {

TEST(IniFile, MatchesCyrillicSectionsAndKeysWithoutRegardToCase)
{
    TempDir dir;
    const QString name = dir.write(QStringLiteral("a.ini"), QByteArrayLiteral(
        "[ИНТЕРФЕЙС]\nSkinEnabled=1\n[PATHS]\n  Нормативы = Нормы/ \nDocuments=\"C:/Мои проекты\"\n"));
    IniFile file(name);
    EXPECT_TRUE(file.readBool(QStringLiteral("интерфейс"), QStringLiteral("skinenabled"), false));
    EXPECT_EQ(file.readString(QStringLiteral("paths"), QStringLiteral("НОРМАТИВЫ"), {}), QStringLiteral("Нормы/"));
    EXPECT_EQ(file.readString(QStringLiteral("PATHS"), QStringLiteral("Documents"), {}), QStringLiteral("C:/Мои проекты"));
    EXPECT_EQ(file.readString(QStringLiteral("PATHS"), QStringLiteral("missing"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(file.readString(QStringLiteral("nosuch"), QStringLiteral("Documents"), QStringLiteral("def")), QStringLiteral("def"));
}

TEST(IniFile, MissingFileReadsDefaultsAndIsCreatedOnWrite)
{
    TempDir dir;
    IniFile file(dir.file(QStringLiteral("new.ini")));
    EXPECT_EQ(file.readInteger(QStringLiteral("WndPos"), QStringLiteral("HintWnd_height"), 300), 300);
    EXPECT_FALSE(file.sectionExists(QStringLiteral("WndPos")));
    file.writeInteger(QStringLiteral("WndPos"), QStringLiteral("HintWnd_height"), 420);
    EXPECT_EQ(dir.read(QStringLiteral("new.ini")), QByteArrayLiteral("[WndPos]\nHintWnd_height=420\n"));
}

TEST(IniFile, ReadsNumbersAndBooleansWithDefaults)
{
    TempDir dir;
    const QString name = dir.write(QStringLiteral("n.ini"), QByteArrayLiteral(
        "[s]\nint=12\nhex=0x10\nbad=12abc\nb0=0\nb2=2\nbx=yes\nf=1,5\nfdot=1.5\nfbad=one\n"));
    IniFile file(name);
    EXPECT_EQ(file.readInteger(QStringLiteral("s"), QStringLiteral("int"), 0), 12);
    EXPECT_EQ(file.readInteger(QStringLiteral("s"), QStringLiteral("hex"), 0), 16);
    EXPECT_EQ(file.readInteger(QStringLiteral("s"), QStringLiteral("bad"), 5), 5);
    EXPECT_FALSE(file.readBool(QStringLiteral("s"), QStringLiteral("b0"), true));
    EXPECT_TRUE(file.readBool(QStringLiteral("s"), QStringLiteral("b2"), false));
    EXPECT_TRUE(file.readBool(QStringLiteral("s"), QStringLiteral("bx"), true)); // not a number: the default
    EXPECT_FALSE(file.readBool(QStringLiteral("s"), QStringLiteral("bx"), false));

    const format::Settings saved = format::settings();
    format::settings().decimalSeparator = u',';
    EXPECT_EQ(file.readFloat(QStringLiteral("s"), QStringLiteral("f"), 0), 1.5);
    EXPECT_EQ(file.readFloat(QStringLiteral("s"), QStringLiteral("fdot"), 9), 9); // the other separator does not parse
    EXPECT_EQ(file.readFloat(QStringLiteral("s"), QStringLiteral("fbad"), 9), 9);
    file.writeFloat(QStringLiteral("s"), QStringLiteral("w"), 2.25);
    EXPECT_EQ(file.readString(QStringLiteral("s"), QStringLiteral("w"), {}), QStringLiteral("2,25"));
    format::settings().decimalSeparator = u'.';
    EXPECT_EQ(file.readFloat(QStringLiteral("s"), QStringLiteral("fdot"), 9), 1.5);
    file.writeFloat(QStringLiteral("s"), QStringLiteral("w"), 2.25);
    EXPECT_EQ(file.readString(QStringLiteral("s"), QStringLiteral("w"), {}), QStringLiteral("2.25"));
    format::settings() = saved;
}

TEST(IniFile, ReadsWindows1251WhenNotUtf8AndWritesUtf8)
{
    TempDir dir;
    // "[Раздел]\nКлюч=Значение" in Windows-1251.
    const QString name = dir.write(QStringLiteral("cp.ini"),
        QByteArray("[\xD0\xE0\xE7\xE4\xE5\xEB]\n\xCA\xEB\xFE\xF7=\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5\n"));
    IniFile file(name);
    EXPECT_EQ(file.readString(QStringLiteral("раздел"), QStringLiteral("ключ"), {}), QStringLiteral("Значение"));
    file.writeString(QStringLiteral("Раздел"), QStringLiteral("Другой"), QStringLiteral("ё"));
    EXPECT_EQ(QString::fromUtf8(dir.read(QStringLiteral("cp.ini"))),
              QStringLiteral("[Раздел]\nКлюч=Значение\nДругой=ё\n"));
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
    file.writeString(QStringLiteral("paths"), QStringLiteral("basespath"), QStringLiteral("X/"));
    file.writeString(QStringLiteral("PATHS"), QStringLiteral("Reports"), QStringLiteral("R"));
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
    EXPECT_EQ(file.readSections(), (QStringList{QStringLiteral("PATHS"), QStringLiteral("Editor")}));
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
        other.writeString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"));
    }
    EXPECT_EQ(longLived.readString(QStringLiteral("B"), QStringLiteral("y"), {}), QStringLiteral("2"));
    longLived.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("3"));
    IniFile fresh(name);
    EXPECT_EQ(fresh.readString(QStringLiteral("B"), QStringLiteral("y"), {}), QStringLiteral("2"));
    EXPECT_EQ(fresh.readString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("3"));
}

TEST(IniFile, ValueWithLineBreakStaysOneLine)
{
    TempDir dir;
    IniFile file(dir.file(QStringLiteral("l.ini")));
    file.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("a\nb=c"));
    file.writeString(QStringLiteral("s"), QStringLiteral("k2"), QStringLiteral("v"));
    EXPECT_EQ(file.readSection(QStringLiteral("s")), (QStringList{QStringLiteral("k"), QStringLiteral("k2")}));
}

TEST(IniFile, WriteIntoUnwritableFolderThrows)
{
    IniFile file(QStringLiteral("/proc/kerbo-no-such-folder/x.ini"));
    EXPECT_THROW(file.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")), ini::WriteError);
}

} // namespace
