#include "documents/NStrings.h"

#include <exception>
#include <limits>

namespace documents {

namespace {

constexpr int kPaddedLines = 256;

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}

// Lines as a string list's text setter makes them: breaks are CR, LF or
// CR LF, and a break at the very end opens no further line. At most
// maxLines lines are taken.
void setListText(QStringList& list, const QString& text, qsizetype maxLines)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && list.size() < maxLines) {
        const qsizetype start = i;
        while (i < n && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        list.append(text.mid(start, i - start));
        if (i < n && text[i] == u'\r')
            ++i;
        if (i < n && text[i] == u'\n')
            ++i;
    }
}

// SplitToList taking at most maxLines lines and padding to padTo lines.
void splitToLines(const QString& text, const QString& separator, QStringList& list, qsizetype maxLines, qsizetype padTo)
{
    QString s = text;
    s.replace(u'.', QStringLiteral(". "));
    qsizetype first = 0;
    qsizetype last = s.size() - 1;
    while (first <= last && isBlankOrControl(s[first]))
        ++first;
    while (last >= first && isBlankOrControl(s[last]))
        --last;
    s = TrimChar(s.mid(first, last - first + 1), u' ');
    list.clear();
    if (!separator.isEmpty())
        s.replace(separator, QStringLiteral("\r\n"));
    list.reserve(padTo);
    setListText(list, s, maxLines);
    while (list.size() < padTo)
        list.append(QString());
}

} // namespace

QString TrimChar(const QString& text, QChar ch)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text[first] == ch)
        ++first;
    while (last >= first && text[last] == ch)
        --last;
    return text.mid(first, last - first + 1);
}

QStringList& SplitToList(const QString& text, const QString& separator, QStringList& list)
{
    splitToLines(text, separator, list, std::numeric_limits<qsizetype>::max(), kPaddedLines);
    return list;
}

QString InitialOf(const QString& word, const QString& suffix)
{
    QString initial = word;
    initial.remove(u' ');
    initial.truncate(1);
    if (!initial.isEmpty() && initial[0] >= u'a' && initial[0] <= u'z')
        initial[0] = QChar(initial[0].unicode() - u'a' + u'A');
    initial += suffix;
    if (initial.size() == 1)
        return QString();
    return initial;
}

QString SurnameWithInitials(const QString& fullName)
{
    try {
        // Only the first three lines of the split are used.
        QStringList list;
        splitToLines(fullName, QStringLiteral(" "), list, 3, 3);
        list[1] = InitialOf(list[1], QStringLiteral("."));
        list[2] = InitialOf(list[2], QStringLiteral("."));
        return list[0] + u' ' + list[1] + list[2];
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace documents
