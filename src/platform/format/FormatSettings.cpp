/*
 * Keeps one process-wide Settings, reached through settings(), and fills it with C-locale
 * defaults, a fixed Russian set, or values taken from the system locale. initFromSystemLocale()
 * replaces the whole instance, dropping any earlier change made through settings().
 * setDecimalSeparator() keeps the two number separators different, and DecimalSeparatorGuard sets
 * a decimal separator for its lifetime and then restores both separators.
 */
#include "platform/format/FormatSettings.h"

#include <QLocale>

namespace format {

namespace {

Settings makeDefaults()
{
    Settings s;
    const QLocale c = QLocale::c();
    for (int m = 0; m < 12; ++m) {
        s.shortMonthNames[m] = c.monthName(m + 1, QLocale::ShortFormat);
        s.longMonthNames[m] = c.monthName(m + 1, QLocale::LongFormat);
    }
    // The day tables start at Sunday, so index 0 takes Qt's day 7 and indexes 1 to 6 keep their
    // number.
    for (int d = 0; d < 7; ++d) {
        const int qtDay = d == 0 ? 7 : d; // Qt counts Monday as 1
        s.shortDayNames[d] = c.dayName(qtDay, QLocale::ShortFormat);
        s.longDayNames[d] = c.dayName(qtDay, QLocale::LongFormat);
    }
    return s;
}

// Turns a Qt date pattern of the locale into the classic letters.
QString classicDatePattern(QString qtPattern)
{
    // Each replacement only lowers the case of M, turning Qt's month letters into the classic m;
    // other letters pass unchanged.
    qtPattern.replace(QLatin1String("MMMM"), QLatin1String("mmmm"));
    qtPattern.replace(QLatin1String("MMM"), QLatin1String("mmm"));
    qtPattern.replace(QLatin1String("MM"), QLatin1String("mm"));
    qtPattern.replace(QLatin1Char('M'), QLatin1Char('m'));
    return qtPattern;
}

} // namespace

Settings& settings()
{
    // Built once with the defaults on first call; writes through the returned reference reach
    // every later caller.
    static Settings instance = makeDefaults();
    return instance;
}

void initFromSystemLocale()
{
    const QLocale locale = QLocale::system();
    // A Russian system locale starts from the fixed set, any other from the C defaults.
    Settings s = locale.language() == QLocale::Russian ? russianSettings() : makeDefaults();
    // The C locale keeps the defaults; otherwise the locale's first separator characters are used,
    // with a space when it has no group separator.
    if (locale.language() != QLocale::C) {
        s.decimalSeparator = locale.decimalPoint().at(0);
        const QString group = locale.groupSeparator();
        s.thousandSeparator = group.isEmpty() ? QChar(u' ') : group.at(0);
        QString shortDate = classicDatePattern(locale.dateFormat(QLocale::ShortFormat));
        // Four-digit years read better in documents than the locale's two.
        if (!shortDate.contains(QLatin1String("yyyy")))
            shortDate.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        // A locale short form "dd/MM/yy" ends as "dd/mm/yyyy".
        s.shortDateFormat = shortDate;
    }
    settings() = s;
}

Settings russianSettings()
{
    Settings s;
    s.decimalSeparator = u',';
    // The thousands separator is a no-break space.
    s.thousandSeparator = QChar(0x00A0);
    s.dateSeparator = u'.';
    s.timeSeparator = u':';
    s.shortDateFormat = QStringLiteral("dd.mm.yyyy");
    // The quoted part is copied as literal text by the formatter.
    s.longDateFormat = QStringLiteral("d mmmm yyyy 'г.'");
    s.longTimeFormat = QStringLiteral("h:nn:ss");
    s.shortMonthNames = {QStringLiteral("янв"), QStringLiteral("фев"), QStringLiteral("мар"),
                         QStringLiteral("апр"), QStringLiteral("май"), QStringLiteral("июн"),
                         QStringLiteral("июл"), QStringLiteral("авг"), QStringLiteral("сен"),
                         QStringLiteral("окт"), QStringLiteral("ноя"), QStringLiteral("дек")};
    s.longMonthNames = {QStringLiteral("Январь"),  QStringLiteral("Февраль"), QStringLiteral("Март"),
                        QStringLiteral("Апрель"),  QStringLiteral("Май"),     QStringLiteral("Июнь"),
                        QStringLiteral("Июль"),    QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
                        QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь")};
    // Sunday first, matching the dayOfWeek() % 7 index used by the formatter.
    s.shortDayNames = {QStringLiteral("Вс"), QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"),
                       QStringLiteral("Чт"), QStringLiteral("Пт"), QStringLiteral("Сб")};
    s.longDayNames = {QStringLiteral("воскресенье"), QStringLiteral("понедельник"), QStringLiteral("вторник"),
                      QStringLiteral("среда"),       QStringLiteral("четверг"),     QStringLiteral("пятница"),
                      QStringLiteral("суббота")};
    return s;
}

void setDecimalSeparator(QChar separator)
{
    Settings& s = settings();
    s.decimalSeparator = separator;
    // The two separators must differ: setting "," while thousands is "," moves thousands to a
    // no-break space.
    if (s.thousandSeparator == separator)
        s.thousandSeparator = QChar(0x00A0);
}

// Both separators are saved first, since setDecimalSeparator() may change the thousands one as
// well.
DecimalSeparatorGuard::DecimalSeparatorGuard(QChar temporary)
    : savedDecimal_(settings().decimalSeparator)
    , savedThousand_(settings().thousandSeparator)
{
    setDecimalSeparator(temporary);
}

DecimalSeparatorGuard::~DecimalSeparatorGuard()
{
    // Restoring both undoes any change made to the thousands separator.
    settings().decimalSeparator = savedDecimal_;
    settings().thousandSeparator = savedThousand_;
}

} // namespace format
