/*
 * Turns a formula tree back into text in a chosen notation: a Printer built from the notation's
 * separators walks the tree recursively, and the free helpers spell numbers, text literals, error
 * values and references with their sheet prefixes. Left-nested binary chains are flattened into a
 * loop, so a long chain such as 1+2+...+n does not recurse once per operator. Parentheses come
 * only from Paren nodes; no precedence is worked out here, so a tree prints exactly as it is
 * shaped.
 */
#include "platform/sheet/formula/Printer.h"

#include "platform/sheet/formula/Lexer.h"
#include "platform/sheet/model/CellAddress.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace sheet::formula {

namespace {

const char16_t* binaryText(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Add:
        return u"+";
    case BinaryOp::Sub:
        return u"-";
    case BinaryOp::Mul:
        return u"*";
    case BinaryOp::Div:
        return u"/";
    case BinaryOp::Pow:
        return u"^";
    case BinaryOp::Concat:
        return u"&";
    case BinaryOp::Lt:
        return u"<";
    case BinaryOp::Le:
        return u"<=";
    case BinaryOp::Eq:
        return u"=";
    case BinaryOp::Ge:
        return u">=";
    case BinaryOp::Gt:
        return u">";
    case BinaryOp::Ne:
        return u"<>";
    case BinaryOp::Intersect:
        return u" ";
    case BinaryOp::Union:
        return u",";
    case BinaryOp::Range:
        return u":";
    }
    // Reached only for a value outside the listed operators, which then prints as nothing.
    return u"";
}

// Shortest text that reads back to the same double; Excel's "1E+20" form
// for exponents.
QString numberText(double value, QChar decimal)
{
    // std::to_chars without a format gives the shortest text that reads back to the same double,
    // e.g. 0.1 gives "0.1" and 1e20 gives "1e+20".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    QString out;
    // Rewrites character by character: the point becomes the notation's decimal sign ("0,1" with a
    // comma) and 'e' becomes 'E', so "1e+20" turns into "1E+20". A '+' is added only when the
    // exponent has no sign of its own.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.')
            out += decimal;
        else if (c == 'e') {
            out += u'E';
            if (i + 1 < s.size() && s[i + 1] != '-' && s[i + 1] != '+')
                out += u'+';
        } else
            out += QLatin1Char(c);
    }
    return out;
}

bool looksLikeReference(const QString& name)
{
    // A sheet name that would read as a cell address or as TRUE/FALSE must be quoted, or the text
    // would parse back as a reference or a boolean.
    return parseA1(name).has_value() || name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0;
}

bool needsQuotes(const QString& name)
{
    // Quotes are needed for an empty name, a name not starting like an identifier, one that reads
    // as a reference, or one with any character other than letters, digits, '_' and '.'.
    if (name.isEmpty() || !isNameStart(name[0]) || looksLikeReference(name))
        return true;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'.')
            return true;
    return false;
}

QString sheetPrefix(const Reference& ref)
{
    if (ref.sheet.isEmpty())
        return {};
    // A three-dimensional reference joins both names as "First:Last". The pair is quoted as a
    // whole if either name needs it, e.g. 'My sheet:Other'!.
    const QString names = ref.lastSheet.isEmpty() ? ref.sheet : ref.sheet + u':' + ref.lastSheet;
    if (!needsQuotes(ref.sheet) && (ref.lastSheet.isEmpty() || !needsQuotes(ref.lastSheet)))
        return names + u'!';
    QString quoted = names;
    // A quote inside the name is doubled, so It's becomes 'It''s'!.
    quoted.replace(QLatin1String("'"), QLatin1String("''"));
    return u'\'' + quoted + QLatin1String("'!");
}

QString columnText(const RefCell& c)
{
    return (c.colAbsolute ? QStringLiteral("$") : QString()) + columnName(c.col);
}

QString rowText(const RefCell& c)
{
    // Rows are held from zero and printed from one: row 0 prints as "1".
    return (c.rowAbsolute ? QStringLiteral("$") : QString()) + QString::number(c.row + 1);
}

