/*
 * Checks format::visibleText, which shows each control character as its Unicode Control Pictures
 * sign and cuts text longer than 80 characters to 80 plus an ellipsis.
 */
#include "platform/format/VisibleText.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleText, ControlCharactersShowAsTheirPicturesAndLongTextsAreCut)
{
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("Склад №7"), QStringLiteral("Склад №7")},
        {QString::fromUtf8("1\0" "5", 3), QStringLiteral("1\u24005")},
        {QStringLiteral("a\tb\r\nc\x7f"), QStringLiteral("a\u2409b\u240d\u240ac\u2421")},
        {QString(100, u'Ж'), QString(80, u'Ж') + QChar(0x2026)},
        {QString(80, u'Ж'), QString(80, u'Ж')},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format::visibleText(c.text), c.shown) << c.text.toStdString();
    // The second argument sets the limit, here 3, in place of 80.
    EXPECT_EQ(format::visibleText(QStringLiteral("abcdef"), 3), QStringLiteral("abc\u2026"));
}

} // namespace
