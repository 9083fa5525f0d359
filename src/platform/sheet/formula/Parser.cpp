/*
 * Parses a formula text into a Node tree by recursive descent over the token list from tokenize.
 * Calls run from expression through the five binary levels, then percent, unary, intersection,
 * range and primary, each binding tighter than the one before, so -2^2 parses as (-2)^2 and 2^50%
 * as 2^(50%). All methods share one index i_ into the tokens, which only moves forward, and depth_
 * counts nested primary and unary calls. Each node gets the position of its first token or of its
 * operator, and each failure throws FormulaError at a token position.
 */
#include "platform/sheet/formula/Parser.h"

#include "platform/sheet/formula/FormulaError.h"
#include "platform/sheet/formula/Lexer.h"

#include <utility>

namespace sheet::formula {

namespace {

constexpr int kMaxDepth = 200;
constexpr int kMaxLength = 8192;

[[noreturn]] void fail(const QString& what, int position)
{
    throw FormulaError::at(position, what);
}

// Unused entries of texts stay null and end the search in binary; ops holds the operator at the
// same index.
struct BinaryLevel {
    const char16_t* texts[6];
    BinaryOp ops[6];
};

// The binary operator levels from the loosest; each is left-associative.
constexpr BinaryLevel kLevels[] = {
    {{u"=", u"<>", u"<", u"<=", u">", u">="},
     {BinaryOp::Eq, BinaryOp::Ne, BinaryOp::Lt, BinaryOp::Le, BinaryOp::Gt, BinaryOp::Ge}},
    {{u"&"}, {BinaryOp::Concat}},
    {{u"+", u"-"}, {BinaryOp::Add, BinaryOp::Sub}},
    {{u"*", u"/"}, {BinaryOp::Mul, BinaryOp::Div}},
    {{u"^"}, {BinaryOp::Pow}},
};
constexpr int kLevelCount = sizeof kLevels / sizeof kLevels[0];

class Parser {
public:
    Parser(std::vector<Token> tokens)
        : t_(std::move(tokens))
    {
    }

    Node run()
    {
        if (peek().kind == Token::End)
            fail(QStringLiteral("the formula is empty"), peek().position);
        Node n = expression();
        // Leftover tokens, such as a stray ")", mean that the expression ended early.
        if (peek().kind != Token::End)
            fail(QStringLiteral("unexpected %1").arg(describe(peek())), peek().position);
        return n;
    }

private:
    // The lexer always ends the list with End, and each path that takes an End token throws, so no
    // read happens past the last token.
    const Token& peek() const { return t_[i_]; }
    const Token& take() { return t_[i_++]; }

    bool isOperator(const char16_t* text) const
    {
        return peek().kind == Token::Operator && peek().text == QStringView(text);
    }

    static QString describe(const Token& t)
    {
        switch (t.kind) {
        case Token::End:
            return QStringLiteral("end of formula");
        case Token::Close:
            return QStringLiteral("')'");
        case Token::ArgSep:
        case Token::RowSep:
            return QStringLiteral("separator");
        case Token::Operator:
            return QLatin1Char('\'') + t.text + QLatin1Char('\'');
        default:
            return QStringLiteral("token");
        }
    }

    // Guards every recursive descent against stack exhaustion.
    struct Depth {
        explicit Depth(Parser& p, int position)
            : p_(p)
        {
            if (++p_.depth_ > kMaxDepth)
                fail(QStringLiteral("the formula is nested too deeply"), position);
        }
        ~Depth() { --p_.depth_; }
        Parser& p_;
    };

    Node expression() { return binary(0); }

    Node binary(int level)
    {
        // Past the last level, parsing continues with the postfix percent operator.
        if (level == kLevelCount)
            return percent();
        Node left = binary(level + 1);
        while (peek().kind == Token::Operator) {
            const BinaryLevel& lv = kLevels[level];
            int found = -1;
            for (int k = 0; k < 6 && lv.texts[k]; ++k)
                if (peek().text == QStringView(lv.texts[k]))
                    found = k;
            if (found < 0)
                break;
            const int position = take().position;
            Node right = binary(level + 1);
            left = Node::makeBinary(lv.ops[found], std::move(left), std::move(right));
            left.position = position;
        }
        return left;
    }