QString referenceText(const Reference& ref)
{
    QString out = sheetPrefix(ref);
    // Whole columns print as "A:C" and whole rows as "1:5", with no row or column part; any other
    // reference prints a cell and, for an area, ":" and its last cell.
    if (ref.wholeColumns)
        return out + columnText(ref.first) + u':' + columnText(ref.last);
    if (ref.wholeRows)
        return out + rowText(ref.first) + u':' + rowText(ref.last);
    out += columnText(ref.first) + rowText(ref.first);
    if (ref.isArea)
        out += u':' + columnText(ref.last) + rowText(ref.last);
    return out;
}

QString textLiteral(const QString& text)
{
    QString escaped = text;
    // Double quotes inside the text are doubled, so He said "hi" prints as "He said ""hi""".
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + escaped + u'"';
}

class Printer {
public:
    explicit Printer(Notation notation)
        : sep_(Separators::of(notation))
    {
    }

    QString print(const Node& n) const
    {
        switch (n.kind) {
        case NodeKind::Number:
            return numberText(n.number, sep_.decimal);
        case NodeKind::Text:
            return textLiteral(n.text);
        case NodeKind::Boolean:
            return n.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case NodeKind::Error:
            return errorText(n.error);
        case NodeKind::Missing:
            // An omitted argument prints as nothing, so SUM(1,,2) keeps its empty slot between the
            // separators.
            return {};
        case NodeKind::Array:
            return array(n);
        case NodeKind::Reference:
            return referenceText(n.ref);
        case NodeKind::Name:
            return n.text;
        case NodeKind::Function: {
            QString out = n.text + u'(';
            for (std::size_t i = 0; i < n.children.size(); ++i) {
                if (i > 0)
                    out += sep_.argument;
                out += print(n.children[i]);
            }
            return out + u')';
        }
        case NodeKind::Unary: {
            // A Unary node without an operand prints only its operator.
            const QString operand = n.children.empty() ? QString() : print(n.children[0]);
            switch (n.unary) {
            case UnaryOp::Plus:
                return u'+' + operand;
            case UnaryOp::Minus:
                return u'-' + operand;
            case UnaryOp::Percent:
                return operand + u'%';
            }
            return operand;
        }
        case NodeKind::Binary: {
            // A chain nested on the left (1+2+3+...) is printed in a loop.
            std::vector<const Node*> spine;
            const Node* leftmost = &n;
            // Collects the left spine, outermost node first. For (1+2)+3 without Paren nodes,
            // spine is [+3 node, +2 node] and leftmost is 1; walking the spine in reverse then
            // appends "+2" and then "+3". Only right operands recurse.
            while (leftmost->kind == NodeKind::Binary && leftmost->children.size() == 2) {
                spine.push_back(leftmost);
                leftmost = &leftmost->children[0];
            }
            QString out = print(*leftmost);
            for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
                const BinaryOp op = (*it)->binary;
                // The union operator prints as the notation's argument separator rather than a
                // fixed comma, matching how the list separator reads back in that notation.
                out += op == BinaryOp::Union ? QString(sep_.argument) : QString::fromUtf16(binaryText(op));
                out += print((*it)->children[1]);
            }
            return out;
        }
        case NodeKind::Paren:
            return u'(' + (n.children.empty() ? QString() : print(n.children[0])) + u')';
        }
        return {};
    }

private:
    QString array(const Node& n) const
    {
        // Rows are joined with the row separator and values within a row with the column
        // separator; an Empty value prints as nothing between them.
        QString out = QStringLiteral("{");
        for (std::size_t r = 0; r < n.array.size(); ++r) {
            if (r > 0)
                out += sep_.arrayRow;
            for (std::size_t c = 0; c < n.array[r].size(); ++c) {
                if (c > 0)
                    out += sep_.arrayColumn;
                const Value& v = n.array[r][c];
                switch (v.type()) {
                case ValueType::Number:
                    out += numberText(v.number(), sep_.decimal);
                    break;
                case ValueType::Text:
                    out += textLiteral(v.text());
                    break;
                case ValueType::Boolean:
                    out += v.boolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    break;
                case ValueType::Error:
                    out += errorText(v.error());
                    break;
                case ValueType::Empty:
                    break;
                }
            }
        }
        return out + u'}';
    }

    Separators sep_;
};

} // namespace

QString printFormula(const Node& node, Notation notation)
{
    return Printer(notation).print(node);
}

} // namespace sheet::formula
