// Section hints: the hint key of a chapter row, the look-up without regard to
// case and the record appended for a new key, the basis lines (click, hover),
// the popup request of the factor boxes, the title click, and the hints
// window with its settings in config.ini.

#include "ChapterFrameSupport.h"
#include "ProgramTestCase.h"
#include "chapters/SectionHint.h"
#include "chapters/THintForm.h"
#include "core/Paths.h"
#include "mainwindow/TMainForm.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/DBCheckBox.h"
#include "support/KeyInput.h"
#include "core/TUSER_DATA.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>

#include <functional>

namespace {

// Runs `act` once the hints window is up; closes it with Escape if `act`
// leaves it open, and gives up after a few seconds.
void whenHintShown(std::function<void()> act)
{
    // The timer polls every 10 ms and deletes itself later from its own slot. It is armed before
    // the call that shows the window, and the tests read the captured values right after that call
    // returns.
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    // The shared counter keeps the count of tries across timeouts of the captured lambda.
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act = std::move(act)] {
        // Polling goes on while the window is hidden. The 500th try falls through even if the
        // window never showed, about five seconds in; act is then skipped and the timer still
        // stops.
        if (!HintForm->isVisible() && ++*tries < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (HintForm->isVisible())
            act();
        // Visibility is checked again because act may already have closed the window with Close or
        // Escape. Only a window that is still open is rejected.
        if (HintForm->isVisible())
            HintForm->reject();
    });
    timer->start(10);
}

// Counts the hint records after first() has posted anything left pending. A record still in Insert
// state is therefore included once.
int hintCount()
{
    db::Query& hints = USER_DATA->HINTS;
    hints.first(); // posts a pending record
    return hints.recordCount();
}

// Empties the hints table so that a test starts without records. remove() is repeated until the
// query reports it is empty.
void removeAllHints()
{
    db::Query& hints = USER_DATA->HINTS;
    hints.first();
    while (!hints.isEmpty())
        hints.remove();
}

// Returns the Description of the record whose ID matches key, or the marker (none) when locate
// finds nothing. This keeps an empty description distinct from a missing record.
QString descriptionOf(const QString& key)
{
    db::Query& hints = USER_DATA->HINTS;
    hints.first();
    if (!hints.locate(QStringLiteral("ID"), key))
        return QStringLiteral("(none)");
    return hints.fieldByName(QStringLiteral("Description")).asString();
}

void clickLabel(QLabel* label)
{
    // The click goes 4 pixels in from the left at mid-height, so it lands inside the label even
    // when its text is short.
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(4, label->height() / 2));
}

ini::IniFile configFile()
{
    return ini::IniFile(configIniPath());
}

} // namespace

// Each slot runs on a fresh program in its own scratch folder with the empty project. Hint
// records, config.ini and focus therefore start anew for every test.
class SectionHintTest : public ProgramTestCase {
    Q_OBJECT

private slots:
    // The expected keys show the form Group<chapter>_<control>. A basis line TabN_txtM takes the
    // key of row TabN_ChM; for example, Tab3_txt1 gives Group3_Tab3_Ch1.
    void hintKeysOfBasisLinesAndRows()
    {
        QCOMPARE(HintKey(*controlOf<QLabel>(1, QStringLiteral("Tab1_txt2"))), QStringLiteral("Group1_Tab1_Ch2"));
        QCOMPARE(HintKey(*controlOf<QWidget>(3, QStringLiteral("Tab3_Ch5"))), QStringLiteral("Group3_Tab3_Ch5"));
        QCOMPARE(HintKey(*controlOf<QLabel>(3, QStringLiteral("Tab3_Ch1"))), QStringLiteral("Group3_Tab3_Ch1"));
        QCOMPARE(HintKey(*controlOf<QLabel>(3, QStringLiteral("Tab3_txt1"))), QStringLiteral("Group3_Tab3_Ch1"));
        // Only the first occurrence, letter case aside.
        QCOMPARE(ReplaceFirstIgnoringCase(QStringLiteral("aTXTbtxt"), QStringLiteral("txt"), QStringLiteral("Ch")),
                 QStringLiteral("aChbtxt"));
        // The match ignores case, but the replacement goes in as given and the rest keeps its own
        // case: rztabcontrol9_x becomes Group9_x.
        QCOMPARE(ReplaceFirstIgnoringCase(QStringLiteral("rztabcontrol9_x"), QStringLiteral("RzTabControl"),
                                          QStringLiteral("Group")),
                 QStringLiteral("Group9_x"));
    }

