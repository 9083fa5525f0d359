/*
 * Supplies the program icon from a Qt resource and paints the name and purpose texts;
 * drawProgramTitle leaves the painter's pen and font changed.
 */
#include "mainwindow/ProgramTitle.h"

#include <QPainter>

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/icons/kerbo.svg"));
}

void drawProgramTitle(QPainter& painter, const QRect& nameArea, int namePixels, const QRect& purposeArea,
                      int purposePixels)
{
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(namePixels);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(nameArea, Qt::AlignCenter, QStringLiteral("Kerbo"));
    // Only the size and weight change here; the family is the one the painter already had.
    font.setPixelSize(purposePixels);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(purposeArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Сметы на проектирование систем пожарной и охранной безопасности"));
}
