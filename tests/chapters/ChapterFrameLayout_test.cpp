// The layout pass of the chapter frames with the installation's captions and
// lists: panel widths, rows stacked without overlap and with room for their
// wrapped texts, selectors on their rows, list items that fit their boxes.
// Writes a picture of every frame into the build folder, to be looked at by
// eye.

#include "ChapterFrameSupport.h"
#include "ProgramTestCase.h"
#include "chapters/ChapterFrame.h"
#include "chapters/ChapterFrames.h"
#include "chapters/TFrmTab1.h"
#include "chapters/TFrmTab2.h"
#include "mainwindow/ProgramMain.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TPreloadForm.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/format/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>

using chapters::ChapterEntry;
using chapters::EntryKind;
using chapters::Placement;

namespace {

// Room for the text of a list's item in its closed box.
int itemRoom(const QComboBox& combo)
{
    // Fills a combo-box style option the way the widget paints itself, then asks the current style
    // for the edit-field rectangle, so the room matches what the closed box really shows.
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.rect = combo.rect();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                      &combo);
    // An editable box is given 4 px less than the style's field rectangle.
    return field.width() - (combo.isEditable() ? 4 : 0);
}

QWidget* child(const ChapterFrame& frame, const QString& name)
{
    // Logs the missing name so the QVERIFY on the returned null can be traced to its control.
    QWidget* w = frame.findChild<QWidget*>(name);
    if (!w)
        qWarning() << "no control" << name;
    return w;
}

// A row under its selector shows nothing of its own.
bool coveredRow(const ChapterFrame& frame, const QString& row)
{
    // The first selector that names this row decides. TopOnly and Designed placements cover the
    // row, so its text height is not required. Without such a selector the row counts as
    // uncovered.
    for (const ChapterEntry& e : frame.table().entries)
        if (e.kind == EntryKind::Selector && e.captionRow == row)
            return e.placement == Placement::TopOnly || e.placement == Placement::Designed;
    return false;
}

