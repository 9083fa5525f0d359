#pragma once

#include "chapters/ChapterFrame.h"

// Chapter 9, deluge water fire extinguishing. Its first check box, under the
// first selector, only stores its field; the kind-of-construction list also
// applies right before its new value is stored.
class TFrmTab9 : public ChapterFrame {
    Q_OBJECT
public:
    explicit TFrmTab9(QWidget* parent = nullptr);
};
