/*
 * Writes computed row heights into a sheet's row records so that wrapped texts keep their full
 * height when the file is opened elsewhere. It builds its own styles and layout from the file and
 * takes the layout's needed heights as the measure.
 */
#include "platform/sheet/look/FittedRowHeights.h"

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/look/CellStyles.h"
#include "platform/sheet/look/SheetLayout.h"
#include "platform/sheet/model/Sheet.h"

#include <algorithm>
#include <cmath>

namespace sheet::look {
namespace {

// Pixels of a 96 dpi screen to twips, and the tallest row a file may give (409 pt).
constexpr double kTwipsPerPixel = 15;
constexpr double kMostTwips = 409 * 20;

} // namespace

void WriteFittedRowHeights(Sheet& sheet, const biff::XlsFile& file, int sheetIndex)
{
    CellStyles styles;
    styles.read(file);
    SheetLayout layout;
    layout.build(sheet, file, sheetIndex, styles);
    for (int row = 0; row < layout.rowCount(); ++row) {
        const double needed = layout.neededRowHeight(row);
        // Rows no taller than the standard height keep their record untouched.
        if (needed <= layout.standardRowHeight())
            continue;
        const auto known = sheet.rowInfos().find(row);
        RowInfo info = known != sheet.rowInfos().end() ? known->second : RowInfo{};
        if (info.customHeight)
            continue;
        // Pixels become twips at 15 per pixel and are rounded up: 34 px gives 510 twips. The
        // result is capped at 8180 twips.
        info.height = std::uint16_t(std::min(kMostTwips, std::ceil(needed * kTwipsPerPixel)));
        info.customHeight = true;
        sheet.setRowInfo(row, info);
    }
}

} // namespace sheet::look
