#pragma once

#include "chapters/ChapterFrame.h"
#include "chapters/ChapterFrames.h"
#include "core/TDM.h"

#include <QString>
#include <QTest>

// Small helpers for tests that work the chapter frames as a user does.

// Frame n shown in the main window's chapter area, as its chapter button
// shows it, and unlocked (edit mode). The main window is shown at the given
// size, by default that of a maximised window on a 1366 × 768 screen.
ChapterFrame* shownFrame(int n, QSize window = QSize(1366, 768));

// A control of frame n by name; fails the test when it is missing.
template <typename T>
T* controlOf(int n, const QString& name)
{
    T* control = ChapterFrameOf(n)->findChild<T*>(name);
    if (!control)
        qWarning("no control %s", qPrintable(name));
    return control;
}

// Clicks a check box with the left button, as a user does, and lets the
// events that follow a click run.
void clickBox(QWidget* box);

// A cell of the calculation workbook's first sheet.
double cell(const QString& a1);
QString cellText(const QString& a1);
void setCell(const QString& a1, double value);

// Puts a value no write produces into every cell that chapter n writes.
void fillChapterCells(int n, double sentinel);

// Sets a field of chapter n's row, as another project's row would.
void setField(int n, const QString& field, const QVariant& value);
QVariant fieldValue(int n, const QString& field);
