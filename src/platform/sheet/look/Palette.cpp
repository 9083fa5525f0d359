/*
 * Maps the colour indices of a workbook to colours: a 64-entry table starts from fixed defaults,
 * and PALETTE records overwrite it from index 8. color() looks an index up and returns the
 * caller's automatic colour for any index past the table.
 */
#include "platform/sheet/look/Palette.h"

#include "platform/sheet/biff/stream/ByteReader.h"

namespace sheet::look {
namespace {

// Indices 0-7 and Excel 97's default palette, indices 8-63.
constexpr std::array<QRgb, 64> kDefaults = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

} // namespace

Palette::Palette()
    : colors_(kDefaults)
{
}

void Palette::read(const QByteArray& record)
{
    sheet::biff::ByteReader in(record, "PALETTE");
    const int count = in.u16();
    // Writes stop at index 63 even if the record claims more colours. Each record starts again at
    // index 8, so with several records the last one wins where they overlap.
    for (int i = 0; i < count && 8 + i < int(colors_.size()); ++i) {
        const std::uint32_t rgbx = in.u32();
        // Red is the low byte: 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
        colors_[8 + i] = qRgb(rgbx & 0xFF, (rgbx >> 8) & 0xFF, (rgbx >> 16) & 0xFF);
    }
}

QColor Palette::color(std::uint16_t index, const QColor& automatic) const
{
    // Indices 64 and above are the system and automatic colours, which the caller chooses.
    if (index < colors_.size())
        return QColor(colors_[index]);
    return automatic;
}

} // namespace sheet::look