    // Clicking a basis line whose key has no record opens the window on an empty text with a new
    // record in Insert state under that key. Escape leaves that record unposted. The later look-up
    // by ShowControlHint posts it rather than appending a second one.
    void aBasisLineOnANewKeyAppendsItsRecordAndThePopupFindsIt()
    {
        removeAllHints();
        ChapterFrame* frame = shownFrame(1);
        const QString caption = controlOf<QCheckBox>(1, QStringLiteral("Tab1_Ch3"))->text();
        QString label, text, pendingKey;
        // It starts as Inactive, so the comparison fails if act never ran.
        db::State state = db::State::Inactive;
        whenHintShown([&] {
            label = HintForm->HLabel->text();
            text = HintForm->HintMemo->toPlainText();
            state = USER_DATA->HINTS.state();
            pendingKey = USER_DATA->HINTS.fieldByName(QStringLiteral("ID")).asString();
        });
        clickLabel(frame->PanelOsnovanij->findChild<QLabel*>(QStringLiteral("Tab1_txt3")));
        QCOMPARE(label, caption);
        QCOMPARE(text, QString());
        QCOMPARE(state, db::State::Insert);
        QCOMPARE(pendingKey, QStringLiteral("Group1_Tab1_Ch3"));
        QCOMPARE(USER_DATA->HINTS.state(), db::State::Insert); // Escape left it pending

        // The popup item on the factor box finds that record, posted by the look-up.
        whenHintShown([&] { label = HintForm->HLabel->text(); });
        ShowControlHint(*controlOf<QWidget>(1, QStringLiteral("Tab1_Ch3")));
        QCOMPARE(label, caption);
        // Exactly one record: the pending insert was posted, not duplicated.
        QCOMPARE(hintCount(), 1);
        QCOMPARE(descriptionOf(QStringLiteral("Group1_Tab1_Ch3")), QString());
    }

