#include "ProgramFixture.h"

#include "core/Paths.h"
#include "core/ProgramMain.h"
#include "core/TDM.h"
#include "core/TMainForm.h"
#include "core/TPreloadForm.h"
#include "mkworkbook/DescriptionParser.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBNumberEdit.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

void copyInstalledBases(const testing_support::TempDir& dir)
{
    const QDir bases(QStringLiteral(KERBO_PROGRAM_DIR "/DB"));
    for (const QString& name : bases.entryList(QDir::Files)) {
        QFile file(bases.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the installed bases");
        dir.write(QStringLiteral("DB/") + name, file.readAll());
    }
}

} // namespace

ProgramFixture::ProgramFixture()
    : preload_(std::make_unique<TPreloadForm>())
{
    copyInstalledBases(dir_);
    CreateInstancesAndInit(*preload_, dir_.path(), {});
    if (!DM->WORK.isConnected()) {
        // Start-up without the project files: the empty project, as a new one starts.
        QFile::remove(paths().TEMPDB);
        QFile::copy(paths().TemplateDatabaseFile, paths().TEMPDB);
        OpenProjectDatabase(paths().TEMPDB);
    }
}

ProgramFixture::~ProgramFixture()
{
    ReleaseInstances();
}

void ProgramFixture::loadCalcWorkbook()
{
    using namespace mkworkbook;
    const WorkbookSource source =
        parseWorkbookDescription(QStringLiteral(KERBO_TEST_DATA "/../../data/workbooks/calc.wbk"));
    sheet::Workbook& workbook = DM->XLSCalculator;
    workbook.clear();
    for (const SheetSource& s : source.sheets)
        workbook.addSheet(s.name);
    for (int index = 0; index < int(source.sheets.size()); ++index) {
        sheet::Sheet& target = workbook.sheet(index);
        for (const CellSource& cell : source.sheets[size_t(index)].cells) {
            switch (cell.kind) {
            case CellKind::Text:
            case CellKind::InputText:
                target.setText(cell.column, cell.row, cell.text);
                break;
            case CellKind::Number:
            case CellKind::Input:
                target.setNumber(cell.column, cell.row, cell.number);
                break;
            case CellKind::Formula:
                target.setFormula(cell.column, cell.row, cell.text, sheet::formula::Notation::Invariant);
                break;
            }
        }
    }
    workbook.recalculate();
}

QWidget* ProgramFixture::mainControl(const QString& name)
{
    if (auto* own = MainForm->findChild<QWidget*>(name))
        return own;
    QWidget* control = nullptr;
    if (name.startsWith(QLatin1String("ACheck"))) {
        auto* box = new widgets::DBCheckBox(MainForm);
        box->setDataSource(&DM->TChData);
        box->setDataField(QStringLiteral("En") + name.mid(6));
        control = box;
    } else {
        auto* edit = new widgets::DBNumberEdit(MainForm);
        edit->setDataSource(&DM->FieldValData);
        edit->setDataField(QStringLiteral("FieldVal") + name.mid(3, 1));
        control = edit;
    }
    control->setObjectName(name);
    return control;
}
