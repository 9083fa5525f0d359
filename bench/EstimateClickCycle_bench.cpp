// The estimate's click cycle on a workbook of the calculation workbook's
// size: write 20 cells, recalculate the whole workbook three times (with the
// used area recomputed between the first two, as the estimate does), read
// the 9 chapter costs. Runs under upward rounding, as the estimate does.

#include "EstimateWorkbook.h"

#include <benchmark/benchmark.h>

#include <cfenv>

namespace {

void EstimateClickCycle(benchmark::State& state)
{
    sheet::Workbook book;
    bench::buildEstimateWorkbook(book);
    sheet::Sheet& calc = book.sheet(0);
    int formulas = 0;
    calc.forEachCell([&formulas](sheet::CellAddress, const sheet::Cell& c) { formulas += c.hasFormula(); });
    const std::vector<QString> cells = bench::clickedCells();
    double factor = 1.0;
    double checksum = 0;
    std::fesetround(FE_UPWARD);
    for (auto _ : state) {
        factor = factor == 1.0 ? 1.15 : 1.0;
        for (std::size_t w = 0; w < cells.size(); ++w)
            calc.setNumber(cells[w], w % 2 ? factor : 1.0 / factor);
        book.recalculate();
        calc.recomputeUsedArea();
        book.recalculate();
        book.recalculate();
        for (int ch = 0; ch < bench::kChapters; ++ch)
            checksum += calc.number(5, bench::costRow(ch));
    }
    std::fesetround(FE_TONEAREST);
    benchmark::DoNotOptimize(checksum);
    state.counters["formulas"] = formulas;
    state.counters["us_per_cycle"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(EstimateClickCycle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
