// Name and string helpers: the stated cases, odd ones included.

#include "documents/NStrings.h"

#include <gtest/gtest.h>

using namespace documents;

namespace {

TEST(SurnameWithInitials, StatedCases)
{
    struct Case {
        const char* fullName;
        const char* expected;
    };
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
    const Case cases[] = {
        {"иван", ".", "и."}, {"Иван", ".", "И."}, {"john", ".", "J."}, {" j ohn", ".", "J."},
        {"", ".", ""}, {"", "", ""}, {"", "ab", "ab"}, {"x", "", ""}, {"ёлка", ".", "ё."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InitialOf(QString::fromUtf8(c.word), QString::fromUtf8(c.suffix)).toStdString(), c.expected) << c.word;
}

TEST(SplitToList, PadsTo256LinesAndKeepsEmptyPieces)
{
    QStringList list{QStringLiteral("old")};
    SplitToList(QStringLiteral("a  b.c"), QStringLiteral(" "), list);
    ASSERT_EQ(list.size(), 256);
    EXPECT_EQ(list.mid(0, 5), (QStringList{"a", "", "b.", "c", ""}));

    SplitToList(QString(), QStringLiteral(" "), list);
    EXPECT_EQ(list.size(), 256);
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
