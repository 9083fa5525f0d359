#pragma once

#include "refbooks/TReferenceBook.h"

// The contractors reference book. One instance, FIRMS_Form.
class TFIRMS_Form : public TReferenceBook {
    Q_OBJECT
public:
    explicit TFIRMS_Form(QWidget* parent = nullptr)
        : TReferenceBook(contractorsBook(), parent)
    {
    }
};

extern TFIRMS_Form* FIRMS_Form;
