#pragma once

#include <optional>

namespace sheet {

// A calendar date as Excel counts it, which may be the 29 February 1900
// that Excel's 1900 date system invents (serial 60) or the day 0 of
// January 1900 (serial 0).
struct SerialDate {
    int year = 1900;
    int month = 1;
    int day = 0;
    int weekday = 0; // 0 Sunday .. 6 Saturday
};

// The whole-day part of a serial as a date; nothing below 0 or after
// 9999-12-31. 1900 system: serial 1 is 1900-01-01 (with the invented
// 1900-02-29 as 60); 1904 system: serial 0 is 1904-01-01.
std::optional<SerialDate> dateFromSerial(double serial, bool date1904);

// The serial of a date; year, month and day may overflow as in DATE
// (month 13 is January of the next year, day 0 the last day of the month
// before). Nothing for a date before the system's start or after 9999.
std::optional<double> serialFromDate(int year, int month, int day, bool date1904);

} // namespace sheet
