#pragma once

#include "chapters/ChapterFrame.h"

// Chapter 3, security alarm. The protection-lines list selects the label of
// D100; its caption row, which ends in mid-phrase before the list, carries
// the hint popup too, and its hint is titled with the whole phrase.
class TFrmTab3 : public ChapterFrame {
    Q_OBJECT
public:
    explicit TFrmTab3(QWidget* parent = nullptr);

protected:
    QString parameterReferenceText() const override;
    QString hintTitle(const QString& caption) const override;
};
