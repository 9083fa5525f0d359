#pragma once

#include "platform/office/OfficeError.h"

#include <QString>

namespace office {

// What a filler makes from a template: a word-processor document (Writer,
// also its HTML variant) or a spreadsheet (Calc).
enum class DocumentKind { Text, Spreadsheet, Other };

// A template that gives no new document of the kind its filler needs: an
// empty file, one the office cannot read as that kind (it shows it as raw
// text, or not at all), or one of the other kind (a workbook named ".XLS"
// goes to the word processor). The message, in Russian, names the file.
class UnusableTemplate : public OfficeError {
public:
    enum class Reason { Empty, Damaged, OtherKind };
    UnusableTemplate(Reason reason, const QString& file, DocumentKind wanted, DocumentKind found = DocumentKind::Other);
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// How the office's text import is to read a plain-text template (its filter
// options): in UTF-8 when the file is valid UTF-8 (with or without a byte
// order mark), otherwise in Windows-1251 (Windows Cyrillic), with the file's
// line ends: "UTF8,LF", "MS_1251,CRLF", ... Empty for a UTF-16 file, which the
// office recognises by its byte order mark itself.
QString textTemplateOptions(const QByteArray& bytes);

// True for a template the word processor reads as plain text (".txt" in any
// letter case).
bool isTextTemplate(const QString& file);

} // namespace office
