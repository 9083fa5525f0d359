#pragma once

#include "core/Money.h"

#include <array>

// The estimate arithmetic: reading the chapter costs from the calculation
// workbook under upward rounding, rounding them to kopecks, the coefficient,
// VAT and the total. Free of windows and databases so it can be tested alone.

inline constexpr int kChapterCount = 9;

// value rounded half up to the given decimals: the integer part of
// value × 10^decimals + 0.5, divided by the same power of ten.
Money RoundExt(Money value, int decimals);

// value passed through its two-decimal text in the process-wide number
// format; unchanged when that text cannot be read back.
Money SRoundTo(Money value);

// The figures of the last calculation, kept for the document writers.
struct EstimateFigures {
    std::array<Money, kChapterCount> ChapterCosts{};
    Money EstimateSum;
    Money EstimateWithCoefficient;
    Money EstimateVat;
    Money EstimateTotal;
};

// What the calculation needs of the calculation workbook.
class CostWorkbook {
public:
    virtual ~CostWorkbook() = default;
    virtual void recalculateAll() = 0;
    virtual void recomputeUsedArea() = 0;
    virtual void recalculateFirstSheet() = 0;
    // chapter: 1 to 9.
    virtual double chapterCost(int chapter) = 0;
};

// The project's values that the calculation reads.
struct EstimateInputs {
    std::array<bool, kChapterCount> switchedOn{};
    std::array<double, kChapterCount> quantities{};
    double inflationCoefficient = 0;
    bool contractCoefficientOn = false;
    double contractCoefficient = 0;
    double vatRate = 0;
};

// Evaluates the workbook with upward rounding (three recalculations, and the
// first sheet once more before chapter 5 is read), reads the cost of every
// chapter that is on with a quantity above 0, and computes the figures. The
// rounding direction is back to nearest when this returns or throws; an error
// of the workbook leaves through it.
EstimateFigures CalculateEstimate(CostWorkbook& workbook, const EstimateInputs& inputs);

// The coefficient, VAT and total for given chapter costs (already rounded).
EstimateFigures ApplyCoefficientAndVat(const std::array<Money, kChapterCount>& costs, const EstimateInputs& inputs);

// The stored figures of the process, written only by the main window's
// recalculation.
EstimateFigures& StoredEstimate();
