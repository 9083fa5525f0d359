#pragma once

#include <QChar>

namespace sheet::formula {

// How numbers and lists are written in a formula text.
//
// Invariant: "." decimal separator, "," between arguments; array constants
// {1,2;3,4} with "," between columns and ";" between rows. The notation of
// files, tests and the engine's own texts.
//
// Local: the process-wide decimal separator (format::settings()); between
// arguments ";" when that separator is ",", otherwise ","; in array constants
// the argument separator between columns and between rows ";" (or "|" when
// ";" already separates columns). The notation of formula texts that the
// program builds from user data ("20%", "1,5" when the separator is ",").
//
// In both notations function names, TRUE/FALSE and error values are English,
// and "%" is the percent operator.
enum class Notation { Invariant, Local };

struct Separators {
    QChar decimal;
    QChar argument;
    QChar arrayColumn;
    QChar arrayRow;

    // The separators of a notation, read from the process-wide format at the
    // moment of the call for Local.
    static Separators of(Notation notation);
};

} // namespace sheet::formula
