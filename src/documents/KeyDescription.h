#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace documents {

// A colour given as a Windows colour value (0x00BBGGRR).
QColor windowsColour(int bgr);

// The keys browser's panels; the description's outline takes it too.
inline constexpr int kKeyPanelColour = 9737364;

// The keys browser's description area: a rectangle filled and outlined, an
// inner frame, and a bold, centred, word-wrapped text. text() is exactly the
// text set, with its line breaks (CR LF, or single CRs) as given; each kind
// of break is drawn as a new line.
class KeyDescription : public QWidget {
    Q_OBJECT
public:
    explicit KeyDescription(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace documents
