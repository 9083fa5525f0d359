/*
 * Formats dates and date-times by a classic letter pattern and reads short-form date text, both
 * using the process-wide Settings for names, separators and date forms. formatParts() scans the
 * pattern once, takes each run of one letter and picks the output by run length; the time comes
 * from a callback called at most once, so a pattern without time letters never builds one. The
 * letter m means month or minutes according to its neighbours. strToDate() takes the field order
 * from the short date form, splits the text into three numbers and lets QDate reject impossible
 * dates.
 */
#include "platform/format/DateText.h"

#include "platform/format/FormatSettings.h"

namespace format {

namespace {

// The value in at least width digits, zeros in front.
void appendPadded(QString& out, int value, int width)
{
    // Negative values go through QString::arg; the digit loop below handles only zero and above.
    if (value < 0) {
        out += QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
        return;
    }
    // Digits are collected lowest first, then written in reverse after the padding zeros: value 7
    // width 2 gives "07", value 123 width 2 gives "123".
    char16_t digits[12];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        out += u'0';
    while (n > 0)
        out += QChar(digits[--n]);
}

// A time part for a run of its letter: one letter, as few digits as the
// value needs; more, two digits.
void appendTimePart(QString& out, int value, int run)
{
    appendPadded(out, value, run == 1 ? 1 : 2);
}

int runLength(const QString& pattern, int from, QChar letter)
{
    int n = 0;
    // Case is ignored, so "MMmm" is one run of 4.
    while (from + n < pattern.size() && pattern[from + n].toLower() == letter)
        ++n;
    return n;
}

// Whether an "m" run at this point means minutes: right after an hour or
// before seconds, skipping what lies between.
bool monthRunMeansMinutes(const QString& pattern, int from, int length, bool afterHour)
{
    // Without a preceding hour, the first letter after the run decides: "mm:ss" gives minutes,
    // "mm/yy" gives the month.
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

// The pattern applied to a date and the time that timeOf() gives, asked
// for only when the pattern has a time part.
template <class TimeOf>
QString formatParts(const QString& pattern, const QDate& date, TimeOf timeOf)
{
    const Settings& s = settings();
    std::optional<QTime> known;
    // Asks timeOf() on first use only and keeps the result in known.
    auto time = [&]() -> const QTime& {
        if (!known)
            known = timeOf();
        return *known;
    };
    QString out;
    out.reserve(pattern.size() + 8);
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar raw = pattern[i];
        const QChar c = raw.toLower();
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // pattern.
        if (raw == u'"' || raw == u'\'') {
            const int end = pattern.indexOf(raw, i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'd') {
            // Runs of 1 and 2 give the day number, 3 and 4 the short and long day names, 5 the
            // short date form and longer the long date form; dayOfWeek() % 7 turns Qt's Sunday 7
            // into index 0 of the Sunday-first name tables.
            const int n = runLength(pattern, i, u'd');
            if (n == 1)
                appendPadded(out, date.day(), 1);
            else if (n == 2)
                appendPadded(out, date.day(), 2);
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
            // Only runs of one or two letters can mean minutes; longer runs are always the month.
            if (n <= 2 && monthRunMeansMinutes(pattern, i, n, afterHour)) {
                appendTimePart(out, time().minute(), n);
            } else if (n == 1) {
                appendPadded(out, date.month(), 1);
            } else if (n == 2) {
                appendPadded(out, date.month(), 2);
            } else if (n == 3) {
                // Month names are indexed from 0, so month 1 reads index 0.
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
            // One or two letters give the last two year digits, padded to two (a year ending in 05
            // prints "05"); three or more give the whole year, at least four digits.
            appendPadded(out, n <= 2 ? date.year() % 100 : date.year(), n <= 2 ? 2 : 4);
            i += n;
            continue;
        }
        if (c == u'h') {
            const int n = runLength(pattern, i, u'h');
            appendTimePart(out, time().hour(), n);
            // Marks the hour so that an m run right after it, as in "hh:mm", means minutes.
            afterHour = true;
            i += n;
            continue;
        }
        if (c == u'n') {
            const int n = runLength(pattern, i, u'n');
            appendTimePart(out, time().minute(), n);
            afterHour = false;
            i += n;
            continue;
        }
        if (c == u's') {
            const int n = runLength(pattern, i, u's');
            appendTimePart(out, time().second(), n);
            i += n;
            continue;
        }
        if (c == u'z') {
            const int n = runLength(pattern, i, u'z');
            // One or two letters give milliseconds unpadded, three or more give three digits.
            appendPadded(out, time().msec(), n < 3 ? 1 : 3);
            i += n;
            continue;
        }
        // "/" and ":" become the settings' separators; any other character passes through.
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

} // namespace

QString formatDateTime(const QString& pattern, const QDateTime& value)
{
    return formatParts(pattern, value.date(), [&] { return value.time(); });
}

QString formatDate(const QString& pattern, const QDate& value)
{
    // The local midnight of the day is made only for a pattern with a time part.
    return formatParts(pattern, value, [&] { return QDateTime(value, QTime(0, 0)).time(); });
}

QString dateToStr(const QDate& value)
{
    return formatDate(settings().shortDateFormat, value);
}

std::optional<QDate> strToDate(const QString& text)
{
    // The order of day, month and year as the short date form gives it.
    QString order;
    // The first appearance of each letter fixes the order: "dd.mm.yyyy" gives "dmy", "yyyy-mm-dd"
    // gives "ymd"; if a letter is missing the order falls back to "dmy".
    for (QChar c : settings().shortDateFormat.toLower()) {
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    }
    if (order.size() != 3)
        order = QStringLiteral("dmy");

    QList<int> parts;
    QList<int> widths;
    QString current;
    // The appended space ends the last number, so the separator branch stores it too.
    const QString t = text.trimmed() + u' ';
    for (QChar c : t) {
        // Only ASCII digits count, so other scripts' digits reject the text.
        if (c.isDigit() && c.unicode() < 128) {
            current += c;
        } else if (c == settings().dateSeparator || c == u'.' || c == u'/' || c == u'-' || c == u' ') {
            // A separator with no number before it rejects the text, as the second dot of "1..2"
            // does, but repeated spaces are allowed.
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
    // Years of one or two digits take the century that places them from 50 years back to 49 ahead:
    // with a current year of 2024 the base is 1900, so "80" gives 1980 and "30" gives 1930, below
    // 1974, so 2030.
    if (yearWidth <= 2) {
        const int thisYear = QDate::currentDate().year();
        year += (thisYear - 50) / 100 * 100;
        if (year < thisYear - 50)
            year += 100;
    }
    // QDate rejects impossible parts, such as month 13 or day 31 of month 4.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace format
