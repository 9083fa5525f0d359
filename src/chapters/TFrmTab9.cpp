/*
 * The chapter 9 frame. Its constructor links the kind-of-construction list's updateData to
 * ApplySettings, and it leaves the passed value untouched.
 */
#include "chapters/TFrmTab9.h"

#include "platform/widgets/DBComboBox.h"

TFrmTab9::TFrmTab9(QWidget* parent)
    : ChapterFrame(9, parent)
{
    // Tab9_Sel2UpdateData.
    auto* kind = PanelParametrov->findChild<widgets::DBComboBox*>(QStringLiteral("Tab9_Sel2"));
    connect(kind, &widgets::DBComboBox::updateData, this, [this, kind](QVariant&) { ApplySettings(kind); });
}