    // A record stored under the lower-case key is found from the mixed-case Group1_Tab1_Ch2 and
    // shown. No second record is appended for it.
    void keysAreFoundWithoutRegardToCase()
    {
        removeAllHints();
        db::Query& hints = USER_DATA->HINTS;
        hints.append();
        hints.fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("group1_tab1_ch2"));
        hints.fieldByName(QStringLiteral("Description")).setAsString(QStringLiteral("Доля повторяющихся этажей"));
        hints.post();
        ChapterFrame* frame = shownFrame(1);
        QString text, label;
        whenHintShown([&] {
            text = HintForm->HintMemo->toPlainText();
            label = HintForm->HLabel->text();
        });
        clickLabel(frame->PanelOsnovanij->findChild<QLabel*>(QStringLiteral("Tab1_txt2")));
        QCOMPARE(text, QStringLiteral("Доля повторяющихся этажей"));
        QCOMPARE(label, QStringLiteral(" Повторяющиеся (типовые) этажи и помещения")); // a caption row's blank
        QCOMPARE(hintCount(), 1);
    }

    // The first basis line of chapter 3 is titled from the caption of Tab3_Ch1. Only the exact
    // text " Проектирование УОС с" with a capital letter is widened to the whole phrase. Other
    // texts show as they stand, leading blank included.
    void chapterThreesFirstLineIsTitledWithTheWholePhrase()
    {
        ChapterFrame* frame = shownFrame(3);
        auto* line = frame->PanelOsnovanij->findChild<QLabel*>(QStringLiteral("Tab3_txt1"));
        auto* caption = controlOf<QLabel>(3, QStringLiteral("Tab3_Ch1"));
        for (const auto& [text, title] : std::vector<std::pair<QString, QString>>{
                 {QStringLiteral(" Проектирование УОС с"), QStringLiteral("Проектирование УОС с дополнит. рубежами защиты")},
                 {QStringLiteral(" проектирование УОС с"), QStringLiteral(" проектирование УОС с")},
                 {QStringLiteral(" Проектирование УОС"), QStringLiteral(" Проектирование УОС")}}) {
            caption->setText(text);
            QString label;
            whenHintShown([&] { label = HintForm->HLabel->text(); });
            clickLabel(line);
            QCOMPARE(label, title);
        }
    }

    // With the hints table closed, ShowControlHint throws and the window never opens. No
    // whenHintShown is armed because nothing should appear.
    void theHintsTableClosedFailsBeforeTheWindowShows()
    {
        USER_DATA->HINTS.close();
        bool raised = false;
        try {
            ShowControlHint(*controlOf<QWidget>(1, QStringLiteral("Tab1_Ch1")));
        } catch (const std::exception&) {
            raised = true;
        }
        QVERIFY(raised);
        QVERIFY(!HintForm->isVisible());
    }

    // A context menu event on Tab3_Ch5, Tab3_Ch1 or Tab3_Ch14 must raise the hint popup, and one
    // on Tab3_Ch2 must not. Its Справка item opens the window titled with the control's caption
    // and leaves that control's record current.
    void factorBoxesAndOneCaptionRowCarryTheHintPopup()
    {
        shownFrame(3);
        for (const auto& [name, carries] : std::vector<std::pair<QString, bool>>{
                 {QStringLiteral("Tab3_Ch5"), true},
                 {QStringLiteral("Tab3_Ch1"), true},
                 {QStringLiteral("Tab3_Ch2"), false},
                 {QStringLiteral("Tab3_Ch14"), true}}) {
            auto* control = controlOf<QWidget>(3, name);
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), control->mapToGlobal(QPoint(3, 3)));
            QCoreApplication::sendEvent(control, &event);
            QCOMPARE(MainForm->HintPopup->isVisible(), carries);
            if (!carries)
                continue;
            QCOMPARE(MainForm->ChMenu->text(), QStringLiteral("Справка"));
            MainForm->HintPopup->hide();
            QString label;
            whenHintShown([&label] { label = HintForm->HLabel->text(); });
            MainForm->ChMenu->trigger(); // ChMenuClick
            QCOMPARE(label, ControlCaption(*control));
            // The IDs are compared in lower case because keys are matched without regard to case.
            QCOMPARE(USER_DATA->HINTS.fieldByName(QStringLiteral("ID")).asString().toLower(),
                     QStringLiteral("group3_") + name.toLower());
        }
    }

    // A basis line shows a pointing hand and is underlined only between Enter and Leave. The
    // events are sent directly instead of moving the real cursor.
    void basisLinesUnderlineUnderTheMouse()
    {
        ChapterFrame* frame = shownFrame(2);
        auto* line = frame->PanelOsnovanij->findChild<QLabel*>(QStringLiteral("Tab2_txt5"));
        QCOMPARE(line->cursor().shape(), Qt::PointingHandCursor);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), line->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(line, &enter);
        QVERIFY(line->font().underline());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(line, &leave);
        QVERIFY(!line->font().underline());
    }

    // A click on the title bar or on an empty spot of the parameter panel moves focus from the
    // quantity field to NullFocus. With the chapter panels disabled, the same panel click leaves
    // focus where it was.
    void theTitleAndTheEmptyPanelParkTheFocus()
    {
        ChapterFrame* frame = shownFrame(5);
        QWidget* quantity = MainForm->TabField[0];
        // A point 5 pixels in from the panel's bottom-right corner, which the test uses as an area
        // without controls.
        const QPoint emptyArea(frame->PanelParametrov->width() - 5, frame->PanelParametrov->height() - 5);
        quantity->setFocus();
        QTest::mouseClick(frame->TitleBar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(MainForm->focusWidget(), MainForm->NullFocus);
        quantity->setFocus();
        QTest::mouseClick(frame->PanelParametrov, Qt::LeftButton, Qt::NoModifier, emptyArea);
        QCOMPARE(MainForm->focusWidget(), MainForm->NullFocus);
        MainForm->SetChapterPanelsEnabled(false); // locked: nothing
        quantity->setFocus();
        QTest::mouseClick(frame->PanelParametrov, Qt::LeftButton, Qt::NoModifier, emptyArea);
        QVERIFY(MainForm->focusWidget() != MainForm->NullFocus);
    }

    // Without stored settings the window is 300×300 and centred on the primary screen; on
    // 1920×1080 that puts it at (810, 390). The text is read-only in 10-point type, and the window
    // stays on top.
    void theWindowOpensAtItsDefaultsWithoutSettings()
    {
        QSize size;
        QPoint position;
        int fontSize = 0;
        bool readOnly = false;
        whenHintShown([&] {
            size = HintForm->frameGeometry().size();
            position = HintForm->frameGeometry().topLeft();
            fontSize = HintForm->HintMemo->font().pointSize();
            readOnly = HintForm->HintMemo->isReadOnly();
        });
        ShowControlHint(*controlOf<QWidget>(1, QStringLiteral("Tab1_Ch1")));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(size, QSize(300, 300));
        QCOMPARE(position, QPoint(screen.width() / 2 - 150, screen.height() / 2 - 150));
        QCOMPARE(fontSize, 10);
        QVERIFY(readOnly);
        QCOMPARE(HintForm->windowTitle(), QStringLiteral("Справка по разделам"));
        QVERIFY(HintForm->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // Escape still stores the outer size and place under [WndPos] in config.ini. It drops the
    // typed text and the chosen font size, leaving no NotesFont Size entry and an empty
    // description.
    void escapeKeepsTheSizeAndPlaceButNeitherTextNorFont()
    {
        QRect moved;
        whenHintShown([&moved] {
            HintForm->resize(420, 380);
            HintForm->move(30, 40);
            moved = HintForm->frameGeometry();
            // The font size and edit mode are changed only to show that Escape discards them.
            // ChkEdit is checked so that the typing reaches the memo.
            HintForm->SelSize->setValue(14);
            HintForm->ChkEdit->setChecked(true);
            HintForm->HintMemo->setFocus();
            typeText(HintForm->HintMemo, QStringLiteral("черновик"));
            QTest::keyClick(HintForm->HintMemo, Qt::Key_Escape);
        });
        ShowControlHint(*controlOf<QWidget>(1, QStringLiteral("Tab1_Ch16")));
        const ini::IniFile settings = configFile();
        // The outer size and place.
        QCOMPARE(settings.readInteger(QStringLiteral("WndPos"), QStringLiteral("HintWnd_width"), 0), moved.width());
        QCOMPARE(settings.readInteger(QStringLiteral("WndPos"), QStringLiteral("HintWnd_height"), 0), moved.height());
        QCOMPARE(settings.readInteger(QStringLiteral("WndPos"), QStringLiteral("HintWnd_left"), 0), moved.left());
        QCOMPARE(settings.readInteger(QStringLiteral("WndPos"), QStringLiteral("HintWnd_top"), 0), moved.top());
        QVERIFY(!settings.valueExists(QStringLiteral("NotesFont"), QStringLiteral("Size")));
        QCOMPARE(descriptionOf(QStringLiteral("Group1_Tab1_Ch16")), QString());

        // The next opening takes the stored size and place.
        QRect geometry;
        // The second opening must reproduce the stored frame geometry exactly.
        whenHintShown([&] { geometry = HintForm->frameGeometry(); });
        ShowControlHint(*controlOf<QWidget>(1, QStringLiteral("Tab1_Ch16")));
        QCOMPARE(geometry, moved);
    }

    // Close posts the typed text as the key's description and writes the font size and family
    // under [NotesFont]. The next opening shows that text, editable, at 12 points.
    void closeStoresTheTextAndTheFont()
    {
        whenHintShown([] {
            HintForm->ChkEdit->setChecked(true);
            HintForm->SelSize->setValue(12);
            HintForm->HintMemo->setFocus();
            typeText(HintForm->HintMemo, QStringLiteral("Новая справка"));
            HintForm->BTN_Close->click();
        });
        ShowControlHint(*controlOf<QWidget>(2, QStringLiteral("Tab2_Ch9")));
        QCOMPARE(descriptionOf(QStringLiteral("Group2_Tab2_Ch9")), QStringLiteral("Новая справка"));
        const ini::IniFile settings = configFile();
        QCOMPARE(settings.readString(QStringLiteral("NotesFont"), QStringLiteral("Size"), {}), QStringLiteral("12"));
        QCOMPARE(settings.readString(QStringLiteral("NotesFont"), QStringLiteral("Name"), {}),
                 HintForm->SelFont->currentFont().family());

        QString text;
        bool readOnly = true;
        int fontSize = 0;
        whenHintShown([&] {
            text = HintForm->HintMemo->toPlainText();
            readOnly = HintForm->HintMemo->isReadOnly();
            fontSize = HintForm->HintMemo->font().pointSize();
        });
        ShowControlHint(*controlOf<QWidget>(2, QStringLiteral("Tab2_Ch9")));
        QCOMPARE(text, QStringLiteral("Новая справка"));
        QVERIFY(!readOnly); // still editable
        QCOMPARE(fontSize, 12);
    }

    // Close without any editing on a key that has no record still leaves exactly one posted record
    // with an empty description. The table is back in Browse state.
    void closeInReadOnlyModeStoresANewKeyWithAnEmptyText()
    {
        removeAllHints();
        whenHintShown([] { HintForm->BTN_Close->click(); });
        ShowControlHint(*controlOf<QWidget>(7, QStringLiteral("Tab7_Ch4")));
        QCOMPARE(USER_DATA->HINTS.state(), db::State::Browse);
        QCOMPARE(hintCount(), 1);
        QCOMPARE(descriptionOf(QStringLiteral("Group7_Tab7_Ch4")), QString());
    }
};

// QTEST_MAIN runs every private slot, with ProgramTestCase's init and cleanup around each one.
QTEST_MAIN(SectionHintTest)
#include "SectionHint_test.moc"
