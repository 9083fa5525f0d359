/*
 * Parses a criterion once into an operator, an operand and two flags, then tests cells against it.
 * A non-text criterion means equality with that value. A text one has its operator prefix stripped
 * and the rest read as a number, TRUE or FALSE, an error text, or else text. Wildcards apply only
 * under equality and inequality. matches dispatches Eq and Ne to equals and orders other operators
 * only against cells of the operand's kind.
 */
#include "platform/sheet/calc/Criteria.h"

#include "platform/sheet/calc/Coercion.h"
#include "platform/sheet/calc/Operators.h"

#include <QString>

#include <vector>

namespace sheet::calc {

Criterion::Criterion(const Value& criterion)
{
    if (!criterion.isText()) {
        operand_ = criterion.isEmpty() ? Value::fromNumber(0) : criterion;
        return;
    }
    QStringView t(criterion.text());
    static const struct {
        const char16_t* text;
        OpCode op;
    } prefixes[] = {{u"<=", OpCode::Le}, {u">=", OpCode::Ge}, {u"<>", OpCode::Ne},
                    {u"<", OpCode::Lt},  {u">", OpCode::Gt},  {u"=", OpCode::Eq}};
    bool hasOperator = false;
    for (const auto& p : prefixes) {
        if (t.startsWith(QStringView(p.text))) {
            op_ = p.op;
            t = t.mid(QStringView(p.text).size());
            hasOperator = true;
            break;
        }
    }
    const QString rest = t.toString();
    // With nothing after the operator, "" alone sets blankOrEmptyText_, while "=" matches only
    // blank cells and "<>" every cell that is not blank.
    if (rest.isEmpty()) {
        blankOrEmptyText_ = !hasOperator;
        operand_ = Value(); // "=" blank cells, "<>" cells that are not blank
        return;
    }
    if (const auto n = parseNumberText(rest))
        operand_ = Value::fromNumber(*n);
    else if (rest.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        operand_ = Value::fromBoolean(true);
    else if (rest.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        operand_ = Value::fromBoolean(false);
    else if (const auto e = errorFromText(rest))
        operand_ = Value::fromError(*e);
    else {
        operand_ = Value::fromText(rest);
        wildcard_ = (op_ == OpCode::Eq || op_ == OpCode::Ne) && hasWildcards(rest);
    }
}

bool Criterion::equals(const Value& cell) const
{
    if (operand_.isEmpty())
        return cell.isEmpty() || (blankOrEmptyText_ && cell.isText() && cell.text().isEmpty());
    // Kinds must agree, so the criterion "5", read as the number 5, never equals a cell holding
    // the text "5".
    if (cell.type() != operand_.type())
        return false;
    if (operand_.isText() && wildcard_)
        return wildcardMatch(operand_.text(), cell.text());
    if (operand_.isError())
        return cell.error() == operand_.error();
    return compareValues(cell, operand_) == 0;
}

bool Criterion::matches(const Value& cell) const
{
    // Ne is the plain negation of equals, so "<>x" also matches blank cells and cells of other
    // kinds.
    if (op_ == OpCode::Eq)
        return equals(cell);
    if (op_ == OpCode::Ne)
        return !equals(cell);
    // Ordering compares only values of the operand's kind.
    if (cell.type() != operand_.type() || cell.isError() || operand_.isEmpty())
        return false;
    return orderSatisfies(op_, compareValues(cell, operand_));
}

bool hasWildcards(QStringView pattern)
{
    return pattern.contains(u'*') || pattern.contains(u'?') || pattern.contains(u'~');
}

bool wildcardMatch(QStringView pattern, QStringView text)
{
    // Tokens of the pattern: a literal character, or one of the two wildcards.
    struct Token {
        QChar c;
        char kind; // 'c' literal, '*', '?'
    };
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'~' && i + 1 < pattern.size() && (pattern[i + 1] == u'*' || pattern[i + 1] == u'?' || pattern[i + 1] == u'~'))
            tokens.push_back({pattern[++i], 'c'});
        else if (c == u'*' || c == u'?')
            tokens.push_back({c, static_cast<char>(c.unicode())});
        else
            tokens.push_back({c, 'c'});
    }
    // Greedy match with one backtrack point per star: linear in practice,
    // never exponential.
    std::size_t t = 0;
    qsizetype s = 0;
    std::size_t starToken = std::string::npos;
    qsizetype starText = 0;
    // Trace "a*c" against "abc": 'a' matches; '*' records the star and text position 1; 'c' fails
    // on 'b', so matching resumes after the star at position 2; 'c' matches and all tokens are
    // used. Only the latest star is kept for backtracking.
    while (s < text.size()) {
        if (t < tokens.size() && tokens[t].kind == '*') {
            starToken = t++;
            starText = s;
        } else if (t < tokens.size()
                   && (tokens[t].kind == '?' || tokens[t].c.toCaseFolded() == text[s].toCaseFolded())) {
            ++t;
            ++s;
        } else if (starToken != std::string::npos) {
            t = starToken + 1;
            s = ++starText;
        } else {
            return false;
        }
    }
    while (t < tokens.size() && tokens[t].kind == '*')
        ++t;
    return t == tokens.size();
}

} // namespace sheet::calc
