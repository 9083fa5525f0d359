#pragma once

#include "chapters/ChapterFrame.h"

// Chapter 1, fire alarm. Factor 3 excludes factors 4 and 5 (which may be on
// together): SelectCh, the click of the three boxes.
class TFrmTab1 : public ChapterFrame {
    Q_OBJECT
public:
    explicit TFrmTab1(QWidget* parent = nullptr);

    // The exclusive rule, then the apply; nothing at all while the
    // calculation is locked or the chapter row is not open.
    void SelectCh(QObject* Sender);
    // Re-runs the layout pass (start-up, after the frame's height is set).
    void RebuildGUI();

protected:
    void factorClicked(widgets::DBCheckBox& box) override;

private:
    void Tab1_Ch3MouseUp(Qt::MouseButton button);
};
