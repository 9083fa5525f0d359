/*
 * Lists the worksheet functions a description may call, and pulls the called names out of a
 * formula so the parser can refuse any other function.
 */
#include "FormulaCheck.h"

namespace mkworkbook {

const QStringList& allowedFunctions()
{
    static const QStringList names = {
        QStringLiteral("SUM"),     QStringLiteral("PRODUCT"), QStringLiteral("MIN"),     QStringLiteral("MAX"),
        QStringLiteral("IF"),      QStringLiteral("AND"),     QStringLiteral("OR"),      QStringLiteral("ROUND"),
        QStringLiteral("VLOOKUP"), QStringLiteral("INDEX"),   QStringLiteral("MATCH"),   QStringLiteral("LOOKUP"),
        QStringLiteral("CHOOSE"),  QStringLiteral("ISBLANK"), QStringLiteral("ISNUMBER"), QStringLiteral("ISERROR"),
        // Reading a number typed as text whatever the decimal separator.
        QStringLiteral("VALUE"),   QStringLiteral("SUBSTITUTE"), QStringLiteral("MID")};
    return names;
}

// A call is a word of letters, digits, . or _ that starts with a letter and is directly followed
// by "(". So =IF(A1>0,SUM(B1:B3),0) gives IF and SUM, and A1 is skipped. Quoted text is skipped
// whole; a doubled quote closes the quoted text and reopens it at once.
QStringList calledFunctions(const QString& formula)
{
    QStringList names;
    QString word;
    QChar quote; // inside "..." or '...' when not null
    for (const QChar c : formula) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            word.clear();
            continue;
        }
        if (c.isLetterOrNumber() || c == u'.' || c == u'_') {
            word += c;
            continue;
        }
        if (c == u'(' && !word.isEmpty() && word[0].isLetter())
            names << word.toUpper();
        word.clear();
    }
    return names;
}

} // namespace mkworkbook
