#include "core/EstimateCalculation.h"

#include <cfenv>
#include <cmath>

namespace {

// Upward rounding for the lifetime of the guard, back to nearest however it ends.
class UpwardRounding {
public:
    UpwardRounding() { std::fesetround(FE_UPWARD); }
    ~UpwardRounding() { std::fesetround(FE_TONEAREST); }
    UpwardRounding(const UpwardRounding&) = delete;
    UpwardRounding& operator=(const UpwardRounding&) = delete;
};

// money × factor, formed from the count and rounded to the nearest count.
Money times(Money value, double factor)
{
    return Money::fromCount(std::llrint(static_cast<double>(value.count()) * factor));
}

} // namespace

Money RoundExt(Money value, int decimals)
{
    const double factor = decimals >= 1 ? std::pow(10.0, decimals) : 1.0;
    const double t = std::trunc((static_cast<double>(value.count()) * factor + 5000.0) / 10000.0);
    return Money::fromDouble(t / factor);
}

Money SRoundTo(Money value)
{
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
            if (!inputs.switchedOn[i] || !(inputs.quantities[i] > 0))
                continue;
            if (n == 5)
                workbook.recalculateFirstSheet();
            costs[i] = Money::fromDouble(workbook.chapterCost(n));
            basePrices[i] = Money::fromDouble(workbook.chapterBasePrice(n));
        }
    }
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
    Money sum;
    for (Money cost : costs)
        sum += cost;

    Money adjusted = sum;
    if (inputs.inflationCoefficient > 0)
        adjusted = RoundExt(times(sum, inputs.inflationCoefficient), 2);
    // The contract coefficient replaces the inflation one, applied to the plain sum.
    if (inputs.contractCoefficientOn && inputs.contractCoefficient > 0)
        adjusted = RoundExt(times(sum, inputs.contractCoefficient), 2);

    Money vat;
    if (inputs.vatRate > 0)
        vat = RoundExt(Money::fromCount(std::llrint(inputs.vatRate * static_cast<double>(adjusted.count()) / 100.0)), 2);

    const Money total = RoundExt(adjusted + vat, 2);
    figures.EstimateSum = RoundExt(sum, 2);
    figures.EstimateWithCoefficient = RoundExt(adjusted, 2);
    figures.EstimateVat = RoundExt(vat, 2);
    figures.EstimateTotal = RoundExt(total, 2);
    return figures;
}

EstimateFigures& StoredEstimate()
{
    static EstimateFigures figures;
    return figures;
}
