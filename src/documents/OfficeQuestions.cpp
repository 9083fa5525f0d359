#include "documents/OfficeQuestions.h"

#include "core/MessageBoxes.h"
#include "platform/office/OfficeTask.h"

#include <QTimer>

namespace documents {

namespace {

const QString kNotAnswering = QStringLiteral(
    "LibreOffice не отвечает.\n\n"
    "Закрыть LibreOffice? Несохранённые изменения в открытых в нём документах будут потеряны.\n\n"
    "Нажмите «Нет», чтобы подождать ещё.");
const QString kStillBusy = QStringLiteral(
    "LibreOffice занят и не прерывает заполнение документа.\n\n"
    "Закрыть LibreOffice? Несохранённые изменения в открытых в нём документах будут потеряны.\n\n"
    "Нажмите «Нет», чтобы оставить его открытым.");

// Time for a cancelled request to end at its next step: an office that
// answers takes a few milliseconds per step.
constexpr int kStepMs = 500;

} // namespace

OfficeQuestions::OfficeQuestions(office::OfficeTask& task) : task_(task)
{
    office::Office::instance().setOverdueListener(this);
}

OfficeQuestions::~OfficeQuestions()
{
    office::Office::instance().setOverdueListener(nullptr);
}

void OfficeQuestions::officeOverdue()
{
    QMetaObject::invokeMethod(this, &OfficeQuestions::askAboutOverdue, Qt::QueuedConnection);
}

void OfficeQuestions::askAboutOverdue()
{
    // A cancel in hand decides for itself; a request that ended meanwhile
    // waits no more.
    if (asking_ || task_.cancelled())
        return;
    if (task_.ended()) {
        office::Office::instance().answerOverdue(false);
        return;
    }
    asking_ = true;
    const bool end = AskQuestion(kNotAnswering) == IDYES;
    asking_ = false;
    office::Office::instance().answerOverdue(end);
}

void OfficeQuestions::cancel()
{
    task_.cancel();
    QTimer::singleShot(kStepMs, this, [this] {
        if (!task_.ended())
            cutShort();
    });
}

void OfficeQuestions::cutShort()
{
    office::Office& office = office::Office::instance();
    if (!office.holdsUserDocuments()) {
        office.endNow();
        return;
    }
    asking_ = true;
    const bool end = AskQuestion(kStillBusy) == IDYES;
    asking_ = false;
    if (task_.ended())
        office.answerOverdue(false); // nothing is waiting any more
    else if (end)
        office.endNow();
    else
        office.letGo();
}

} // namespace documents
