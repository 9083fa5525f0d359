// Name and string helpers: the stated cases, odd ones included.

#include "documents/NStrings.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace documents;

namespace {

TEST(SurnameWithInitials, StatedCases)
{
    struct Case {
        const char* fullName;
        const char* expected;
    };
    // The cases show how blanks drive the result. "Иванов  Иван Иванович" gives "Иванов И."
    // because the double blank makes an empty second piece with no initial, and only "Иван" yields
    // one. A lone surname keeps its trailing blank, and "" gives just " ". Cyrillic initials keep
    // their case, while Latin ones are uppercased.
    const Case cases[] = {
        {"Иванов Иван Иванович", "Иванов И.И."},
        {"Иванов И.И.", "Иванов И.И."},
        {"Иванов И. И.", "Иванов И."},
        {"иванов иван иванович", "иванов и.и."},
        {"smith john paul", "smith J.P."},
        {"Иванов", "Иванов "},
        {"", " "},
        {"Иванов  Иван Иванович", "Иванов И."},
        {"   Иванов Иван Иванович  ", "Иванов И.И."},
        {"\tИванов Иван Иванович\r\n", "Иванов И.И."},
        {"Иванов Иван Иванович Младший", "Иванов И.И."},
        {"Petrov ivan", "Petrov I."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SurnameWithInitials(QString::fromUtf8(c.fullName)).toStdString(), c.expected) << c.fullName;
}

// The name is the first line of the split and the initials of the next two,
// whatever the split makes of blanks, dots and line breaks.
TEST(SurnameWithInitials, AgreesWithTheSplitLineByLine)
{
    const char* names[] = {
        "Иванов Иван Иванович", "Иванов.Иван.Иванович", "Иванов\rИван\nИванович", "Иванов\r\n\r\nИван", "Иванов\n\rИван",
        "  .  ", ".", "..", "Иванов  ", " . Иван", "a b c d e f", "Иванов\x01Иван", "О'Нил Джон",
        "Иванов \u00A0Иван Иванович", "𝔄𝔟 𝔠 𝔡", "x y\r", "\r\n\r\n", "Ли И. Ж.", "Фамилия1 Имя Отчество",
        "a.\r\nb", "a. b", ".a", "a.", "a..b", "x\r\r\ny", "x \ny", "\x01\x02", "a\tb c", "a\x01 b", "a.\rb.\nc",
    };
    // Builds the expected result from SplitToList's pieces 0 to 2. Indexing list[1] and list[2] is
    // always in range because the split pads the list to 256 lines.
    auto bySplit = [](const QString& name) {
        QStringList list;
        SplitToList(name, QStringLiteral(" "), list);
        return list[0] + u' ' + InitialOf(list[1], QStringLiteral(".")) + InitialOf(list[2], QStringLiteral("."));
    };
    for (const char* raw : names)
        EXPECT_EQ(SurnameWithInitials(QString::fromUtf8(raw)), bySplit(QString::fromUtf8(raw))) << raw;

    // Every short mix of letters, blanks, dots, line breaks and controls.
    const QString alphabet = QStringLiteral("aБ .\r\n\t\x01z");
    // A fixed-seed linear congruential generator, so the same 20000 names are tried on every run.
    // The upper bits pick a length from 0 to 12 and each character from the alphabet.
    std::uint32_t seed = 12345;
    for (int n = 0; n < 20000; ++n) {
        QString name;
        seed = seed * 1103515245u + 12345u;
        const int length = int(seed >> 16) % 13;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            name += alphabet[int(seed >> 16) % alphabet.size()];
        }
        // ASSERT rather than EXPECT: the first mismatch stops the test instead of reporting
        // thousands.
        ASSERT_EQ(SurnameWithInitials(name), bySplit(name)) << name.toStdString();
    }
}

TEST(TrimChar, StatedCases)
{
    struct Case {
        const char* text;
        char ch;
        const char* expected;
    };
    const Case cases[] = {
        {"---ab--", '-', "ab"}, {"-----", '-', ""}, {"", '-', ""}, {"a-b", '-', "a-b"}, {"  x ", ' ', "x"}, {"-a", '-', "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimChar(QString::fromUtf8(c.text), QChar::fromLatin1(c.ch)).toStdString(), c.expected) << c.text;
}

TEST(InitialOf, StatedCases)
{
    struct Case {
        const char* word;
        const char* suffix;
        const char* expected;
    };
    // Leading blanks in the word are skipped (" j ohn" gives "J."). An empty word yields the
    // suffix alone ("" with "ab" gives "ab"), while an empty suffix yields nothing even for "x".
    // "ё" keeps its lower case.
    const Case cases[] = {
        {"иван", ".", "и."}, {"Иван", ".", "И."}, {"john", ".", "J."}, {" j ohn", ".", "J."},
        {"", ".", ""}, {"", "", ""}, {"", "ab", "ab"}, {"x", "", ""}, {"ёлка", ".", "ё."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InitialOf(QString::fromUtf8(c.word), QString::fromUtf8(c.suffix)).toStdString(), c.expected) << c.word;
}

TEST(SplitToList, PadsTo256LinesAndKeepsEmptyPieces)
{
    // The list starts non-empty to show that the split replaces earlier contents rather than
    // appending to them.
    QStringList list{QStringLiteral("old")};
    SplitToList(QStringLiteral("a  b.c"), QStringLiteral(" "), list);
    ASSERT_EQ(list.size(), 256);
    // The double blank produces an empty piece, and the dot is not a separator, so "b." stays
    // whole.
    EXPECT_EQ(list.mid(0, 5), (QStringList{"a", "", "b.", "c", ""}));

    SplitToList(QString(), QStringLiteral(" "), list);
    EXPECT_EQ(list.size(), 256);
    // Empty text leaves 256 lines, all of them empty.
    EXPECT_TRUE(list.join(QString()).isEmpty());

    // A list longer than 256 lines gets no padding.
    SplitToList(QStringLiteral("x,").repeated(300) + u'x', QStringLiteral(","), list);
    EXPECT_EQ(list.size(), 301);

    // A separator at the very end opens no further piece.
    SplitToList(QStringLiteral("a;b;"), QStringLiteral(";"), list);
    EXPECT_EQ(list.mid(0, 3), (QStringList{"a", "b", ""}));
    EXPECT_EQ(list.size(), 256);
}

} // namespace
