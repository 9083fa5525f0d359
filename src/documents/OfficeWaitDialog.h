#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace office {
class OfficeTask;
}

namespace documents {

// Shown, application-modal, while a request fills a document in our office:
// the template's name, the steps done, and "Отмена", which cancels the task
// (the window stays until the task has ended; Escape and closing the window
// cancel too).
class OfficeWaitDialog : public QDialog {
    Q_OBJECT
public:
    OfficeWaitDialog(const QString& templateFile, office::OfficeTask& task, QWidget* parent = nullptr);

    void reject() override;

private:
    void progress(int done, int total);

    office::OfficeTask& task_;
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

} // namespace documents
