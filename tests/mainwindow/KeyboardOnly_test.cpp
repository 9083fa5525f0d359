// The program's windows with the keyboard alone, offscreen: Tab and
// Shift+Tab reach every control of each window in order and leave none of
// them trapped, each window is left by its Enter or Escape, walking changes
// no record, and every button inside a field is pressed by its key.

#include "ChapterFrameSupport.h"
#include "ModalScript.h"
#include "ProgramTestCase.h"
#include "chapters/THintForm.h"
#include "chapters/TfrmValueListEditor.h"
#include "core/ChapterTables.h"
#include "documents/TKeyForm.h"
#include "mainwindow/TAboutBox.h"
#include "mainwindow/TKoeffCalcFrm.h"
#include "mainwindow/TMainForm.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include "refbooks/TAGENTS_Form.h"
#include "refbooks/TConfigForm.h"
#include "refbooks/TFIRMS_Form.h"
#include "refbooks/TNotepadForm.h"
#include "support/KeyboardWalk.h"
#include "support/ProgramTestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontComboBox>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <vector>

using testing_support::KeyboardWalk;

namespace {

// Converts UTF-8 literals, so Cyrillic control names such as "DB_Полное наименование" come through
// intact.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* name : list)
        out << QString::fromUtf8(name);
    return out;
}

// Frame n's controls in the order of its rows on screen: a row's check box,
// or the selector that lies on the row.
QStringList frameControls(int n)
{
    using chapters::ChapterEntry;
    using chapters::EntryKind;
    const chapters::Chapter& table = chapters::chapterTable(n);
    // Rows are the Factor and Caption entries. stable_sort orders them by screen and keeps table
    // order among entries on the same screen.
    std::vector<const ChapterEntry*> rows;
    for (const ChapterEntry& e : table.entries)
        if (e.kind == EntryKind::Factor || e.kind == EntryKind::Caption)
            rows.push_back(&e);
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->screen < b->screen; });
    QStringList controls;
    // A Selector whose captionRow names the row's control takes the row's place. A Caption row
    // with no such selector adds nothing, and a Factor row with none adds its own control.
    for (const ChapterEntry* row : rows) {
        const ChapterEntry* selector = nullptr;
        // Every entry is scanned for each row, so a later matching selector overwrites an earlier
        // one.
        for (const ChapterEntry& e : table.entries)
            if (e.kind == EntryKind::Selector && e.captionRow == row->control)
                selector = &e;
        if (selector)
            controls << selector->control;
        else if (row->kind == EntryKind::Factor)
            controls << row->control;
    }
    return controls;
}

// Both books start with the locator, the move buttons, sort and the grid, and end with Select and
// Close. Only the middle part differs.
QStringList bookControls(bool customers)
{
    QStringList controls = names({"Locator", "Rm_Up", "Rm_Down", "BTN_Sort", "AGENTSGrid"});
    if (customers) {
        // For customers: the page control, then the details fields in the order that Tab must
        // visit them.
        controls << names({"PageControl", "DB_Полное наименование", "DB_ЮрАдрес", "DB_ФактАдрес", "DB_Телефон",
                           "DB_Факс", "DB_ИНН", "DB_КПП", "DB_РукДолжность", "DB_РукФИО", "DB_Банк", "DB_БанкРсч",
                           "DB_БанкКорСч", "DB_БанкБик"});
    } else {
        // For contractors: 40 interleaved pairs, Edit1, DB_Info1, Edit2 … Edit40, DB_Info40, which
        // makes 80 controls.
        for (int i = 1; i <= 40; ++i)
            controls << QStringLiteral("Edit%1").arg(i) << QStringLiteral("DB_Info%1").arg(i);
    }
    return controls << names({"BTN_Select", "BTN_Close"});
}

// A window (or a stretch of the main window) as the user opens it, the walk
// through it, the key that leaves it (none for a stretch), and what the walk
// must leave as it was (nothing when null).
struct WindowWalk {
    // Used as the row label in the data-driven test.
    const char* name;
    // Shows the window and returns it, and the walk runs on what it returns.
    std::function<QWidget*()> open;
    std::function<KeyboardWalk()> walk;
    // Qt::Key_unknown marks a stretch of the main window that no key leaves.
    Qt::Key leave;
    // Empty where only the walk and the leaving key are checked. Otherwise its value before the
    // walk must equal its value after it.
    std::function<QVariant()> kept = {};
};

QWidget* shown(QWidget* window)
{
    window->show();
    return window;
}

