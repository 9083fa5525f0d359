#pragma once

#include "chapters/ChapterFrame.h"

// Chapter 5, sprinkler water fire extinguishing.
// Its rows and writes are all its chapter table's.
class TFrmTab5 : public ChapterFrame {
    Q_OBJECT
public:
    explicit TFrmTab5(QWidget* parent = nullptr)
        : ChapterFrame(5, parent)
    {
    }
};
