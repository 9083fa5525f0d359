// The office automation with our own LibreOffice: its start, and one full fill
// of the sample contract (145 replacements) and invoice (143) with the office
// already running. Each figure is one repetition per run; read the medians.
#include "platform/office/SampleFill.h"

#include "platform/office/ExcelApplication.h"
#include "platform/office/Office.h"
#include "platform/office/OfficeTestEnvironment.h"
#include "platform/office/WordApplication.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>


namespace {

const QString kTemplates = QStringLiteral(KERBO_PROGRAM_DIR "/Шаблоны документов/");

// Ends the office without timing and, in the fresh-profile case, deletes its profile folder. Only
// ensureRunning is timed, starting either from nothing or from the profile the previous start
// left.
void officeStart(benchmark::State& state, bool freshProfile)
{
    office::Office& office = office::Office::instance();
    for (auto _ : state) {
        state.PauseTiming();
        office.end();
        if (freshProfile)
            QDir(office.settings().profileDir).removeRecursively();
        state.ResumeTiming();
        office.ensureRunning();
    }
}

void benchWordFill(benchmark::State& state)
{
    const auto fill = wordFill();
    office::WordApplication word;
    for (auto _ : state) {
        // Opening the template and clearing the find formatting are paused out; only the
        // replacements are timed.
        state.PauseTiming();
        word.documents().add(kTemplates + QStringLiteral("Договор на проектирование.doc"));
        word.selection().find().clearFormatting();
        state.ResumeTiming();
        for (const auto& [key, value] : fill) {
            office::Find& find = word.selection().find();
            // Each key searches with continue wrap and replaces every whole-word match, so a key
            // found anywhere in the document is replaced in one call.
            find.setWrap(office::WdFindContinue);
            find.execute({.findText = key, .replaceWith = value, .matchWholeWord = true, .replace = office::WdReplaceAll});
        }
        state.PauseTiming();
        word.closeActiveDocument();
        state.ResumeTiming();
    }
    // Counts the key and value pairs applied per fill.
    state.counters["replacements"] = static_cast<double>(fill.size());
}

void benchExcelFill(benchmark::State& state)
{
    const auto fill = excelFill();
    office::ExcelApplication excel;
    for (auto _ : state) {
        state.PauseTiming();
        office::Workbook& book = excel.workbooks().add(kTemplates + QStringLiteral("Счет на оплату.xls"));
        state.ResumeTiming();
        for (const auto& [key, value] : fill)
            excel.cells().replace(key, value, office::XlPart, office::XlByRows, false);
        state.PauseTiming();
        book.close();
        state.ResumeTiming();
    }
    state.counters["replacements"] = static_cast<double>(fill.size());
}

// Times only opening a new document from the contract template; closing is paused out.
void documentsAdd(benchmark::State& state)
{
    office::WordApplication word;
    for (auto _ : state) {
        word.documents().add(kTemplates + QStringLiteral("Договор на проектирование.doc"));
        state.PauseTiming();
        word.closeActiveDocument();
        state.ResumeTiming();
    }
}

} // namespace

// Each repetition is a single iteration, so every start is its own sample; only the aggregates
// across repetitions are reported.
BENCHMARK_CAPTURE(officeStart, fresh_profile, true)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(officeStart, existing_profile, false)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(documentsAdd)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(benchWordFill)->Name("wordFill/contract_145")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(benchExcelFill)->Name("excelFill/invoice_143")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir scratch;
    // The office runs headless, with its profile inside the scratch folder.
    testing_support::UseOwnHeadlessOffice(scratch.filePath(QStringLiteral("profile")), QStringLiteral("kerbo-bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Ended explicitly before return, while the scratch folder holding its profile still exists.
    office::Office::instance().end();
    return 0;
}
