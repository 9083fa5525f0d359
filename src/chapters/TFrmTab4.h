#pragma once

#include "chapters/ChapterFrame.h"

// Chapter 4, modular fire extinguishing, with its subtitle above both panels.
// Its rows and writes are all its chapter table's.
class TFrmTab4 : public ChapterFrame {
    Q_OBJECT
public:
    explicit TFrmTab4(QWidget* parent = nullptr)
        : ChapterFrame(4, parent)
    {
    }
};
