/*
 * The chapter 3 frame. Its caption-row label Tab3_Ch1 gets the hint popup, it supplies a fixed
 * parameter reference text, and it widens one clipped caption when a hint is titled.
 */
#include "chapters/TFrmTab3.h"

#include <QLabel>

TFrmTab3::TFrmTab3(QWidget* parent)
    : ChapterFrame(3, parent)
{
    offerHintMenu(PanelParametrov->findChild<QLabel*>(QStringLiteral("Tab3_Ch1")));
}

QString TFrmTab3::parameterReferenceText() const
{
    return QStringLiteral(
        "##Таблица 3, прим. 3## ##Таблица 3, прим. 3## ##Таблица 3, прим. 3## ### ### ### ### #");
}

QString TFrmTab3::hintTitle(const QString& caption) const
{
    // trimmed() ignores the leading space that LoadTabStrings puts before label captions.
    if (caption.trimmed() == QStringLiteral("Проектирование УОС с"))
        return QStringLiteral("Проектирование УОС с дополнит. рубежами защиты");
    return caption;
}
