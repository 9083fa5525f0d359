/*
 * Checks the coefficient picker against a fresh program in each test. Helpers set a chapter's
 * cost, switch chapters in DM->TCh and write the contract coefficient and VAT into DM->P, posting
 * each, and only then show KoeffCalcFrm. The tests read its desired cost and coefficient back as
 * doubles. The expected numbers follow coefficient = (desired / total, rounded to four places) /
 * VAT factor. OK writes the coefficient into the project for the main window to recalculate, while
 * Cancel leaves the project as it was.
 */
#include "ModalScript.h"
#include "TestProgram.h"

#include "core/EstimateCalculation.h"
#include "core/TDM.h"
#include "mainwindow/TKoeffCalcFrm.h"
#include "mainwindow/TMainForm.h"
#include "platform/format/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"

#include "support/MessageBoxWatch.h"
#include "support/ProgramTestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Posted before the picker shows, because the picker takes these values when it opens.
void setProject(double coefficient, double vat)
{
    DM->P.fieldByName(QStringLiteral("Договорный коэфф")).setAsFloat(coefficient);
    DM->P.fieldByName(QStringLiteral("НДС")).setAsFloat(vat);
    DM->P.post();
}

void switchChapter(int n, bool on)
{
    // Column "En<n>" switches chapter n, for example En1 for chapter 1.
    DM->TCh.fieldByName(QStringLiteral("En%1").arg(n)).setAsBoolean(on);
    DM->TCh.post();
}

double coefficient()
{
    return KoeffCalcFrm->DogCoeff->value().toDouble();
}

double desiredCost()
{
    return KoeffCalcFrm->UserCost->value().toDouble();
}

} // namespace

class KoeffCalcTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> program;

    // The picker shown over a project whose chapter 1 costs `cost`.
    void open(double cost, double projectCoefficient, double vat)
    {
        // The picker is shown only after the project is set up, since showing it is when it reads
        // cost, coefficient and VAT. For that reason withoutATotal shows it again.
        TestProgram::setChapterCost(1, cost);
        switchChapter(1, true);
        setProject(projectCoefficient, vat);
        KoeffCalcFrm->show();
        QVERIFY(QTest::qWaitForWindowExposed(KoeffCalcFrm));
    }

    void type(const QString& text)
    {
        QLineEdit* edit = KoeffCalcFrm->UserCost->lineEdit();
        KoeffCalcFrm->activateWindow();
        edit->setFocus();
        // Selected first, so the typed text replaces the value instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init()
    {
        program = std::make_unique<TestProgram>();
    }

    void cleanup()
    {
        // Hidden before the program goes, so no test starts with the picker still showing.
        KoeffCalcFrm->hide();
        program.reset();
    }

    void opensWithTheProjectsPriceAndCoefficient()
    {
        open(100000, 1.5, 20);
        QCOMPARE(KoeffCalcFrm->windowTitle(), QStringLiteral("Подбор повышающего коэффициента"));
        QVERIFY(KoeffCalcFrm->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(KoeffCalcFrm->CostTotal, Money::fromDouble(100000));
        QCOMPARE(KoeffCalcFrm->VatFactor, Money::fromDouble(1.2));
        // 100000 × 1.5 × 1.2 = 180000 is offered. Typing 150000 then gives 150000 / 100000 / 1.2 =
        // 1.25.
        QCOMPARE(desiredCost(), 180000.0);
        QCOMPARE(coefficient(), 1.5);
        type(QStringLiteral("150000"));
        QCOMPARE(coefficient(), 1.25);
    }

    void theQuotientIsRoundedBeforeTheVatComesOff()
    {
        open(30000, 1, 18);
        KoeffCalcFrm->UserCost->setValue(100000.0);
        // 100000 / 30000 = 3.33333…, which rounds to 3.3333, and divided by 1.18 that gives
        // 2.82483, shown as 2.8248.
        QCOMPARE(coefficient(), 2.8248); // 2.8249 without the intermediate rounding
    }

    void vatFactor_data()
    {
        QTest::addColumn<double>("vat");
        QTest::addColumn<double>("factor");
        QTest::newRow("18") << 18.0 << 1.18;
        QTest::newRow("zero") << 0.0 << 1.0;
        // Zero and negative VAT both give a factor of 1.
        QTest::newRow("negative") << -5.0 << 1.0;
        QTest::newRow("10") << 10.0 << 1.1;
    }

    void vatFactor()
    {
        QFETCH(double, vat);
        QFETCH(double, factor);
        open(1000, 1, vat);
        QCOMPARE(KoeffCalcFrm->VatFactor, Money::fromDouble(factor));
    }

    void anEmptiedCostBecomesZeroAndSoDoesTheCoefficient()
    {
        open(100000, 1.5, 20);
        // An emptied field reads back as 0.0, and the coefficient follows it to 0.
        KoeffCalcFrm->UserCost->clear();
        QCOMPARE(KoeffCalcFrm->UserCost->value(), QVariant(0.0));
        QCOMPARE(coefficient(), 0.0);
    }

    void aCostAboveTheMaximumIsTakenAsTheMaximum()
    {
        open(100000, 1.5, 20);
        KoeffCalcFrm->UserCost->setValue(20000000000.0);
        // 20000000000 is held at 9999999999, and 9999999999 / 100000 rounds to 100000.0000.
        QCOMPARE(desiredCost(), 9999999999.0);
        QCOMPARE(coefficient(), 83333.3333); // 100000.0000 / 1.2
    }

    void withoutATotalTheCoefficientStays()
    {
        open(100000, 1.5, 20);
        KoeffCalcFrm->hide();
        // Chapter 1 is switched off while the picker is hidden, so showing it again finds a zero
        // total. 0 is offered, and the coefficient is never divided by the zero total.
        switchChapter(1, false);
        KoeffCalcFrm->show();
        QCOMPARE(desiredCost(), 0.0);
        QCOMPARE(coefficient(), 1.5);
        KoeffCalcFrm->UserCost->setValue(5000.0);
        QCOMPARE(coefficient(), 1.5);
    }

    void aSwitchedOnChapterCountsWithoutAQuantity()
    {
        TestProgram::setChapterCost(2, 700);
        switchChapter(2, true);
        open(100000, 1, 0);
        // Both chapters count: 100000 + 700 = 100700.
        QCOMPARE(KoeffCalcFrm->CostTotal, Money::fromDouble(100700));
        QCOMPARE(MainForm->AllCost->value().toDouble(), 0.0); // the main window counts neither
    }

    void okStoresTheCoefficientAndRecalculates()
    {
        // FieldVal1 gives the main window a quantity and the coefficient is switched on, so
        // AllCost is 100000 × 1.5 × 1.2 = 180000 before OK and 150000 after it.
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(1);
        DM->P.fieldByName(QStringLiteral("Договорный коэфф вкл")).setAsBoolean(true);
        open(100000, 1.5, 20);
        QCOMPARE(MainForm->AllCost->value().toDouble(), 180000.0);
        KoeffCalcFrm->UserCost->setValue(150000.0);
        QTest::mouseClick(KoeffCalcFrm->btn_Ok, Qt::LeftButton);
        QCOMPARE(KoeffCalcFrm->result(), int(QDialog::Accepted));
        QVERIFY(!KoeffCalcFrm->isVisible());
        QCOMPARE(DM->P.state(), db::State::Browse);
        QCOMPARE(DM->P.fieldByName(QStringLiteral("Договорный коэфф")).asFloat(), 1.25);
        QCOMPARE(MainForm->DOGOVOR_KOEFF->value().toDouble(), 1.25);
        QCOMPARE(MainForm->AllCost->value().toDouble(), 150000.0);
    }

    void okWithZeroLeavesTheInflationCoefficientInForce()
    {
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(1);
        DM->P.fieldByName(QStringLiteral("Договорный коэфф вкл")).setAsBoolean(true);
        DM->P.fieldByName(QStringLiteral("Действ коэфф инфляции")).setAsFloat(1.1);
        open(100000, 1.5, 20);
        KoeffCalcFrm->UserCost->setValue(0.0);
        QCOMPARE(coefficient(), 0.0);
        KoeffCalcFrm->btn_Ok->click();
        QCOMPARE(DM->P.fieldByName(QStringLiteral("Договорный коэфф")).asFloat(), 0.0);
        // A stored 0 is shown in the normal text colour, not marked.
        QCOMPARE(MainForm->DOGOVOR_KOEFF->lineEdit()->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::Text));
        QCOMPARE(MainForm->AllCost->value().toDouble(), 132000.0); // 100000 × 1.1, VAT 20 %
    }

    // Picked or typed, the contract coefficient keeps to the same limits.
    void aCoefficientBeyondWhatCanBeTypedIsNotTaken()
    {
        open(100000, 1.5, 20);
        KoeffCalcFrm->UserCost->setValue(20000000000.0);
        QCOMPARE(coefficient(), 83333.3333);
        testing_support::MessageBoxWatch boxes;
        KoeffCalcFrm->btn_Ok->click();
        // 83333.3333 lies outside 0 to 100, so OK shows one box, keeps the picker open and leaves
        // the project's 1.5.
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().endsWith(QStringLiteral("Допустимы значения от 0 до 100.")),
                 qPrintable(boxes.texts().first()));
        QVERIFY(KoeffCalcFrm->isVisible());
        QCOMPARE(DM->P.fieldByName(QStringLiteral("Договорный коэфф")).asFloat(), 1.5);
    }

    void cancelLeavesTheProject()
    {
        open(100000, 1.5, 20);
        KoeffCalcFrm->UserCost->setValue(150000.0);
        KoeffCalcFrm->btn_Cancel->click();
        QCOMPARE(KoeffCalcFrm->result(), int(QDialog::Rejected));
        QCOMPARE(DM->P.fieldByName(QStringLiteral("Договорный коэфф")).asFloat(), 1.5);
        QCOMPARE(DM->P.state(), db::State::Browse);
    }

    void thePlusButtonOpensThePickerModally()
    {
        TestProgram::setChapterCost(1, 100000);
        switchChapter(1, true);
        DM->P.fieldByName(QStringLiteral("Договорный коэфф вкл")).setAsBoolean(true);
        setProject(1.5, 20);
        QVERIFY(MainForm->DOGOVOR_KOEFF->editButtons()->isButtonVisible(0));
        double shown = 0;
        ModalScript script;
        script.handle([&shown](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(KoeffCalcFrm));
            shown = KoeffCalcFrm->UserCost->value().toDouble();
            KoeffCalcFrm->UserCost->setValue(120000.0);
            KoeffCalcFrm->btn_Ok->click();
        });
        // The first edit button of DOGOVOR_KOEFF opens the picker modally. The script checks that
        // it offers 180000, sets 120000 and presses OK, so 120000 / 100000 / 1.2 = 1.0 is stored.
        MainForm->DOGOVOR_KOEFF->editButtons()->button(0)->click();
        QVERIFY(script.done());
        QCOMPARE(shown, 180000.0);
        QCOMPARE(DM->P.fieldByName(QStringLiteral("Договорный коэфф")).asFloat(), 1.0);
    }
};

KERBO_PROGRAM_TEST_MAIN(KoeffCalcTest)

#include "KoeffCalc_test.moc"
