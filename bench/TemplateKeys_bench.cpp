// Sums in words and the values of one fill of the template keys, on a copy
// of the installed empty project with every party and caption set.

#include "documents/KeyValues.h"
#include "documents/NStrings.h"
#include "documents/Rouble.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace {

void MoneyToWords(benchmark::State& state)
{
    // Argument 1 runs the digits form and 0 the other, in the order they are registered.
    const bool asDigits = state.range(0) != 0;
    // Four amounts, from zero up to a count near the signed 64-bit maximum of about 9.22e18.
    // SetItemsProcessed below multiplies by this four, so the reported rate counts amounts.
    const Money amounts[] = {Money::fromCount(0), Money::fromCount(2345000), Money::fromCount(12345678900),
                             Money::fromCount(8888888888888888888LL)};
    for (auto _ : state)
        for (Money amount : amounts)
            benchmark::DoNotOptimize(documents::MoneyToWords(asDigits, amount));
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(MoneyToWords)->Arg(1)->Arg(0);

void SurnameWithInitials(benchmark::State& state)
{
    const QString name = QStringLiteral("Сидоров Сидор Сидорович");
    for (auto _ : state)
        benchmark::DoNotOptimize(documents::SurnameWithInitials(name));
}
BENCHMARK(SurnameWithInitials);

// A project copy with a customer, a contractor of forty fields and their captions.
class Project {
public:
    // Works on a copy of the installed empty project in the temporary folder. It opens three
    // queries on one connection and edits one record of each before the captions file is written.
    Project()
    {
        const QString file = dir_.filePath(QStringLiteral("project.mdb"));
        QFile::copy(QStringLiteral(KERBO_PROGRAM_DIR "/DB/dummy.mdb"), file);
        connection_.setConnectionString(db::Connection::connectionString(QStringLiteral("file:%s?mode=rw"), file));
        P.setSql(QStringLiteral("SELECT * FROM [проект]"));
        PA.setSql(QStringLiteral("SELECT * FROM AGENT"));
        FA.setSql(QStringLiteral("SELECT * FROM FIRM"));
        for (db::Query* q : {&P, &PA, &FA})
            q->open();
        P.edit();
        P.fieldByName(QStringLiteral("Дата")).setAsDate(QDate(2024, 3, 5));
        P.fieldByName(QStringLiteral("Дата договора")).setAsDate(QDate(2024, 2, 1));
        P.fieldByName(QStringLiteral("Основание")).setAsString(QStringLiteral("Монтаж СИСТЕМЫ"));
        P.post();
        PA.edit();
        PA.fieldByName(QStringLiteral("Полное наименование")).setAsString(QStringLiteral("ООО «Ромашка»"));
        PA.fieldByName(QStringLiteral("РукФИО")).setAsString(QStringLiteral("Сидоров Сидор Сидорович"));
        PA.post();
        FA.edit();
        FA.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("ООО «Звезда»"));
        // Fills Info1 to Info40 of the contractor record, each with a text carrying its own
        // number.
        for (int i = 1; i <= 40; ++i)
            FA.fieldByName(QStringLiteral("Info%1").arg(i)).setAsString(QStringLiteral("Фамилия%1 Имя Отчество").arg(i));
        FA.post();
        // The captions file has two sections with CRLF line ends: forty entries Edit1 to Edit40
        // under Tab25 and nine under TabMore, for example Edit3=ПОЛЕ 3.
        QByteArray captions = "[Tab25]\r\n";
        for (int i = 1; i <= 40; ++i)
            captions += QStringLiteral("Edit%1=ПОЛЕ %1\r\n").arg(i).toUtf8();
        captions += "[TabMore]\r\n";
        for (int i = 1; i <= 9; ++i)
            captions += QStringLiteral("Edit%1=ДОП %1\r\n").arg(i).toUtf8();
        QFile ini(dir_.filePath(QStringLiteral("infostr.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(captions);
        ini.close();

        sources.project = &P;
        sources.customer = &PA;
        sources.contractor = &FA;
        sources.customerFieldText = QStringLiteral("ООО «Ромашка»");
        sources.today = QDate(2026, 12, 12);
        // The three counts are consistent: 2345000 + 11725000 = 14070000.
        sources.figures.EstimateVat = Money::fromCount(2345000);
        sources.figures.EstimateWithCoefficient = Money::fromCount(11725000);
        sources.figures.EstimateTotal = Money::fromCount(14070000);
        sources.captionsFile = ini.fileName();
        // As in use, the captions file was written well before the fill: a
        // file changed within the last second is read again at every fill.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }

    // Declared first, so the folder outlives the connection and the queries, since members are
    // destroyed in reverse order.
    QTemporaryDir dir_;
    db::Connection connection_;
    // The queries take connection_ in their initializers, so they must stay declared after it.
    db::Query P{connection_, QStringLiteral("P")};
    db::Query PA{connection_, QStringLiteral("PA")};
    db::Query FA{connection_, QStringLiteral("FA")};
    documents::KeySources sources;
};

void BuildFillSteps(benchmark::State& state)
{
    // Russian format settings are set globally before the project is built and stay in force for
    // the rest of the run.
    format::settings() = format::russianSettings();
    Project project;
    // The argument is cast to the filler enum; the registration's argument name records the
    // mapping 0 Word, 1 Excel, 2 Workbook.
    const auto filler = static_cast<documents::Filler>(state.range(0));
    std::size_t steps = 0;
    for (auto _ : state) {
        auto built = documents::BuildFillSteps(filler, project.sources);
        steps = built.size();
        benchmark::DoNotOptimize(built);
    }
    // Reports how many steps the last build produced.
    state.counters["steps"] = double(steps);
}
BENCHMARK(BuildFillSteps)->ArgName("Word0_Excel1_Workbook2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
