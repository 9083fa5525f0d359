/*
 * Computes the estimate figures. The chapter costs and base prices are read from the workbook
 * while floating-point rounding is upward. They are then rounded to two decimals, summed and
 * passed through the coefficient and VAT steps. StoredEstimate keeps one static set of figures for
 * the process.
 */
#include "core/EstimateCalculation.h"

#include <cfenv>

namespace {

// Upward rounding for the lifetime of the guard, back to nearest however it ends.
class UpwardRounding {
public:
    UpwardRounding() { std::fesetround(FE_UPWARD); }
    // Restores FE_TONEAREST, not the mode in force before, so code outside the guard runs with
    // round-to-nearest.
    ~UpwardRounding() { std::fesetround(FE_TONEAREST); }
    UpwardRounding(const UpwardRounding&) = delete;
    UpwardRounding& operator=(const UpwardRounding&) = delete;
};

} // namespace

Money RoundExt(Money value, int decimals)
{
    return value.roundedHalfUp(decimals);
}

Money SRoundTo(Money value)
{
    // The figure is sent through its text so that it equals what a two-decimal display of it
    // shows.
    return Money::fromText(value.format(QStringLiteral("0.00"))).value_or(value);
}

EstimateFigures CalculateEstimate(CostWorkbook& workbook, const EstimateInputs& inputs)
{
    std::array<Money, kChapterCount> costs{};
    std::array<Money, kChapterCount> basePrices{};
    {
        UpwardRounding upward;
        workbook.recalculateAll();
        workbook.recomputeUsedArea();
        workbook.recalculateAll();
        workbook.recalculateAll();
        for (int n = 1; n <= kChapterCount; ++n) {
            const int i = n - 1;
            // A chapter that is off, or whose quantity is zero, negative or NaN, keeps 0 for both
            // figures; the negated test makes NaN count as not above 0.
            if (!inputs.switchedOn[i] || !(inputs.quantities[i] > 0))
                continue;
            // Only chapter 5 gets a fresh recalculation of the first sheet just before it is read.
            if (n == 5)
                workbook.recalculateFirstSheet();
            costs[i] = Money::fromDouble(workbook.chapterCost(n));
            basePrices[i] = Money::fromDouble(workbook.chapterBasePrice(n));
        }
    }
    // This runs after the guard has ended, so under round-to-nearest: both arrays are first
    // rounded half up to two decimals, then passed through the two-decimal text.
    for (std::array<Money, kChapterCount>* figures : {&costs, &basePrices})
        for (Money& figure : *figures)
            figure = SRoundTo(RoundExt(figure, 2));
    EstimateFigures estimate = ApplyCoefficientAndVat(costs, inputs);
    estimate.ChapterBasePrices = basePrices;
    return estimate;
}

EstimateFigures ApplyCoefficientAndVat(const std::array<Money, kChapterCount>& costs, const EstimateInputs& inputs)
{
    EstimateFigures figures;
    figures.ChapterCosts = costs;
    const Money sum = Money::total(costs);

    Money adjusted = sum;
    // For example, a sum of 1000.00 with inflation 1.1 gives 1100.00; if the contract coefficient
    // 1.2 is also on, adjusted becomes 1200.00 from the plain sum, not 1320.00.
    if (inputs.inflationCoefficient > 0)
        adjusted = RoundExt(sum.scaled(inputs.inflationCoefficient), 2);
    // The contract coefficient replaces the inflation one, applied to the plain sum.
    if (inputs.contractCoefficientOn && inputs.contractCoefficient > 0)
        adjusted = RoundExt(sum.scaled(inputs.contractCoefficient), 2);

    Money vat;
    // A rate of 0 or below leaves vat default-constructed.
    if (inputs.vatRate > 0)
        vat = RoundExt(adjusted.scaled(inputs.vatRate, 100), 2);

    const Money total = RoundExt(adjusted + vat, 2);
    figures.EstimateSum = RoundExt(sum, 2);
    figures.EstimateWithCoefficient = RoundExt(adjusted, 2);
    figures.EstimateVat = RoundExt(vat, 2);
    figures.EstimateTotal = RoundExt(total, 2);
    return figures;
}

EstimateFigures& StoredEstimate()
{
    // One instance for the process, returned by reference so that callers write into it directly.
    static EstimateFigures figures;
    return figures;
}
