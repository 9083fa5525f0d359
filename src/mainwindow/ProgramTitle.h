#pragma once

#include <QRect>
#include <QString>

class QPainter;

// The program's name and its one-line purpose, drawn in white on the start-up
// and about pictures.
void drawProgramTitle(QPainter& painter, const QRect& nameArea, int namePixels, const QRect& purposeArea,
                      int purposePixels);
