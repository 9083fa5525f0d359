/*
 * Shows chapter frames the way a user would and reads and writes the data behind them through the
 * global MainForm and DM. shownFrame must run before any check that needs a visible, unlocked
 * frame. The cell helpers all work on sheet 0 of DM's XLSCalculator, and the field helpers work on
 * DM's per-chapter query.
 */
#include "ChapterFrameSupport.h"

#include "mainwindow/TMainForm.h"

#include <QCoreApplication>
#include <QPushButton>

ChapterFrame* shownFrame(int n, QSize window)
{
    // The window is shown and exposed only once, and later calls reuse it, so waiting for exposure
    // happens at most once per run.
    if (!MainForm->isVisible()) {
        MainForm->show();
        if (!QTest::qWaitForWindowExposed(MainForm))
            qWarning("main window not shown");
    }
    MainForm->setWindowState(Qt::WindowNoState);
    MainForm->resize(window);
    // Chapters count from 1 while Tab is indexed from 0, so chapter 1 clicks Tab[0].
    MainForm->Tab[size_t(n - 1)]->click();
    MainForm->SetChapterPanelsEnabled(true);
    QCoreApplication::processEvents();
    return ChapterFrameOf(n);
}

void clickBox(QWidget* box)
{
    // The click lands 6 pixels in from the left edge, at half the widget's height.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    QCoreApplication::processEvents();
}

double cell(const QString& a1)
{
    return DM->XLSCalculator.sheet(0).number(a1);
}

QString cellText(const QString& a1)
{
    return DM->XLSCalculator.sheet(0).text(a1);
}

void setCell(const QString& a1, double value)
{
    DM->XLSCalculator.sheet(0).setNumber(a1, value);
}

void fillChapterCells(int n, double sentinel)
{
    for (const chapters::ChapterEntry& e : chapters::chapterTable(n).entries)
        if (!e.cell.isEmpty())
            setCell(e.cell, sentinel);
}

void setField(int n, const QString& field, const QVariant& value)
{
    db::Query& row = DM->ChapterQuery(n);
    // The row is put into edit mode and left there, without a post.
    row.edit();
    row.fieldByName(field).setValue(value);
}

QVariant fieldValue(int n, const QString& field)
{
    return DM->ChapterQuery(n).fieldByName(field).value();
}
