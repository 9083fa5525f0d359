#pragma once

#include "chapters/ChapterFrame.h"

// Chapter 2, warning and evacuation control. The system-type list selects the
// label of D67; the percentage edit is clamped to its maximum before it is
// stored and applies when it is left; the apply ends with a full evaluation
// of the first sheet.
class TFrmTab2 : public ChapterFrame {
    Q_OBJECT
public:
    explicit TFrmTab2(QWidget* parent = nullptr);

protected:
    void recalculateWorkbook() override;
    QString leadingText(const chapters::ChapterEntry& selector) const override;

private:
    void Tab2_Sel8UpdateData(QVariant& value);
};
