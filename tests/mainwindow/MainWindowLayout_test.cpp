#include "TestProgram.h"

#include "mainwindow/TKoeffCalcFrm.h"
#include "mainwindow/TMainForm.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBNumberEdit.h"

#include "support/ProgramTestMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <cmath>
#include <memory>

namespace {

// The window's own widgets: a docked chapter frame has a layout test of its own.
QList<QWidget*> ownWidgets(QWidget* window)
{
    QList<QWidget*> result;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        bool inFrame = false;
        for (QWidget* frame : MainForm->ChapterFrames)
            inFrame = inFrame || (frame && (w == frame || frame->isAncestorOf(w)));
        if (!inFrame)
            result << w;
    }
    return result;
}

// The visible widgets of the window that show a text of their own.
QList<QWidget*> captioned(QWidget* window)
{
    QList<QWidget*> result;
    for (QWidget* w : ownWidgets(window)) {
        if (!w->isVisibleTo(window))
            continue;
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        // Single glyphs (the arrows and dots of edit buttons) are no captions.
        if ((label && label->text().size() > 1) || (button && button->text().size() > 1))
            result << w;
    }
    return result;
}

QString describe(const QWidget* w)
{
    // An unnamed part is named by the control it belongs to.
    const QWidget* named = w;
    while (named->objectName().isEmpty() && named->parentWidget())
        named = named->parentWidget();
    return QStringLiteral("%1 %2 (%3×%4)")
        .arg(QString::fromLatin1(w->metaObject()->className()), named->objectName())
        .arg(w->width())
        .arg(w->height());
}

// Whole inside every widget around it up to the window: the viewport of a
// scroll area shows it without scrolling.
bool inReach(const QWidget* w, const QWidget* window)
{
    for (const QWidget* around = w->parentWidget(); around; around = around->parentWidget()) {
        if (!around->rect().contains(QRect(w->mapTo(around, QPoint(0, 0)), w->size())))
            return false;
        if (around == window)
            break;
    }
    return true;
}

// The innermost scroll area that w scrolls in, if any.
QScrollArea* scrolledIn(QWidget* w)
{
    for (QWidget* around = w->parentWidget(); around; around = around->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(around))
            return area;
    }
    return nullptr;
}

// Scrolls every scroll area around w until the whole of w is in sight (an
// edit's own scrolling brings only its cursor).
void scrollTo(QWidget* w)
{
    for (QWidget* around = w->parentWidget(); around; around = around->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(around);
        if (!area || !area->widget()->isAncestorOf(w))
            continue;
        const QPoint centre = w->mapTo(area->widget(), w->rect().center());
        area->ensureVisible(centre.x(), centre.y(), w->width() / 2 + 1, w->height() / 2 + 1);
    }
    QApplication::processEvents();
}

// What the window shows at every size without scrolling: the menu strip,
// the total with the VAT list and the contract coefficient, and the
// commands below the chapter.
QList<QWidget*> alwaysInSight()
{
    QList<QWidget*> result = {MainForm->btn_OpenFile, MainForm->btn_SaveFile, MainForm->MainMenu,
                              MainForm->BTN_ConfigPanel, MainForm->AllCost, MainForm->NDSEdit,
                              MainForm->DOGOVOR_KOEFF, MainForm->DOGOVOR_KOEFF_Check, MainForm->BTN_EditMode,
                              MainForm->BTN_SAVE_DEF, MainForm->BTN_Report, MainForm->bsSkinSpeedButton1};
    for (const char* label : {"AllCostLabel", "DOGOVOR_KOEFFLabel"})
        result << MainForm->findChild<QWidget*>(QString::fromLatin1(label));
    return result;
}

// The menu, the total and the commands are in sight; every other control
// and caption of the window and of the chapter shown can be scrolled to,
// whole; a scroll bar shows only where there is something to scroll.
void checkEverythingInReach()
{
    for (QWidget* w : alwaysInSight())
        QVERIFY2(w && w->isVisible() && inReach(w, MainForm), qPrintable(w ? describe(w) : QString()));
    // Every menu of the bar, none behind its overflow button.
    for (QAction* item : MainForm->MainMenu->actions())
        QVERIFY2(MainForm->MainMenu->rect().contains(MainForm->MainMenu->actionGeometry(item)), qPrintable(item->text()));
    for (QToolButton* more : MainForm->MainMenu->findChildren<QToolButton*>())
        QVERIFY(!more->isVisible());

    int reached = 0;
    for (QWidget* w : MainForm->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w);
        if (!control || w == MainForm->NullFocus || !w->isVisibleTo(MainForm) || w->isWindow())
            continue;
        scrollTo(w);
        ++reached;
        // A caption wider than all the room it has reads whole as its hint.
        auto* label = qobject_cast<QLabel*>(w);
        const QScrollArea* area = scrolledIn(w);
        if (label && area && label->width() > area->viewport()->width() && label->toolTip() == label->text())
            continue;
        QVERIFY2(inReach(w, MainForm), qPrintable(describe(w)));
    }
    QVERIFY(reached > 100);
    for (QWidget* w : alwaysInSight())
        QVERIFY2(inReach(w, MainForm), qPrintable(describe(w))); // scrolling moved none of them

    for (QScrollBar* bar : MainForm->findChildren<QScrollBar*>()) {
        if (bar->isVisible())
            QVERIFY2(bar->maximum() > 0, qPrintable(bar->parentWidget()->parentWidget()->objectName()));
    }
}

