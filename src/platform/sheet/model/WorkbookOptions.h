#pragma once

namespace sheet {

enum class CalcMode { Manual, Automatic, AutomaticExceptTables };

// The calculation options of a workbook (BIFF8 CALCMODE, ITERATION, CALCCOUNT,
// DELTA, PRECISION, 1904).
struct WorkbookOptions {
    // Kept for the file. The engine recalculates only when asked, in every
    // mode, so a caller that writes twenty cells pays for one recalculation.
    CalcMode calcMode = CalcMode::Automatic;
    // Circular references: without iteration every formula on a cycle gives
    // #VALUE!; with it the cycle is computed up to maxIterations times, until
    // no value on it changes by more than maxChange.
    bool iterationEnabled = false;
    int maxIterations = 100;
    double maxChange = 0.001;
    // Each stored number is rounded to the decimals its cell shows, as Excel's
    // "precision as displayed": formula results at every recalculation, and
    // constants when they are set or when the option is switched on.
    bool precisionAsDisplayed = false;
    // Date serials count from 1904-01-01 instead of 1899-12-31.
    bool dateSystem1904 = false;

    bool operator==(const WorkbookOptions&) const = default;
};

} // namespace sheet
