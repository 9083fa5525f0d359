/*
 * Implements the text functions. Most bodies read their arguments through textArg and numberArg,
 * which hand the first failure back as the returned error, and then build a QString result.
 * Results that can grow past a cell's limit either pass through textResult or are checked against
 * kMaxTextLength first, giving #VALUE!. Lengths and positions count QString UTF-16 units. The
 * array at the end registers each body by name with its argument counts.
 */
#include "platform/sheet/calc/Coercion.h"
#include "platform/sheet/calc/functions/Arguments.h"
#include "platform/sheet/calc/functions/Families.h"
#include "platform/sheet/numfmt/NumberFormat.h"

#include <array>

namespace sheet::calc {

namespace {

Operand concatenate(Args args, EvalContext& ctx)
{
    QString out;
    for (const Operand& arg : args) {
        QString part;
        ErrorCode error{};
        if (!textArg(arg, ctx, part, error))
            return Operand::error(error);
        out += part;
        // Checked after each part, so a long argument list stops as soon as the limit is passed
        // instead of building the whole string.
        if (out.size() > kMaxTextLength)
            return Operand::error(ErrorCode::Value);
    }
    return textResult(std::move(out));
}

Operand len(Args args, EvalContext& ctx)
{
    QString text;
    ErrorCode error{};
    if (!textArg(args[0], ctx, text, error))
        return Operand::error(error);
    // Counts UTF-16 units, so a character outside the basic plane counts as 2.
    return Operand::number(text.size());
}

// LEFT and RIGHT: the count defaults to 1; a negative count is #VALUE!.
template <bool FromLeft>
Operand side(Args args, EvalContext& ctx)
{
    QString text;
    ErrorCode error{};
    if (!textArg(args[0], ctx, text, error))
        return Operand::error(error);
    double count = 1;
    if (args.size() > 1 && !numberArg(args[1], ctx, count, error))
        return Operand::error(error);
    if (count < 0)
        return Operand::error(ErrorCode::Value);
    // The count is clamped to the length and then truncated by the cast: LEFT("abc",2.7) gives
    // "ab" and LEFT("abc",10) gives "abc".
    const qsizetype n = static_cast<qsizetype>(std::min<double>(count, text.size()));
    return Operand::text(FromLeft ? text.left(n) : text.right(n));
}

Operand mid(Args args, EvalContext& ctx)
{
    QString text;
    double start = 0;
    double count = 0;
    ErrorCode error{};
    if (!textArg(args[0], ctx, text, error) || !numberArg(args[1], ctx, start, error)
        || !numberArg(args[2], ctx, count, error))
        return Operand::error(error);
    // For MID("abcdef",5,10), from is 4 and n is min(10,6-4)=2, giving "ef". A start past the end
    // gives "" rather than an error, and a fractional start is truncated by the cast.
    if (start < 1 || count < 0)
        return Operand::error(ErrorCode::Value);
    if (start > text.size())
        return Operand::text(QString());
    const qsizetype from = static_cast<qsizetype>(start) - 1;
    const qsizetype n = static_cast<qsizetype>(std::min<double>(count, text.size() - from));
    return Operand::text(text.mid(from, n));
}

using TextBody = QString (*)(const QString&);

// Shared reading for functions that take one text and map it to another.
template <TextBody F>
Operand mapText(Args args, EvalContext& ctx)
{
    QString text;
    ErrorCode error{};
    if (!textArg(args[0], ctx, text, error))
        return Operand::error(error);
    return Operand::text(F(text));
}

QString upperBody(const QString& t)
{
    return t.toUpper();
}

QString lowerBody(const QString& t)
{
    return t.toLower();
}

// TRIM: no blanks at either end, single blanks between words (only the
// ordinary blank, as in Excel).
QString trimBody(const QString& t)
{
    QString out;
    out.reserve(t.size());
    bool pendingBlank = false;
    // A blank only marks a pending separator once text has been written, so leading blanks are
    // dropped and trailing ones are never emitted; "  a   b  " becomes "a b".
    for (QChar c : t) {
        if (c == u' ') {
            pendingBlank = !out.isEmpty();
            continue;
        }
        if (pendingBlank)
            out += u' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

Operand substitute(Args args, EvalContext& ctx)
{
    QString text;
    QString from;
    QString to;
    ErrorCode error{};
    if (!textArg(args[0], ctx, text, error) || !textArg(args[1], ctx, from, error) || !textArg(args[2], ctx, to, error))
        return Operand::error(error);
    // An empty search text leaves the text unchanged.
    if (from.isEmpty())
        return Operand::text(text);
    if (args.size() < 4) {
        QString out = text;
        // Without an instance number every occurrence is replaced, and the result passes through
        // textResult because it may grow.
        out.replace(from, to, Qt::CaseSensitive);
        return textResult(std::move(out));
    }
    double instance = 0;
    if (!numberArg(args[3], ctx, instance, error))
        return Operand::error(error);
    if (instance < 1)
        return Operand::error(ErrorCode::Value);
    qsizetype at = -1;
    // Walks to the chosen occurrence. The first search starts at 0 and later ones at the end of
    // the previous match, so matches never overlap: SUBSTITUTE("aaaa","aa","x",2) gives "aax". Too
    // few occurrences return the text unchanged, and an instance of 2.5 counts as 2.
    for (double k = 0; k < std::trunc(instance); ++k) {
        at = text.indexOf(from, at + (k == 0 ? 1 : from.size()), Qt::CaseSensitive);
        if (at < 0)
            return Operand::text(text);
    }
    return textResult(text.left(at) + to + text.mid(at + from.size()));
}

Operand rept(Args args, EvalContext& ctx)
{
    QString text;
    double times = 0;
    ErrorCode error{};
    if (!textArg(args[0], ctx, text, error) || !numberArg(args[1], ctx, times, error))
        return Operand::error(error);
    if (times < 0)
        return Operand::error(ErrorCode::Value);
    times = std::trunc(times);
    // Checked before repeating, so an oversized result is never built; REPT("ab",3.9) repeats 3
    // times.
    if (times * text.size() > kMaxTextLength)
        return Operand::error(ErrorCode::Value);
    return Operand::text(text.repeated(static_cast<qsizetype>(times)));
}

Operand valueFunction(Args args, EvalContext& ctx)
{
    const Value v = ctx.scalar(args[0]);
    // Blanks read as 0, errors pass through, and booleans give #VALUE!. A text is parsed with the
    // book's date system, and one that does not parse also gives #VALUE!.
    switch (v.type()) {
    case ValueType::Number:
        return Operand::of(v);
    case ValueType::Empty:
        return Operand::number(0);
    case ValueType::Error:
        return Operand::of(v);
    case ValueType::Text:
        if (const auto n = parseNumberText(v.text(), ctx.book().date1904()))
            return Operand::number(*n);
        return Operand::error(ErrorCode::Value);
    case ValueType::Boolean:
        break;
    }
    return Operand::error(ErrorCode::Value);
}

// TEXT: the value through a number format code (in the file's invariant
// syntax, "0.00"), shown with the process-wide separators.
Operand text(Args args, EvalContext& ctx)
{
    Value v = ctx.scalar(args[0]);
    QString code;
    ErrorCode error{};
    // An error in the value is checked before the format code is read, so it wins over any error
    // in the code.
    if (v.isError())
        return Operand::of(v);
    if (!textArg(args[1], ctx, code, error))
        return Operand::error(error);
    // A text that reads as a number is formatted as that number, and a blank as 0; any other value
    // goes to the format unchanged.
    if (v.isText()) {
        if (const auto n = parseNumberText(v.text(), ctx.book().date1904()))
            v = Value::fromNumber(*n);
    } else if (v.isEmpty()) {
        v = Value::fromNumber(0);
    }
    return textResult(NumberFormat(code).format(v, ctx.book().date1904()));
}

constexpr std::array kFunctions{
    FunctionSpec{u"CONCATENATE", 1, 255, "V", concatenate},
    FunctionSpec{u"LEN", 1, 1, "V", len},
    FunctionSpec{u"LEFT", 1, 2, "V", side<true>},
    FunctionSpec{u"RIGHT", 1, 2, "V", side<false>},
    FunctionSpec{u"MID", 3, 3, "V", mid},
    FunctionSpec{u"UPPER", 1, 1, "V", mapText<upperBody>},
    FunctionSpec{u"LOWER", 1, 1, "V", mapText<lowerBody>},
    FunctionSpec{u"TRIM", 1, 1, "V", mapText<trimBody>},
    FunctionSpec{u"SUBSTITUTE", 3, 4, "V", substitute},
    FunctionSpec{u"REPT", 2, 2, "V", rept},
    FunctionSpec{u"VALUE", 1, 1, "V", valueFunction},
    FunctionSpec{u"TEXT", 2, 2, "V", text},
};

} // namespace

std::span<const FunctionSpec> textFunctions()
{
    return kFunctions;
}

} // namespace sheet::calc
