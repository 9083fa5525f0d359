#pragma once

#include "platform/widgets/Calculator.h"

#include <QFrame>

class QLabel;

namespace widgets {

// The drop-down calculator of a number edit: a popup that closes on OK or
// Enter with a result, or on Escape or a click elsewhere without one.
// Deletes itself once closed.
class CalculatorPopup : public QFrame {
    Q_OBJECT
public:
    CalculatorPopup(double start, QWidget* parent);

    // Shows the popup with its top left corner at a screen position.
    void popup(const QPoint& at);
    // Presses a calculator key, as its button does.
    void press(char key);
    // Takes the result (OK); an error keeps the popup open.
    void accept();
    QString display() const;

signals:
    void accepted(double result);
    void closed(bool accepted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Calculator calculator_;
    QLabel* display_;
    bool accepted_ = false;
    bool closedOnce_ = false;
};

} // namespace widgets
