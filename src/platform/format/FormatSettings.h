#pragma once

#include <QChar>
#include <QString>

#include <array>

namespace format {

// The process-wide number and date format. Every conversion between numbers,
// dates and text in the program goes through it, never through the C locale,
// so that changing the decimal separator at run time affects every later
// conversion at once.
//
// Date patterns use the classic letters: d dd ddd dddd, m mm mmm mmmm (minutes
// right after h or before s), yy yyyy, h hh, n nn (minutes), s ss, z zzz,
// "/" the date separator, ":" the time separator, quoted text kept literally.
struct Settings {
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QChar dateSeparator = u'.';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("d mmmm yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    std::array<QString, 12> shortMonthNames;
    std::array<QString, 12> longMonthNames;
    std::array<QString, 7> shortDayNames;  // Sunday first
    std::array<QString, 7> longDayNames;   // Sunday first
};

// The one instance of the process. Single-threaded use only.
Settings& settings();

// Fills the settings from the user's locale (separators, date order and
// names). Called once at program start; tests set the fields they need.
void initFromSystemLocale();

// Russian month and day names, as a Russian desktop would give them.
Settings russianSettings();

// Sets the decimal separator at run time. A thousands separator that would
// then read the same becomes a no-break space, so "1,250.50" never turns
// into "1,250,50".
void setDecimalSeparator(QChar separator);

// Restores the separators on scope exit; for code that changes it for
// a moment and must put it back however it leaves.
class DecimalSeparatorGuard {
public:
    explicit DecimalSeparatorGuard(QChar temporary);
    ~DecimalSeparatorGuard();
    DecimalSeparatorGuard(const DecimalSeparatorGuard&) = delete;
    DecimalSeparatorGuard& operator=(const DecimalSeparatorGuard&) = delete;

private:
    QChar savedDecimal_;
    QChar savedThousand_;
};

} // namespace format
