#pragma once

#include <QLayout>

#include <vector>

namespace widgets {

// A row of widgets that gives way instead of cutting them: where the row is
// too narrow for all of them at their preferred widths, the widgets after
// addStretch() move to a line of their own below, and a group still too
// wide runs on over further lines. On any line the widgets added before the
// stretch keep to the left and those after it to the right. Each widget
// keeps its preferred size (never wider than the row).
class WrappingRow : public QLayout {
    Q_OBJECT
public:
    explicit WrappingRow(QWidget* parent = nullptr);
    ~WrappingRow() override;

    // The widgets added from now on keep to the right.
    void addStretch();

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Line {
        int first; // the first item and one past the last
        int end;
    };
    // The lines of the visible items within a width (margins excluded).
    std::vector<Line> breakLines(int width) const;
    // Places the lines in the rectangle (or only measures); the height used.
    int arrange(const QRect& rect, bool place) const;
    int itemWidth(int index, int room) const;
    int gap() const;

    std::vector<QLayoutItem*> items_;
    int trailingFrom_ = -1; // the first item after the stretch
};

} // namespace widgets
