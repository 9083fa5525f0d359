/*
 * Sends a user's template to one of two fillers by its extension: spreadsheet templates to
 * XLSReport, any other to WordUnit. At exit, both fillers drop their references before the office
 * is ended if idle.
 */
#include "documents/UserTemplates.h"

#include "documents/ExcelFiller.h"
#include "documents/OfficeRequests.h"
#include "documents/WordFiller.h"

#include <QFileInfo>

namespace documents {

QString TemplateExtension(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the file's own name is searched, so a dot in a folder never counts: "old.v2/Act.XLT"
    // gives ".XLT".
    return dot < 0 ? QString() : name.mid(dot);
}

bool IsExcelTemplate(const QString& fileName)
{
    const QString extension = TemplateExtension(fileName);
    return extension == QLatin1String(".xlt") || extension == QLatin1String(".xls");
}

void OpenUserTemplate(const QString& fileName)
{
    if (IsExcelTemplate(fileName))
        XLSReport().OpenTemplateInExcel(fileName);
    else
        WordUnit().FillWordTemplate(fileName);
}

void DocumentsFinalization()
{
    WordUnit().WORDUnitFinalization();
    XLSReport().XLSReportFinalization();
    EndOfficeIfIdle();
}

} // namespace documents
