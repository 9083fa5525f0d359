#pragma once

#include "platform/office/TemplateFile.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Templates a user may put into the templates folder, made in a scratch
// folder from the installed samples.
namespace template_fixtures {

// One that gives no new document of the kind its filler needs.
struct UnusableCase {
    QString file;
    bool spreadsheetFiller; // the name sends it to the spreadsheet filler (".xls"/".xlt")
    office::UnusableTemplate::Reason reason;
    office::DocumentKind wanted;
    office::DocumentKind found;
    // The message the user sees.
    QString message() const { return office::UnusableTemplate(reason, file, wanted, found).message(); }
};

// An empty and a damaged template of each kind, a truncated document the
// office cannot load at all, and a workbook and a document whose names send
// them to the other filler ("upper.XLS" by the exact-case extension rule).
std::vector<UnusableCase> writeUnusableTemplates(const QString& folder);

// The same short memo in the encodings an editor may save a ".txt" in:
// UTF-8 with and without a byte order mark, Windows-1251 and UTF-16.
struct TextCase {
    const char* encoding;
    QString file;
};
std::vector<TextCase> writeTextTemplates(const QString& folder, const QString& text);

QByteArray digest(const QString& file);
// The office's lock files (".~lock.<name>#") in a folder.
QStringList lockFiles(const QString& folder);

} // namespace template_fixtures
