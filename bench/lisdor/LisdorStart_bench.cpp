// From start to the first paint of the estimate template in the viewer:
// the whole program started and ended by the clock (offscreen, so it runs
// anywhere), and in process loading the workbook with its password, alone
// and followed by laying out and painting a 1366x768 screenful of it.

#include "Document.h"
#include "SheetView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

const QString kTemplate = QStringLiteral(KERBO_PROGRAM_DIR "/DB/new.xls");
const QString kPassword = QStringLiteral("908172");

void StartToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(KERBO_PROGRAM_DIR "/lisdor"),
                {QStringLiteral("--exit-after-paint"), kTemplate, QStringLiteral("--password"), kPassword});
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            state.SkipWithError("lisdor did not paint and end");
    }
}
BENCHMARK(StartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

void LoadTemplate(benchmark::State& state)
{
    for (auto _ : state) {
        lisdor::Document d;
        d.load(kTemplate, kPassword);
        benchmark::DoNotOptimize(d.sheetCount());
    }
}
BENCHMARK(LoadTemplate)->Unit(benchmark::kMillisecond);

// Loading, laying out the sheet and painting a screenful of it.
void FileToPixels(benchmark::State& state)
{
    for (auto _ : state) {
        lisdor::Document d;
        d.load(kTemplate, kPassword);
        lisdor::SheetView view;
        view.resize(1366, 768);
        view.setDocument(&d);
        QImage image(1366, 768, QImage::Format_RGB32);
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(FileToPixels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
