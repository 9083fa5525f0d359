// The chapter frames in the life of a project: the chapter defaults of a new
// project, saving them from the main window, and the figures of an opened
// project, computed from its chapters.

#include "ChapterFrameSupport.h"
#include "PricingModel.h"
#include "ProgramTestCase.h"
#include "core/EstimateCalculation.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/ProjectState.h"
#include "mainwindow/TMainForm.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBNumberEdit.h"
#include "support/ModalAnswer.h"

#include <QFile>
#include <QPushButton>

#include <cmath>

using testing_support::ModalAnswer;
using widgets::DBCheckBox;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty one compare
// equal.
QByteArray defaultsFileBytes()
{
    QFile file(paths().BasesPath + QStringLiteral("autoexec.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double allCost()
{
    return MainForm->AllCost->value().toDouble();
}

} // namespace

class ChapterProjectsTest : public ProgramTestCase {
    Q_OBJECT

public:
    // Builds the fixture with Project::AsStarted; the first test relies on it holding the
    // installed chapter defaults.
    ChapterProjectsTest()
        : ProgramTestCase(ProgramFixture::Project::AsStarted)
    {
    }

private slots:
    void theFirstNewProjectTakesTheInstalledChapterDefaults()
    {
        // autoexec.ini: chapters 1 and 2 on, chapter 8's factor 2 on, kinds of construction 1.
        QVERIFY(MainForm->ACheck[0]->isChecked());
        QVERIFY(MainForm->ACheck[1]->isChecked());
        QVERIFY(!MainForm->ACheck[2]->isChecked());
        QVERIFY(controlOf<DBCheckBox>(8, QStringLiteral("Tab8_Ch2"))->isChecked());
        QCOMPARE(fieldValue(1, QStringLiteral("Val14")).toDouble(), 1.0);
        QCOMPARE(controlOf<widgets::DBComboBox>(2, QStringLiteral("Tab2_Sel1"))->itemIndex(), 0);
        QCOMPARE(cell(QStringLiteral("E45")), 1.0);
        QCOMPARE(cell(QStringLiteral("E287")), 1.0);
        QCOMPARE(cellText(QStringLiteral("D67")), QStringLiteral("СОУЭ 1-го типа ="));
        QCOMPARE(cellText(QStringLiteral("D100")), QStringLiteral("1 рубежом защиты = "));
        // Taking the defaults at start-up must not mark the project as modified.
        QVERIFY(!ProjectModified);
        for (int n = 1; n <= 9; ++n)
            QVERIFY(!ChapterFrameOf(n)->PanelParametrov->isEnabled());
        // ChapterFrames is zero-based: slot 0 holds chapter 1's frame, which is either shown or at
        // least parented to INDEX_Panel.
        QCOMPARE(MainForm->ChapterFrames[0].data(), static_cast<QWidget*>(ChapterFrameOf(1)));
        QVERIFY(ChapterFrameOf(1)->isVisible() || ChapterFrameOf(1)->parentWidget() == MainForm->INDEX_Panel);
    }

    void theSaveDefaultsButtonWritesEveryChapterAfterItsQuestion()
    {
        shownFrame(3);
        clickBox(controlOf<DBCheckBox>(3, QStringLiteral("Tab3_Ch7")));
        // The bytes are captured after the tick, so an unchanged file after the No answer shows
        // nothing was written.
        const QByteArray before = defaultsFileBytes();
        {
            ModalAnswer no(QMessageBox::No);
            MainForm->BTN_SAVE_DEF->click();
            // ModalAnswer gives No to the question, and seen() confirms the question was actually
            // asked.
            QVERIFY(no.seen());
        }
        QCOMPARE(defaultsFileBytes(), before);
        {
            ModalAnswer yes(QMessageBox::Yes);
            MainForm->BTN_SAVE_DEF->click();
            QVERIFY(yes.seen());
        }
        const ini::IniFile file(paths().BasesPath + QStringLiteral("autoexec.ini"));
        QCOMPARE(file.readString(QStringLiteral("TAB3"), QStringLiteral("Tab3_Ch7"), {}), QStringLiteral("1"));
        // Only chapter 3 was changed, yet TAB9 and MAIN get entries too: the button saves every
        // chapter.
        QCOMPARE(file.readString(QStringLiteral("TAB9"), QStringLiteral("Tab9_Ch16"), {}), QStringLiteral("0"));
        QCOMPARE(file.readString(QStringLiteral("MAIN"), QStringLiteral("Tab1Enabled"), {}), QStringLiteral("1"));
        // The next new project starts with it.
        ModalAnswer dontSave(QMessageBox::No);
        QVERIFY(NewProject());
        QCOMPARE(dontSave.text(), QStringLiteral("Сохранить текущий файл?"));
        QVERIFY(controlOf<DBCheckBox>(3, QStringLiteral("Tab3_Ch7"))->isChecked());
        QCOMPARE(cell(QStringLiteral("E106")), 1.3);
    }

    void anOpenedProjectsFiguresAreComputedFromItsChapters()
    {
        shownFrame(1);
        static_cast<widgets::DBNumberEdit*>(MainForm->TabField[0])->setValue(1000);
        DM->ApplyChanges(true);
        clickBox(controlOf<DBCheckBox>(1, QStringLiteral("Tab1_Ch1")));
        const double withFactor = StoredEstimate().ChapterCosts[0].toDouble();
        // The stored cost is checked against the pricing model with E31 at 0.8, allowing 0.011 for
        // rounding.
        QVERIFY(std::abs(withFactor - pricing::chapterCost(1, 1000, {{QStringLiteral("E31"), 0.8}})) <= 0.011);
        const QString file = program->folder().file(QStringLiteral("с фактором.kbp"));
        CurrentProjectFile = file; // a plain save, no dialog
        QVERIFY(SaveProject(file));

        // Another project writes its own factors...
        QVERIFY(NewProject());
        QCOMPARE(cell(QStringLiteral("E31")), 1.0);
        // The new project must give a different stored cost, or the exact match after reopening
        // would prove nothing.
        QVERIFY(StoredEstimate().ChapterCosts[0].toDouble() != withFactor);

        // ...and opening the first one brings its figures back.
        QVERIFY(OpenProject(file));
        QVERIFY(controlOf<DBCheckBox>(1, QStringLiteral("Tab1_Ch1"))->isChecked());
        QCOMPARE(cell(QStringLiteral("E31")), 0.8);
        QCOMPARE(cell(QStringLiteral("D14")), 1000.0);
        // After opening, the stored cost equals the saved one exactly, the total field matches
        // EstimateTotal, and the project is left unmodified.
        QCOMPARE(StoredEstimate().ChapterCosts[0].toDouble(), withFactor);
        QCOMPARE(allCost(), StoredEstimate().EstimateTotal.toDouble());
        QVERIFY(!ProjectModified);
    }
};

QTEST_MAIN(ChapterProjectsTest)
#include "ChapterProjects_test.moc"