// Built anew on every call, so each row's functions see the current program. The _data slot uses
// only the names and the count. The order fixes the rows: 0–8 are the chapter frames, 9 is the
// particulars panel, and 10 and 11 are the books.
std::vector<WindowWalk> windowWalks()
{
    std::vector<WindowWalk> walks;
    for (int n = 1; n <= 9; ++n) {
        // Frames 1 to 9 are walked inside the main window, each against the controls that
        // frameControls lists for it.
        walks.push_back({"chapter frame", [n] { return shownFrame(n)->window(); },
                         [n] { return KeyboardWalk{frameControls(n), false}; }, Qt::Key_unknown});
    }
    walks.push_back({"particulars panel",
                     [] { return shownFrame(1)->window(); },
                     [] {
                         return KeyboardWalk{names({"CONF_CLIENT", "DBEditEh1", "CONF_OBJECT", "CONF_ADDR",
                                                    "CONF_WORKNAME", "Edit_Osnovanie", "CONF_SmetaNUM",
                                                    "CONF_SmetaDate", "CONF_SOSTAVITEL", "BTN_DogovorClear",
                                                    "CONF_DogovorNUM", "CONF_DogovorDate", "DOC_Inflation",
                                                    "DOC_Post"}),
                                             false};
                     },
                     Qt::Key_unknown});
    for (bool customers : {true, false}) {
        // The ternary needs one pointer type, so the customers form is cast to TReferenceBook.
        TReferenceBook* book = customers ? static_cast<TReferenceBook*>(AGENTS_Form) : FIRMS_Form;
        // The list is walked through, and the record chosen stays.
        walks.push_back({customers ? "customers book" : "contractors book",
                         [book] {
                             shown(book);
                             // Record 2 is chosen before the walk, so kept shows whether walking
                             // moved the cursor.
                             book->kind().reference().setRecNo(2);
                             return book;
                         },
                         [customers] { return KeyboardWalk{bookControls(customers)}; }, Qt::Key_Escape,
                         [book] {
                             db::Query& reference = book->kind().reference();
                             // Both the record number and the ID must survive the walk.
                             return QVariantList{reference.recNo(), reference.fieldByName(QStringLiteral("ID")).value()};
                         }});
    }
    walks.push_back({"selector list editor",
                     [] {
                         shownFrame(1);
                         // The editor is opened on frame 1's Tab1_Sel1 list, so frame 1 is shown
                         // first.
                         frmValueListEditor->setListSource(controlOf<widgets::DBComboBox>(1, QStringLiteral("Tab1_Sel1")));
                         return shown(frmValueListEditor);
                     },
                     [] {
                         return KeyboardWalk{names({"DBGridEh1", "UpDown1Up", "UpDown1Down", "btnAppend", "btnDelete",
                                                    "btnClose", "btnCancel"})};
                     },
                     Qt::Key_Escape, [] { return QVariant(frmValueListEditor->currentRow()); }});
    walks.push_back({"settings window",
                     [] {
                         MainForm->MNU_ConfigClick();
                         return static_cast<QWidget*>(ConfigForm);
                     },
                     [] {
                         return KeyboardWalk{names({"DEFAULT_Firm", "DEFAGENT_Edit", "DOC_Inflation", "DOC_Post",
                                                    "BTN_ApplyDOC", "DOGOVOR_KOEFF_Check", "DOGOVOR_KOEFF", "NDSEdit",
                                                    "PathEdit_Reports", "PathEdit_Files", "BTN_Close1"})};
                     },
                     Qt::Key_Escape});
    walks.push_back({"hints window in edit mode",
                     [] {
                         // The walk is taken with ChkEdit checked, and it expects the font boxes
                         // and the memo before ChkEdit.
                         HintForm->ChkEdit->setChecked(true);
                         return shown(HintForm);
                     },
                     [] { return KeyboardWalk{names({"SelFont", "SelSize", "HintMemo", "ChkEdit", "BTN_Close"})}; },
                     Qt::Key_Escape});
    walks.push_back({"notepad",
                     [] {
                         MainForm->MNU_Tools_NotepadClick();
                         return static_cast<QWidget*>(NotepadForm);
                     },
                     [] {
                         return KeyboardWalk{names({"SelFont", "SelSize", "NPMemo", "BTN_Close"}), true,
                                             names({"NPMemo"})};
                     },
                     Qt::Key_Escape});
    walks.push_back({"keys browser",
                     [] {
                         MainForm->MNU_Tools_KeysClick();
                         return static_cast<QWidget*>(KeyForm);
                     },
                     [] {
                         return KeyboardWalk{names({"PageControl1", "Edit22", "Edit23", "Edit24", "Edit25", "Edit26",
                                                    "Edit1", "DateBox1", "Edit3", "DateBox2", "DateBox3", "Edit5",
                                                    "Edit6", "Edit7", "Edit28", "BTN_Close"})};
                     },
                     Qt::Key_Escape});
    // There is nothing to walk, and Return is its leaving key.
    walks.push_back({"about box", [] { return shown(AboutBox); }, [] { return KeyboardWalk{}; }, Qt::Key_Return});
    walks.push_back({"coefficient picker", [] { return shown(KoeffCalcFrm); },
                     [] { return KeyboardWalk{names({"UserCost", "DogCoeff", "btn_Ok", "btn_Cancel"})}; },
                     Qt::Key_Escape});
    return walks;
}