// Everything the frame shows is inside it, its rows keep their order without
// overlapping, and every text has the room it needs.
void checkLayout(const ChapterFrame& frame, bool rowsInsideHeight)
{
    // rect() is in the panel's own coordinates, which match the rows' geometry when the rows are
    // children of the panel.
    const QRect panel = frame.PanelParametrov->rect();
    QVERIFY(frame.PanelParametrov->geometry().right() <= frame.width());
    // Starting at -1 lets a first row whose top is 0 pass the ordering check.
    int previousBottom = -1;
    std::vector<const ChapterEntry*> rows;
    for (const ChapterEntry& e : frame.table().entries)
        if (e.kind == EntryKind::Factor || e.kind == EntryKind::Caption)
            rows.push_back(&e);
    // Rows are checked in screen order. The stable sort keeps the table's order among rows with
    // the same screen value.
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->screen < b->screen; });
    for (const ChapterEntry* e : rows) {
        QWidget* row = child(frame, e->control);
        QVERIFY(row);
        const QRect g = row->geometry();
        // QRect::bottom is top + height - 1, so rows that touch (top = previous bottom + 1) pass,
        // while any shared pixel fails.
        QVERIFY2(g.top() > previousBottom, qPrintable(e->control));
        previousBottom = g.bottom();
        QVERIFY2(g.right() <= panel.right(), qPrintable(e->control));
        if (rowsInsideHeight)
            QVERIFY2(g.bottom() <= panel.bottom(), qPrintable(e->control));
        const auto* label = qobject_cast<QLabel*>(row);
        // A word-wrapped label reports the height its text needs at this width. Other widgets fall
        // back to QWidget::heightForWidth, which gives -1 without a height-for-width layout and so
        // always passes.
        const int needed = label ? label->heightForWidth(g.width()) : row->heightForWidth(g.width());
        QVERIFY2(needed <= g.height() || coveredRow(frame, e->control), qPrintable(e->control));
        // The basis line is found by the number after "_Ch" in the row's name: Tab1_Ch17 gives 17.
        // Its text must fit on one line, and its top must lie within the row's height.
        const auto* line = frame.PanelOsnovanij->findChild<QLabel*>(
            chapters::basisLineName(frame.number(), e->control.section(QStringLiteral("_Ch"), 1).toInt()));
        QVERIFY2(line, qPrintable(e->control));
        QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= line->width(), qPrintable(line->text()));
        QVERIFY(line->geometry().top() >= g.top() && line->geometry().top() < g.bottom());
    }
    for (const ChapterEntry& e : frame.table().entries) {
        if (e.kind != EntryKind::Selector)
            continue;
        QWidget* selector = child(frame, e.control);
        QWidget* row = child(frame, e.captionRow);
        QVERIFY(selector && row);
        QVERIFY2(selector->geometry().right() <= panel.right(), qPrintable(e.control));
        // Each selector starts on the same top as the caption row it belongs to.
        QCOMPARE(selector->geometry().top(), row->geometry().top());
        // In the narrowest frames a type list may cut its items: its list opens wider.
        const bool narrow = !rowsInsideHeight && e.selector == chapters::SelectorKind::TypeList;
        if (auto* list = qobject_cast<widgets::DBComboBox*>(selector); list && !narrow) {
            for (const QString& item : list->items())
                QVERIFY2(list->fontMetrics().horizontalAdvance(item) <= itemRoom(*list->comboBox()),
                         qPrintable(e.control + QStringLiteral(": ") + item));
        }
        if (auto* edit = qobject_cast<widgets::DBNumberEdit*>(selector); edit && e.maximum > 0) {
            // The maximum in the entry's display format is the widest text the edit must show. It
            // must be strictly narrower than the line edit.
            const QString widest = format::formatFloat(e.displayFormat, e.maximum);
            QVERIFY2(edit->fontMetrics().horizontalAdvance(widest) < edit->lineEdit()->width(), qPrintable(e.control));
        }
        if (e.placement == Placement::Leading) {
            const auto* caption = qobject_cast<QLabel*>(row);
            // A leading selector sits after its caption text, so the text's advance must end
            // before the selector's offset within the row.
            QVERIFY(caption->fontMetrics().horizontalAdvance(caption->text()) < selector->x() - row->x());
        }
        if (e.placement == Placement::Inline || e.placement == Placement::Margin)
            QCOMPARE(qobject_cast<QLabel*>(row)->contentsMargins().left(), selector->width() + 4);
    }
}

} // namespace

class ChapterFrameLayoutTest : public ProgramTestCase {
    Q_OBJECT

private slots:
    // The main window maximised on a 1366 × 768 screen.
    void picturesOfEveryFrame()
    {
        // mkpath creates the folder and any missing parents, and it succeeds when the folder
        // already exists.
        const QString folder = QStringLiteral(KERBO_PROGRAM_DIR "/../chapter-screenshots");
        QDir().mkpath(folder);
        for (int n = 1; n <= 9; ++n) {
            ChapterFrame* frame = shownFrame(n);
            QVERIFY(frame->isVisible());
            // A shown frame must be placed in the main window's INDEX_Panel.
            QCOMPARE(frame->parentWidget(), MainForm->INDEX_Panel);
            checkLayout(*frame, true);
            QVERIFY(frame->grab().save(QStringLiteral("%1/FrmTab%2.png").arg(folder).arg(n)));
        }
        // Frame 1 is shown again before the whole main window is captured.
        shownFrame(1);
        QVERIFY(MainForm->grab().save(folder + QStringLiteral("/MainForm.png")));
    }

    // In the smallest main window the rows wrap at the frame's edge.
    void narrowFramesWrapTheirRows()
    {
        // In the minimum size the rows may run below the panel, so only the height check is
        // relaxed.
        for (int n = 1; n <= 9; ++n)
            checkLayout(*shownFrame(n, MainForm->minimumSize()), false);
    }

