/*
 * Runs one template request: the work goes to an office::OfficeTask, an OfficeQuestions answers
 * the office's overdue reports and the user's cancel, and, in a program with windows, an
 * OfficeWaitDialog stays up until the task has ended. RunTemplateRequest turns the outcome into a
 * message and then calls EndOfficeIfIdle, which reaches the office only once NoteOfficeUsed has
 * set the shared flag.
 */
#include "documents/OfficeRequests.h"

#include "documents/OfficeQuestions.h"
#include "documents/OfficeWaitDialog.h"
#include "core/MessageBoxes.h"
#include "platform/db/Abort.h"
#include "platform/office/Office.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeTask.h"
#include "platform/widgets/Application.h"

#include <QApplication>
#include <QFileInfo>

#include <atomic>
#include <memory>

namespace documents {

namespace {

// Set by NoteOfficeUsed and read by EndOfficeIfIdle; nothing in this file clears it.
std::atomic<bool> g_officeUsed = false;

// Runs the work and returns when it has ended; raises what it raised, or
// OfficeCancelled for a request cancelled before it was done.
void runOfficeTask(const QString& templateFile, const std::function<void(office::OfficeTask&)>& work)
{
    office::OfficeTask task(work);
    // Declared after the task, so it is destroyed before it, and its overdue listener is removed
    // while the task still exists.
    OfficeQuestions questions(task);
    // Shown at once: while it is up, the main window takes no input and
    // cannot be closed under the request.
    std::unique_ptr<OfficeWaitDialog> dialog;
    // Only a QApplication has windows; under a plain QCoreApplication the request runs with no
    // dialog and so with no cancel.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        dialog = std::make_unique<OfficeWaitDialog>(templateFile, task, QApplication::activeWindow());
        QObject::connect(dialog.get(), &OfficeWaitDialog::cancelRequested, &questions, &OfficeQuestions::cancel);
        dialog->show();
    }
    task.start();
    task.wait(-1);
    // The window goes before finish() can raise, so the messages RunTemplateRequest shows do not
    // open under it.
    dialog.reset();
    try {
        task.finish();
    } catch (const db::Abort&) {
        throw;
    } catch (...) {
        // Whatever cutting it short raised.
        if (task.cancelled())
            throw office::OfficeCancelled();
        throw;
    }
}

} // namespace

// An exception outside std::exception, other than db::Abort and office::OfficeCancelled, passes on
// without a message and without ending the office.
void RunTemplateRequest(const QString& templateFile, const std::function<void(office::OfficeTask&)>& work)
{
    try {
        runOfficeTask(templateFile, work);
    } catch (const db::Abort&) {
        EndOfficeIfIdle();
        throw;
    } catch (const office::OfficeCancelled&) {
        ShowMessage(NotMadeText(templateFile));
        EndOfficeIfIdle();
    } catch (const std::exception& error) {
        widgets::Application::reportError(OfficeFailureText(error, templateFile));
        EndOfficeIfIdle();
    }
}

QString OfficeFailureText(const std::exception& error, const QString& templateFile)
{
    if (dynamic_cast<const office::OfficeTimeoutError*>(&error))
        return QStringLiteral("LibreOffice не ответил вовремя, и программа его закрыла. ") + NotMadeText(templateFile);
    if (dynamic_cast<const office::OfficeLeftRunningError*>(&error))
        return QStringLiteral("LibreOffice не отвечает. ") + NotMadeText(templateFile);
    if (dynamic_cast<const office::OfficeGoneError*>(&error))
        return QStringLiteral("LibreOffice неожиданно завершил работу. ") + NotMadeText(templateFile);
    return QString::fromUtf8(error.what());
}

QString NotMadeText(const QString& templateFile)
{
    return QStringLiteral("Документ по шаблону «%1» не создан.").arg(QFileInfo(templateFile).fileName());
}

void NoteOfficeUsed()
{
    g_officeUsed = true;
}

void EndOfficeIfIdle()
{
    if (g_officeUsed)
        office::Office::instance().endIfIdle();
}

} // namespace documents
