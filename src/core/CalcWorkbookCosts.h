#pragma once

#include "core/EstimateCalculation.h"

namespace sheet {
class Workbook;
}

// The calculation workbook as the estimate calculation sees it: the chapter
// cost and base price cells of its first sheet.
class CalcWorkbookCosts : public CostWorkbook {
public:
    explicit CalcWorkbookCosts(sheet::Workbook& workbook)
        : workbook_(workbook)
    {
    }

    void recalculateAll() override;
    void recomputeUsedArea() override;
    void recalculateFirstSheet() override;
    double chapterCost(int chapter) override;
    double chapterBasePrice(int chapter) override;

private:
    sheet::Workbook& workbook_;
};
