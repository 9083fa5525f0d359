#pragma once

#include <QString>

// Documents from the user's own templates: which filler takes a template.
namespace documents {

// The open dialog's one filter (Qt's form of "Все шаблоны Kerbo" with
// *.doc;*.rtf;*.htm;*.xlt;*.xls;*.txt).
inline const QString kUserTemplatesFilter = QStringLiteral("Все шаблоны Kerbo (*.doc *.rtf *.htm *.xlt *.xls *.txt)");

// From the last dot of the file's own name, the dot included; "" without one.
QString TemplateExtension(const QString& fileName);
// ".xls" or ".xlt", compared case-sensitively (".XLS" and ".xlsx" are not).
bool IsExcelTemplate(const QString& fileName);

// Fills a new document from the template: a spreadsheet template in the
// spreadsheet, anything else in the word processor.
void OpenUserTemplate(const QString& fileName);

// At program exit: the fillers' references go, and our office is ended when
// it holds no document (one showing the user's documents stays).
void DocumentsFinalization();

} // namespace documents
