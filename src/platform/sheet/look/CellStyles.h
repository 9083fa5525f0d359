#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

namespace sheet::biff {
class XlsFile;
}

namespace sheet::look {

// A font of the workbook (FONT record), sizes in points.
struct FontStyle {
    QString name = QStringLiteral("Arial");
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;

    // The font at a scale: pixel size points × 4/3 × scale, so that a sheet
    // looks the same at every screen resolution.
    QFont qfont(double scale) const;
};

enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterAcross, Distributed };
enum class VAlign : std::uint8_t { Top, Center, Bottom, Justify, Distributed };

// One edge of a cell: the file's line style (0 none, 1 thin, 2 medium, 3
// dashed, 4 dotted, 5 thick, 6 double, 7 hair, 8-13 medium and dash-dot
// variants) and its colour.
struct BorderLine {
    std::uint8_t style = 0;
    QColor color = Qt::black;

    bool isNone() const { return style == 0; }
    // Width in pixels at scale 1.
    double width() const;
    Qt::PenStyle penStyle() const;
};

// What a cell format (XF record) says about the look of its cells.
struct CellStyle {
    int font = 0;
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrap = false;
    bool shrink = false;
    int indent = 0;
    BorderLine left, right, top, bottom;
    std::uint8_t pattern = 0; // 0 no fill, 1 solid, others shaded
    QColor fill;              // the pattern's colour
    QColor patternBack;       // the colour behind the pattern

    bool hasFill() const { return pattern != 0; }
};

// The fonts and cell formats of a workbook file. Damaged records fall back
// to the defaults, so a file that loaded always has its styles.
class CellStyles {
public:
    CellStyles();
    void read(const sheet::biff::XlsFile& file);

    // By XF index; the default style for an index the file lacks.
    const CellStyle& style(std::uint16_t xf) const { return xf < styles_.size() ? styles_[xf] : default_; }
    // By font index as XF records give it (index 4 does not exist in the files).
    const FontStyle& font(int index) const;
    const FontStyle& font(const CellStyle& style) const { return font(style.font); }
    // The workbook's standard font, whose "0" sets the unit of column widths.
    const FontStyle& standardFont() const { return font(0); }

private:
    std::vector<FontStyle> fonts_;
    std::vector<CellStyle> styles_;
    CellStyle default_;
};

} // namespace sheet::look
