/*
 * Builds the button row and presses its buttons from the keyboard. add creates either one tool
 * button or a vertical holder with two auto-repeating buttons, adds it to the horizontal layout
 * and wires its clicks to clicked or stepped with the index it returned. The row starts hidden and
 * is shown by the first add. eventFilter, installed on the edit by watchKeys, looks up key presses
 * and shortcut overrides in the key table and clicks the button buttonFor picks.
 */
#include "platform/widgets/EditButtons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

namespace {

// The keys that press each kind of button; of an up-down pair, up (+1) or
// down (-1).
struct ButtonKey {
    EditButtons::Kind kind;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // 0 for kinds that are not a pair; in buttonFor a negative direction picks an entry's second
    // button, any other value its first.
    int direction;
};

// Order matters: buttonFor takes the first row that finds a shown, enabled button, so Ctrl+Enter
// presses an ellipsis before a plus before a glyph, whatever order they were added in.
const ButtonKey kButtonKeys[] = {
    {EditButtons::DropDown, Qt::Key_F4, Qt::NoModifier, 0},
    {EditButtons::DropDown, Qt::Key_Down, Qt::AltModifier, 0},
    {EditButtons::Ellipsis, Qt::Key_Return, Qt::ControlModifier, 0},
    {EditButtons::Ellipsis, Qt::Key_Enter, Qt::ControlModifier, 0},
    {EditButtons::Plus, Qt::Key_Return, Qt::ControlModifier, 0},
    {EditButtons::Plus, Qt::Key_Enter, Qt::ControlModifier, 0},
    {EditButtons::Glyph, Qt::Key_Return, Qt::ControlModifier, 0},
    {EditButtons::Glyph, Qt::Key_Enter, Qt::ControlModifier, 0},
    {EditButtons::UpDown, Qt::Key_Up, Qt::NoModifier, +1},
    {EditButtons::UpDown, Qt::Key_Down, Qt::NoModifier, -1},
};

// How a tool tip names the keys of a kind.
QString keyText(EditButtons::Kind kind)
{
    switch (kind) {
    case EditButtons::DropDown:
        return QStringLiteral("F4, Alt+\u2193");
    case EditButtons::Ellipsis:
    case EditButtons::Plus:
    case EditButtons::Glyph:
        break;
    case EditButtons::UpDown:
        return QStringLiteral("\u2191, \u2193");
    }
    return QStringLiteral("Ctrl+Enter");
}

QString buttonTip(EditButtons::Kind kind, const QString& hint)
{
    // For example, a glyph with hint "Refresh" gets "Refresh (Ctrl+Enter)"; with no hint, just
    // "Ctrl+Enter".
    return hint.isEmpty() ? keyText(kind) : hint + QStringLiteral(" (") + keyText(kind) + u')';
}

QToolButton* makeButton(QWidget* parent, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    // Clicking a button leaves the focus in the edit.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    return b;
}

QString symbol(EditButtons::Kind kind)
{
    switch (kind) {
    case EditButtons::DropDown:
        return QStringLiteral("\u25BE");
    case EditButtons::Ellipsis:
        return QStringLiteral("\u2026");
    case EditButtons::Plus:
        return QStringLiteral("+");
    case EditButtons::Glyph:
        return QStringLiteral("\u21BB");
    case EditButtons::UpDown:
        break;
    }
    // An up-down pair has no single symbol; add gives its two buttons their own text.
    return QString();
}

} // namespace

EditButtons::EditButtons(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Hidden while empty, so a control with no buttons gives the row no room.
    setVisible(false);
}

int EditButtons::add(Kind kind, const QString& hint)
{
    // The index is the entry's position in buttons_; nothing here removes entries, so the lambdas
    // below keep a valid index.
    const int index = int(buttons_.size());
    // holder is what is laid out and hidden; second stays null except for an up-down pair.
    Entry e{kind, nullptr, nullptr, nullptr};
    if (kind == UpDown) {
        e.holder = new QWidget(this);
        auto* column = new QVBoxLayout(e.holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        e.first = makeButton(e.holder, QStringLiteral("\u25B4"), buttonTip(kind, hint));
        e.second = makeButton(e.holder, QStringLiteral("\u25BE"), buttonTip(kind, hint));
        for (QToolButton* b : {e.first, e.second}) {
            // A held button keeps clicking, so the value keeps stepping while it is pressed.
            b->setAutoRepeat(true);
            b->setMaximumHeight(11);
            column->addWidget(b);
        }
        connect(e.first, &QToolButton::clicked, this, [this, index] { emit stepped(index, 1); });
        connect(e.second, &QToolButton::clicked, this, [this, index] { emit stepped(index, -1); });
    } else {
        e.first = makeButton(this, symbol(kind), buttonTip(kind, hint));
        // A single button is its own holder, so setButtonVisible hides the button itself.
        e.holder = e.first;
        connect(e.first, &QToolButton::clicked, this, [this, index] { emit clicked(index); });
    }
    layout()->addWidget(e.holder);
    buttons_.append(e);
    setVisible(true);
    return index;
}

void EditButtons::setButtonVisible(int index, bool visible)
{
    // Hiding the holder hides both halves of an up-down pair together.
    buttons_.at(index).holder->setVisible(visible);
}

bool EditButtons::isButtonVisible(int index) const
{
    // isHidden reports the button's own setting even while the row or its window is not shown.
    return !buttons_.at(index).holder->isHidden();
}

void EditButtons::watchKeys(QWidget* edit)
{
    edit->installEventFilter(this);
}

QToolButton* EditButtons::buttonFor(const QKeyEvent& key) const
{
    // Keypad Enter carries KeypadModifier; masking it lets Ctrl with keypad Enter match the plain
    // Ctrl rows.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    for (const ButtonKey& k : kButtonKeys) {
        if (k.key != key.key() || k.modifiers != modifiers)
            continue;
        for (const Entry& e : buttons_) {
            // second is null for most kinds, but it is used only after the kind check has matched.
            QToolButton* button = k.direction < 0 ? e.second : e.first;
            if (e.kind == k.kind && !e.holder->isHidden() && button->isEnabled())
                return button;
        }
    }
    return nullptr;
}

bool EditButtons::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    // A key the user pressed: a key that a key handler made of another (a
    // list's Ctrl made Ctrl+Enter) comes as one sent by the program.
    if ((press && event->spontaneous()) || event->type() == QEvent::ShortcutOverride) {
        if (QToolButton* button = buttonFor(*static_cast<QKeyEvent*>(event))) {
            // The key is the edit's, not a shortcut of its window.
            event->accept();
            // A ShortcutOverride is only accepted; the KeyPress that follows it does the click.
            if (press)
                button->click();
            // Consumed, so filters installed earlier and the edit itself never see the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace widgets
