#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// Types any text, Cyrillic too, into a widget key by key.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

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
