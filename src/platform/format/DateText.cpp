#include "platform/format/DateText.h"

#include "platform/format/FormatSettings.h"

namespace format {

namespace {

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A time part for a run of its letter: one letter, as few digits as the
// value needs; more, two digits.
QString timePart(int value, int run)
{
    return run == 1 ? QString::number(value) : padded(value, 2);
}

int runLength(const QString& pattern, int from, QChar letter)
{
    int n = 0;
    while (from + n < pattern.size() && pattern[from + n].toLower() == letter)
        ++n;
    return n;
}

// Whether an "m" run at this point means minutes: right after an hour or
// before seconds, skipping what lies between.
bool monthRunMeansMinutes(const QString& pattern, int from, int length, bool afterHour)
{
    if (afterHour)
        return true;
    for (int i = from + length; i < pattern.size(); ++i) {
        const QChar c = pattern[i].toLower();
        if (c == u's')
            return true;
        if (c.isLetter())
            return false;
    }
    return false;
}

} // namespace

QString formatDateTime(const QString& pattern, const QDateTime& value)
{
    const Settings& s = settings();
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar raw = pattern[i];
        const QChar c = raw.toLower();
        if (raw == u'"' || raw == u'\'') {
            const int end = pattern.indexOf(raw, i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'd') {
            const int n = runLength(pattern, i, u'd');
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += padded(date.day(), 2);
            else if (n == 3)
                out += s.shortDayNames[date.dayOfWeek() % 7];
            else if (n == 4)
                out += s.longDayNames[date.dayOfWeek() % 7];
            else if (n == 5)
                out += formatDate(s.shortDateFormat, date);
            else
                out += formatDate(s.longDateFormat, date);
            i += n;
            continue;
        }
        if (c == u'm') {
            const int n = runLength(pattern, i, u'm');
            if (n <= 2 && monthRunMeansMinutes(pattern, i, n, afterHour)) {
                out += timePart(time.minute(), n);
            } else if (n == 1) {
                out += QString::number(date.month());
            } else if (n == 2) {
                out += padded(date.month(), 2);
            } else if (n == 3) {
                out += s.shortMonthNames[date.month() - 1];
            } else {
                out += s.longMonthNames[date.month() - 1];
            }
            afterHour = false;
            i += n;
            continue;
        }
        if (c == u'y') {
            const int n = runLength(pattern, i, u'y');
            out += n <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            i += n;
            continue;
        }
        if (c == u'h') {
            const int n = runLength(pattern, i, u'h');
            out += timePart(time.hour(), n);
            afterHour = true;
            i += n;
            continue;
        }
        if (c == u'n') {
            const int n = runLength(pattern, i, u'n');
            out += timePart(time.minute(), n);
            afterHour = false;
            i += n;
            continue;
        }
        if (c == u's') {
            const int n = runLength(pattern, i, u's');
            out += timePart(time.second(), n);
            i += n;
            continue;
        }
        if (c == u'z') {
            const int n = runLength(pattern, i, u'z');
            out += n < 3 ? QString::number(time.msec()) : padded(time.msec(), 3);
            i += n;
            continue;
        }
        if (raw == u'/')
            out += s.dateSeparator;
        else if (raw == u':')
            out += s.timeSeparator;
        else
            out += raw;
        ++i;
    }
    return out;
}

QString formatDate(const QString& pattern, const QDate& value)
{
    return formatDateTime(pattern, QDateTime(value, QTime(0, 0)));
}

QString dateToStr(const QDate& value)
{
    return formatDate(settings().shortDateFormat, value);
}

std::optional<QDate> strToDate(const QString& text)
{
    // The order of day, month and year as the short date form gives it.
    QString order;
    for (QChar c : settings().shortDateFormat.toLower()) {
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    }
    if (order.size() != 3)
        order = QStringLiteral("dmy");

    QList<int> parts;
    QList<int> widths;
    QString current;
    const QString t = text.trimmed() + u' ';
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            current += c;
        } else if (c == settings().dateSeparator || c == u'.' || c == u'/' || c == u'-' || c == u' ') {
            if (!current.isEmpty()) {
                parts << current.toInt();
                widths << int(current.size());
                current.clear();
            } else if (c != u' ') {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (parts.size() != 3)
        return std::nullopt;
    int day = 0;
    int month = 0;
    int year = 0;
    int yearWidth = 0;
    for (int k = 0; k < 3; ++k) {
        if (order[k] == u'd')
            day = parts[k];
        else if (order[k] == u'm')
            month = parts[k];
        else {
            year = parts[k];
            yearWidth = widths[k];
        }
    }
    if (yearWidth <= 2) {
        const int thisYear = QDate::currentDate().year();
        year += (thisYear - 50) / 100 * 100;
        if (year < thisYear - 50)
            year += 100;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace format
