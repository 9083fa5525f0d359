#include "documents/OfficeRequests.h"

#include "platform/office/Office.h"
#include "platform/widgets/Application.h"

namespace documents {

namespace {
bool g_officeUsed = false;
}

void ReportRequestError(const QString& message)
{
    widgets::Application::reportError(message);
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
