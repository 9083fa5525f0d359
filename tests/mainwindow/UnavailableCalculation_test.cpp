// The program started without a usable calculation workbook: it says so and
// goes on, but shows no figure as if computed, and the document commands
// and the coefficient picker say why they cannot work instead of making a
// document whose figures would disagree with the window.

#include "ModalScript.h"
#include "TestProgram.h"

#include "core/EstimateCalculation.h"
#include "core/Paths.h"
#include "core/TDM.h"
#include "mainwindow/TMainForm.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include "support/MessageBoxWatch.h"
#include "support/ProgramTestMain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using testing_support::MessageBoxWatch;
using testing_support::TempDir;

// Each function runs once per global row; init starts a fresh program and cleanup releases it.
class UnavailableCalculationTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> program;
    // Holds the full workbook path as the program reports it, read from paths() after the start.
    QString workbook;

private slots:
    // Both rows start the program without a usable workbook. An empty content only removes the
    // copied file, while the other row writes bytes that are not a workbook.
    void initTestCase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("damaged") << QByteArray("not an Excel file");
    }

    void init()
    {
        QFETCH_GLOBAL(QByteArray, content);
        // The watch is set up before the program starts, so the message shown during start-up is
        // recorded and answered with Ok.
        MessageBoxWatch told({QMessageBox::Ok});
        // The prepare step runs after the installed bases are copied and before the start, so it
        // replaces the calc.xls that was just copied. Capturing content by reference holds because
        // the lambda is called inside the constructor.
        program = std::make_unique<TestProgram>(QStringList(), [&content](const TempDir& dir) {
            QFile::remove(dir.file(QStringLiteral("DB/calc.xls")));
            if (!content.isEmpty())
                dir.write(QStringLiteral("DB/calc.xls"), content);
        });
        workbook = paths().BasesPath + QStringLiteral("calc.xls");
        // Exactly one message is expected: the fixed text followed by the full workbook path.
        QCOMPARE(told.texts(), QStringList{QStringLiteral("невозможно загрузить файл вычислений: ") + workbook});
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
    }

    void cleanup() { program.reset(); }

    void theTotalSaysTheCalculationIsUnavailable()
    {
        widgets::DBCheckBox* chapter = MainForm->ACheck[0];
        // The chapter is clicked only while it is off, so the click never switches it off. The
        // click lands near the box's left edge.
        if (!chapter->isChecked())
            QTest::mouseClick(chapter, Qt::LeftButton, Qt::NoModifier, QPoint(8, chapter->height() / 2));
        auto* area = qobject_cast<widgets::DBNumberEdit*>(MainForm->TabField[0]);
        area->setFocus(Qt::TabFocusReason);
        area->lineEdit()->selectAll();
        QTest::keyClicks(area->lineEdit(), QStringLiteral("1000"));
        // Moving focus away commits the typed area, which the FieldVal1 check confirms as 1000.
        MainForm->CONF_OBJECT->setFocus(Qt::TabFocusReason);
        QCOMPARE(DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).asFloat(), 1000.0);

        // Even with the chapter on and an area of 1000, no figure appears: the value is null and
        // the text is empty. The placeholder explains why, the tooltip names the workbook, and the
        // stored total stays at a default Money.
        QVERIFY(MainForm->AllCost->value().isNull());
        QCOMPARE(MainForm->AllCost->lineEdit()->text(), QString());
        QCOMPARE(MainForm->AllCost->lineEdit()->placeholderText(), QStringLiteral("расчёт недоступен"));
        QVERIFY(MainForm->AllCost->toolTip().contains(workbook));
        QCOMPARE(StoredEstimate().EstimateTotal, Money());
        // Asking for a recalculation changes nothing.
        MainForm->AllCostEditButtons0Click();
        QVERIFY(MainForm->AllCost->value().isNull());
    }

    // command is the object name of a button, except DOGOVOR_KOEFF, which is driven through its
    // edit-button handler instead.
    void documentCommandsAndThePickerSayWhy_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("Смета") << "BTN_Report" << "Документ не может быть составлен.";
        QTest::newRow("Документы") << "bsSkinSpeedButton1" << "Документ не может быть составлен.";
        QTest::newRow("picker") << "DOGOVOR_KOEFF" << "Подбор коэффициента невозможен.";
    }

    void documentCommandsAndThePickerSayWhy()
    {
        QFETCH(QString, command);
        QFETCH(QString, refusal);
        // The script must be armed before the command runs, so that it presses Ok on the refusal.
        ModalScript script;
        script.press(QMessageBox::Ok);
        if (command == QStringLiteral("DOGOVOR_KOEFF"))
            MainForm->DOGOVOR_KOEFFEditButtons0Click();
        else
            QTest::mouseClick(MainForm->findChild<QPushButton*>(command), Qt::LeftButton);
        QTRY_VERIFY(script.done());
        // Said at once: no estimate, no template dialog, no picker first.
        const QString text = script.texts().value(0);
        // The message must open with the refusal line and a newline, and it must name the workbook
        // path somewhere in it.
        QVERIFY2(text.startsWith(refusal + u'\n'), qPrintable(text));
        QVERIFY2(text.contains(workbook), qPrintable(text));
        // No .xls file in the temporary folder shows that no document workbook was produced before
        // the refusal.
        QCOMPARE(QDir(paths().TEMPPath).entryList({QStringLiteral("*.xls")}, QDir::Files), QStringList());
    }
};

KERBO_PROGRAM_TEST_MAIN(UnavailableCalculationTest)

#include "UnavailableCalculation_test.moc"
