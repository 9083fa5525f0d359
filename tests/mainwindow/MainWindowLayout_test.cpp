#include "TestProgram.h"

#include "mainwindow/TKoeffCalcFrm.h"
#include "mainwindow/TMainForm.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ElidedLabel.h"

#include "support/ProgramTestMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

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
    return QStringLiteral("%1 %2 (%3×%4)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
        .arg(w->width())
        .arg(w->height());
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
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("labelsShortened"); // the chapter strip's labels may give up width
        QTest::newRow("1280x800") << QSize(1280, 800) << false;
        QTest::newRow("1366x768") << QSize(1366, 768) << false;
        QTest::newRow("the window's minimum, 780x580") << QSize(780, 580) << true;
    }

    void captionsAreNeitherClippedNorOverlapping()
    {
        QFETCH(QSize, size);
        QFETCH(bool, labelsShortened);
        layOut(size);
        const QList<QWidget*> texts = captioned(MainForm);
        QVERIFY(texts.size() > 30);
        for (QWidget* w : texts) {
            const bool full = qobject_cast<QLabel*>(w) && !(labelsShortened && qobject_cast<widgets::ElidedLabel*>(w));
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

    void atTheMinimumSizeTheChapterFrameScrollsToEveryRow()
    {
        layOut(QSize(780, 580));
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
        // The window's parts side by side scroll sideways rather than overlap.
        QVERIFY(MainForm->findChild<QScrollArea*>(QStringLiteral("BodyScroll"))->horizontalScrollBar()->isVisible());
        QVERIFY(MainForm->grab().save(QStringLiteral(KERBO_ARTEFACT_DIR "/mainwindow-780x580.png")));
    }

    void pickerCaptionsFit()
    {
        KoeffCalcFrm->show();
        QVERIFY(QTest::qWaitForWindowExposed(KoeffCalcFrm));
        for (QWidget* w : captioned(KoeffCalcFrm)) {
            const QSize wanted = w->minimumSizeHint();
            QVERIFY2(w->width() >= wanted.width() && w->height() >= wanted.height(), qPrintable(describe(w)));
        }
        QVERIFY(KoeffCalcFrm->grab().save(QStringLiteral(KERBO_ARTEFACT_DIR "/picker.png")));
        KoeffCalcFrm->hide();
    }

    void pictureOfTheWindow()
    {
        layOut(QSize(1280, 800));
        const QString file = QStringLiteral(KERBO_ARTEFACT_DIR "/mainwindow-1280x800.png");
        QVERIFY(MainForm->grab().save(file));
        qInfo("Picture of the main window: %s", qPrintable(file));
    }
};

KERBO_PROGRAM_TEST_MAIN(MainWindowLayoutTest)

#include "MainWindowLayout_test.moc"
