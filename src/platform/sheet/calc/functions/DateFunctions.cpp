/*
 * Implements DATE, TODAY, YEAR, MONTH and DAY on date serials. Every conversion goes through
 * serialFromDate or dateFromSerial with the workbook's 1904 setting, so serials follow the book's
 * epoch. A conversion that yields nothing becomes #NUM!. The array at the end registers each body
 * by name with its argument counts.
 */
#include "platform/sheet/calc/Coercion.h"
#include "platform/sheet/calc/functions/Arguments.h"
#include "platform/sheet/calc/functions/Families.h"
#include "platform/sheet/numfmt/DateSerial.h"

#include <QDate>

#include <array>
#include <cmath>

namespace sheet::calc {

namespace {

// DATE: years 0 to 1899 count from 1900; months and days may run over.
Operand date(Args args, EvalContext& ctx)
{
    double parts[3] = {};
    ErrorCode error{};
    for (int i = 0; i < 3; ++i) {
        if (!numberArg(args[i], ctx, parts[i], error))
            return Operand::error(error);
        parts[i] = std::trunc(parts[i]);
        // Bounding each part before the int casts keeps them in range; for example a month of 2e9
        // stops here as #NUM!.
        if (std::fabs(parts[i]) > 1e7)
            return Operand::error(ErrorCode::Num);
    }
    int year = static_cast<int>(parts[0]);
    // DATE(99,1,1) reads as the year 1999; years of 1900 and above, and negative years, are passed
    // on unchanged.
    if (year >= 0 && year < 1900)
        year += 1900;
    const auto serial = serialFromDate(year, static_cast<int>(parts[1]), static_cast<int>(parts[2]), ctx.book().date1904());
    if (!serial)
        return Operand::error(ErrorCode::Num);
    return Operand::number(*serial);
}

Operand today(Args, EvalContext& ctx)
{
    // The current date comes from the local system clock, so the result can change between
    // recalculations.
    const QDate d = QDate::currentDate();
    const auto serial = serialFromDate(d.year(), d.month(), d.day(), ctx.book().date1904());
    return serial ? Operand::number(*serial) : Operand::error(ErrorCode::Num);
}

// YEAR, MONTH, DAY of a serial (or of a text that reads as a date).
template <int SerialDate::*Part>
Operand datePart(Args args, EvalContext& ctx)
{
    const Value v = ctx.scalar(args[0]);
    double serial = 0;
    ErrorCode error{};
    // A text must parse as a number or date under the book's date system, otherwise the result is
    // #VALUE!; other non-numbers keep the error from toNumber.
    if (v.isText()) {
        const auto n = parseNumberText(v.text(), ctx.book().date1904());
        if (!n)
            return Operand::error(ErrorCode::Value);
        serial = *n;
    } else if (!toNumber(v, serial, error)) {
        return Operand::error(error);
    }
    const auto d = dateFromSerial(serial, ctx.book().date1904());
    if (!d)
        return Operand::error(ErrorCode::Num);
    // Part selects year, month or day of the decoded date, so one template serves all three
    // functions.
    return Operand::number((*d).*Part);
}

constexpr std::array kFunctions{
    FunctionSpec{u"DATE", 3, 3, "V", date},
    FunctionSpec{u"TODAY", 0, 0, "V", today, false, true},
    FunctionSpec{u"YEAR", 1, 1, "V", datePart<&SerialDate::year>},
    FunctionSpec{u"MONTH", 1, 1, "V", datePart<&SerialDate::month>},
    FunctionSpec{u"DAY", 1, 1, "V", datePart<&SerialDate::day>},
};

} // namespace

std::span<const FunctionSpec> dateFunctions()
{
    return kFunctions;
}

} // namespace sheet::calc
