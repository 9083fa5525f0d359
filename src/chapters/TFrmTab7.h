#pragma once

#include "chapters/ChapterFrame.h"

// Chapter 7, smoke control.
// Its rows and writes are all its chapter table's.
class TFrmTab7 : public ChapterFrame {
    Q_OBJECT
public:
    explicit TFrmTab7(QWidget* parent = nullptr)
        : ChapterFrame(7, parent)
    {
    }
};
