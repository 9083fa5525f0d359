#pragma once

#include "platform/sheet/model/CellAddress.h"

#include <QPageLayout>
#include <QString>

#include <optional>

namespace sheet {
class Workbook;
namespace biff {
class XlsFile;
}
} // namespace sheet

namespace lisdor {

// What a sheet says about its printing: the print area, the rows repeated at
// the top of each page, paper, orientation and margins, and its header and
// footer in Excel's codes ("&CСтраница &P из &N").
struct PageSetup {
    std::optional<sheet::CellRange> area;
    std::optional<std::pair<int, int>> titleRows; // first and last, 0-based
    QPageLayout page;
    QString header;
    QString footer;

    static PageSetup read(const sheet::Workbook& workbook, const sheet::biff::XlsFile& file, int sheet);
};

// The three parts of a header or footer with its fields filled in: &P the
// page, &N the page count, &A the sheet, &F the file, &D the date, &T the
// time, && an ampersand; font codes dropped.
struct HeaderText {
    QString left;
    QString center;
    QString right;

    bool isEmpty() const { return left.isEmpty() && center.isEmpty() && right.isEmpty(); }
};
struct HeaderFields {
    int page = 1;
    int pages = 1;
    QString sheet;
    QString file;
};
HeaderText headerText(const QString& codes, const HeaderFields& fields);

} // namespace lisdor
