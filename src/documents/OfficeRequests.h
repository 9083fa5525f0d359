#pragma once

#include <QString>

// What the template fillers share about a request to our office.
namespace documents {

// Shows the error of a request in the program's standard error dialog.
void ReportRequestError(const QString& message);

// Ends our office when it holds no document: after a request that left
// nothing to show, and at program exit. Nothing happens when no request
// used the office.
void EndOfficeIfIdle();
// Marks that a request started (or reused) the office.
void NoteOfficeUsed();

} // namespace documents
