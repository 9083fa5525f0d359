// The estimate's recalculation end to end on the installed calculation
// workbook, loaded once as the program loads it; the time per iteration is
// the time of one cycle:
//
// WorkbookCycle: per cycle, write the nine quantities, then the estimate
//   calculation as RecalcTabs runs it (three evaluations of the workbook
//   under upward rounding, the first sheet once more for chapter 5, nine
//   cost cells read, rounding, coefficient and VAT).
// ProjectCycle: the same through the data module with a working copy of the
//   empty project: a quantity typed into the project, then RecalcTabs in its
//   applying form, which posts it to the database and writes the quantities.

#include "core/ChapterTables.h"
#include "core/CalcWorkbookCosts.h"
#include "core/EstimateCalculation.h"
#include "core/Configuration.h"
#include "core/Paths.h"
#include "core/RecalcTabs.h"
#include "core/TDM.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

const QString kBases = QStringLiteral(KERBO_PROGRAM_DIR "/DB/");

// Quantities inside the tables of every chapter, moved a little each cycle.
double quantity(int chapter, std::int64_t cycle)
{
    static const double base[] = {3758, 1200, 800, 3, 2500, 2, 1500, 2.5, 1000};
    return base[chapter - 1] + static_cast<double>(cycle % 7) * 0.25;
}

void WorkbookCycle(benchmark::State& state)
{
    sheet::Workbook calc;
    LoadCalculationWorkbook(calc, kBases + QStringLiteral("calc.xls"));
    CalcWorkbookCosts costs(calc);
    EstimateInputs inputs;
    inputs.switchedOn.fill(true);
    inputs.inflationCoefficient = 1.1;
    inputs.vatRate = 20;
    std::int64_t cycle = 0;
    Money total;
    for (auto _ : state) {
        for (int n = 1; n <= kChapterCount; ++n) {
            inputs.quantities[n - 1] = quantity(n, cycle);
            calc.sheet(0).setNumber(chapters::chapterTable(n).quantityCell, inputs.quantities[n - 1]);
        }
        total += CalculateEstimate(costs, inputs).EstimateTotal;
        ++cycle;
    }
    benchmark::DoNotOptimize(total);
    int formulas = 0;
    for (int i = 0; i < calc.sheetCount(); ++i)
        calc.sheet(i).forEachCell([&formulas](sheet::CellAddress, const sheet::Cell& c) { formulas += c.hasFormula(); });
    state.counters["formulas"] = formulas;
}

// The data module on copies of the core database and the empty project.
class WorkingProject {
public:
    WorkingProject()
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        Paths& p = paths();
        p.ConnectionTemplate = QStringLiteral("file:%s?mode=rw");
        p.CoreDatabaseFile = copy(QStringLiteral("core.mdb"));
        DM = new TDM;
        LoadCalculationWorkbook(DM->XLSCalculator, kBases + QStringLiteral("calc.xls"));
        DM->CORE.setConnectionString(db::Connection::connectionString(p.ConnectionTemplate, p.CoreDatabaseFile));
        for (db::Query* query : DM->CORE.queries())
            query->open();
        OpenProjectDatabase(copy(QStringLiteral("dummy.mdb")));
        DM->TCh.edit();
        for (int n = 1; n <= kChapterCount; ++n)
            DM->TCh.fieldByName(QStringLiteral("En%1").arg(n)).setAsBoolean(true);
        DM->TCh.post();
        DM->FieldVal.edit();
        for (int n = 1; n <= kChapterCount; ++n)
            DM->FieldVal.fieldByName(QStringLiteral("FieldVal%1").arg(n)).setAsFloat(quantity(n, 0));
        DM->FieldVal.post();
    }
    ~WorkingProject()
    {
        delete DM;
        DM = nullptr;
    }
    WorkingProject(const WorkingProject&) = delete;
    WorkingProject& operator=(const WorkingProject&) = delete;

private:
    QString copy(const QString& name)
    {
        const QString target = dir_.filePath(name);
        if (!QFile::copy(kBases + name, target))
            throw std::runtime_error("cannot copy " + name.toStdString());
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    QTemporaryDir dir_;
};

void ProjectCycle(benchmark::State& state)
{
    WorkingProject project;
    db::Field& typed = DM->FieldVal.fieldByName(QStringLiteral("FieldVal1"));
    std::int64_t cycle = 0;
    for (auto _ : state) {
        typed.setAsFloat(quantity(1, ++cycle));
        RecalcTabs(0, true);
    }
    benchmark::DoNotOptimize(StoredEstimate().EstimateTotal);
}

BENCHMARK(WorkbookCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProjectCycle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
