/*
 * Adapts a sheet::Workbook to the CostWorkbook interface. The recalculation calls are passed on to
 * the workbook, and the chapter cost and base price are read from the first sheet at the cells
 * listed in the chapter tables.
 */
#include "core/CalcWorkbookCosts.h"

#include "core/ChapterTables.h"
#include "platform/sheet/model/Workbook.h"

void CalcWorkbookCosts::recalculateAll()
{
    workbook_.recalculate();
}

void CalcWorkbookCosts::recomputeUsedArea()
{
    for (int i = 0; i < workbook_.sheetCount(); ++i)
        workbook_.sheet(i).recomputeUsedArea();
}

void CalcWorkbookCosts::recalculateFirstSheet()
{
    workbook_.recalculateSheet(0);
}

double CalcWorkbookCosts::chapterCost(int chapter)
{
    return workbook_.sheet(0).number(chapters::chapterTable(chapter).costCell);
}

double CalcWorkbookCosts::chapterBasePrice(int chapter)
{
    return workbook_.sheet(0).number(chapters::chapterTable(chapter).basePriceCell);
}
