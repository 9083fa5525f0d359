#include "platform/office/FormulaText.h"

#include <QStringList>

#include <algorithm>

namespace office {

namespace {

// The longest string constant of an Excel 97 formula.
constexpr qsizetype kMaxLiteral = 255;

QString quoted(QString text)
{
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A literal's text as one quoted constant, or as pieces an Excel 97 file can
// store. Array constants ({...}) take constants only and are left whole.
QString literal(const QString& text, bool inArray)
{
    if (inArray || text.size() <= kMaxLiteral)
        return quoted(text);
    QStringList pieces;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = std::min(kMaxLiteral, text.size() - at);
        if (at + length < text.size() && text[at + length - 1].isHighSurrogate())
            --length;
        pieces << quoted(text.mid(at, length));
        at += length;
    }
    return QLatin1Char('(') + pieces.join(QLatin1Char('&')) + QLatin1Char(')');
}

} // namespace

QString replaceInFormula(const QString& formula, const QString& what, const QString& value, Qt::CaseSensitivity sensitivity)
{
    QString inLiteral = value;
    inLiteral.remove(QChar(0));
    const auto keyAt = [&](qsizetype at) {
        return !what.isEmpty() && QStringView(formula).mid(at).startsWith(what, sensitivity);
    };

    QString out;
    QString text;          // the string literal being read, its quotes undoubled
    bool inText = false;   // inside "..."
    bool inName = false;   // inside a quoted sheet name '...'
    int arrayDepth = 0;    // inside {...}
    for (qsizetype i = 0; i < formula.size();) {
        const QChar c = formula[i];
        if (inText) {
            if (keyAt(i)) {
                text += inLiteral;
                i += what.size();
            } else if (c == QLatin1Char('"') && i + 1 < formula.size() && formula[i + 1] == QLatin1Char('"')) {
                text += c;
                i += 2;
            } else if (c == QLatin1Char('"')) {
                out += literal(text, arrayDepth > 0);
                inText = false;
                ++i;
            } else {
                text += c;
                ++i;
            }
            continue;
        }
        if (!inName && keyAt(i)) {
            out += value;
            i += what.size();
            continue;
        }
        if (c == QLatin1Char('"') && !inName) {
            inText = true;
            text.clear();
        } else {
            // A doubled apostrophe in a name closes and reopens it: no harm.
            if (c == QLatin1Char('\''))
                inName = !inName;
            else if (c == QLatin1Char('{') && !inName)
                ++arrayDepth;
            else if (c == QLatin1Char('}') && !inName)
                arrayDepth = std::max(0, arrayDepth - 1);
            out += c;
        }
        ++i;
    }
    if (inText) // an unclosed literal stays unclosed
        out += quoted(text).chopped(1);
    return out;
}

} // namespace office
