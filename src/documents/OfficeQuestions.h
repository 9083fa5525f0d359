#pragma once

#include "platform/office/Office.h"

#include <QObject>

namespace office {
class OfficeTask;
}

namespace documents {

// What a request asks the user about our office, on the thread that waits
// for the request (through the program's message boxes), while it lives:
// - a wait that passes its time limit while the office shows the user's
//   documents: end LibreOffice, losing their unsaved changes, or wait on;
// - "Отмена" (cancel()): a request that does not end at its next step at
//   once is cut short. An office holding nothing of the user's is ended;
//   otherwise the user chooses between ending it and leaving it running.
// Either way the request then ends at once.
class OfficeQuestions : public QObject, private office::Office::OverdueListener {
    Q_OBJECT
public:
    explicit OfficeQuestions(office::OfficeTask& task);
    ~OfficeQuestions() override;

    // Cancels the task and cuts its wait short unless it ends by itself.
    void cancel();

private:
    void officeOverdue() override; // on the watchdog's thread
    void askAboutOverdue();
    void cutShort();

    office::OfficeTask& task_;
    bool asking_ = false;
};

} // namespace documents
