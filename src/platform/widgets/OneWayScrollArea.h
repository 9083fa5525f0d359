#pragma once

#include <QScrollArea>

namespace widgets {

// A scroll area that scrolls one way only (Qt::Horizontal: sideways) and
// gives way in that direction alone: there it asks for its widget's
// preferred size but makes do with a short strip, showing its scroll bar
// only while the widget does not fit; across, it takes the room the widget
// needs, plus the scroll bar while the bar shows, so that nothing of the
// widget is ever cut. Either wheel of the mouse scrolls it. The area is
// hidden and shown with its widget.
class OneWayScrollArea : public QScrollArea {
    Q_OBJECT
public:
    OneWayScrollArea(QWidget* widget, Qt::Orientation scrolling, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The widget's least and preferred sizes.
    QSize widgetMinimum() const;
    QSize widgetPreferred() const;
    // The widget is longer than the room along the scrolling direction.
    bool needsBar() const;
    // The sizes with the frame and, while it shows, the bar across.
    QSize framed(QSize size) const;
    // Asks the layout for other room when the bar comes or goes, or the
    // widget's sizes changed.
    void follow(bool widgetChanged);

    Qt::Orientation scrolling_;
    bool barShown_ = false;
};

} // namespace widgets
