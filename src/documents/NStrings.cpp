#include "documents/NStrings.h"

#include <algorithm>
#include <array>
#include <exception>

namespace documents {

namespace {

constexpr int kPaddedLines = 256;

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}

// Lines as a string list's text setter makes them: breaks are CR, LF or
// CR LF, and a break at the very end opens no further line.
void setListText(QStringList& list, const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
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

// SurnameWithInitials reads only the first three lines of
// SplitToList(fullName, " "); they are found in place: after the trim, a
// blank, CR LF, a lone CR or a lone LF ends a piece, and so does the blank
// that follows every "." (unless the "." ends the text). Each piece is a
// stretch of fullName.
QString surnameWithInitials(const QString& fullName)
{
    const QStringView text(fullName);
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlankOrControl(text[first]))
        ++first;
    while (end > first && isBlankOrControl(text[end - 1]))
        --end;
    // The surname and the second piece in full; of the third only its
    // first character matters, and a piece starts wherever a break ends.
    std::array<QStringView, 3> pieces;
    std::size_t count = 0;
    qsizetype start = first;
    for (qsizetype i = first; i < end && count < 2;) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\r' || c == u'\n') {
            pieces[count++] = text.mid(start, i - start);
            i += c == u'\r' && i + 1 < end && text[i + 1] == u'\n' ? 2 : 1;
            start = i;
        } else if (++i < end && c == u'.') {
            pieces[count++] = text.mid(start, i - start);
            start = i;
        }
    }
    if (start < end) {
        const QChar c = text[start];
        const bool breaks = c == u' ' || c == u'\r' || c == u'\n';
        if (count < 2)
            pieces[count++] = text.mid(start, end - start);
        else if (!breaks)
            pieces[2] = text.mid(start, 1);
    }

    const qsizetype initials = (pieces[1].isEmpty() ? 0 : 2) + (pieces[2].isEmpty() ? 0 : 2);
    QString result(pieces[0].size() + 1 + initials, Qt::Uninitialized);
    QChar* out = std::copy(pieces[0].begin(), pieces[0].end(), result.data());
    *out++ = u' ';
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        if (pieces[p].isEmpty())
            continue;
        // InitialOf(piece, "."): a piece holds no blank.
        QChar initial = pieces[p].front();
        if (initial >= u'a' && initial <= u'z')
            initial = QChar(initial.unicode() - u'a' + u'A');
        *out++ = initial;
        *out++ = u'.';
    }
    return result;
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
    list.reserve(kPaddedLines);
    setListText(list, s);
    while (list.size() < kPaddedLines)
        list.append(QString());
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
        return surnameWithInitials(fullName);
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace documents
