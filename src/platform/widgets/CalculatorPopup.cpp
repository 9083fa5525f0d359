/*
 * Shows a Calculator in a popup window, with a display label on top and the keypad from the pad
 * table below it. Each button presses its key and refreshes the label. Typed keys are mapped onto
 * the same calculator keys. accept() emits accepted() with the result and then closes. The first
 * hide emits closed() once, telling whether a result was taken. WA_DeleteOnClose frees the popup
 * after it closes.
 */
#include "platform/widgets/CalculatorPopup.h"

#include "platform/format/FormatSettings.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace widgets {

namespace {

// The keypad, row by row: caption and key.
struct Pad {
    const char* caption;
    char key;
    int row;
    int column;
};

// Rows and columns are those of the keypad; the display takes grid row 0 above them. The '\n' key
// is OK.
const Pad pad[] = {
    {"7", '7', 0, 0}, {"8", '8', 0, 1}, {"9", '9', 0, 2}, {"/", '/', 0, 3},
    {"4", '4', 1, 0}, {"5", '5', 1, 1}, {"6", '6', 1, 2}, {"*", '*', 1, 3},
    {"1", '1', 2, 0}, {"2", '2', 2, 1}, {"3", '3', 2, 2}, {"-", '-', 2, 3},
    {"0", '0', 3, 0}, {".", '.', 3, 1}, {"=", '=', 3, 2}, {"+", '+', 3, 3},
    {"C", 'C', 4, 0}, {"\u2190", '<', 4, 1}, {"OK", '\n', 4, 2},
};

} // namespace

CalculatorPopup::CalculatorPopup(double start, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , calculator_(start)
    , display_(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(2);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid->addWidget(display_, 0, 0, 1, 4);
    for (const Pad& p : pad) {
        auto* b = new QToolButton(this);
        // The point's caption follows the process-wide decimal separator, matching what display()
        // shows.
        b->setText(p.key == '.' ? QString(format::settings().decimalSeparator) : QString::fromUtf8(p.caption));
        // Buttons never take focus, so typing keeps reaching this popup's keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const char key = p.key;
        connect(b, &QToolButton::clicked, this, [this, key] { key == '\n' ? accept() : press(key); });
        // OK spans columns 2 and 3 of the last row.
        grid->addWidget(b, p.row + 1, p.column, 1, key == '\n' ? 2 : 1);
    }
    display_->setText(calculator_.display());
}

void CalculatorPopup::popup(const QPoint& at)
{
    move(at);
    show();
    // Focus moves with PopupFocusReason, which ControlEvents does not count as entering or leaving
    // a control.
    setFocus(Qt::PopupFocusReason);
}

void CalculatorPopup::press(char key)
{
    calculator_.press(key);
    display_->setText(calculator_.display());
}

QString CalculatorPopup::display() const
{
    return display_->text();
}

void CalculatorPopup::accept()
{
    const std::optional<double> result = calculator_.result();
    display_->setText(calculator_.display());
    // After an error the display shows "E" and the popup stays open until the user clears it.
    if (!result)
        return;
    accepted_ = true;
    emit accepted(*result);
    close();
}

void CalculatorPopup::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Backspace:
        press('<');
        return;
    case Qt::Key_Delete:
        press('C');
        return;
    default:
        break;
    }
    if (text.size() == 1) {
        const QChar c = text.front();
        // Comma, period and the configured separator all enter the decimal point, whatever the
        // keyboard layout.
        if (c == u',' || c == u'.' || c == format::settings().decimalSeparator) {
            press('.');
            return;
        }
        if (QStringLiteral("0123456789+-*/=").contains(c)) {
            // Every character in this set is ASCII, so narrowing to char keeps the key intact.
            press(char(c.unicode()));
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

void CalculatorPopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Closing after a hide, or hiding twice, would otherwise emit closed() again. After OK the
    // order is accepted(result), then closed(true).
    if (closedOnce_)
        return;
    closedOnce_ = true;
    emit closed(accepted_);
}

} // namespace widgets
