/*
 * The chapter 8 frame. beforeWrite opens DM->Ch8 for editing and runs SelectCh with the control
 * that started the apply. SelectCh then ticks and unticks boxes, and each change starts a nested
 * apply through the box's click. Closing the length edit's calculator also applies.
 */
#include "chapters/TFrmTab8.h"

#include "core/TDM.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/DBNumberEdit.h"

#include <algorithm>

using chapters::ChapterEntry;
using chapters::Exclusion;

TFrmTab8::TFrmTab8(QWidget* parent)
    : ChapterFrame(8, parent)
{
    // Tab8_Sel3CloseDropDownForm: closing the calculator applies.
    auto* length = PanelParametrov->findChild<widgets::DBNumberEdit*>(QStringLiteral("Tab8_Sel3"));
    connect(length, &widgets::DBNumberEdit::dropDownClosed, this, [this, length] { ApplySettings(length); });
}

void TFrmTab8::beforeWrite(QObject* Sender)
{
    try {
        // A failed edit is swallowed, so SelectCh and the apply still run.
        DM->Ch8.edit();
    } catch (...) {
        // A row that cannot be edited keeps its boxes; the apply goes on.
    }
    SelectCh(Sender);
}

void TFrmTab8::SelectCh(QObject* Sender)
{
    // An inactive row skips both rules, and SelectCh writes nothing.
    if (!DM->Ch8.isActive())
        return;
    try {
        DM->Ch8.edit();
    } catch (...) {
    }
    std::vector<widgets::DBCheckBox*> options;
    std::vector<widgets::DBCheckBox*> pair;
    for (const ChapterEntry& e : table().entries) {
        if (e.exclusion == Exclusion::Option)
            options.push_back(factorBox(e.control));
        else if (e.exclusion == Exclusion::Pair)
            pair.push_back(factorBox(e.control));
    }

    // Each change raises the changed box's click, and so a nested apply.
    if (const auto it = std::find(pair.begin(), pair.end(), Sender); it != pair.end()) {
        // Only ticking clears the partner. Unticking the ticked one leaves both off, and the
        // return keeps the option rule from running for pair boxes.
        if ((*it)->isChecked()) {
            try {
                for (widgets::DBCheckBox* other : pair)
                    if (other != *it)
                        other->setChecked(false);
            } catch (...) {
            }
        }
        return;
    }
    const auto sender = std::find(options.begin(), options.end(), Sender);
    // A Sender that is not an option box, such as a selector, changes nothing.
    if (sender == options.end())
        return;
    const auto othersOff = [&] {
        return std::none_of(options.begin(), options.end(),
                            [&](const widgets::DBCheckBox* o) { return o != *sender && o->isChecked(); });
    };
    // For example, ticking factor 2 while factor 3 is on unticks factor 3. The nested apply for
    // factor 3 finds factor 2 ticked and does nothing more.
    if ((*sender)->isChecked()) {
        for (widgets::DBCheckBox* other : options)
            if (other != *sender)
                other->setChecked(false);
    }
    // A click on the ticked option leaves it ticked.
    if (othersOff())
        (*sender)->setChecked(true);
}
