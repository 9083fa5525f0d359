#pragma once

#include "chapters/ChapterFrame.h"

// Chapter 6, fire pump stations, with its third selector (pumps per group).
// Its rows and writes are all its chapter table's.
class TFrmTab6 : public ChapterFrame {
    Q_OBJECT
public:
    explicit TFrmTab6(QWidget* parent = nullptr)
        : ChapterFrame(6, parent)
    {
    }
};
