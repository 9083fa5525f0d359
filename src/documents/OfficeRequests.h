#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace office {
class OfficeTask;
}

// What the template fillers share about a request to our office.
namespace documents {

// The whole of a request on a user's template: the office work runs on a
// thread of its own (see office::OfficeTask) while the program's windows go
// on answering and, in a program with windows, a modal window shows the
// progress and offers "Отмена". The user is asked before an office that
// shows their documents is ended (OfficeQuestions). A failure then goes to
// the standard error dialog (OfficeFailureText), a cancel to a message that
// the document was not made (NotMadeText); after either an office left
// holding nothing is ended. db::Abort goes on to the caller, silently.
void RunTemplateRequest(const QString& templateFile, const std::function<void(office::OfficeTask&)>& work);

// The message of a failed request on the template: an office that went away
// or did not answer, in Russian with the template's name; any other error
// with its own text.
QString OfficeFailureText(const std::exception& error, const QString& templateFile);
// "The document from the template was not made", with the template's name.
QString NotMadeText(const QString& templateFile);

// Ends our office when it holds no document: after a request that left
// nothing to show, and at program exit. Nothing happens when no request
// used the office.
void EndOfficeIfIdle();
// Marks that a request started (or reused) the office.
void NoteOfficeUsed();

} // namespace documents
