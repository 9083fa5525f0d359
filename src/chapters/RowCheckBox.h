#pragma once

#include "platform/widgets/DBCheckBox.h"

// The check box of a factor row: its caption wraps onto further lines when
// it does not fit the row, and the whole row is its click area.
class RowCheckBox : public widgets::DBCheckBox {
    Q_OBJECT
public:
    explicit RowCheckBox(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // Left edge of the caption, right of the box.
    int textLeft() const;
    QRect textRect(int width) const;
};