// The windows that hold fields with buttons.
QWidget* mainWindowWithTheCoefficientOn()
{
    // Frame 1 is shown so the particulars row is on screen. The box is clicked only when it is
    // off, so repeated calls never switch it off.
    shownFrame(1);
    if (!MainForm->DOGOVOR_KOEFF_Check->isChecked())
        clickBox(MainForm->DOGOVOR_KOEFF_Check);
    return MainForm;
}

QWidget* windowNamed(const QString& name)
{
    if (name == QStringLiteral("MainForm"))
        return mainWindowWithTheCoefficientOn();
    // The trailing digit gives the frame: "FrmTab2" shows frame 2.
    if (name.startsWith(QStringLiteral("FrmTab")))
        return shownFrame(name.back().digitValue())->window();
    if (name == QStringLiteral("ConfigForm")) {
        MainForm->MNU_ConfigClick();
        return ConfigForm;
    }
    // Any other name, which in the data is "KoeffCalcFrm", shows the coefficient picker.
    return shown(KoeffCalcFrm);
}

// Presses a key in a control and tells what its buttons did ("click",
// "step 1", "step -1") and which window or popup opened; closes that again.
QString pressIn(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QStringList pressed;
    QStringList seen;
    // Owns the connections, so they end when the function returns and later presses add nothing to
    // this call's record.
    QObject context;
    // The field's own EditButtons. Its click and step signals are recorded as "click" and "step
    // <direction>".
    auto* buttons = control->findChild<widgets::EditButtons*>();
    QObject::connect(buttons, &widgets::EditButtons::clicked, &context, [&pressed](int) { pressed << QStringLiteral("click"); });
    QObject::connect(buttons, &widgets::EditButtons::stepped, &context,
                     [&pressed](int, int direction) { pressed << QStringLiteral("step %1").arg(direction); });
    ModalScript script;
    // Modal windows that the key opens are recorded by object name and closed.
    script.handle([&seen](QWidget* modal) {
        seen << modal->objectName();
        modal->close();
    });
    // Focus reaches the field as Tab would bring it. The key goes to whatever took the focus,
    // which may be a widget inside the field.
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    // The calculator is a popup, not a modal window, so it is looked for after the key.
    if (auto* calculator = qobject_cast<widgets::CalculatorPopup*>(QApplication::activePopupWidget())) {
        seen << QStringLiteral("calculator");
        calculator->close();
    }
    // The notepad is checked by its visibility besides the script, then closed so the next row
    // starts without it.
    if (NotepadForm->isVisible()) {
        seen << NotepadForm->objectName();
        NotepadForm->close();
    }
    // Button events come first, then windows. A click that opened the notepad gives "click
    // NotepadForm", and a key that did nothing gives "".
    return (pressed + seen).join(u' ');
}

} // namespace

class KeyboardOnlyTest : public ProgramTestCase {
    Q_OBJECT

private slots:
    void everyWindowIsWalkedAndLeftByItsKey_data()
    {
        QTest::addColumn<int>("row");
        const std::vector<WindowWalk> walks = windowWalks();
        for (int i = 0; i < int(walks.size()); ++i)
            QTest::addRow("%d %s", i, walks[std::size_t(i)].name) << i;
    }
    void everyWindowIsWalkedAndLeftByItsKey()
    {
        QFETCH(int, row);
        const WindowWalk w = windowWalks().at(std::size_t(row));
        QWidget* window = w.open();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // kept is read before the walk and again after it, and the two readings must match.
        const QVariant before = w.kept ? w.kept() : QVariant();
        // walkThrough returns how the walk differed from the expected one, and it is empty when
        // they matched.
        const QString differences = testing_support::walkThrough(window, w.walk());
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
        if (w.kept)
            QCOMPARE(w.kept(), before);
        // Stretches of the main window have no leaving key, so no leaving is checked for them.
        if (w.leave != Qt::Key_unknown)
            QVERIFY(testing_support::leavesBy(window, w.leave));
    }