    Node percent()
    {
        Node n = unary();
        while (isOperator(u"%")) {
            const int position = take().position;
            n = Node::makeUnary(UnaryOp::Percent, std::move(n));
            n.position = position;
        }
        return n;
    }

    Node unary()
    {
        // Signs nest by recursion, so "--A1" is Minus(Minus(A1)), and the guard limits how many
        // can stack.
        if (isOperator(u"-") || isOperator(u"+")) {
            Depth guard(*this, peek().position);
            const Token& t = take();
            Node n = Node::makeUnary(t.text == u"-" ? UnaryOp::Minus : UnaryOp::Plus, unary());
            n.position = t.position;
            return n;
        }
        return intersection();
    }

    // Reference operators: a blank between two operands intersects; ":"
    // spans (tighter than the blank).
    Node intersection()
    {
        Node left = range();
        // The blank itself is the operator: a following token that starts an operand and had
        // blanks before it intersects with the left side. "A1 + B1" is unaffected because "+"
        // starts no operand. The node takes the position of its right operand.
        while (peek().spaceBefore && startsOperand(peek())) {
            const int position = peek().position;
            Node right = range();
            left = Node::makeBinary(BinaryOp::Intersect, std::move(left), std::move(right));
            left.position = position;
        }
        return left;
    }

    static bool startsOperand(const Token& t)
    {
        return t.kind == Token::Reference || t.kind == Token::Identifier || t.kind == Token::Open;
    }

    Node range()
    {
        // Both sides are primaries, so either may be a call, as in "A1:INDEX(B1:B9,3)"; "A1:B2:C3"
        // becomes Range(A1:B2, C3), because the lexer already joined A1:B2.
        Node left = primary();
        while (isOperator(u":")) {
            const int position = take().position;
            Node right = primary();
            left = Node::makeBinary(BinaryOp::Range, std::move(left), std::move(right));
            left.position = position;
        }
        return left;
    }

    Node primary()
    {
        // Every primary passes the depth guard, which bounds nested parentheses, calls and arrays.
        Depth guard(*this, peek().position);
        const Token& t = take();
        Node n;
        switch (t.kind) {
        case Token::Number:
            n = Node::makeNumber(t.number);
            break;
        case Token::Text:
            n = Node::makeText(t.text);
            break;
        case Token::Error:
            n = Node::makeError(t.error);
            break;
        case Token::Reference:
            n = Node::makeReference(t.ref);
            break;
        case Token::Identifier:
            n = identifier(t);
            break;
        case Token::Open:
            n = parenthesised();
            break;
        case Token::OpenBrace:
            n = arrayConstant();
            break;
        default:
            fail(QStringLiteral("unexpected %1").arg(describe(t)), t.position);
        }
        // Literal, call, paren and array nodes all take the position of their first token here.
        n.position = t.position;
        return n;
    }

