#pragma once

#include "chapters/ChapterFrame.h"

// Chapter 8, perimeter protection. Factors 2, 3 and 4 behave as option
// buttons, factors 6 and 7 exclude each other (both may be off); the rules
// run at the start of every apply, also while the calculation is locked.
class TFrmTab8 : public ChapterFrame {
    Q_OBJECT
public:
    explicit TFrmTab8(QWidget* parent = nullptr);

    // The exclusive rules for the control that started the apply.
    void SelectCh(QObject* Sender);

protected:
    void beforeWrite(QObject* Sender) override;
};
