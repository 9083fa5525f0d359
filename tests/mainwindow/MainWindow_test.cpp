/*
 * Drives the estimate program's main window through Qt Test. Each slot works real widgets with
 * mouse clicks and key events, then checks the displayed total, the DM datasets and the calculator
 * sheet. init builds a fresh TestProgram before every slot and cleanup ends it, so no slot
 * inherits another's project. The helpers cover the common moves: typing into a bound edit, moving
 * the focus to a control that runs no calculation, and switching a chapter on. Message boxes are
 * either watched through MessageBoxWatch or answered in order through ModalScript.
 */
#include "ModalScript.h"
#include "TestProgram.h"

#include "core/ChapterTables.h"
#include "core/EstimateCalculation.h"
#include "mainwindow/InitApplication.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/ProjectState.h"
#include "core/TDM.h"
#include "mainwindow/ProgramTitle.h"
#include "mainwindow/TMainForm.h"
#include "platform/format/FormatSettings.h"
#include "platform/format/NumberText.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBDateEdit.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include "core/TUSER_DATA.h"

#include "support/MessageBoxWatch.h"
#include "support/ProgramTestMain.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QKeyEvent>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Reads the figure the window shows, not the stored estimate. The checks compare it with costs
// that include VAT: a chapter costing 500 at 20 % reads 600.
double total()
{
    return MainForm->AllCost->value().toDouble();
}

// Chapters are numbered from 1 as on screen, while TabField is zero-based, so chapter n is index n
// - 1. The cast gives null for any field that is not a DBNumberEdit.
widgets::DBNumberEdit* quantity(int n)
{
    return qobject_cast<widgets::DBNumberEdit*>(MainForm->TabField[static_cast<std::size_t>(n - 1)]);
}

void clickBox(QWidget* box)
{
    // The click lands near the left edge at half height, so it hits the box itself whatever the
    // width of its caption.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

// Types any text, Cyrillic too, key by key.
void typeText(QWidget* widget, const QString& text)
{
    // Each character goes as a press and a release that carry only its text, with key code 0, so
    // characters without a Qt key code still arrive. sendEvent delivers synchronously, so the text
    // is in place when the loop ends.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The mark beside a typed text that was refused.
bool refusalMarked(const widgets::DBNumberEdit* edit)
{
    // The mark is looked up as a QAction named refusalMark among the line edit's children. A
    // missing action counts as unmarked.
    const auto* mark = edit->lineEdit()->findChild<QAction*>(QStringLiteral("refusalMark"));
    return mark && mark->isVisible();
}

double projectNumber(const char* field)
{
    // The UTF-8 conversion lets callers pass the Cyrillic field names of the project record as
    // plain literals.
    return DM->P.fieldByName(QString::fromUtf8(field)).asFloat();
}

// A chapter frame as the frames give it: its parameter panel inside.
QWidget* makeFrame(int n)
{
    // The frame has no parent, so the caller owns it. The name pattern FrmTab<n> and the child
    // PanelParametrov are what the edit-mode test looks up.
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("FrmTab%1").arg(n));
    auto* panel = new QWidget(frame);
    panel->setObjectName(QStringLiteral("PanelParametrov"));
    return frame;
}

} // namespace

