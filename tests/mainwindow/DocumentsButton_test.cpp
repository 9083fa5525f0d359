#include "TestProgram.h"
// The documents button of the started program: its right-click menu offers
// the templates folder, and a click posts the estimate and opens the
// template dialog on the templates folder with the templates' one filter.

#include "ModalScript.h"
#include "core/TDM.h"
#include "documents/UserTemplates.h"
#include "mainwindow/TMainForm.h"
#include "support/ProgramTestMain.h"

#include <QAction>
#include <QFrame>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class DocumentsButtonTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> program;

private slots:
    void init()
    {
        program = std::make_unique<TestProgram>(QStringList(), [](const testing_support::TempDir& dir) {
            dir.write(QStringLiteral("Шаблоны документов/Служебная записка.txt"), "#ОБЪЕКТ\r\n");
        });
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
    }

    void cleanup() { program.reset(); }

    void buttonAndItsMenu()
    {
        QPushButton* button = MainForm->bsSkinSpeedButton1;
        QVERIFY(button);
        QCOMPARE(button->objectName(), QStringLiteral("bsSkinSpeedButton1"));
        QCOMPARE(button->text(), QStringLiteral("Документы"));
        QCOMPARE(button->parentWidget(), static_cast<QWidget*>(MainForm->ReportPanel));
        QVERIFY(button->isVisible());
        QCOMPARE(MainForm->UniPopUp->objectName(), QStringLiteral("UniPopUp"));
        QCOMPARE(MainForm->N5->text(), QStringLiteral("Редактор"));
        MainForm->UniPopUpPopup(button);
        QVERIFY(MainForm->N5->isVisible());
        MainForm->UniPopUpPopup(MainForm->BTN_EditMode);
        QVERIFY(!MainForm->N5->isVisible());
    }

    void clickPostsTheEstimateAndOffersTheTemplates()
    {
        QSignalSpy recalculated(DM, &TDM::EstimateTotalChanged);
        ModalScript script;
        script.cancel();
        QTest::mouseClick(MainForm->bsSkinSpeedButton1, Qt::LeftButton);
        QVERIFY(script.done());
        // Cancelling still leaves the estimate recalculated.
        QVERIFY(!recalculated.isEmpty());
        QCOMPARE(QDir(script.dialogFolder()).canonicalPath(), QDir(program->file(QStringLiteral("Шаблоны документов"))).canonicalPath());
        QCOMPARE(script.dialogSelection().size(), 0);
        QCOMPARE(script.dialogFilters(), QStringList{documents::kUserTemplatesFilter});
    }
};

KERBO_PROGRAM_TEST_MAIN(DocumentsButtonTest)
#include "DocumentsButton_test.moc"
