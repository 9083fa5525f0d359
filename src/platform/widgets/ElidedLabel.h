#pragma once

#include <QLabel>

namespace widgets {

// A one-line label that gives up width before anything overlaps it: when
// its text does not fit, it ends in "…" and the whole text is its tooltip.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace widgets
