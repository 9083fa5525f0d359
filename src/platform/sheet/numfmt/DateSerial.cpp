/*
 * Converts between spreadsheet day serials and calendar dates in the 1900 or 1904 system through
 * Qt's Julian day numbers, copying the 1900 system's extra 29 February 1900 in both directions.
 */
#include "platform/sheet/numfmt/DateSerial.h"

#include <QDate>

#include <cmath>

namespace sheet {

namespace {

constexpr double kMaxSerial1900 = 2958465.0; // 9999-12-31

qint64 epochDay(bool date1904)
{
    return date1904 ? QDate(1904, 1, 1).toJulianDay() : QDate(1899, 12, 30).toJulianDay();
}

} // namespace

std::optional<SerialDate> dateFromSerial(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0)
        return std::nullopt;
    // The fraction (the time of day) is dropped: 61.75 gives 1900-03-01.
    const double whole = std::floor(serial);
    if (whole > kMaxSerial1900 - (date1904 ? 1462 : 0))
        return std::nullopt;
    const qint64 days = static_cast<qint64>(whole);
    SerialDate d;
    if (!date1904 && days < 61) {
        // Excel's 1900 system counts a 29 February 1900.
        if (days == 60) {
            d = {1900, 2, 29, 3};
            return d;
        }
        if (days == 0) {
            d = {1900, 1, 0, 6};
            return d;
        }
        const QDate q = QDate::fromJulianDay(QDate(1899, 12, 31).toJulianDay() + days);
        // Before the leap day the epoch is 31 December, so serial 1 is 1 January 1900; the weekday
        // runs from 0 for Sunday to 6 for Saturday.
        return SerialDate{q.year(), q.month(), q.day(), q.dayOfWeek() % 7};
    }
    const QDate q = QDate::fromJulianDay(epochDay(date1904) + days);
    return SerialDate{q.year(), q.month(), q.day(), q.dayOfWeek() % 7};
}

std::optional<double> serialFromDate(int year, int month, int day, bool date1904)
{
    const long long months = static_cast<long long>(year) * 12 + (month - 1);
    // Floor division normalises the month: month 13 of 2020 becomes January 2021 and month 0
    // becomes December 2019; the day is likewise added as an offset from the first of the month.
    const long long y = months >= 0 ? months / 12 : (months - 11) / 12;
    const int m = static_cast<int>(months - y * 12) + 1;
    if (y < 0 || y > 9999)
        return std::nullopt;
    const QDate first(static_cast<int>(y), m, 1);
    const qint64 julian = first.toJulianDay() + (static_cast<qint64>(day) - 1);
    qint64 serial = julian - epochDay(date1904);
    if (!date1904 && serial < 61)
        serial -= 1; // before the invented 29 February 1900
    if (serial < 0 || serial > static_cast<qint64>(kMaxSerial1900) - (date1904 ? 1462 : 0))
        return std::nullopt;
    return static_cast<double>(serial);
}

} // namespace sheet
