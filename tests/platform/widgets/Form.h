#pragma once

#include "support/KeyInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// Clicks a check box on its box.
inline void clickBox(QWidget* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

// A shown, active window for a control under test, with a second edit to
// take the focus away from it.
class Form : public QWidget {
public:
    Form()
        : layout_(new QVBoxLayout(this))
        , other(new QLineEdit(this))
    {
        layout_->addWidget(other);
    }

    template <typename W>
    W* add(W* control)
    {
        layout_->addWidget(control);
        return control;
    }

    bool showActive()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }

    void enter(QWidget* control) { control->setFocus(Qt::TabFocusReason); }
    void leave() { other->setFocus(Qt::TabFocusReason); }

private:
    QVBoxLayout* layout_;

public:
    QLineEdit* other;
};