    void panelWidthsFollowTheReferenceTextsOnly()
    {
        QFont tahoma(QStringLiteral("Tahoma"));
        tahoma.setPointSize(10);
        const QFontMetrics measure(tahoma);
        // The basis panel must be exactly one reference text wide in Tahoma 10 pt. The parameters
        // panel must be three such texts wide, plus the extra hash groups for frame 3.
        const int basis = measure.horizontalAdvance(QStringLiteral("#Таблица 3, прим. 3#"));
        const QString reference = QStringLiteral("##Таблица 3, прим. 3## ##Таблица 3, прим. 3## ##Таблица 3, прим. 3##");
        for (int n : {2, 3}) {
            ChapterFrame* frame = shownFrame(n, QSize(1920, 1080));
            const int parameters = measure.horizontalAdvance(
                n == 3 ? reference + QStringLiteral(" ### ### ### ### #") : reference);
            QCOMPARE(frame->PanelOsnovanij->width(), basis);
            QCOMPARE(frame->PanelParametrov->width(), parameters);
            auto* row = frame->findChild<QCheckBox*>(QStringLiteral("Tab%1_Ch13").arg(n));
            // Tripling a caption and laying out again must leave both widths unchanged, so the
            // widths depend on the reference texts and not on the captions.
            row->setText(row->text().repeated(3));
            frame->FrameResize();
            QCOMPARE(frame->PanelOsnovanij->width(), basis);
            QCOMPARE(frame->PanelParametrov->width(), parameters);
        }
    }

    void frameOneIsLaidOutAtItsStartUpHeightBeforeTheOtherFrames()
    {
        // Drops the running program so the start-up below runs from scratch on bases copied into a
        // temporary folder.
        program.reset();
        testing_support::TempDir dir;
        testing_support::copyInstalledBases(dir);
        TPreloadForm preload;
        int height = 0;
        int rowsBottom = 0;
        bool secondFrameExisted = true;
        // The bar reads 30 right after frame 1 and its layout pass.
        connect(preload.PreloadProgress, &QProgressBar::valueChanged, this, [&](int value) {
            if (value != 30)
                return;
            height = FrmTab1->height();
            rowsBottom = FrmTab1->findChild<QWidget*>(QStringLiteral("Tab1_Ch17"))->geometry().bottom();
            secondFrameExisted = FrmTab2 != nullptr;
        });
        CreateInstancesAndInit(preload, dir.path(), {});
        ReleaseInstances();
        // The start-up height of 1000 and rows already stacked at progress 30, with no frame 2
        // yet, show that frame 1 was laid out before the other frames existed.
        QCOMPARE(height, 1000);
        QVERIFY(rowsBottom > 300); // the rows were stacked
        QVERIFY(!secondFrameExisted);
    }

    void titlesAndSubtitle()
    {
        QCOMPARE(ChapterFrameOf(2)->TitleBar->tabText(0),
                 QStringLiteral("   Система оповещения  и эвакуации людей при пожаре (СОУЭ)"));
        QCOMPARE(ChapterFrameOf(2)->RzTabControl->objectName(), QStringLiteral("RzTabControl2"));
        // Only frame 4 has the Panel1 subtitle.
        for (int n = 1; n <= 9; ++n)
            QCOMPARE(ChapterFrameOf(n)->Panel1 != nullptr, n == 4);
        QCOMPARE(ChapterFrameOf(4)->Panel1->text(),
                 QStringLiteral("    газовые, порошковые, аэрозольные и другие модульные и импульсного действия"));
    }

    void frameEightsSelectorsLeaveTheTextsOfTheirRowsBeside()
    {
        ChapterFrame* frame = shownFrame(8);
        // Each pair names a selector and then its row label. The label's left margin must clear
        // the selector's width plus 4 px, and both must share a top.
        for (const char* pair : {"Tab8_Sel3 Tab8_Ch5", "Tab8_Sel2 Tab8_Ch12"}) {
            const QStringList names = QString::fromLatin1(pair).split(u' ');
            QWidget* selector = frame->findChild<QWidget*>(names[0]);
            auto* row = frame->findChild<QLabel*>(names[1]);
            QCOMPARE(row->contentsMargins().left(), selector->width() + 4);
            QCOMPARE(selector->y(), row->y());
        }
    }
};

QTEST_MAIN(ChapterFrameLayoutTest)
#include "ChapterFrameLayout_test.moc"
