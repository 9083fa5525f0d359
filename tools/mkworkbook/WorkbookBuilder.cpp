#include "WorkbookBuilder.h"

#include "DescriptionError.h"

#include "platform/sheet/model/SheetError.h"
#include "platform/sheet/model/Workbook.h"

#include <cmath>

namespace mkworkbook {

namespace {

void putCell(sheet::Sheet& sheet, const CellSource& cell)
{
    switch (cell.kind) {
    case CellKind::Text:
    case CellKind::InputText:
        sheet.setText(cell.column, cell.row, cell.text);
        break;
    case CellKind::Number:
    case CellKind::Input:
        sheet.setNumber(cell.column, cell.row, cell.number);
        break;
    case CellKind::Formula:
        sheet.setFormula(cell.column, cell.row, cell.text, sheet::formula::Notation::Invariant);
        break;
    }
    if (!cell.format.isEmpty())
        sheet.setNumberFormat({cell.column, cell.row}, cell.format);
}

void putColumns(sheet::Sheet& sheet, const std::vector<ColumnSource>& columns)
{
    for (const ColumnSource& column : columns) {
        sheet::ColumnInfo info;
        info.firstCol = column.column;
        info.lastCol = column.column;
        // Widths are kept in 1/256 of a character.
        info.width = static_cast<std::uint16_t>(std::lround(column.width * 256));
        sheet.columns().push_back(info);
    }
}

} // namespace

void buildWorkbook(const WorkbookSource& source, sheet::Workbook& workbook)
{
    workbook.clear();
    for (const SheetSource& described : source.sheets) {
        sheet::Sheet& sheet = workbook.addSheet(described.name);
        putColumns(sheet, described.columns);
        for (const CellSource& cell : described.cells) {
            try {
                putCell(sheet, cell);
            } catch (const sheet::SheetError& e) {
                throw DescriptionError(cell.where, QString::fromUtf8(e.what()));
            }
        }
    }
    workbook.recalculate();
}

} // namespace mkworkbook
