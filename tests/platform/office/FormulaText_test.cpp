#include "platform/office/FormulaText.h"

#include <gtest/gtest.h>

using office::replaceInFormula;

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// A key inside a string literal becomes literal text whatever the value;
// outside a literal the value goes in as it is, as Excel's Replace puts it.
TEST(FormulaText, ValuesInsideStringLiteralsKeepTheFormulaValid)
{
    struct Case {
        const char* formula;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"=\"Объект: #ОБЪЕКТ\"", "ТЦ \"Мега\"", "=\"Объект: ТЦ \"\"Мега\"\"\""},
        {"=\"Объект: #ОБЪЕКТ\"", "A & B; C", "=\"Объект: A & B; C\""},
        {"=\"Объект: #ОБЪЕКТ\"", "строка 1\nстрока 2", "=\"Объект: строка 1\nстрока 2\""},
        {"=\"Объект: #ОБЪЕКТ\"", "\"", "=\"Объект: \"\"\""},
        {"=\"Объект: #ОБЪЕКТ\"", "", "=\"Объект: \""},
        {"=\"#объект\"", "x\"y", "=\"x\"\"y\""},
        {"=CONCATENATE(\"#ОБЪЕКТ\";\" / \";\"«#ОБЪЕКТ»\")", "\"Я\"", "=CONCATENATE(\"\"\"Я\"\"\";\" / \";\"«\"\"Я\"\"»\")"},
        {"=\"\"\"#ОБЪЕКТ\"\"\"&A5", "a\"b", "=\"\"\"a\"\"b\"\"\"&A5"},
        {"=$'Лист \"1\"'.A1&\"#ОБЪЕКТ\"", "\"", "=$'Лист \"1\"'.A1&\"\"\"\""},
        {"=#ОБЪЕКТ*2", "1.2", "=1.2*2"},
        {"=SUM(A1:A3)", "x", "=SUM(A1:A3)"},
        {"=\"a\"\"b\"", "x", "=\"a\"\"b\""},
        {"=\"без конца #ОБЪЕКТ", "\"", "=\"без конца \"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceInFormula(u8(c.formula), u8("#ОБЪЕКТ"), u8(c.value), Qt::CaseInsensitive), u8(c.expected))
            << c.formula << " <- " << c.value;
}

TEST(FormulaText, CaseFollowsTheSearchAndNulCharactersAreDropped)
{
    EXPECT_EQ(replaceInFormula(u8("=\"#объект\""), u8("#ОБЪЕКТ"), u8("x"), Qt::CaseSensitive), u8("=\"#объект\""));
    EXPECT_EQ(replaceInFormula(u8("=\"#ОБЪЕКТ\""), u8("#ОБЪЕКТ"), u8("a") + QChar(0) + u8("b"), Qt::CaseSensitive),
              u8("=\"ab\""));
}

// Excel 97 stores at most 255 characters a string constant: a longer literal
// is written in pieces joined with "&"; an array constant takes no
// expression and stays whole.
TEST(FormulaText, LongLiteralsAreSplitForExcel97)
{
    const QString name = QString(300, QChar(u'Ж'));
    const QString formula = replaceInFormula(u8("=\"Объект: #ОБЪЕКТ\""), u8("#ОБЪЕКТ"), name, Qt::CaseInsensitive);
    const QString whole = u8("Объект: ") + name;
    EXPECT_EQ(formula, u8("=(\"") + whole.left(255) + u8("\"&\"") + whole.mid(255) + u8("\")"));

    // Quotes are doubled piece by piece; a surrogate pair is never cut.
    const QString quotes = QString(254, QChar(u'"')) + QString::fromUcs4(U"\U0001F525") + u8("x");
    const QString split = replaceInFormula(u8("=\"#ОБЪЕКТ\""), u8("#ОБЪЕКТ"), quotes, Qt::CaseInsensitive);
    QString first = QString(254, QChar(u'"'));
    first.replace(u8("\""), u8("\"\""));
    EXPECT_EQ(split, u8("=(\"") + first + u8("\"&\"") + QString::fromUcs4(U"\U0001F525") + u8("x\")"));

    EXPECT_EQ(replaceInFormula(u8("={\"#ОБЪЕКТ\"}"), u8("#ОБЪЕКТ"), name, Qt::CaseInsensitive), u8("={\"") + name + u8("\"}"));
}
