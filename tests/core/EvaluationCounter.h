#pragma once

#include "platform/sheet/model/Workbook.h"

#include <QString>

namespace testing_support {

// Counts the evaluations of a workbook's first sheet: a free cell that adds
// one to itself, a cycle that the workbook (switched to compute a cycle once
// per evaluation) computes once every time the whole workbook or its first
// sheet is recalculated.
class EvaluationCounter {
public:
    explicit EvaluationCounter(sheet::Workbook& workbook)
        : sheet_(workbook.sheet(0))
    {
        sheet::WorkbookOptions options = workbook.options();
        options.iterationEnabled = true;
        options.maxIterations = 1;
        workbook.setOptions(options);
        sheet_.setFormula(kCell, QStringLiteral("=%1+1").arg(kCell), sheet::formula::Notation::Invariant);
    }

    int count() const { return static_cast<int>(sheet_.number(kCell)); }

private:
    inline static const QString kCell = QStringLiteral("IV1");
    sheet::Sheet& sheet_;
};

} // namespace testing_support
