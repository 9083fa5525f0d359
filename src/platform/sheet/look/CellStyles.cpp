/*
 * Reads a workbook's fonts and cell formats into plain style structs for drawing. read() loads
 * palette records first, because font and format records give colours as palette indices resolved
 * at read time. Each font or format record that fails to parse is replaced by a default entry
 * rather than dropped, so the positions of later entries still match the indices the file uses.
 * fonts_ is never left empty, which lets font() fall back to its first entry.
 */
#include "platform/sheet/look/CellStyles.h"

#include "platform/sheet/look/Palette.h"

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/biff/stream/ByteReader.h"

namespace sheet::look {
namespace {

constexpr std::uint16_t kFontSid = 0x0031;
constexpr std::uint16_t kXfSid = 0x00E0;
constexpr std::uint16_t kPaletteSid = 0x0092;

FontStyle readFont(const QByteArray& data, const Palette& palette)
{
    sheet::biff::ByteReader in(data, "FONT");
    FontStyle f;
    // The size is stored in twentieths of a point: 200 gives 10 pt.
    f.points = in.u16() / 20.0;
    const std::uint16_t flags = in.u16();
    f.italic = flags & 0x02;
    f.strikeOut = flags & 0x08;
    f.color = palette.color(in.u16(), Qt::black);
    // A weight of 600 or more counts as bold.
    f.bold = in.u16() >= 600;
    in.u16(); // superscript / subscript
    f.underline = in.u8() != 0;
    in.skip(3); // family, character set, reserved
    const QString name = in.shortString();
    if (!name.isEmpty())
        f.name = name;
    // A zero size would give an invisible font, so it falls back to 10 pt.
    if (f.points <= 0)
        f.points = 10;
    return f;
}

BorderLine border(std::uint32_t style, std::uint32_t color, const Palette& palette)
{
    // The line style takes the low four bits and the colour index seven bits; the callers shift
    // each field down to bit 0 first.
    return BorderLine{std::uint8_t(style & 0x0F), palette.color(std::uint16_t(color & 0x7F), Qt::black)};
}

CellStyle readStyle(const QByteArray& data, const Palette& palette)
{
    sheet::biff::ByteReader in(data, "XF");
    CellStyle s;
    s.font = in.u16();
    in.skip(4); // number format, protection and parent
    const std::uint8_t align = in.u8();
    s.horizontal = HAlign(align & 0x07);
    s.wrap = align & 0x08;
    // Three bits can hold 0-7, but VAlign ends at Distributed, so values above it are clamped to
    // Distributed.
    s.vertical = VAlign(std::min((align >> 4) & 0x07, int(VAlign::Distributed)));
    in.u8(); // rotation
    const std::uint8_t indent = in.u8();
    s.indent = indent & 0x0F;
    s.shrink = indent & 0x10;
    in.u8(); // attributes used
    const std::uint32_t b1 = in.u32();
    const std::uint32_t b2 = in.u32();
    const std::uint16_t colors = in.u16();
    // The two border words pack four styles in the low 16 bits of b1; left and right colours sit
    // in the upper bits of b1, top and bottom colours in b2, and the fill pattern in the top six
    // bits of b2.
    s.left = border(b1, b1 >> 16, palette);
    s.right = border(b1 >> 4, b1 >> 23, palette);
    s.top = border(b1 >> 8, b2, palette);
    s.bottom = border(b1 >> 12, b2 >> 7, palette);
    s.pattern = std::uint8_t((b2 >> 26) & 0x3F);
    s.fill = palette.color(colors & 0x7F, Qt::white);
    s.patternBack = palette.color((colors >> 7) & 0x7F, Qt::white);
    return s;
}

} // namespace

QFont FontStyle::qfont(double scale) const
{
    QFont f(name);
    // Points to pixels at 96 dpi times the scale: 10 pt at scale 1 is 13.33, rounded to 13 px, and
    // never below 1 px.
    f.setPixelSize(std::max(1, qRound(points * 4.0 / 3.0 * scale)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    return f;
}

double BorderLine::width() const
{
    switch (style) {
    case 2: case 8: case 10: case 12: case 13: return 2;
    case 5: return 3;
    case 6: return 3;
    default: return 1;
    }
}

Qt::PenStyle BorderLine::penStyle() const
{
    switch (style) {
    case 3: case 8: return Qt::DashLine;
    case 4: case 7: return Qt::DotLine;
    case 9: case 10: case 13: return Qt::DashDotLine;
    case 11: case 12: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

CellStyles::CellStyles()
{
    fonts_.push_back(FontStyle{});
}

void CellStyles::read(const sheet::biff::XlsFile& file)
{
    Palette palette;
    for (const QByteArray& r : file.globalRecords(kPaletteSid)) {
        try {
            palette.read(r);
        } catch (const std::exception&) {
        }
    }
    fonts_.clear();
    for (const QByteArray& r : file.globalRecords(kFontSid)) {
        try {
            fonts_.push_back(readFont(r, palette));
        } catch (const std::exception&) {
            fonts_.push_back(FontStyle{});
        }
    }
    if (fonts_.empty())
        fonts_.push_back(FontStyle{});
    styles_.clear();
    for (const QByteArray& r : file.globalRecords(kXfSid)) {
        try {
            styles_.push_back(readStyle(r, palette));
        } catch (const std::exception&) {
            styles_.push_back(CellStyle{});
        }
    }
}

const FontStyle& CellStyles::font(int index) const
{
    // Index 4 is absent from the files, so indices from 4 on shift down by one: font index 5 is
    // fonts_[4]. Any index outside the list gives the first font.
    const int at = index >= 4 ? index - 1 : index;
    return at >= 0 && at < int(fonts_.size()) ? fonts_[size_t(at)] : fonts_.front();
}

} // namespace sheet::look
