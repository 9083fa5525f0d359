// One whole request of each filler on the sample templates with our office
// already running: the contract (145 replacements) and the invoice (143),
// from a real project database with every party set. A request is the new
// document from the template, the values, the replacements and the hand-over
// (in this display-less run the document is closed there). The office's start
// is measured alone. One repetition per run; read the medians.
#include "SampleProject.h"

#include "documents/ExcelFiller.h"
#include "documents/KeyValues.h"
#include "documents/WordFiller.h"
#include "platform/office/Office.h"
#include "platform/office/OfficeTestEnvironment.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>


namespace {

const QString kTemplates = QStringLiteral(KERBO_PROGRAM_DIR "/Шаблоны документов/");

testing_support::SampleProject& project()
{
    static testing_support::SampleProject sample;
    return sample;
}

documents::SourcesReader reader()
{
    return [] { return project().sources(); };
}

void officeStart(benchmark::State& state)
{
    office::Office& office = office::Office::instance();
    for (auto _ : state) {
        state.PauseTiming();
        office.end();
        state.ResumeTiming();
        office.ensureRunning();
    }
}

void wordRequest(benchmark::State& state)
{
    documents::WordFiller filler(reader());
    office::Office::instance().ensureRunning();
    for (auto _ : state)
        filler.FillWordTemplate(kTemplates + QStringLiteral("Договор на проектирование.doc"));
    state.counters["replacements"] = static_cast<double>(documents::BuildFillSteps(documents::Filler::Word, project().sources()).size());
}

void excelRequest(benchmark::State& state)
{
    documents::ExcelFiller filler(reader());
    QTemporaryDir reports;
    filler.setReportsFolder(reports.path());
    office::Office::instance().ensureRunning();
    for (auto _ : state)
        filler.OpenTemplateInExcel(kTemplates + QStringLiteral("Счет на оплату.xls"));
    state.counters["replacements"] = static_cast<double>(documents::BuildFillSteps(documents::Filler::Excel, project().sources()).size());
}

} // namespace

BENCHMARK(officeStart)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(wordRequest)->Name("wordRequest/contract")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(excelRequest)->Name("excelRequest/invoice")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing_support::UseProgramFormatSettings();
    project().apply({});
    QTemporaryDir scratch;
    testing_support::UseOwnHeadlessOffice(scratch.filePath(QStringLiteral("profile")), QStringLiteral("kerbo-fillers-bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    office::Office::instance().end();
    return 0;
}
