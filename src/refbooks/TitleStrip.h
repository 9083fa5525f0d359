#pragma once

#include <QLabel>
#include <QPoint>

// The coloured title strip of a window without a title bar: pressing on it
// and moving drags the whole window (through the window system where it
// offers a system move, else by moving the window along).
class TitleStrip : public QLabel {
public:
    TitleStrip(const QString& text, const QColor& colour, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    QPoint grab_; // the press point relative to the window's top left
};
