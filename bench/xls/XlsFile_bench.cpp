// Loading and writing a workbook the size of the program's largest template: about 400
// rows, a few hundred formulas, texts, number formats and hidden rows.

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/biff/crypto/Rc4StandardKey.h"
#include "platform/sheet/biff/crypto/StreamCipher.h"
#include "platform/sheet/formula/Parser.h"

#include <QFile>

#include <memory>

#include <benchmark/benchmark.h>

using namespace sheet;
using namespace sheet::biff;

namespace {

// Builds one sheet of 400 rows plus a total. Column A holds 1 to 400, B a text, D and E numbers,
// with E in the three-decimal style. There are 300 money formulas (rows where r % 4 is not 3), 45
// text formulas (r % 9 == 0) and one SUM, 346 formulas in all, and 40 rows (r % 10 == 5) are
// hidden.
void fillWorkbook(Workbook& wb) {
    Sheet& s = wb.addSheet(QString::fromUtf8("Смета"));
    const std::uint16_t money = wb.styles().styleForFormat(QStringLiteral("#,##0.00"));
    const std::uint16_t factor = wb.styles().styleForFormat(QStringLiteral("0.000"));
    for (int r = 0; r < 400; ++r) {
        s.setNumber(0, r, r + 1);
        s.setText(1, r, r % 7 == 0 ? QString::fromUtf8("Отсутствует") : QString::fromUtf8("Работа по разделу %1").arg(r));
        s.setNumber(3, r, (r % 13) * 1.25);
        s.setNumber(4, r, 1 + (r % 5) * 0.1);
        s.setXf({4, r}, factor);
        if (r % 4 != 3) {
            // Rows are 0-based here but A1 references are 1-based, so row index 0 refers to D1 and
            // E1.
            s.setFormula({5, r}, formula::parseFormula(QStringLiteral("ROUND(D%1*E%1*1.18,2)").arg(r + 1)), Value::fromNumber(r));
            s.setXf({5, r}, money);
        }
        if (r % 9 == 0)
            s.setFormula({6, r}, formula::parseFormula(QStringLiteral("IF(D%1>0,\"Есть\",\"Отсутствует\")").arg(r + 1)),
                         Value::fromText(QString::fromUtf8("Есть")));
        if (r % 10 == 5) s.setRowHidden(r);
    }
    // Row index 400 is the 401st row, just below the data it sums.
    s.setFormula({5, 400}, formula::parseFormula(QStringLiteral("SUM(F1:F400)")), Value::fromNumber(1));
}

// Builds each byte image once, on first use, so the load and save benchmarks time only the file
// work. The slot is chosen only by whether the password is empty.
const QByteArray& workbookFile(const QString& password) {
    static QByteArray plain, encrypted;
    QByteArray& bytes = password.isEmpty() ? plain : encrypted;
    if (bytes.isEmpty()) {
        Workbook wb;
        fillWorkbook(wb);
        bytes = XlsFile().saveBytes(wb, password);
    }
    return bytes;
}

// A new workbook and reader are made each iteration; the bytes processed let the run report
// throughput over the file's size.
void load(benchmark::State& state, const QString& password) {
    const QByteArray& bytes = workbookFile(password);
    for (auto _ : state) {
        Workbook wb;
        XlsFile file;
        file.loadBytes(bytes, password, wb);
        benchmark::DoNotOptimize(wb.sheetCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void save(benchmark::State& state, const QString& password) {
    Workbook wb;
    XlsFile file;
    file.loadBytes(workbookFile(password), password, wb);
    // One changed cell, D11, so the save writes a workbook modified since the load.
    wb.sheet(0).setNumber(3, 10, 42);
    for (auto _ : state) benchmark::DoNotOptimize(file.saveBytes(wb, password).size());
}

// The estimate template of the program folder, with its password, as the report reads and writes it.
const QString kTemplate = QStringLiteral(KERBO_PROGRAM_DIR "/DB/new.xls");
const QString kTemplatePassword = QStringLiteral("908172");

// Read once. A missing or unreadable template gives empty bytes, which the benchmarks below turn
// into a skip.
const QByteArray& templateBytes() {
    static const QByteArray bytes = [] {
        QFile f(kTemplate);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

// The same template without its password, as other programs can read it.
const QByteArray& plainTemplateBytes() {
    static const QByteArray bytes = [] {
        if (templateBytes().isEmpty()) return QByteArray();
        Workbook wb;
        XlsFile file;
        // Loaded with the password and written back with none.
        file.loadBytes(templateBytes(), kTemplatePassword, wb);
        return file.saveBytes(wb);
    }();
    return bytes;
}

// Times the load alone: the workbook is freed outside the timing, as a program keeps what it
// loaded (and as the comparison with other readers measures them).
void loadTemplate(benchmark::State& state, const QByteArray& bytes, const QString& password) {
    // SkipWithError returns void, so its call can be returned directly.
    if (bytes.isEmpty()) return state.SkipWithError("no new.xls: build kerbo_program_folder");
    for (auto _ : state) {
        auto wb = std::make_unique<Workbook>();
        auto file = std::make_unique<XlsFile>();
        file->loadBytes(bytes, password, *wb);
        benchmark::DoNotOptimize(wb->sheetCount());
        // Freeing is paused out, so only construction and parsing count.
        state.PauseTiming();
        file.reset();
        wb.reset();
        state.ResumeTiming();
    }
}

// A report's save: a few cells and a row changed since the load.
void saveTemplate(benchmark::State& state, const QByteArray& bytes, const QString& password) {
    if (bytes.isEmpty()) return state.SkipWithError("no new.xls: build kerbo_program_folder");
    Workbook wb;
    XlsFile file;
    file.loadBytes(bytes, password, wb);
    // Sets D14 and hides the row at index 20, then saves repeatedly.
    wb.sheet(0).setNumber(3, 13, 1000);
    wb.sheet(0).setRowHidden(20);
    for (auto _ : state) benchmark::DoNotOptimize(file.saveBytes(wb, password).size());
}

void BM_LoadTemplate(benchmark::State& state) { loadTemplate(state, templateBytes(), kTemplatePassword); }
void BM_SaveTemplate(benchmark::State& state) { saveTemplate(state, templateBytes(), kTemplatePassword); }
void BM_LoadTemplatePlain(benchmark::State& state) { loadTemplate(state, plainTemplateBytes(), {}); }
void BM_SaveTemplatePlain(benchmark::State& state) { saveTemplate(state, plainTemplateBytes(), {}); }

// The cipher alone over a stream the template's size: records of 100 bytes.
void BM_StreamCipher(benchmark::State& state) {
    QByteArray stream;
    // 960 records, each a four-byte header and 100 bytes filled with the index's low byte: 99,840
    // bytes in all.
    for (int i = 0; i < 960; ++i) stream += QByteArray("\x03\x02\x64\x00", 4) + QByteArray(100, char(i));
    // The key is derived once outside the loop, so only the cipher is timed; each iteration passes
    // the same buffer.
    const auto key = Rc4StandardKey::generate(QStringLiteral("908172"));
    for (auto _ : state) {
        applyStreamCipher(stream, *key);
        benchmark::DoNotOptimize(stream.data());
    }
}

// The empty password loads the plain image, and the non-empty one the encrypted image built by
// workbookFile.
void BM_Load(benchmark::State& state) { load(state, {}); }
void BM_LoadWithPassword(benchmark::State& state) { load(state, QStringLiteral("908172")); }
void BM_Save(benchmark::State& state) { save(state, {}); }
void BM_SaveWithPassword(benchmark::State& state) { save(state, QStringLiteral("908172")); }

} // namespace

BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTemplatePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTemplatePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamCipher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWithPassword)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithPassword)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