    // Every "…", "+", "↻", "▾" and up-down inside a field, by its key.
    void everyButtonInAFieldHasItsKey_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("done");
        // Modifiers are stored as an int, so one column can hold any combination of them.
        const int ctrl = Qt::ControlModifier;
        const auto row = [](const char* window, const char* control, Qt::Key key, int modifiers, const char* done) {
            QTest::addRow("%s %s", window, control)
                << QString::fromUtf8(window) << QString::fromUtf8(control) << int(key) << modifiers
                << QString::fromUtf8(done);
        };
        row("MainForm", "CONF_CLIENT", Qt::Key_Return, ctrl, "click AGENTS_Form");
        row("MainForm", "DBEditEh1", Qt::Key_Return, ctrl, "click FIRMS_Form");
        row("MainForm", "CONF_WORKNAME", Qt::Key_Return, ctrl, "click NotepadForm");
        // A keypad Enter arrives with KeypadModifier on top of Ctrl.
        row("MainForm", "Edit_Osnovanie", Qt::Key_Enter, ctrl | Qt::KeypadModifier, "click NotepadForm");
        row("MainForm", "CONF_SOSTAVITEL", Qt::Key_Return, ctrl, "click NotepadForm");
        row("MainForm", "DOGOVOR_KOEFF", Qt::Key_Return, ctrl, "click KoeffCalcFrm");
        // AllCost's button is clicked but opens no window.
        row("MainForm", "AllCost", Qt::Key_Return, ctrl, "click");
        row("MainForm", "Tab1Field", Qt::Key_F4, 0, "click calculator");
        row("MainForm", "Tab2Field", Qt::Key_Down, Qt::AltModifier, "click calculator");
        // Up with no modifier steps Tab4Field's up-down by +1.
        row("MainForm", "Tab4Field", Qt::Key_Up, 0, "step 1");
        row("FrmTab1", "Tab1_Sel1", Qt::Key_Return, ctrl, "click frmValueListEditor");
        row("FrmTab2", "Tab2_Sel8", Qt::Key_F4, 0, "click calculator");
        row("ConfigForm", "DEFAULT_Firm", Qt::Key_Return, ctrl, "click FIRMS_Form");
        row("ConfigForm", "DEFAGENT_Edit", Qt::Key_Return, ctrl, "click AGENTS_Form");
        row("ConfigForm", "PathEdit_Reports", Qt::Key_Return, ctrl, "click BrowseFolder");
        row("ConfigForm", "PathEdit_Files", Qt::Key_Return, ctrl, "click BrowseFolder");
        row("KoeffCalcFrm", "UserCost", Qt::Key_F4, 0, "click calculator");
        // The lists of the chapters without an ellipsis keep Enter for every key.
        row("FrmTab1", "Tab1_Sel2", Qt::Key_Return, ctrl, "");
    }
    void everyButtonInAFieldHasItsKey()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, done);
        QWidget* shownWindow = windowNamed(window);
        QVERIFY(QTest::qWaitForWindowExposed(shownWindow));
        // Activated and waited for, so the key reaches this window.
        shownWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shownWindow));
        auto* field = shownWindow->findChild<QWidget*>(control);
        QVERIFY(field);
        // pressIn's record of button events and windows must equal the row's done text exactly.
        QCOMPARE(pressIn(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers)), done);
        // The settings window, a tool window that a window manager passes by,
        // takes the focus back from what it opened.
        if (window == QStringLiteral("ConfigForm"))
            QTRY_COMPARE(QApplication::activeWindow(), shownWindow);
    }

    // The notepad and the hints window open in their text, not in the font
    // box; the notepad's text keeps Tab for tab characters.
    void theNotepadAndTheHintsWindowOpenInTheirText_data()
    {
        QTest::addColumn<bool>("notepad");
        QTest::newRow("notepad") << true;
        QTest::newRow("hints window") << false;
    }
    void theNotepadAndTheHintsWindowOpenInTheirText()
    {
        QFETCH(bool, notepad);
        MainForm->show();
        QPlainTextEdit* text = notepad ? NotepadForm->NPMemo : HintForm->HintMemo;
        QWidget* window = text->window();
        // Edit mode is on and the font box holds the focus before the window shows, yet the text
        // must take the focus on opening.
        HintForm->ChkEdit->setChecked(true);
        HintForm->SelFont->setFocus(); // where the focus was left at the last showing
        if (notepad)
            MainForm->MNU_Tools_NotepadClick();
        else
            HintForm->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::focusWidget(), text);
        text->clear();
        QTest::keyClicks(text, QStringLiteral("ab"));
        // In the notepad, Tab types a tab character, giving "ab\tc". In the hints window it moves
        // the focus out, and the text stays "ab".
        QTest::keyClick(text, Qt::Key_Tab);
        if (notepad) {
            QTest::keyClicks(text, QStringLiteral("c"));
            QCOMPARE(text->toPlainText(), QStringLiteral("ab\tc"));
            text->document()->setModified(false);
        } else {
            QCOMPARE(text->toPlainText(), QStringLiteral("ab"));
            QVERIFY(QApplication::focusWidget() != text);
        }
        QVERIFY(testing_support::leavesBy(window, Qt::Key_Escape));
    }
};

KERBO_PROGRAM_TEST_MAIN(KeyboardOnlyTest)

#include "KeyboardOnly_test.moc"
