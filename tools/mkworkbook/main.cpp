// mkworkbook: writes the Excel 97 workbook that a description gives.
//
//   mkworkbook <description.wbk> <workbook.xls> [<password>]
//
// With a password the file is encrypted with it. Exit code 0 when written,
// 1 for a fault of the description or of the writing, 2 for bad arguments.

#include "DescriptionError.h"
#include "DescriptionParser.h"
#include "SheetLooks.h"
#include "WorkbookBuilder.h"

#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/model/Workbook.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4) {
        err << "usage: mkworkbook <description.wbk> <workbook.xls> [<password>]\n";
        return 2;
    }
    try {
        const mkworkbook::WorkbookSource source = mkworkbook::parseWorkbookDescription(args[1]);
        sheet::Workbook workbook;
        mkworkbook::buildWorkbook(source, workbook);
        mkworkbook::writeWorkbook(source, workbook, args[2], args.value(3));
        return 0;
    } catch (const mkworkbook::DescriptionError& e) {
        err << "mkworkbook: " << QString::fromStdString(e.what()) << '\n';
    } catch (const sheet::biff::BiffError& e) {
        err << "mkworkbook: " << args[2] << ": " << QString::fromStdString(e.what()) << '\n';
    }
    return 1;
}
