/*
 * The chapter 1 frame. Factor clicks come through factorClicked, which sends boxes with an
 * exclusion role to SelectCh and all others straight to ApplySettings. Each leader box is also
 * linked to a queued mouse-up handler that runs the rule again after the click. SelectCh writes
 * the exclusion through DM->Ch1's fields and then applies.
 */
#include "chapters/TFrmTab1.h"

#include "core/TDM.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/DBCheckBox.h"

using chapters::ChapterEntry;
using chapters::Exclusion;

TFrmTab1::TFrmTab1(QWidget* parent)
    : ChapterFrame(1, parent)
{
    // Only leader entries get the mouse-up link. The queued connection makes the handler run after
    // the click and its nested applies have finished.
    for (const ChapterEntry& e : table().entries) {
        if (e.exclusion == Exclusion::Leader) {
            // After the click: the rule runs once more when the button is released.
            connect(factorBox(e.control)->events(), &widgets::ControlEvents::mouseUp, this,
                    &TFrmTab1::Tab1_Ch3MouseUp, Qt::QueuedConnection);
        }
    }
}

void TFrmTab1::RebuildGUI()
{
    FrameResize();
}

void TFrmTab1::factorClicked(widgets::DBCheckBox& box)
{
    const ChapterEntry* e = entryOf(&box);
    // A box not in the chapter table gives null and is simply applied.
    if (e && e->exclusion != Exclusion::None)
        SelectCh(&box);
    else
        ApplySettings(&box);
}

void TFrmTab1::Tab1_Ch3MouseUp(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    // The rule runs with the leader as Sender, so a ticked leader clears the followers again.
    for (const ChapterEntry& e : table().entries)
        if (e.exclusion == Exclusion::Leader)
            SelectCh(factorBox(e.control));
}

void TFrmTab1::SelectCh(QObject* Sender)
{
    if (DM->CalcDisabled || !DM->Ch1.isActive())
        return;
    const ChapterEntry* sender = entryOf(Sender);
    const ChapterEntry* leader = nullptr;
    std::vector<const ChapterEntry*> followers;
    bool anyFollowerTicked = false;
    // With more than one leader entry, the last one listed is used.
    for (const ChapterEntry& e : table().entries) {
        if (e.exclusion == Exclusion::Leader)
            leader = &e;
        if (e.exclusion == Exclusion::Follower) {
            followers.push_back(&e);
            anyFollowerTicked = anyFollowerTicked || factorBox(e.control)->isChecked();
        }
    }
    // The example: ticking factor 3 writes false to factors 4 and 5, then true to factor 3.
    if (sender && leader && sender == leader && factorBox(leader->control)->isChecked()) {
        // Setting a field ticks or unticks its box, whose click runs this
        // rule nested; the leader is set last, so it wins.
        DM->Ch1.edit();
        for (const ChapterEntry* f : followers)
            DM->Ch1.fieldByName(f->field).setAsBoolean(false);
        DM->Ch1.fieldByName(leader->field).setAsBoolean(true);
    } else if (sender && leader && sender->exclusion == Exclusion::Follower && anyFollowerTicked) {
        try {
            DM->Ch1.edit();
            DM->Ch1.fieldByName(leader->field).setAsBoolean(false);
        } catch (...) {
            // The followers' values are written all the same.
        }
    }
    // The apply runs on every path past the guard, also when no rule matched.
    ApplySettings(Sender);
}
