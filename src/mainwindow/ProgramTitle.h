#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

class QPainter;

// The program's icon (its shield, from data/icons/kerbo.svg built into the
// program), for its windows.
QIcon ProgramIcon();

// The program's name and its one-line purpose, drawn in white on the start-up
// and about pictures.
void drawProgramTitle(QPainter& painter, const QRect& nameArea, int namePixels, const QRect& purposeArea,
                      int purposePixels);