// A picture of the window, named after its size and the screen's scale.
QString pictureName(const QString& what)
{
    const qreal scale = MainForm->devicePixelRatio();
    return QStringLiteral(KERBO_ARTEFACT_DIR "/%1%2.png")
        .arg(what, scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale));
}

// WCAG relative luminance and contrast ratio.
double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of a picture have: a button's face.
QColor mostCommonColour(const QImage& image, int* ofColour = nullptr, QRgb counted = 0)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    if (ofColour)
        *ofColour = counts.value(counted | 0xff000000u);
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

} // namespace

class MainWindowLayoutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> program;

    void layOut(QSize size)
    {
        MainForm->show();
        MainForm->setWindowState(Qt::WindowNoState);
        MainForm->resize(size);
        QTRY_COMPARE(MainForm->size(), size);
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(KERBO_ARTEFACT_DIR)));
    }

    void init()
    {
        program = std::make_unique<TestProgram>();
    }

    void cleanup()
    {
        program.reset();
    }

    void captionsAreNeitherClippedNorOverlapping_data()
    {
        QTest::addColumn<QSize>("size"); // empty: the window's minimum
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("the window's minimum") << QSize();
    }

    void captionsAreNeitherClippedNorOverlapping()
    {
        QFETCH(QSize, size);
        layOut(size.isEmpty() ? MainForm->minimumSize() : size);
        const QList<QWidget*> texts = captioned(MainForm);
        QVERIFY(texts.size() > 30);
        for (QWidget* w : texts) {
            // A label's text is never shortened.
            const bool full = qobject_cast<QLabel*>(w);
            const QSize wanted = w->minimumSizeHint().expandedTo(full ? w->sizeHint() : QSize());
            QVERIFY2(w->width() >= wanted.width() && w->height() >= wanted.height(),
                     qPrintable(describe(w) + QStringLiteral(" wants %1×%2").arg(wanted.width()).arg(wanted.height())));
        }
        // Siblings laid out side by side never cover each other.
        const QList<QWidget*> all = ownWidgets(MainForm);
        for (QWidget* a : all) {
            if (!a->isVisibleTo(MainForm) || a == MainForm->NullFocus || a->isWindow())
                continue;
            for (QWidget* b : all) {
                if (b <= a || b->parentWidget() != a->parentWidget() || !b->isVisibleTo(MainForm)
                    || b == MainForm->NullFocus || b->isWindow())
                    continue;
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(describe(a) + QStringLiteral(" overlaps ") + describe(b)));
            }
        }
    }

    // From the least size up, nothing gets out of reach.
    void everyCommandIsInReach_data()
    {
        QTest::addColumn<QSize>("size"); // empty: the window's minimum
        QTest::newRow("the window's minimum") << QSize();
        QTest::newRow("900x650") << QSize(900, 650);
        QTest::newRow("1024x740") << QSize(1024, 740);
        QTest::newRow("1280x1024") << QSize(1280, 1024);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void everyCommandIsInReach()
    {
        QFETCH(QSize, size);
        layOut(size.isEmpty() ? MainForm->minimumSize() : size);
        checkEverythingInReach();
    }

    // Maximised as it opens on the screen of the test (see the screens the
    // tests run on): the window and its frame lie on the screen's free
    // area, and it may be made no smaller than 780 x 580, or than the room
    // the screen offers where that is less.
    void theWindowOpensOnTheScreen()
    {
        MainForm->show(); // as the program's start shows it
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        QTRY_VERIFY(MainForm->isMaximized());
        const QRect room = MainForm->screen()->availableGeometry();
        // A fractional scale rounds each logical measure by up to a pixel.
        const qreal scale = MainForm->devicePixelRatio();
        const int slack = std::floor(scale) == scale ? 0 : 1;
        QTRY_VERIFY2(room.adjusted(-slack, -slack, slack, slack).contains(MainForm->frameGeometry()),
                     qPrintable(QStringLiteral("%1×%2 on %3×%4")
                                    .arg(MainForm->frameGeometry().width())
                                    .arg(MainForm->frameGeometry().height())
                                    .arg(room.width())
                                    .arg(room.height())));
        QCOMPARE(MainForm->minimumSize(),
                 QSize(780, 580).boundedTo(room.size().shrunkBy(MainForm->windowHandle()->frameMargins())));
        checkEverythingInReach();
        const QSize screen = MainForm->screen()->geometry().size() * MainForm->devicePixelRatio();
        QVERIFY(MainForm->grab().save(
            pictureName(QStringLiteral("mainwindow-opened-on-%1x%2").arg(screen.width()).arg(screen.height()))));
    }

    // An ordinary screen shows the window as it has always looked: the
    // strip and the particulars at their sizes, and nothing to scroll.
    void atOrdinarySizesNothingScrolls()
    {
        layOut(QSize(1280, 1024));
        QCOMPARE(MainForm->Panel2->height(), 181);
        QCOMPARE(MainForm->ConfigPanel->width(), 249);
        for (QScrollBar* bar : MainForm->findChildren<QScrollBar*>())
            QVERIFY2(!bar->isVisible(), qPrintable(bar->parentWidget()->parentWidget()->objectName()));
    }

    // The caption blinks white and dark blue; it reads on the button's face
    // in both phases, with the program's look and with the skin.
    void theEditModeCaptionReadsInBothPhases_data()
    {
        QTest::addColumn<bool>("skinned");
        QTest::newRow("plain") << false;
        QTest::newRow("skin") << true;
    }
    void theEditModeCaptionReadsInBothPhases()
    {
        QFETCH(bool, skinned);
        if (skinned) {
            program.reset();
            program = std::make_unique<TestProgram>(QStringList(), [](const testing_support::TempDir& dir) {
                QFile sheet(QStringLiteral(KERBO_PROGRAM_DIR "/skin/2010Silver_Aero/skin.qss"));
                QVERIFY(sheet.open(QIODevice::ReadOnly));
                dir.write(QStringLiteral("skin/2010Silver_Aero/skin.qss"), sheet.readAll());
                dir.write(QStringLiteral("config.ini"), QByteArrayLiteral("[ИНТЕРФЕЙС]\nSkinEnabled=1\n"));
            });
            QVERIFY(!qApp->styleSheet().isEmpty());
        }
        layOut(QSize(1366, 768));
        QPushButton* button = MainForm->BTN_EditMode;
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
        for (const QColor& caption : {QColor(255, 255, 255), QColor(0, 0, 64)}) {
            QCOMPARE(MainForm->editModeColour(), caption);
            const QImage image = button->grab().toImage();
            int captionPixels = 0;
            const QColor face = mostCommonColour(image, &captionPixels, caption.rgb());
            QVERIFY2(contrast(caption, face) >= 3.0,
                     qPrintable(QStringLiteral("%1 on %2: %3").arg(caption.name(), face.name()).arg(contrast(caption, face))));
            QVERIFY2(captionPixels > 20, qPrintable(caption.name())); // the caption is drawn in that colour
            QVERIFY(image.save(pictureName(QStringLiteral("editmode-%1%2").arg(caption.name().mid(1), skinned ? "-skin" : ""))));
            MainForm->BlinkTimer();
        }
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("Редактор"));
        if (skinned)
            qApp->setStyleSheet(QString());
    }

    void atTheMinimumSizeTheChapterFrameScrollsToEveryRow()
    {
        layOut(MainForm->minimumSize());
        auto* scroll = MainForm->findChild<QScrollArea*>(QStringLiteral("ChapterScroll"));
        QVERIFY(scroll);
        QWidget* frame = MainForm->ChapterFrames[0];
        QVERIFY(frame && frame->isVisible());
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        // Every row of the frame lies inside it, and scrolling reaches the last.
        QWidget* last = nullptr;
        for (QWidget* w : frame->findChildren<QAbstractButton*>()) {
            if (w->isVisibleTo(frame) && (!last || w->mapTo(frame, QPoint(0, w->height())).y()
                                                       > last->mapTo(frame, QPoint(0, last->height())).y()))
                last = w;
        }
        QVERIFY(last);
        QVERIFY2(last->mapTo(frame, QPoint(0, last->height())).y() <= frame->height(), qPrintable(describe(last)));
        scroll->ensureWidgetVisible(last, 0, 0);
        QApplication::processEvents();
        const QRect shown(scroll->viewport()->mapTo(MainForm, QPoint(0, 0)), scroll->viewport()->size());
        QVERIFY(shown.contains(QRect(last->mapTo(MainForm, QPoint(0, 0)), last->size())));
        // The commands below the chapter stay where they are.
        QVERIFY(inReach(MainForm->BTN_Report, MainForm));
    }

    void pickerCaptionsFit()
    {
        KoeffCalcFrm->show();
        QVERIFY(QTest::qWaitForWindowExposed(KoeffCalcFrm));
        for (QWidget* w : captioned(KoeffCalcFrm)) {
            const QSize wanted = w->minimumSizeHint();
            QVERIFY2(w->width() >= wanted.width() && w->height() >= wanted.height(), qPrintable(describe(w)));
        }
        QVERIFY(KoeffCalcFrm->grab().save(pictureName(QStringLiteral("picker"))));
        KoeffCalcFrm->hide();
    }

    void pictureOfTheWindow()
    {
        layOut(QSize(1280, 800));
        const QString file = pictureName(QStringLiteral("mainwindow-1280x800"));
        QVERIFY(MainForm->grab().save(file));
        qInfo("Picture of the main window: %s", qPrintable(file));
    }
};

KERBO_PROGRAM_TEST_MAIN(MainWindowLayoutTest)

#include "MainWindowLayout_test.moc"
