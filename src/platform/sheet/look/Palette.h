#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>

#include <array>
#include <cstdint>

namespace sheet::look {

// The colours a workbook's indices stand for: the eight fixed colours, the
// 56 colours of its palette (Excel's defaults unless the file has its own)
// and the system colours of the window.
class Palette {
public:
    Palette();
    // A PALETTE record's data replaces the colours from index 8 on.
    void read(const QByteArray& record);

    // What `index` shows; `automatic` for the system and automatic indices.
    QColor color(std::uint16_t index, const QColor& automatic) const;

private:
    std::array<QRgb, 64> colors_{};
};

} // namespace sheet::look
