/*
 * Decides from the SQL text alone whether a SELECT yields rows of a single table, and if so
 * splices a rowid column into it. tokenize() turns the text into words and marks, each tagged with
 * its parenthesis depth, and drops literals and comments. The constructor walks those tokens
 * through the column list, the FROM list and the rest, and gives up at the first aggregate call
 * among the columns or the first top-level grouping word or comma join. withRowId() relies on the
 * offset just past SELECT that the constructor recorded.
 */
#include "platform/db/SelectShape.h"

#include <QSet>

namespace db {

namespace {

// One lexical word or punctuation mark of the top level of a statement.
struct Token {
    QString text; // upper-cased word, or the punctuation character
    int start = 0;
    int end = 0;
    // A "(" keeps the depth outside it and so does its ")": in "f(a)" both parentheses have depth
    // 0 and a has depth 1.
    int depth = 0; // parentheses around it
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Splits the text into words and marks, skipping literals, quoted names and
// comments, which cannot change the shape.
QList<Token> tokenize(const QString& sql)
{
    QList<Token> tokens;
    int depth = 0;
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The newline ending a line comment is left for the whitespace branch.
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int close = int(sql.indexOf(QLatin1String("*/"), i + 2));
            // An unclosed block comment swallows the rest of the text.
            i = close < 0 ? n : close + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // A quoted literal or name becomes one token with the lower-case text "name", which no
            // upper-cased word can equal, so its contents never match a keyword; an unclosed quote
            // runs to the end.
            const QChar closing = c == u'[' ? QChar(u']') : c;
            const int start = i;
            i = int(sql.indexOf(closing, i + 1));
            i = i < 0 ? n : i + 1;
            tokens.append({QStringLiteral("name"), start, i, depth});
        } else if (isWordChar(c)) {
            const int start = i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            // Upper-cased so that keyword checks ignore case.
            tokens.append({sql.mid(start, i - start).toUpper(), start, i, depth});
        } else {
            // Decremented before appending, so ")" sits at the same depth as its "(".
            if (c == u')')
                --depth;
            tokens.append({QString(c), i, i + 1, depth});
            if (c == u'(')
                ++depth;
            ++i;
        }
    }
    return tokens;
}

const QSet<QString>& groupingWords()
{
    static const QSet<QString> words = {QStringLiteral("DISTINCT"), QStringLiteral("GROUP"), QStringLiteral("UNION"),
                                        QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("JOIN"),
                                        QStringLiteral("WINDOW"), QStringLiteral("VALUES"), QStringLiteral("HAVING")};
    return words;
}

const QSet<QString>& aggregateFunctions()
{
    static const QSet<QString> names = {QStringLiteral("COUNT"), QStringLiteral("MIN"),   QStringLiteral("MAX"),
                                        QStringLiteral("SUM"),   QStringLiteral("AVG"),   QStringLiteral("TOTAL"),
                                        QStringLiteral("GROUP_CONCAT")};
    return names;
}

const QSet<QString>& fromClauseEnds()
{
    static const QSet<QString> words = {QStringLiteral("WHERE"), QStringLiteral("ORDER"), QStringLiteral("LIMIT")};
    return words;
}

} // namespace

SelectShape::SelectShape(const QString& sql)
    : sql_(sql)
{
    const QList<Token> tokens = tokenize(sql);
    // Text that does not start with SELECT, such as one starting with WITH or VALUES, leaves
    // singleTableRows_ false.
    if (tokens.isEmpty() || tokens.front().text != QLatin1String("SELECT"))
        return;
    selectEnd_ = tokens.front().end;
    enum class Clause { Columns, From, Rest } clause = Clause::Columns;
    for (int i = 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // An aggregate anywhere among the columns (inside IIF too) makes
        // one row of many.
        if (clause == Clause::Columns && aggregateFunctions().contains(t.text) && i + 1 < tokens.size()
            && tokens[i + 1].text == QLatin1String("("))
            return;
        // Below the top level only the aggregate check applies, so a subquery may use grouping
        // words freely.
        if (t.depth != 0)
            continue;
        if (groupingWords().contains(t.text))
            return;
        // FROM opens the source list and WHERE, ORDER or LIMIT close it; a top-level comma inside
        // it is a comma join, as in "FROM a, b", and rejects the statement.
        if (t.text == QLatin1String("FROM"))
            clause = Clause::From;
        else if (fromClauseEnds().contains(t.text))
            clause = Clause::Rest;
        else if (clause == Clause::From && t.text == QLatin1String(","))
            return;
    }
    // A FROM must have been seen: "SELECT 1" stays in Columns and is not single-table rows.
    singleTableRows_ = clause != Clause::Columns;
}

QString SelectShape::rowIdColumn()
{
    return QStringLiteral("kerbo_row_id");
}

QString SelectShape::withRowId() const
{
    // "SELECT a FROM t" becomes "SELECT rowid AS " + rowIdColumn() + ", a FROM t", since the rest
    // keeps its leading space.
    return sql_.left(selectEnd_) + QStringLiteral(" rowid AS ") + rowIdColumn() + QLatin1Char(',')
         + sql_.mid(selectEnd_);
}

} // namespace db