// Qt Test runs each private slot as one test, with init before it and cleanup after it. MainForm,
// DM and USER_DATA are in use only while program holds a running TestProgram.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Owns the running program and its temporary directory, through which file() paths are made.
    // Resetting it ends that program before the next init starts another.
    std::unique_ptr<TestProgram> program;

    // Focuses with a Tab reason and checks that the control or its focus proxy took the focus.
    // Then it selects all, so the keys replace the old text instead of adding to it. The focus
    // stays, so nothing is posted or recalculated until leave, Return or Tab. A failed QVERIFY
    // here returns only from this helper, but the failure is still recorded.
    void type(QWidget* control, const QString& text)
    {
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(control->hasFocus() || control->focusProxy()->hasFocus());
        // The first QLineEdit child is the one typed into.
        auto* edit = control->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Leaves the control that has the focus for a particulars edit, which
    // runs no calculation of its own.
    void leave() { MainForm->CONF_OBJECT->setFocus(Qt::TabFocusReason); }

    // Clicks only when the box is unchecked, because a click on a checked box would switch the
    // chapter off. The check afterwards catches a click that missed the box.
    void switchOn(int n)
    {
        widgets::DBCheckBox* box = MainForm->ACheck[static_cast<std::size_t>(n - 1)];
        if (!box->isChecked())
            clickBox(box);
        QVERIFY(box->isChecked());
    }

private slots:
    // The lambda receives the program's temporary directory and removes DB/autoexec.ini from it.
    // Then fixed chapter costs are set and the window is shown.
    void init()
    {
        // Without chapter defaults the new project starts with every chapter off.
        program = std::make_unique<TestProgram>(QStringList(), [](const testing_support::TempDir& dir) {
            QFile::remove(dir.file(QStringLiteral("DB/autoexec.ini")));
        });
        // These costs give the figures the slots check. Chapter 1 at 500 gives 600 with 20 % VAT,
        // and chapter 6 at 2000 gives 2400.
        TestProgram::setChapterCost(1, 500);
        TestProgram::setChapterCost(6, 2000);
        MainForm->show();
        // Key clicks and focus checks need the active window; without it hasFocus stays false.
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
    }

    void cleanup()
    {
        // Ends the program here, so a failed slot still leaves nothing for the next init.
        program.reset();
    }

    void startsWithChapterOneDownAndTheCoefficientLocked()
    {
        // Button ids follow the chapter numbers from 1, so id 1 belongs to Tab[0] (the chapter
        // button test sees Tab[2] give id 3).
        QCOMPARE(MainForm->TabGroup->checkedId(), 1);
        QVERIFY(MainForm->Tab[0]->isChecked());
        QVERIFY(MainForm->TabGroup->exclusive());
        QVERIFY(MainForm->isMaximized());
        QCOMPARE(QApplication::focusWidget(), MainForm->AllCost->lineEdit());
        QVERIFY(!MainForm->ReportProgress->isVisible());
        QCOMPARE(MainForm->ReportProgress->maximum(), 100);
        QVERIFY(!MainForm->LogList->isVisible());
        QVERIFY(!MainForm->Blink->isActive());
        QCOMPARE(MainForm->Blink->interval(), 500);
        // The test's screen is larger than the least size.
        QCOMPARE(MainForm->minimumSize(), QSize(780, 580));
        // Switched off in the defaults: no plus button.
        QVERIFY(!MainForm->DOGOVOR_KOEFF->editButtons()->isButtonVisible(0));
    }

    void theWindowShowsTheProgramsIcon()
    {
        // Both icons are rendered at 48 pixels and compared as images. An empty or different icon
        // fails.
        const QImage shown = MainForm->windowIcon().pixmap(48).toImage();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, ProgramIcon().pixmap(48).toImage());
    }

    void theTotalKeepsItsDisplayFormatWhileFocused()
    {
        // The total has the focus from the start; a read-only figure is never
        // shown in its editing form.
        QCOMPARE(QApplication::focusWidget(), MainForm->AllCost->lineEdit());
        // 4099.2 must come out with grouping and two decimals as 4,099.20 even though the line
        // edit holds the focus. A default Money shows 0.00.
        MainForm->ShowTotal(Money::fromDouble(4099.2));
        QCOMPARE(MainForm->AllCost->lineEdit()->text(), QStringLiteral("4,099.20"));
        MainForm->ShowTotal(Money());
        QCOMPARE(MainForm->AllCost->lineEdit()->text(), QStringLiteral("0.00"));
    }

    void chapterRowsAreBoundAndNamed()
    {
        // Captions in chapter order 1 to 9. For each index, the loop also checks the button name
        // Tab<n>, the switch's field En<n>, and the quantity widget's name and its lookup by that
        // name.
        const QStringList captions = {QStringLiteral("ПС"),   QStringLiteral("СОУЭ"), QStringLiteral("УОС"),
                                      QStringLiteral("МПТ"),  QStringLiteral("СВПТ"), QStringLiteral("Насосы"),
                                      QStringLiteral("СДУ"),  QStringLiteral("Периметр"), QStringLiteral("ДВПТ")};
        for (int n = 1; n <= 9; ++n) {
            const auto i = static_cast<std::size_t>(n - 1);
            QCOMPARE(MainForm->Tab[i]->text(), captions[int(i)]);
            QCOMPARE(MainForm->Tab[i]->objectName(), QStringLiteral("Tab%1").arg(n));
            QCOMPARE(MainForm->ACheck[i]->dataField(), QStringLiteral("En%1").arg(n));
            QCOMPARE(MainForm->TabField[i]->objectName(), QStringLiteral("Tab%1Field").arg(n));
            QCOMPARE(MainForm->findChild<QWidget*>(QStringLiteral("Tab%1Field").arg(n)), MainForm->TabField[i]);
        }
        // Chapter 6 is a combo box of counts 0 to 4, not a number edit.
        auto* pumps = qobject_cast<widgets::DBComboBox*>(MainForm->TabField[5]);
        QVERIFY(pumps);
        QCOMPARE(pumps->items(), (QStringList{"0", "1", "2", "3", "4"}));
        // Chapter 4 takes whole numbers up to 999999 with up-down buttons. Chapters 1 to 3 go up
        // to 999999999 from 0. Chapter 8 shows two decimals and has a drop-down button.
        QCOMPARE(quantity(4)->displayFormat(), QStringLiteral("0"));
        QCOMPARE(quantity(4)->maxValue(), 999999.0);
        QCOMPARE(quantity(4)->editButtons()->kind(0), widgets::EditButtons::UpDown);
        QCOMPARE(quantity(1)->maxValue(), 999999999.0);
        QCOMPARE(quantity(2)->maxValue(), 999999999.0);
        QCOMPARE(quantity(1)->minValue(), 0.0);
        QCOMPARE(quantity(3)->maxValue(), 999999999.0);
        QCOMPARE(quantity(8)->displayFormat(), QStringLiteral(",0.00"));
        QCOMPARE(quantity(8)->editButtons()->kind(0), widgets::EditButtons::DropDown);
        QCOMPARE(MainForm->TabField[3]->toolTip(), QStringLiteral("Количество защищаемых направлений (помещений)"));
        // The left column top to bottom: 1, 2, 7, 3, 5, 9.
        int lastTop = -1;
        // Each chapter's top must be strictly below the previous one. Starting lastTop at -1 lets
        // a button at y 0 pass.
        for (int n : {1, 2, 7, 3, 5, 9}) {
            const int top = MainForm->Tab[static_cast<std::size_t>(n - 1)]->y();
            QVERIFY2(top > lastTop, qPrintable(QStringLiteral("chapter %1").arg(n)));
            lastTop = top;
        }
        // Chapter 6 sits to the right of chapter 1's field, in the other column.
        QVERIFY(MainForm->Tab[5]->x() > MainForm->TabField[0]->x());
    }

    // Typing 5 leaves FieldVal in Edit with the total still 0. Leaving posts the record and
    // recalculates: 500 plus 20 % is 600, and cell D14 of sheet 0 receives 5.
    void quantityRecalculatesWhenLeftNotWhileTyped()
    {
        switchOn(1);
        QCOMPARE(total(), 0.0);
        type(quantity(1), QStringLiteral("5"));
        QCOMPARE(total(), 0.0);
        QCOMPARE(DM->FieldVal.state(), db::State::Edit);
        leave();
        QCOMPARE(total(), 600.0); // 500, VAT 20 %
        QCOMPARE(DM->XLSCalculator.sheet(0).number(QStringLiteral("D14")), 5.0);
        QCOMPARE(DM->FieldVal.state(), db::State::Browse);
        QVERIFY(ProjectModified);
    }

    // Every chapter's quantity is a number from 0 to what the calculation
    // carries: a huge or negative one typed is never stored.
    void typedQuantitiesStayWithinTheirLimits_data()
    {
        // Nine rows: chapters 1 to 3, each with a text far beyond 999999999, a ten-digit text just
        // above it, and a negative one.
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("typed");
        for (const int n : {1, 2, 3})
            for (const char* typed : {"1000000000000000", "9999999999", "-100"})
                QTest::addRow("%d: %s", n, typed) << n << QString::fromLatin1(typed);
    }

    // A quantity of 5 is stored first, so the chapter has a positive total to lose.
    void typedQuantitiesStayWithinTheirLimits()
    {
        QFETCH(int, chapter);
        QFETCH(QString, typed);
        switchOn(chapter);
        type(quantity(chapter), QStringLiteral("5"));
        leave();
        QVERIFY(total() > 0);
        // Created only after the first leave, so it counts only the messages that the out-of-range
        // text causes.
        testing_support::MessageBoxWatch boxes;
        type(quantity(chapter), typed);
        leave();
        // The stored field is FieldVal<n> for chapter n.
        const double stored = DM->FieldVal.fieldByName(QStringLiteral("FieldVal%1").arg(chapter)).asFloat();
        QVERIFY2(stored >= 0 && stored <= 999999999, qPrintable(QString::number(stored)));
        QVERIFY(!quantity(chapter)->text().startsWith(u'-'));
        QVERIFY(total() > 0); // the chapter is not silently free
        // A huge one is refused aloud.
        QTRY_COMPARE(boxes.texts().size(), stored == 5 ? 1 : 0);
    }

    void anOutOfRangeNumberIsToldWithItsRangeAndKept_data()
    {
        // Three controls, each left by Enter and by Tab: six rows. The most values are each
        // control's upper limit.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("most");
        QTest::addColumn<bool>("byEnter");
        for (const bool byEnter : {true, false}) {
            const char* key = byEnter ? "Enter" : "Tab";
            QTest::addRow("ПС, %s", key) << "Tab1Field" << "100000000000" << 999999999.0 << byEnter;
            QTest::addRow("МПТ, %s", key) << "Tab4Field" << "1000000" << 999999.0 << byEnter;
            QTest::addRow("Догов. коэф., %s", key) << "DOGOVOR_KOEFF" << "150" << 100.0 << byEnter;
        }
    }

    // Typed out of range: one message with the field's range, the typed
    // text kept (focus back on it) and nothing stored, until Escape.
    void anOutOfRangeNumberIsToldWithItsRangeAndKept()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(double, most);
        QFETCH(bool, byEnter);
        switchOn(1);
        type(quantity(1), QStringLiteral("5"));
        leave();
        QCOMPARE(total(), 600.0);
        auto* edit = MainForm->findChild<widgets::DBNumberEdit*>(control);
        QVERIFY(edit);
        // Captured before typing, to prove later that nothing was stored.
        const QVariant before = edit->field()->value();

        testing_support::MessageBoxWatch boxes;
        type(edit, typed);
        QTest::keyClick(edit->lineEdit(), byEnter ? Qt::Key_Return : Qt::Key_Tab);
        QTRY_COMPARE(boxes.texts().size(), 1);
        // The range text is built with the same ",0" format the program uses. For the coefficient
        // row, most is 100, so the message must end with a range from 0 to 100.
        const QString range = QStringLiteral("Допустимы значения от 0 до %1.").arg(format::formatFloat(QStringLiteral(",0"), most));
        QVERIFY2(boxes.texts().first().endsWith(range), qPrintable(boxes.texts().first()));
        // The focus comes back only as the box closes, so this waits for it.
        QTRY_VERIFY(edit->lineEdit()->hasFocus());
        QCOMPARE(edit->text(), typed);
        QVERIFY(refusalMarked(edit));
        QCOMPARE(edit->field()->value(), before);
        QCOMPARE(total(), 600.0);

        // Trying again with the same text, and the posts and recalculations
        // that leaving sets off, neither store it nor ask again.
        QTest::keyClick(edit->lineEdit(), Qt::Key_Tab);
        // This is the total button's handler. Calling it forces a post and recalculation while the
        // refused text is still in the edit.
        MainForm->AllCostEditButtons0Click();
        // Lets queued work, such as a deferred refusal, run before the messages are counted.
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(!boxes.stacked());
        QCOMPARE(edit->text(), typed);
        QCOMPARE(edit->field()->value(), before);

        edit->setFocus(Qt::TabFocusReason);
        // Escape drops the typed text: the edit returns to the stored value and the mark goes
        // away.
        QTest::keyClick(edit->lineEdit(), Qt::Key_Escape);
        QCOMPARE(edit->value(), before);
        QVERIFY(!refusalMarked(edit));
        QCOMPARE(total(), 600.0);
    }

    // An estimate beyond what money carries is refused once for the action
    // that made it, with its real amount, and the window shows no total
    // (the last one belonged to other quantities) until it is back in range.
    void anEstimateBeyondMoneysRangeIsRefusedOnceWithItsAmount()
    {
        // The inflation is set before any quantity, so the total is still 0 at this point.
        TestProgram::setChapterCost(8, 50000000000.0);
        switchOn(8);
        type(MainForm->DOC_Inflation, QStringLiteral("1000"));
        leave();
        QCOMPARE(total(), 0.0);
        testing_support::MessageBoxWatch boxes;
        type(quantity(8), QStringLiteral("5"));
        QTest::keyClick(quantity(8)->lineEdit(), Qt::Key_Tab);
        QTRY_COMPARE(boxes.texts().size(), 1);
        QTest::qWait(200); // the focus coming back as the box closes tells nothing more
        const QString refused = QStringLiteral("Сумма 50,000,000,000,000.00 вне допустимого диапазона "
                                               "(до 100,000,000,000 по модулю).");
        QCOMPARE(boxes.texts(), QStringList{refused});
        // The total is left blank with the kTotalUnavailable placeholder, and the refusal goes
        // into its tooltip. The stored estimate is reset to a zero Money instead of keeping the
        // last one.
        QVERIFY(MainForm->AllCost->lineEdit()->text().isEmpty());
        QCOMPARE(MainForm->AllCost->lineEdit()->placeholderText(), TMainForm::kTotalUnavailable);
        QCOMPARE(MainForm->AllCost->toolTip(), refused);
        QCOMPARE(StoredEstimate().EstimateTotal, Money());

        // The message box took the activation, so the window is activated again before typing.
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        type(MainForm->DOC_Inflation, QStringLiteral("1"));
        leave();
        // At inflation 1 the total is 50000000000 plus 20 %, and the stored estimate holds the
        // same amount in Money's count units. No second message appears when the estimate comes
        // back in range.
        QCOMPARE(total(), 60000000000.0);
        QCOMPARE(StoredEstimate().EstimateTotal, Money::fromCount(600000000000000));
        QCOMPARE(boxes.texts().size(), 1);
    }

    // A refusal met while a question of the program is open (the question
    // took the focus) is told after the questions, not stacked on them.
    void aRefusalIsNotStackedOnAQuestion()
    {
        // The huge number is typed but not left, so the refusal is still pending when close starts
        // asking its questions.
        type(quantity(1), QStringLiteral("100000000000"));
        QVERIFY(ProjectModified);
        // The two answers go to the save question and the exit question. The refusal must come as
        // a third box afterwards.
        testing_support::MessageBoxWatch boxes({QMessageBox::No, QMessageBox::No});
        // The No to leaving keeps the window, so close returns false.
        QVERIFY(!MainForm->close());
        QTRY_COMPARE(boxes.texts().size(), 3);
        QCOMPARE(boxes.texts().mid(0, 2),
                 (QStringList{QStringLiteral("Сохранить текущий файл?"), QStringLiteral("Выйти из программы?")}));
        QVERIFY(boxes.texts().last().startsWith(QStringLiteral("Недопустимое значение")));
        QVERIFY(!boxes.stacked());
        // The refused text is kept and the focus goes back to it once the boxes are done.
        QCOMPARE(quantity(1)->text(), QStringLiteral("100000000000"));
        QTRY_VERIFY(quantity(1)->lineEdit()->hasFocus());
    }

    void enterReleasedRecalculates()
    {
        switchOn(1);
        type(quantity(1), QStringLiteral("7"));
        QCOMPARE(total(), 0.0);
        // Return posts and recalculates without moving the focus.
        QTest::keyClick(quantity(1)->lineEdit(), Qt::Key_Return);
        QCOMPARE(total(), 600.0);
        QCOMPARE(DM->XLSCalculator.sheet(0).number(QStringLiteral("D14")), 7.0);
        QVERIFY(quantity(1)->hasFocus());
    }

    void pumpGroupChoiceAppliesAtOnce()
    {
        switchOn(6);
        auto* pumps = qobject_cast<widgets::DBComboBox*>(MainForm->TabField[5]);
        pumps->setFocus(Qt::TabFocusReason);
        // Two presses of Down from 0 choose 2, which is stored and priced at once: 2000 plus 20 %
        // is 2400.
        QTest::keyClick(pumps->comboBox(), Qt::Key_Down);
        QTest::keyClick(pumps->comboBox(), Qt::Key_Down);
        QCOMPARE(pumps->text(), QStringLiteral("2"));
        QCOMPARE(total(), 2400.0); // 2000, VAT 20 %
        QCOMPARE(DM->FieldVal.fieldByName(QStringLiteral("FieldVal6")).asFloat(), 2.0);
    }

    void switchesApplyAndRecalculate()
    {
        // The quantity is stored directly, so only the switch drives the total: 600 when on, 0
        // when off.
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(5);
        DM->FieldVal.post();
        clickBox(MainForm->ACheck[0]);
        QCOMPARE(total(), 600.0);
        clickBox(MainForm->ACheck[0]);
        QCOMPARE(total(), 0.0);
        // Released keys apply too.
        MainForm->ACheck[0]->setFocus();
        // Space toggles the focused box from the keyboard, and the total follows as with a click.
        QTest::keyClick(MainForm->ACheck[0], Qt::Key_Space);
        QVERIFY(MainForm->ACheck[0]->isChecked());
        QCOMPARE(total(), 600.0);
    }

    void switchClickWhileQuantitiesAreClosedAppliesNothing()
    {
        // A marker value goes into D14 before the quantities are closed, so any calculation run by
        // the toggle would overwrite it.
        DM->XLSCalculator.sheet(0).setNumber(QStringLiteral("D14"), 42);
        DM->FieldVal.close();
        MainForm->ACheck[0]->setChecked(!MainForm->ACheck[0]->isChecked());
        QCOMPARE(DM->XLSCalculator.sheet(0).number(QStringLiteral("D14")), 42.0);
        // The guard also leaves the calculation not disabled afterwards.
        QVERIFY(!DM->CalcDisabled);
    }

    void vatListAppliesWhenItCloses()
    {
        // The list shows items while the keys are what gets stored. The project's 20 appears as
        // 20%.
        QCOMPARE(MainForm->NDSEdit->items(), (QStringList{"0", "20%"}));
        QCOMPARE(MainForm->NDSEdit->keys(), (QStringList{"0", "20"}));
        QCOMPARE(MainForm->NDSEdit->text(), QStringLiteral("20%"));
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(5);
        switchOn(1);
        QCOMPARE(total(), 600.0);
        QComboBox* list = MainForm->NDSEdit->comboBox();
        // The popup is opened and the choice is made while it is open. The choice applies only
        // after hidePopup; QTRY waits for that. With no VAT the total is 500.
        list->showPopup();
        list->setCurrentIndex(0);
        emit list->activated(0);
        QCOMPARE(total(), 600.0); // chosen, not yet applied
        list->hidePopup();
        QTRY_COMPARE(total(), 500.0);
        QCOMPARE(projectNumber("НДС"), 0.0);
        QCOMPARE(DM->P.state(), db::State::Browse);
    }

    void vatListOfARateOfZero()
    {
        // A defaults rate of 0 adds a 0% entry next to the fixed 0. FillVatList rebuilds the list
        // from the defaults and the project.
        DM->DEFAULTS.fieldByName(QStringLiteral("НДС")).setAsFloat(0);
        DM->DEFAULTS.post();
        MainForm->FillVatList();
        // The project's own 20 % stays listed beside them: it is the rate applied.
        QCOMPARE(MainForm->NDSEdit->items(), (QStringList{"0", "0%", "20%"}));
        QCOMPARE(MainForm->NDSEdit->keys(), (QStringList{"0", "0", "20"}));
        QCOMPARE(MainForm->NDSEdit->text(), QStringLiteral("20%"));
    }

    // A project at a rate that is not the defaults' shows that rate, never "Нет".
    void vatRateOfTheProjectIsShownWhenNotInTheList()
    {
        // A project at 18 % gives 500 × 1.18 = 590. Its key 18 is appended after the defaults'
        // keys.
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(5);
        switchOn(1);
        DM->P.fieldByName(QStringLiteral("НДС")).setAsFloat(18);
        DM->P.post();
        DM->ApplyChanges(true);
        QCOMPARE(total(), 590.0); // 500 and 18 %
        QCOMPARE(MainForm->NDSEdit->text(), QStringLiteral("18%"));
        QCOMPARE(MainForm->NDSEdit->keys(), (QStringList{"0", "20", "18"}));
        // Back at the defaults' rate the list is as ever.
        DM->P.fieldByName(QStringLiteral("НДС")).setAsFloat(20);
        DM->P.post();
        MainForm->FillVatList();
        QCOMPARE(MainForm->NDSEdit->text(), QStringLiteral("20%"));
        QCOMPARE(MainForm->NDSEdit->keys(), (QStringList{"0", "20"}));
    }

    void contractCoefficientAndItsSwitch()
    {
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(5);
        switchOn(1);
        QCOMPARE(total(), 600.0);
        // Typed with the current decimal separator, so the text is read as 1.5 under any settings.
        type(MainForm->DOGOVOR_KOEFF, QStringLiteral("1,5").replace(u',', format::settings().decimalSeparator));
        QCOMPARE(total(), 600.0); // typed, and the switch is off
        leave();
        QCOMPARE(projectNumber("Договорный коэфф"), 1.5);
        QCOMPARE(total(), 600.0);

        // The switch posts the record and applies the coefficient: 500 × 1.5 = 750, plus 20 % is
        // 900. The plus button appears and the figure turns black.
        clickBox(MainForm->DOGOVOR_KOEFF_Check);
        QTRY_COMPARE(DM->P.state(), db::State::Browse); // posted by the switch
        QCOMPARE(total(), 900.0);                       // 500 × 1.5, VAT 20 %
        QVERIFY(MainForm->DOGOVOR_KOEFF->editButtons()->isButtonVisible(0));
        QCOMPARE(MainForm->DOGOVOR_KOEFF->lineEdit()->palette().color(QPalette::Text), QColor(Qt::black));

        // Switched off, the total returns to 600 and the text takes the base colour.
        clickBox(MainForm->DOGOVOR_KOEFF_Check);
        QTRY_COMPARE(total(), 600.0);
        QVERIFY(!MainForm->DOGOVOR_KOEFF->editButtons()->isButtonVisible(0));
        const QPalette off = MainForm->DOGOVOR_KOEFF->lineEdit()->palette();
        QCOMPARE(off.color(QPalette::Text), off.color(QPalette::Base)); // the figure disappears

        // The colour rule of a changed value, and its recalculation.
        MainForm->DOGOVOR_KOEFF->setValue(0.0);
        QCOMPARE(MainForm->DOGOVOR_KOEFF->lineEdit()->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::Text));
        MainForm->DOGOVOR_KOEFF->setValue(2.0);
        QCOMPARE(MainForm->DOGOVOR_KOEFF->lineEdit()->palette().color(QPalette::Text), QColor(Qt::black));
    }

    // Switched off, the coefficient's figure stays unseen when its project is
    // opened again, and after any post of the record.
    void aSwitchedOffCoefficientStaysUnseenWhenReopened()
    {
        // The figure is unseen when its text colour equals the background colour.
        auto unseen = [] {
            const QPalette look = MainForm->DOGOVOR_KOEFF->lineEdit()->palette();
            return look.color(QPalette::Text) == look.color(QPalette::Base);
        };
        QVERIFY(!MainForm->DOGOVOR_KOEFF_Check->isChecked());
        // The switch is off from the defaults, so this shows the just-typed value until leave
        // posts it.
        type(MainForm->DOGOVOR_KOEFF, QStringLiteral("1,1177").replace(u',', format::settings().decimalSeparator));
        QVERIFY(!unseen()); // a changed value shows
        leave();
        QVERIFY(unseen()); // until the record is posted
        const QString file = program->file(QStringLiteral("Проекты/off.kbp"));
        CurrentProjectFile = file; // saved there before: no dialog
        QVERIFY(SaveProject(file));
        // NewProject resets the coefficient to 1.0. The 1.1177 read after OpenProject therefore
        // comes from the file.
        QVERIFY(NewProject());
        QCOMPARE(projectNumber("Договорный коэфф"), 1.0);
        QVERIFY(OpenProject(file));
        QCOMPARE(projectNumber("Договорный коэфф"), 1.1177);
        QVERIFY(unseen());
        // This handler posts the project record, as the contract-clearing test shows, so the
        // figure must stay unseen after a post too.
        MainForm->BTN_DogovorClearClick();
        QVERIFY(unseen());
    }

    void inflationLeftAndTotalButtonRecalculate()
    {
        DM->FieldVal.fieldByName(QStringLiteral("FieldVal1")).setAsFloat(5);
        switchOn(1);
        QCOMPARE(total(), 600.0);
        // Changing the cost alone does not recalculate. The total's button gives 1000 plus 20 % =
        // 1200, and an inflation of 2 after leave doubles that to 2400.
        TestProgram::setChapterCost(1, 1000);
        QCOMPARE(total(), 600.0);
        MainForm->AllCost->editButtons()->button(0)->click();
        QCOMPARE(total(), 1200.0);
        type(MainForm->DOC_Inflation, QStringLiteral("2"));
        QCOMPARE(total(), 1200.0);
        leave();
        QCOMPARE(total(), 2400.0);
    }

    void chapterButtonsShowTheirFrame()
    {
        // The array owns the test frames and ChapterFrames points at them. Each program frame is
        // hidden first so it does not overlap them.
        std::array<std::unique_ptr<QWidget>, 9> frames;
        for (int n = 1; n <= 9; ++n) {
            // The program's own frame gives up its place to the stand-in.
            if (QWidget* docked = MainForm->ChapterFrames[static_cast<std::size_t>(n - 1)])
                docked->hide();
            frames[static_cast<std::size_t>(n - 1)].reset(makeFrame(n));
            MainForm->ChapterFrames[static_cast<std::size_t>(n - 1)] = frames[static_cast<std::size_t>(n - 1)].get();
        }
        // Clicking the third button checks id 3, puts frame 3 into INDEX_Panel, shows it, and
        // makes it cover NullFocus.
        QTest::mouseClick(MainForm->Tab[2], Qt::LeftButton);
        QCOMPARE(MainForm->TabGroup->checkedId(), 3);
        QCOMPARE(frames[2]->parentWidget(), MainForm->INDEX_Panel);
        QVERIFY(frames[2]->isVisible());
        QVERIFY(frames[2]->geometry().contains(MainForm->NullFocus->geometry()));
        QTest::mouseClick(MainForm->Tab[2], Qt::LeftButton); // cannot be released
        QVERIFY(MainForm->Tab[2]->isChecked());
        // Switching chapters hides the former frame.
        QTest::mouseClick(MainForm->Tab[7], Qt::LeftButton);
        QVERIFY(!frames[2]->isVisible());
        QVERIFY(frames[7]->isVisible());
        // The frame is taller than the report strip, yet after layout it must end at or above the
        // strip's top.
        QVERIFY(frames[7]->height() > MainForm->ReportPanel->height());
        // Above the strip of the report buttons, once laid out for this frame.
        QTRY_VERIFY(frames[7]->mapTo(MainForm, QPoint(0, frames[7]->height())).y()
                    <= MainForm->ReportPanel->mapTo(MainForm, QPoint(0, 0)).y());
        // A frame gone before the window is skipped.
        frames[0].reset();
        // Frame 8 being hidden shows that the switch to chapter 1 still took place.
        MainForm->Tab1Click(1);
        QVERIFY(frames[7]->isHidden());
    }

    void editModeUnlocksThePanelsAndBlinks()
    {
        std::array<std::unique_ptr<QWidget>, 9> frames;
        for (int n = 1; n <= 9; ++n) {
            // The program's own frame gives up its place to the stand-in.
            if (QWidget* docked = MainForm->ChapterFrames[static_cast<std::size_t>(n - 1)])
                docked->hide();
            frames[static_cast<std::size_t>(n - 1)].reset(makeFrame(n));
            MainForm->ChapterFrames[static_cast<std::size_t>(n - 1)] = frames[static_cast<std::size_t>(n - 1)].get();
        }
        // The panels are disabled first, so the count starts from 0.
        MainForm->SetChapterPanelsEnabled(false);
        // Counts how many of the nine PanelParametrov panels are enabled: 0 when locked, 9 in edit
        // mode.
        const auto panelsEnabled = [&frames] {
            int count = 0;
            for (const auto& frame : frames)
                count += frame->findChild<QWidget*>(QStringLiteral("PanelParametrov"))->isEnabled();
            return count;
        };
        QCOMPARE(panelsEnabled(), 0);
        QCOMPARE(MainForm->BTN_EditMode->text(), QStringLiteral("Редактор"));

        QTest::mouseClick(MainForm->BTN_EditMode, Qt::LeftButton);
        QCOMPARE(panelsEnabled(), 9);
        QCOMPARE(MainForm->BTN_EditMode->text(), QStringLiteral("РЕДАКТИРОВАНИЕ"));
        QCOMPARE(MainForm->editModeColour(), QColor(255, 255, 255));
        QVERIFY(!MainForm->BTN_EditMode->font().bold());
        QVERIFY(MainForm->Blink->isActive());
        // Each BlinkTimer call alternates the colour between white and (0, 0, 64). The third call
        // leaves it dark, so the colour set when edit mode ends is seen to replace it.
        MainForm->BlinkTimer();
        QCOMPARE(MainForm->editModeColour(), QColor(0, 0, 64));
        MainForm->BlinkTimer();
        QCOMPARE(MainForm->editModeColour(), QColor(255, 255, 255));
        MainForm->BlinkTimer();

        // A pending chapter edit is posted when edit mode ends.
        DM->Ch2.fieldByName(QStringLiteral("Ch5")).setAsBoolean(true);
        // The pending edit of Ch2 must be posted, with its value kept, when the button ends edit
        // mode.
        QCOMPARE(DM->Ch2.state(), db::State::Edit);
        QTest::mouseClick(MainForm->BTN_EditMode, Qt::LeftButton);
        QCOMPARE(panelsEnabled(), 0);
        QVERIFY(!MainForm->Blink->isActive());
        QCOMPARE(MainForm->BTN_EditMode->text(), QStringLiteral("Редактор"));
        QCOMPARE(MainForm->editModeColour(), QColor(58, 70, 112));
        QVERIFY(MainForm->BTN_EditMode->font().bold());
        QCOMPARE(DM->Ch2.state(), db::State::Browse);
        QVERIFY(DM->Ch2.fieldByName(QStringLiteral("Ch5")).asBoolean());
    }

    void contractLineClears()
    {
        // A new project starts with contract number 1.
        QCOMPARE(DM->P.fieldByName(QStringLiteral("Номер договора")).asString(), QStringLiteral("1"));
        // Another edit of the record is pending: it is posted along.
        DM->P.fieldByName(QStringLiteral("З_Объект")).setAsString(QStringLiteral("Склад №2"));
        QCOMPARE(MainForm->BTN_DogovorClear->toolTip(), QStringLiteral(" Убрать строку договора из сметы "));
        // Clearing empties the contract number and date and posts the record, including the
        // pending object edit.
        QTest::mouseClick(MainForm->BTN_DogovorClear, Qt::LeftButton);
        QCOMPARE(DM->P.state(), db::State::Browse);
        QCOMPARE(DM->P.fieldByName(QStringLiteral("Номер договора")).asString(), QString());
        QVERIFY(DM->P.fieldByName(QStringLiteral("Дата договора")).isNull());
        QCOMPARE(DM->P.fieldByName(QStringLiteral("З_Объект")).asString(), QStringLiteral("Склад №2"));
        QCOMPARE(MainForm->CONF_DogovorNUM->text(), QString());
        QCOMPARE(MainForm->CONF_DogovorDate->text(), QString());
    }

    void backgroundClickTakesTheFocusAway()
    {
        MainForm->CONF_OBJECT->setFocus();
        // Clicks near a corner of each panel, away from its controls; either click must move the
        // focus to NullFocus.
        QTest::mouseClick(MainForm->Panel2, Qt::LeftButton, Qt::NoModifier, QPoint(MainForm->Panel2->width() - 3, 3));
        QVERIFY(MainForm->NullFocus->hasFocus());
        MainForm->CONF_OBJECT->setFocus();
        QTest::mouseClick(MainForm->ConfigPanel, Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, MainForm->ConfigPanel->height() - 4));
        QVERIFY(MainForm->NullFocus->hasFocus());
    }

    void particularsPanelFollowsItsToggle()
    {
        QVERIFY(MainForm->BTN_ConfigPanel->isChecked());
        QVERIFY(MainForm->ConfigPanel->isVisible());
        // The panel starts shown at a width of 249, and its toggle hides and shows it.
        QCOMPARE(MainForm->ConfigPanel->width(), 249);
        QTest::mouseClick(MainForm->BTN_ConfigPanel, Qt::LeftButton);
        QVERIFY(!MainForm->ConfigPanel->isVisible());
        QTest::mouseClick(MainForm->BTN_ConfigPanel, Qt::LeftButton);
        QVERIFY(MainForm->ConfigPanel->isVisible());
    }

    void particularsAreBound()
    {
        // The client and firm come from USER_DATA's default records; both dates start at today.
        QCOMPARE(MainForm->CONF_CLIENT->text(),
                 USER_DATA->DEFAULT_AGENT.fieldByName(QStringLiteral("Полное наименование")).asString());
        QCOMPARE(MainForm->DBEditEh1->text(), USER_DATA->DEFAULT_FIRM.fieldByName(QStringLiteral("Name")).asString());
        QCOMPARE(MainForm->CONF_SmetaNUM->text(), QStringLiteral("1"));
        QCOMPARE(MainForm->CONF_SmetaDate->date(), QDate::currentDate());
        QCOMPARE(MainForm->CONF_DogovorDate->date(), QDate::currentDate());
        // A long name is shown from its beginning.
        QCOMPARE(MainForm->CONF_CLIENT->lineEdit()->cursorPosition(), 0);
        QCOMPARE(MainForm->DOC_Post->text(), DM->DEFAULTS.fieldByName(QStringLiteral("Письмо")).asString());
        QCOMPARE(MainForm->CONF_WORKNAME->dataField(), QStringLiteral("Основание"));
        QCOMPARE(MainForm->Edit_Osnovanie->dataField(), QStringLiteral("З_Дополнительно"));
        QCOMPARE(MainForm->CONF_SOSTAVITEL->dataField(), QStringLiteral("Пользователь"));
        QVERIFY(!MainForm->CONF_WORKNAME->limitToList());
        MainForm->CONF_ADDR->setFocus();
        // Typed with typeText so the Cyrillic letters arrive as text; leave then posts them to
        // З_Адрес.
        typeText(MainForm->CONF_ADDR->lineEdit(), QStringLiteral("ул. Лесная, 3"));
        leave();
        QCOMPARE(DM->P.fieldByName(QStringLiteral("З_Адрес")).asString(), QStringLiteral("ул. Лесная, 3"));
    }

    void savingTheDefaultsAsksFirst()
    {
        QList<int> saved;
        // The save hook is replaced so it only records chapter numbers and writes nothing.
        MainForm->SaveChapterDefaults = [&saved](int n) { saved << n; };
        {
            // The first script is scoped so it is finished before the second one starts. done
            // confirms the No was used, and the question text is checked word for word.
            ModalScript script;
            script.press(QMessageBox::No);
            QTest::mouseClick(MainForm->BTN_SAVE_DEF, Qt::LeftButton);
            QVERIFY(script.done());
            QCOMPARE(script.texts().value(0),
                     QStringLiteral("\nСохранить настройки разделов           \nкак стартовую конфигурацию?\n\n"
                                    "В этом случае \nпри запуске программы \nи создании новой сметы\n"
                                    "будут использоваться\nтекущие настройки разделов.\n\n"));
        }
        QVERIFY(saved.isEmpty());
        ModalScript script;
        script.press(QMessageBox::Yes);
        QTest::mouseClick(MainForm->BTN_SAVE_DEF, Qt::LeftButton);
        // A Yes saves chapters 1 to 9, in order.
        QCOMPARE(saved, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    void closingWithoutEditsAsksOnlyWhetherToLeave()
    {
        // With no edits only the exit question comes. Answering No keeps the window and the WORK
        // connection.
        ModalScript script;
        script.press(QMessageBox::No);
        QVERIFY(!MainForm->close());
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Выйти из программы?")});
        QVERIFY(MainForm->isVisible());
        QVERIFY(DM->WORK.isConnected());
    }

    void closingWithEditsAsksToSaveThenClosesEverything()
    {
        ProjectModified = true;
        ModalScript script;
        // No to saving, then Yes to leaving: the window closes and every connection, dataset and
        // Config are released, while the working database file remains.
        script.press(QMessageBox::No).press(QMessageBox::Yes);
        QVERIFY(MainForm->close());
        QCOMPARE(script.texts(), (QStringList{QStringLiteral("Сохранить текущий файл?"), QStringLiteral("Выйти из программы?")}));
        QVERIFY(!MainForm->isVisible());
        QVERIFY(!DM->WORK.isConnected());
        QVERIFY(!DM->CORE.isConnected());
        QVERIFY(!DM->P.isActive());
        QVERIFY(!DM->DEFAULTS.isActive());
        QVERIFY(!USER_DATA->CORE.isConnected());
        QVERIFY(!Config());
        QVERIFY(QFile::exists(paths().TEMPDB)); // the working copy stays
    }

    // The save was asked for and did not happen: the window stays, unasked.
    void closingWhoseSaveIsCancelledKeepsTheWindowOpen()
    {
        ProjectModified = true;
        ModalScript script;
        // Yes to saving, and then the save itself is cancelled.
        script.press(QMessageBox::Yes).cancel();
        QVERIFY(!MainForm->close());
        QVERIFY(script.done());
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Сохранить текущий файл?")});
        QVERIFY(MainForm->isVisible());
        QVERIFY(ProjectModified);
        QVERIFY(DM->WORK.isConnected());
    }

    void exitItemClosesThroughTheQuestions()
    {
        ModalScript script;
        script.press(QMessageBox::Yes);
        // The menu item goes through the same closing questions. With nothing modified, only the
        // exit question is asked, and Yes closes the window.
        MainForm->FileExitItem->trigger();
        QVERIFY(!MainForm->isVisible());
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Выйти из программы?")});
    }

    void aboutItemLogsItsClosing()
    {
        // The About dialog is modal, so trigger returns only after the timer closes it 50 ms
        // later. Only then can the log's last line be read.
        QTimer::singleShot(50, [] { QApplication::activeModalWidget()->close(); });
        MainForm->MNU_Help_About->trigger();
        QCOMPARE(MainForm->LogList->item(MainForm->LogList->count() - 1)->text(),
                 QStringLiteral("Вызван диалог о программе"));
    }
};

// Builds the test program's main around MainWindowTest.
KERBO_PROGRAM_TEST_MAIN(MainWindowTest)

#include "MainWindow_test.moc"
