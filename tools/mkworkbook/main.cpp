// mkworkbook: reads a workbook description and reports what it holds.
// Writing the workbook file itself arrives with the spreadsheet engine.

#include "DescriptionError.h"
#include "DescriptionParser.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: mkworkbook <description.wbk>\n";
        return 2;
    }
    try {
        const mkworkbook::WorkbookSource source = mkworkbook::parseWorkbookDescription(args[1]);
        QTextStream out(stdout);
        out << source.title << '\n';
        for (const mkworkbook::SheetSource& sheet : source.sheets)
            out << "  " << sheet.name << ": " << sheet.cells.size() << " cells\n";
        return 0;
    } catch (const mkworkbook::DescriptionError& e) {
        err << "mkworkbook: " << QString::fromStdString(e.what()) << '\n';
        return 1;
    }
}