    Node identifier(const Token& t)
    {
        // The lexer set call only when "(" follows directly, so that token is skipped here.
        if (t.call) {
            take(); // "("
            return call(t.text);
        }
        // TRUE and FALSE in any letter case become booleans; any other bare identifier is kept as
        // a Name.
        if (t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return Node::makeBoolean(true);
        if (t.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return Node::makeBoolean(false);
        return Node::makeName(t.text);
    }

    Node call(const QString& name)
    {
        std::vector<Node> args;
        // Empty parentheses give zero arguments, not one Missing argument.
        if (peek().kind == Token::Close) {
            take();
            return Node::makeFunction(name, std::move(args));
        }
        while (true) {
            // A separator or ")" where an argument should start records an omitted argument at
            // that position: IF(A1,,2) gets a Missing second argument, and F(1,) a Missing last
            // one.
            if (peek().kind == Token::ArgSep || peek().kind == Token::Close) {
                Node missing = Node::makeMissing();
                missing.position = peek().position;
                args.push_back(std::move(missing));
            } else {
                // expression stops at the argument separator, so here it separates arguments
                // instead of forming a union.
                args.push_back(expression());
            }
            const Token& sep = take();
            if (sep.kind == Token::Close)
                break;
            if (sep.kind != Token::ArgSep)
                fail(QStringLiteral("expected ')' or a separator, found %1").arg(describe(sep)), sep.position);
        }
        return Node::makeFunction(name, std::move(args));
    }

    // "(expr)" or a union "(A1,B2:C3)".
    Node parenthesised()
    {
        Node inner = expression();
        // Inside plain parentheses the argument separator is the union operator, left-associative:
        // (A1,B2,C3) is Union(Union(A1,B2),C3).
        while (peek().kind == Token::ArgSep) {
            const int position = take().position;
            Node right = expression();
            inner = Node::makeBinary(BinaryOp::Union, std::move(inner), std::move(right));
            inner.position = position;
        }
        const Token& close = take();
        if (close.kind != Token::Close)
            fail(QStringLiteral("expected ')', found %1").arg(describe(close)), close.position);
        return Node::makeParen(std::move(inner));
    }

    Node arrayConstant()
    {
        // Starts with one empty row; each row separator opens a new one.
        std::vector<std::vector<Value>> rows(1);
        int closePosition = 0;
        while (true) {
            // Every element must be followed by a column separator, a row separator or "}", so
            // "{}" and "{1,}" fail in arrayElement.
            rows.back().push_back(arrayElement());
            const Token& sep = take();
            if (sep.kind == Token::CloseBrace) {
                closePosition = sep.position;
                break;
            }
            if (sep.kind == Token::RowSep) {
                rows.emplace_back();
                continue;
            }
            if (sep.kind != Token::ArgSep)
                fail(QStringLiteral("expected '}' or a separator in the array"), sep.position);
        }
        // All rows must match the length of the first row: {1,2;3} fails at the position of "}".
        for (const auto& row : rows)
            if (row.size() != rows.front().size())
                fail(QStringLiteral("the rows of the array differ in length"), closePosition);
        return Node::makeArray(std::move(rows));
    }

    Value arrayElement()
    {
        bool negative = false;
        // A leading sign is allowed, but only numbers take it: {-1} is accepted, while {-TRUE} and
        // {-"a"} fail.
        if (isOperator(u"-") || isOperator(u"+"))
            negative = take().text == u"-";
        const Token& t = take();
        switch (t.kind) {
        case Token::Number:
            return Value::fromNumber(negative ? -t.number : t.number);
        case Token::Text:
            if (!negative)
                return Value::fromText(t.text);
            break;
        case Token::Error:
            if (!negative)
                return Value::fromError(t.error);
            break;
        case Token::Identifier:
            // A function call cannot be an array element, even one named TRUE.
            if (!negative && !t.call) {
                if (t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
                    return Value::fromBoolean(true);
                if (t.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
                    return Value::fromBoolean(false);
            }
            break;
        default:
            break;
        }
        fail(QStringLiteral("an array holds only constants"), t.position);
    }

    std::vector<Token> t_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

} // namespace

Node parseFormula(const QString& text, Notation notation)
{
    QString body = text;
    int offset = 0;
    // Leading whitespace and a single "=" are dropped, and token positions are then counted from
    // the stripped text, not from the original.
    while (offset < body.size() && body[offset].isSpace())
        ++offset;
    if (offset < body.size() && body[offset] == u'=')
        ++offset;
    body = body.mid(offset);
    // The length limit applies after stripping and is checked before tokenizing.
    if (body.size() > kMaxLength)
        fail(QStringLiteral("the formula is longer than %1 characters").arg(kMaxLength), kMaxLength);
    return Parser(tokenize(body, Separators::of(notation))).run();
}

int maxDepth()
{
    return kMaxDepth;
}

int maxLength()
{
    return kMaxLength;
}

} // namespace sheet::formula
