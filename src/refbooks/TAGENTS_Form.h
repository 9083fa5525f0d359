#pragma once

#include "refbooks/TReferenceBook.h"

// The customers reference book. One instance, AGENTS_Form.
class TAGENTS_Form : public TReferenceBook {
    Q_OBJECT
public:
    explicit TAGENTS_Form(QWidget* parent = nullptr)
        : TReferenceBook(customersBook(), parent)
    {
    }
};

extern TAGENTS_Form* AGENTS_Form;
