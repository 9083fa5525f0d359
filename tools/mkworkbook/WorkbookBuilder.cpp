/*
 * Fills the engine's workbook model from a parsed description. buildWorkbook clears the workbook
 * and then handles each described sheet in turn: it adds the sheet, its column entries, every
 * cell, the number formats of its "money" and "coefficient" looks, and the repeated print row. It
 * recalculates once at the end. An engine SheetError raised while placing a cell comes back as a
 * DescriptionError that carries the cell's "file:line".
 */
#include "WorkbookBuilder.h"

#include "DescriptionError.h"

#include "platform/sheet/formula/Parser.h"
#include "platform/sheet/model/SheetError.h"
#include "platform/sheet/model/Workbook.h"

#include <cmath>
#include <utility>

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
    // This format can be replaced later by putLookFormats, which runs after all cells are placed.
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
        info.hidden = column.hidden;
        sheet.columns().push_back(info);
    }
}

// The looks that are number formats: money, and coefficients shown as the
// values they are computed from (0.00##).
void putLookFormats(sheet::Sheet& sheet, const std::vector<StyleRange>& styles)
{
    static const std::pair<QString, QString> formats[] = {
        {QStringLiteral("money"), QStringLiteral("#,##0.00")},
        {QStringLiteral("coefficient"), QStringLiteral("0.00##")},
    };
    for (const StyleRange& range : styles)
        for (const auto& [look, format] : formats) {
            // If a range has both looks, "coefficient" wins because it is applied second.
            if (!range.looks.contains(look))
                continue;
            for (int row = range.firstRow; row <= range.lastRow; ++row)
                for (int col = range.firstColumn; col <= range.lastColumn; ++col)
                    if (sheet.cell(col, row))
                        sheet.setNumberFormat({col, row}, format);
        }
}

// The row repeated on every printed page: Excel's built-in name Print_Titles
// (code 7), local to the sheet.
void putTitleRow(sheet::Workbook& workbook, int sheetIndex, int row)
{
    const QString name = workbook.sheet(sheetIndex).name();
    // Row 0 on sheet Costs gives 'Costs'!$A$1:$IV$1, the whole row up to the last Excel 97 column.
    const QString area = QStringLiteral("'%1'!$A$%2:$IV$%2").arg(name).arg(row + 1);
    sheet::DefinedName titles;
    titles.name = QString(QChar(7));
    titles.formula = sheet::formula::parseFormula(area);
    titles.scopeSheet = sheetIndex;
    titles.builtIn = true;
    workbook.setName(std::move(titles));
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
                // The engine's message is kept, and the description location is put in front of
                // it.
                throw DescriptionError(cell.where, QString::fromUtf8(e.what()));
            }
        }
        putLookFormats(sheet, described.styles);
        if (described.print.titleRow >= 0)
            putTitleRow(workbook, workbook.sheetCount() - 1, described.print.titleRow);
    }
    // This runs once after every sheet exists, so formulas that point to later sheets can resolve.
    workbook.recalculate();
}

} // namespace mkworkbook
