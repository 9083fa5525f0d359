#pragma once

#include <QList>
#include <QWidget>

class QKeyEvent;
class QToolButton;

namespace widgets {

// The row of small buttons at the right of an edit: a drop-down arrow, an
// ellipsis, a plus, a glyph, or an up-down pair. Buttons are numbered in the
// order they were added; they never take the focus from the edit.
//
// From the keyboard each kind has its key, pressed in the edit (watchKeys):
// F4 or Alt+Down the drop-down, Ctrl+Enter the ellipsis, the plus or the
// glyph, the arrow keys up and down the up-down pair. A key pressed by the
// user presses the first shown, enabled button of its kind before the edit
// or any key handler of the control sees it (a key that a handler made of
// another presses none); its tool tip names it.
class EditButtons : public QWidget {
    Q_OBJECT
public:
    enum Kind { DropDown, Ellipsis, Plus, Glyph, UpDown };

    explicit EditButtons(QWidget* parent = nullptr);

    // Adds a button and returns its number; its tooltip is the hint followed
    // by its key.
    int add(Kind kind, const QString& hint = {});
    int count() const { return int(buttons_.size()); }
    Kind kind(int index) const { return buttons_.at(index).kind; }
    // The button, or the up button of an up-down pair.
    QToolButton* button(int index) const { return buttons_.at(index).first; }
    QToolButton* downButton(int index) const { return buttons_.at(index).second; }
    void setButtonVisible(int index, bool visible);
    bool isButtonVisible(int index) const;

    // Takes the buttons' keys in the edit. Install after every other filter
    // of the edit, so that it runs first.
    void watchKeys(QWidget* edit);

signals:
    void clicked(int index);
    // An up-down pair: +1 up, -1 down.
    void stepped(int index, int direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The button a key presses, or null.
    QToolButton* buttonFor(const QKeyEvent& key) const;

    struct Entry {
        Kind kind;
        QWidget* holder;
        QToolButton* first;
        QToolButton* second;
    };
    QList<Entry> buttons_;
};

} // namespace widgets
