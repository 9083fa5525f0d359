#pragma once

#include <QList>
#include <QWidget>

class QToolButton;

namespace widgets {

// The row of small buttons at the right of an edit: a drop-down arrow, an
// ellipsis, a plus, a glyph, or an up-down pair. Buttons are numbered in the
// order they were added; they never take the focus from the edit.
class EditButtons : public QWidget {
    Q_OBJECT
public:
    enum Kind { DropDown, Ellipsis, Plus, Glyph, UpDown };

    explicit EditButtons(QWidget* parent = nullptr);

    // Adds a button and returns its number; the hint is its tooltip.
    int add(Kind kind, const QString& hint = {});
    int count() const { return int(buttons_.size()); }
    Kind kind(int index) const { return buttons_.at(index).kind; }
    // The button, or the up button of an up-down pair.
    QToolButton* button(int index) const { return buttons_.at(index).first; }
    QToolButton* downButton(int index) const { return buttons_.at(index).second; }
    void setButtonVisible(int index, bool visible);
    bool isButtonVisible(int index) const;

signals:
    void clicked(int index);
    // An up-down pair: +1 up, -1 down.
    void stepped(int index, int direction);

private:
    struct Entry {
        Kind kind;
        QWidget* holder;
        QToolButton* first;
        QToolButton* second;
    };
    QList<Entry> buttons_;
};

} // namespace widgets
