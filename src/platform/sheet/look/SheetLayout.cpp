/*
 * Computes a sheet's on-screen geometry from the sheet and its file: column x positions and row y
 * positions as prefix sums of pixel sizes, merged areas with a per-cell lookup, grid visibility
 * and zoom. build() must run first and calls its readers in order: merges need the used area, and
 * the column and row counts need the merges; row heights need column widths, because a wrapped
 * text breaks at its cell's width. Row heights grow to fit wrapped text unless a row's height was
 * set by hand. The heights needed before hidden rows are zeroed are kept apart for
 * FittedRowHeights.
 */
#include "platform/sheet/look/SheetLayout.h"

#include "platform/sheet/look/CellStyles.h"
#include "platform/sheet/look/WrappedText.h"

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/biff/stream/ByteReader.h"
#include "platform/sheet/model/Sheet.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace sheet::look {
namespace {

constexpr std::uint16_t kMergedCellsSid = 0x00E5;
constexpr std::uint16_t kDefColWidthSid = 0x0055;
constexpr std::uint16_t kStandardWidthSid = 0x0099;
constexpr std::uint16_t kDefaultRowHeightSid = 0x0225;
constexpr std::uint16_t kWindow2Sid = 0x023E;
constexpr std::uint16_t kZoomSid = 0x00A0;

// Empty cells shown past the used area, as a sheet goes on past its content,
// and the least a sheet shows.
constexpr int kSpareColumns = 4;
constexpr int kSpareRows = 30;
constexpr int kMinColumns = 26;
constexpr int kMinRows = 100;
constexpr qint64 kMaxMergedCells = 1 << 20;
// Room a cell's text keeps from its edges, in pixels.
constexpr double kTextPadding = 3;

// The first u16 field at `offset` of the first record of a type, if any.
std::optional<std::uint16_t> firstField(const QList<QByteArray>& records, int offset)
{
    for (const QByteArray& r : records) {
        try {
            // A record too short for the offset throws, and the next record of the type is tried.
            sheet::biff::ByteReader in(r);
            in.skip(offset);
            return in.u16();
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

// How many columns (or rows) a sheet shows: the most of the counts asked
// for and of those every merge reaches along the axis, within most.
int shownCount(std::initializer_list<int> counts, const std::vector<sheet::CellRange>& merges,
               int sheet::CellAddress::*axis, int most)
{
    // Every merge's last index plus one also counts, so a merge past the content is still shown.
    // The result is capped at most.
    int count = std::max(counts);
    for (const sheet::CellRange& m : merges)
        count = std::max(count, m.last.*axis + 1);
    return std::min(count, most);
}

void prefixSums(std::vector<double>& sums, const std::vector<double>& sizes)
{
    // sums has one more entry than sizes: sums[i] is where item i starts and the last entry is the
    // total.
    sums.assign(sizes.size() + 1, 0.0);
    for (size_t i = 0; i < sizes.size(); ++i)
        sums[i + 1] = sums[i] + sizes[i];
}

int indexAt(const std::vector<double>& sums, double at)
{
    // upper_bound finds the first start beyond at, and the item before it holds at. With sums
    // {0,64,128}: 70 gives 1. Positions before the start or past the end clamp to the first or
    // last item: -5 gives 0 and 200 gives 1.
    const auto it = std::upper_bound(sums.begin(), sums.end(), at);
    const int i = int(it - sums.begin()) - 1;
    return std::clamp(i, 0, int(sums.size()) - 2);
}

// The lines of a text in a font: how many a width takes, and how tall each
// is. A line takes the room of a one-line row of its font, as spreadsheets
// space the lines of a fitted row; the text breaks as painted (WrappedText.h).
class TextLines {
public:
    explicit TextLines(const QFont& font)
        : font_(font)
        , lineHeight_(std::ceil(QFontMetricsF(font).height() + 2))
    {
    }
    double lineHeight() const { return lineHeight_; }
    int count(QString text, double width) const
    {
        // Turning newlines into line separators makes QTextLayout break there as well as at the
        // width.
        text.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(text, font_);
        layout.setTextOption(wrappedTextOption());
        int lines = 0;
        layout.beginLayout();
        // Each line the layout can create is one line of text; an empty text still counts as one.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
        return std::max(1, lines);
    }

private:
    QFont font_;
    double lineHeight_;
};

} // namespace

void SheetLayout::build(const sheet::Sheet& sheet, const sheet::biff::XlsFile& file, int sheetIndex,
                        const CellStyles& styles)
{
    used_ = sheet.usedArea();
    const QFontMetricsF standard(styles.standardFont().qfont(1.0));
    // The width of the digit 0 in the standard font, rounded and never below one pixel, is the
    // unit of every column width.
    const double digit = std::max(1.0, std::round(standard.horizontalAdvance(u'0')));
    readMerges(file, sheetIndex);
    readWindow(file, sheetIndex);
    readColumns(sheet, file, sheetIndex, digit);
    readRows(sheet, file, sheetIndex, styles);
}

void SheetLayout::readColumns(const sheet::Sheet& sheet, const sheet::biff::XlsFile& file, int sheetIndex, double digit)
{
    const sheet::ViewSettings& view = sheet.view();
    const int count = shownCount({used_ ? used_->last.col + 1 + kSpareColumns : 0, kMinColumns, view.splitCol + 1,
                                  view.activeCell.col + 1, view.firstVisibleCol + 1},
                                 merges_, &sheet::CellAddress::col, sheet::kMaxColumns);

    // Without width records a column is 8 digits wide: with a 7 px digit, (8 + 0.43) × 7 + 5 =
    // 64.01, so 64 px. A standard-width record in 256ths of a digit overrides a default-width
    // record.
    double standard = std::round((8 + 0.43) * digit + 5);
    if (const auto chars = firstField(file.sheetRecords(sheetIndex, kDefColWidthSid), 0))
        standard = std::round((*chars + 0.43) * digit + 5);
    if (const auto units = firstField(file.sheetRecords(sheetIndex, kStandardWidthSid), 0))
        standard = std::round(*units / 256.0 * digit);

    std::vector<double> widths(size_t(count), standard);
    for (const sheet::ColumnInfo& c : sheet.columns())
        for (int col = std::max(0, c.firstCol); col <= c.lastCol && col < count; ++col)
            widths[size_t(col)] = c.hidden ? 0.0 : std::round(c.width / 256.0 * digit);
    prefixSums(colX_, widths);
}

void SheetLayout::readRows(const sheet::Sheet& sheet, const sheet::biff::XlsFile& file, int sheetIndex,
                           const CellStyles& styles)
{
    const sheet::ViewSettings& view = sheet.view();
    const int count = shownCount({used_ ? used_->last.row + 1 + kSpareRows : 0, kMinRows, view.splitRow + 1,
                                  view.activeCell.row + 1, view.firstVisibleRow + 1},
                                 merges_, &sheet::CellAddress::row, sheet::kMaxRows);

    // Row heights are in twips, 15 to a pixel. Without a default-height record the row is 255
    // twips, which is 17 px.
    const double standard = firstField(file.sheetRecords(sheetIndex, kDefaultRowHeightSid), 2).value_or(255) / 15.0;
    std::vector<double> heights(size_t(count), standard);
    std::vector<bool> custom(size_t(count), false);
    for (const auto& [row, info] : sheet.rowInfos()) {
        // Stops at the first row record at or past the shown count.
        if (row >= count)
            break;
        if (info.height > 0)
            heights[size_t(row)] = info.height / 15.0;
        custom[size_t(row)] = info.customHeight;
    }

    // Rows without a height set by hand grow to show their text in full, as
    // a spreadsheet fits them when their content changes.
    std::map<int, TextLines> fonts;
    // One TextLines is built per font index and reused across all cells in that font.
    auto linesOf = [&](int font) -> const TextLines& {
        auto it = fonts.find(font);
        if (it == fonts.end())
            it = fonts.emplace(font, TextLines(styles.font(font).qfont(1.0))).first;
        return it->second;
    };
    sheet.forEachCell([&](sheet::CellAddress at, const sheet::Cell& cell) {
        // Rows with a height set by hand and empty cells are not measured.
        if (at.row >= count || custom[size_t(at.row)] || cell.value().isEmpty())
            return;
        // An area merged over several rows takes the room its rows have; a
        // hidden column shows nothing.
        const auto merge = mergeAt(at.col, at.row);
        if (merge && merge->first.row != merge->last.row)
            return;
        const sheet::CellRange area = merge.value_or(sheet::CellRange{at, at});
        const double width = columnX(area.last.col + 1) - columnX(area.first.col);
        if (width <= 0)
            return;
        const CellStyle& style = styles.style(cell.xf());
        const TextLines& font = linesOf(style.font);
        int lines = 1;
        // A text that does not wrap still takes one line of its font, so a larger font alone can
        // grow the row.
        if (style.wrap)
            lines = font.count(sheet.text(at.col, at.row), std::max(1.0, width - 2 * kTextPadding));
        heights[size_t(at.row)] = std::max(heights[size_t(at.row)], lines * font.lineHeight());
    });
    // Hidden rows are zeroed only afterwards, so the needed heights still hold the room their text
    // would take.
    needed_ = heights;
    standardRow_ = standard;
    for (int row = 0; row < count; ++row)
        if (sheet.isRowHidden(row))
            heights[size_t(row)] = 0;
    prefixSums(rowY_, heights);
}

void SheetLayout::readMerges(const sheet::biff::XlsFile& file, int sheetIndex)
{
    merges_.clear();
    mergeOf_.clear();
    for (const QByteArray& record : file.sheetRecords(sheetIndex, kMergedCellsSid)) {
        try {
            sheet::biff::ByteReader in(record, "MERGEDCELLS");
            const int n = in.u16();
            for (int i = 0; i < n; ++i) {
                sheet::CellRange r;
                r.first.row = in.u16();
                r.last.row = in.u16();
                r.first.col = in.u16();
                r.last.col = in.u16();
                // Merges that fail the address check after normalizing are skipped. A damaged
                // record keeps the merges read before the error.
                r = r.normalized();
                if (!r.first.isValid() || !r.last.isValid())
                    continue;
                // Whole-row or whole-column merges beyond the content add nothing to show.
                if (used_) {
                    // Clipped to the used area plus the spare rows and columns, but never below a
                    // merge's first row or column.
                    r.last.row = std::min(r.last.row, std::max(r.first.row, used_->last.row + kSpareRows));
                    r.last.col = std::min(r.last.col, std::max(r.first.col, used_->last.col + kSpareColumns));
                }
                merges_.push_back(r);
            }
        } catch (const std::exception&) {
        }
    }
    // A damaged file may merge the whole sheet many times over: the cells
    // indexed are bounded, merges past the bound are shown as plain cells.
    qint64 indexed = 0;
    // Cells are counted in file order. The total only grows, so once it passes the bound that
    // merge and every later one is dropped.
    std::erase_if(merges_, [&indexed](const sheet::CellRange& r) {
        indexed += qint64(r.last.row - r.first.row + 1) * (r.last.col - r.first.col + 1);
        return indexed > kMaxMergedCells;
    });
    for (int i = 0; i < int(merges_.size()); ++i) {
        const sheet::CellRange& r = merges_[size_t(i)];
        for (int row = r.first.row; row <= r.last.row; ++row)
            for (int col = r.first.col; col <= r.last.col; ++col)
                mergeOf_.insert(quint32(row) * 256u + quint32(col), i);
    }
}

void SheetLayout::readWindow(const sheet::biff::XlsFile& file, int sheetIndex)
{
    // Grid lines are shown when bit 0x0002 of the first WINDOW2 field is set, and also when the
    // sheet has no WINDOW2 record.
    showGrid_ = firstField(file.sheetRecords(sheetIndex, kWindow2Sid), 0).value_or(0x0002) & 0x0002;
    zoom_ = 100;
    for (const QByteArray& r : file.sheetRecords(sheetIndex, kZoomSid)) {
        try {
            sheet::biff::ByteReader in(r, "SCL");
            const int num = in.u16();
            const int den = in.u16();
            // The zoom is the fraction num/den as a percentage: 3/4 gives 75. It is clamped to
            // 10-400, and the last valid record wins.
            if (num > 0 && den > 0)
                zoom_ = std::clamp(num * 100 / den, 10, 400);
        } catch (const std::exception&) {
        }
    }
}

int SheetLayout::columnAt(double x) const
{
    return indexAt(colX_, x);
}

int SheetLayout::rowAt(double y) const
{
    return indexAt(rowY_, y);
}

std::optional<sheet::CellRange> SheetLayout::mergeAt(int col, int row) const
{
    if (col < 0 || row < 0 || col >= sheet::kMaxColumns)
        return std::nullopt;
    const auto it = mergeOf_.constFind(quint32(row) * 256u + quint32(col));
    if (it == mergeOf_.constEnd())
        return std::nullopt;
    return merges_[size_t(*it)];
}

sheet::CellRange SheetLayout::expandToMerges(sheet::CellRange range) const
{
    range = range.normalized();
    // A pass is repeated until nothing grows, because joining one merge can make the range overlap
    // a merge already passed over.
    for (bool grown = true; grown;) {
        grown = false;
        for (const sheet::CellRange& m : merges_) {
            const bool overlaps = m.first.col <= range.last.col && m.last.col >= range.first.col
                                  && m.first.row <= range.last.row && m.last.row >= range.first.row;
            if (!overlaps)
                continue;
            const sheet::CellRange joined{{std::min(range.first.col, m.first.col), std::min(range.first.row, m.first.row)},
                                          {std::max(range.last.col, m.last.col), std::max(range.last.row, m.last.row)}};
            if (joined != range) {
                range = joined;
                grown = true;
            }
        }
    }
    return range;
}

} // namespace sheet::look
