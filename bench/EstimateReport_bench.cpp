// The whole estimate report in the process, on the started program with a
// project of all nine chapters: load "new.xls" with its password, fill the
// nine chapters and the keys, hide the absent rows, recalculate and write
// the workbook (the viewer is not started). Also its load and write alone.
// KERBO_BENCH_KEEP=<file> keeps the last workbook written, for
// estimate_report_libreoffice.py.

#include "TestProgram.h"
#include "core/Paths.h"
#include "core/RecalcTabs.h"
#include "core/TDM.h"
#include "documents/TxlsReportII.h"
#include "platform/widgets/Application.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

namespace {

// Marker text given to every Hide_NullRows call below, together with 1, 12 and 400, so
// EstimateReport and FillAndHide time the same hiding work.
const QString kAbsent = QStringLiteral("Отсутствует");

// Opens the record for editing and sets one field. The post happens only if the query is still in
// the edit state afterwards; otherwise the value is left unposted.
void setAndPost(db::Query& query, const QString& field, const QVariant& value)
{
    query.edit();
    query.fieldByName(field).setValue(value);
    if (query.state() == db::State::Edit)
        query.post();
}

// Switches on all nine chapters, gives each one a quantity and sets two project fields, then runs
// RecalcTabs once in its applying form. main calls this before any benchmark, so every iteration
// reads the same project.
void nineChapters()
{
    // Indexed by chapter minus one, so chapter 5 gets 1200.
    const double quantities[] = {350, 820, 140, 6, 1200, 2, 4300, 900, 2600};
    for (int n = 1; n <= 9; ++n) {
        setAndPost(DM->TCh, QStringLiteral("En%1").arg(n), true);
        setAndPost(DM->FieldVal, QStringLiteral("FieldVal%1").arg(n), quantities[n - 1]);
    }
    setAndPost(DM->P, QStringLiteral("З_Объект"), QStringLiteral("Склад №3"));
    setAndPost(DM->P, QStringLiteral("Номер"), QStringLiteral("7"));
    RecalcTabs(0, true);
}

QString target()
{
    // Every write goes to this one file in the temporary folder and replaces the last one. The
    // copy kept for KERBO_BENCH_KEEP is taken from here.
    return paths().TEMPPath + QStringLiteral("Смета №7.xls");
}

void EstimateReport(benchmark::State& state)
{
    for (auto _ : state) {
        TxlsReportII writer;
        if (!writer.LoadTemplate(paths().BasesPath + QStringLiteral("new.xls"))) {
            // After SkipWithError the loop must be left, so the benchmark returns at once.
            state.SkipWithError("the template did not load");
            return;
        }
        writer.fillTemplate_with_MainTables();
        writer.fillTemplate_with_Keys();
        writer.Hide_NullRows(kAbsent, 1, 12, 400);
        if (!writer.SaveResults(target(), false)) {
            state.SkipWithError("the workbook was not written");
            return;
        }
    }
    const QByteArray keep = qgetenv("KERBO_BENCH_KEEP");
    if (!keep.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        QFile::remove(QString::fromUtf8(keep));
        QFile::copy(target(), QString::fromUtf8(keep));
    }
}
BENCHMARK(EstimateReport)->Unit(benchmark::kMillisecond);

void LoadTemplate(benchmark::State& state)
{
    for (auto _ : state) {
        TxlsReportII writer;
        benchmark::DoNotOptimize(writer.LoadTemplate(paths().BasesPath + QStringLiteral("new.xls")));
    }
}
BENCHMARK(LoadTemplate)->Unit(benchmark::kMillisecond);

void FillAndHide(benchmark::State& state)
{
    for (auto _ : state) {
        // Construction and loading are paused out, so only filling and hiding are timed.
        state.PauseTiming();
        TxlsReportII writer;
        writer.LoadTemplate(paths().BasesPath + QStringLiteral("new.xls"));
        state.ResumeTiming();
        writer.fillTemplate_with_MainTables();
        writer.fillTemplate_with_Keys();
        writer.Hide_NullRows(kAbsent, 1, 12, 400);
    }
}
BENCHMARK(FillAndHide)->Unit(benchmark::kMillisecond);

void SaveResults(benchmark::State& state)
{
    // Loaded and filled once, without hiding rows; each iteration writes the same workbook again.
    TxlsReportII writer;
    writer.LoadTemplate(paths().BasesPath + QStringLiteral("new.xls"));
    writer.fillTemplate_with_MainTables();
    writer.fillTemplate_with_Keys();
    for (auto _ : state)
        benchmark::DoNotOptimize(writer.SaveResults(target(), false));
}
BENCHMARK(SaveResults)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application is created, since Qt picks its platform plugin at construction;
    // no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    widgets::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kerbo"));
    TestProgram program;
    nineChapters();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
