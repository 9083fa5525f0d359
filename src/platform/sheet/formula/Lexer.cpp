/*
 * Turns a formula text into a flat token list for the parser. tokenize runs a one-pass Lexer whose
 * position p_ walks the text. run skips blanks, asks next for one token and records whether blanks
 * were skipped, until the End token is appended. next tries literals, then references with an
 * optional sheet prefix, then numbers, names, separators and operators, and that order decides
 * ambiguous text such as "1:3". Text that no rule accepts throws FormulaError at its offset.
 */
#include "platform/sheet/formula/Lexer.h"

#include "platform/sheet/formula/FormulaError.h"
#include "platform/sheet/model/CellAddress.h"

#include <charconv>
#include <cmath>
#include <string>

namespace sheet::formula {

namespace {

// Beyond the Excel 97 limits a text still reads as a reference (and gives
// #REF!) up to the limits of later Excel versions; further it is a name.
constexpr int kLexMaxColumns = 16384;
// A column up to 16384 and a row up to 1048576 still read as a reference: "XFD1" is column 16384,
// while "XFE1" fails as a reference and becomes a name.
constexpr int kLexMaxRows = 1048576;

[[noreturn]] void fail(const QString& what, int position)
{
    throw FormulaError::at(position, what);
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

class Lexer {
public:
    Lexer(const QString& text, const Separators& separators)
        : s_(text)
        , sep_(separators)
    {
    }

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        while (true) {
            const int start = p_;
            while (p_ < s_.size() && (s_[p_] == u' ' || s_[p_] == u'\t' || s_[p_] == u'\r' || s_[p_] == u'\n'))
                ++p_;
            Token t = next();
            // spaceBefore lets the parser treat a blank between two operands as the intersection
            // operator; it is true only when blanks were skipped right before this token.
            t.spaceBefore = p_ > start && t.position > start;
            const bool end = t.kind == Token::End;
            tokens.push_back(std::move(t));
            if (end)
                return tokens;
        }
    }

private:
    QChar at(int i) const { return i < s_.size() ? s_[i] : QChar(); }

    Token next()
    {
        Token t;
        t.position = p_;
        // At the end of the text the default token, of kind End, is returned with the end
        // position.
        if (p_ >= s_.size())
            return t;
        const QChar c = s_[p_];
        if (c == u'"')
            return readText(t);
        if (c == u'#')
            return readError(t);
        // References are tried before numbers and names, so "1:3" becomes whole rows instead of
        // the number 1, and "A1" becomes a reference instead of a name.
        if (readReference(t))
            return t;
        // A number may start with the decimal separator when a digit follows, as in ".5".
        if (isDigit(c) || (c == sep_.decimal && isDigit(at(p_ + 1))))
            return readNumber(t);
        if (isNameStart(c))
            return readIdentifier(t);
        // The argument separator is also the array column separator in both notations, so array
        // columns arrive as ArgSep tokens.
        if (c == sep_.argument) {
            ++p_;
            t.kind = Token::ArgSep;
            return t;
        }
        if (c == sep_.arrayRow) {
            ++p_;
            t.kind = Token::RowSep;
            return t;
        }
        switch (c.unicode()) {
        case u'(':
            ++p_;
            t.kind = Token::Open;
            return t;
        case u')':
            ++p_;
            t.kind = Token::Close;
            return t;
        case u'{':
            ++p_;
            t.kind = Token::OpenBrace;
            return t;
        case u'}':
            ++p_;
            t.kind = Token::CloseBrace;
            return t;
        case u'<':
            if (at(p_ + 1) == u'=' || at(p_ + 1) == u'>')
                return op(t, 2);
            return op(t, 1);
        case u'>':
            return op(t, at(p_ + 1) == u'=' ? 2 : 1);
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'^':
        case u'&':
        case u'=':
        case u'%':
        case u':':
            return op(t, 1);
        default:
            fail(QStringLiteral("unexpected character '%1'").arg(c), p_);
        }
    }

    Token op(Token& t, int length)
    {
        t.kind = Token::Operator;
        t.text = s_.mid(p_, length);
        p_ += length;
        return t;
    }

    // A doubled quote inside the text stands for one quote, so "a""b" gives a"b; a missing closing
    // quote throws at the opening quote.
    Token readText(Token& t)
    {
        ++p_;
        while (true) {
            if (p_ >= s_.size())
                fail(QStringLiteral("text without closing quote"), t.position);
            if (s_[p_] == u'"') {
                if (at(p_ + 1) == u'"') {
                    t.text += u'"';
                    p_ += 2;
                    continue;
                }
                ++p_;
                break;
            }
            t.text += s_[p_++];
        }
        t.kind = Token::Text;
        return t;
    }

    Token readError(Token& t)
    {
        // Candidate lengths run from 7 down to 4, so the longest text that errorFromText accepts
        // wins; lengths that would run past the end are skipped.
        for (int length = 7; length >= 4; --length) {
            if (p_ + length > s_.size())
                continue;
            if (const auto e = errorFromText(QStringView(s_).mid(p_, length))) {
                t.kind = Token::Error;
                t.error = *e;
                p_ += length;
                return t;
            }
        }
        fail(QStringLiteral("unknown error value"), p_);
    }

    Token readNumber(Token& t)
    {
        // Digits are copied into an ASCII buffer with "." as the decimal point, whatever the
        // notation's separator, because std::from_chars does not depend on the locale.
        std::string ascii;
        while (isDigit(at(p_)))
            ascii += static_cast<char>(s_[p_++].unicode());
        if (at(p_) == sep_.decimal) {
            ascii += '.';
            ++p_;
            while (isDigit(at(p_)))
                ascii += static_cast<char>(s_[p_++].unicode());
        }
        // An exponent is taken only when a digit follows "E" or its sign; otherwise "1E" stops
        // after the 1 and "E" starts the next token.
        if ((at(p_) == u'E' || at(p_) == u'e')
            && (isDigit(at(p_ + 1)) || ((at(p_ + 1) == u'+' || at(p_ + 1) == u'-') && isDigit(at(p_ + 2))))) {
            ascii += 'e';
            ++p_;
            if (s_[p_] == u'+' || s_[p_] == u'-')
                ascii += static_cast<char>(s_[p_++].unicode());
            while (isDigit(at(p_)))
                ascii += static_cast<char>(s_[p_++].unicode());
        }
        double value = 0;
        const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        // A text like "1e999" exceeds the range of double; from_chars reports an error and the
        // token fails at its start.
        if (res.ec != std::errc() || !std::isfinite(value))
            fail(QStringLiteral("number out of range"), t.position);
        t.kind = Token::Number;
        t.number = value;
        return t;
    }

    Token readIdentifier(Token& t)
    {
        while (p_ < s_.size() && isNameChar(s_[p_]))
            ++p_;
        t.kind = Token::Identifier;
        t.text = s_.mid(t.position, p_ - t.position);
        // Only a "(" directly after the name marks a call; "SUM (" leaves call false.
        t.call = at(p_) == u'(';
        return t;
    }

    // ---- references

    // Reads "$A$1" style corners. `q` advances past what was read.
    bool readColumn(int& q, int& col, bool& absolute) const
    {
        int i = q;
        absolute = at(i) == u'$';
        if (absolute)
            ++i;
        int value = 0;
        int letters = 0;
        // At most four letters are read, and a fourth letter makes the column invalid, so "ABCD1"
        // is no reference. "XFD" gives 24·676 + 6·26 + 4 = 16384, the largest accepted value.
        while (isAsciiLetter(at(i)) && letters < 4) {
            value = value * 26 + (at(i).toUpper().unicode() - u'A' + 1);
            ++letters;
            ++i;
        }
        if (letters == 0 || letters > 3 || isAsciiLetter(at(i)) || value > kLexMaxColumns)
            return false;
        col = value - 1;
        q = i;
        return true;
    }

    bool readRow(int& q, int& row, bool& absolute) const
    {
        int i = q;
        absolute = at(i) == u'$';
        if (absolute)
            ++i;
        long long value = 0;
        int digits = 0;
        // Reading stops after nine digits, and a further digit rejects the row, which keeps value
        // far from overflow; row 0, as in "A0", is rejected as well.
        while (isDigit(at(i)) && digits < 9) {
            value = value * 10 + (at(i).unicode() - u'0');
            ++digits;
            ++i;
        }
        if (digits == 0 || isDigit(at(i)) || value < 1 || value > kLexMaxRows)
            return false;
        row = static_cast<int>(value - 1);
        q = i;
        return true;
    }

    bool readCell(int& q, RefCell& cell) const
    {
        int i = q;
        if (!readColumn(i, cell.col, cell.colAbsolute) || !readRow(i, cell.row, cell.rowAbsolute))
            return false;
        q = i;
        return true;
    }

    // A reference must not run on into a name or a call: "A1B", "LOG10(".
    bool endsCleanly(int q) const
    {
        const QChar c = at(q);
        // The end of the text reads as a null QChar, which is no name character, so a reference at
        // the very end ends cleanly.
        return !(isNameChar(c) || c == u'(' || c == u'!' || c == u'$' || c == u'\'');
    }

    // An optional sheet prefix "Name!", "'My name'!" or "First:Last!".
    bool readSheetPrefix(int& q, Reference& ref) const
    {
        int i = q;
        QString names;
        if (at(i) == u'\'') {
            ++i;
            while (true) {
                if (i >= s_.size())
                    return false;
                if (s_[i] == u'\'') {
                    if (at(i + 1) == u'\'') {
                        names += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                names += s_[i++];
            }
        } else {
            const int start = i;
            // Unquoted, a ":" is allowed after the first character to take "Sheet1:Sheet3". Text
            // like "A1:B2" is scanned too, but it fails for lack of "!" and leaves q unchanged.
            while (i < s_.size() && (isNameChar(s_[i]) || (s_[i] == u':' && i > start)))
                ++i;
            names = s_.mid(start, i - start);
        }
        if (names.isEmpty() || at(i) != u'!')
            return false;
        // The first ":" splits a 3-D prefix into sheet and lastSheet; an empty side rejects the
        // whole prefix.
        const qsizetype colon = names.indexOf(u':');
        ref.sheet = colon < 0 ? names : names.left(colon);
        ref.lastSheet = colon < 0 ? QString() : names.mid(colon + 1);
        if (ref.sheet.isEmpty() || (colon >= 0 && ref.lastSheet.isEmpty()))
            return false;
        q = i + 1;
        return true;
    }

    bool readReference(Token& t)
    {
        Reference ref;
        int q = p_;
        const bool hasSheet = readSheetPrefix(q, ref);
        if (readArea(q, ref)) {
            t.kind = Token::Reference;
            t.ref = std::move(ref);
            p_ = q;
            return true;
        }
        // Once a sheet prefix has been read, the text cannot fall back to a name, so the missing
        // cell is an error at the position after "!".
        if (hasSheet)
            fail(QStringLiteral("a cell reference must follow the sheet name"), q);
        return false;
    }

    bool readArea(int& q, Reference& ref) const
    {
        int i = q;
        RefCell first;
        if (readCell(i, first)) {
            ref.first = first;
            ref.last = first;
            int j = i;
            RefCell last;
            // If ":" is not followed by a clean cell, the single cell is kept and ":" is left for
            // the parser, which builds a Range node as in "A1:INDEX(B1:B9,3)".
            if (at(j) == u':' && (++j, readCell(j, last)) && endsCleanly(j)) {
                ref.last = last;
                ref.isArea = true;
                i = j;
            } else if (!endsCleanly(i)) {
                return false;
            }
            q = i;
            return true;
        }
        // Whole columns "A:C" or whole rows "2:5".
        i = q;
        RefCell a;
        RefCell b;
        if (readColumn(i, a.col, a.colAbsolute) && at(i) == u':') {
            int j = i + 1;
            // Rejecting a digit or "$" after the second column keeps "A:C5" from reading as whole
            // columns.
            if (readColumn(j, b.col, b.colAbsolute) && !isDigit(at(j)) && at(j) != u'$' && endsCleanly(j)) {
                a.row = 0;
                // Whole columns span rows 0 to kMaxRows - 1, with both row flags set absolute.
                b.row = kMaxRows - 1;
                a.rowAbsolute = b.rowAbsolute = true;
                ref.first = a;
                ref.last = b;
                ref.isArea = true;
                ref.wholeColumns = true;
                q = j;
                return true;
            }
        }
        i = q;
        if (readRow(i, a.row, a.rowAbsolute) && at(i) == u':') {
            int j = i + 1;
            if (readRow(j, b.row, b.rowAbsolute) && endsCleanly(j)) {
                a.col = 0;
                b.col = kMaxColumns - 1;
                a.colAbsolute = b.colAbsolute = true;
                ref.first = a;
                ref.last = b;
                ref.isArea = true;
                ref.wholeRows = true;
                q = j;
                return true;
            }
        }
        return false;
    }

    const QString& s_;
    Separators sep_;
    int p_ = 0;
};

} // namespace

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'\\';
}

bool isNameChar(QChar c)
{
    // Digits, "." and "?" are accepted only after the first character of a name.
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'\\' || c == u'?';
}

std::vector<Token> tokenize(const QString& text, const Separators& separators)
{
    return Lexer(text, separators).run();
}

} // namespace sheet::formula
