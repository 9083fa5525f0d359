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
// the template's name, the steps done, and "Отмена", which is told through
// cancelRequested() once (the window stays until the task has ended, which
// its owner sees to at once; Escape and closing the window cancel too).
class OfficeWaitDialog : public QDialog {
    Q_OBJECT
public:
    OfficeWaitDialog(const QString& templateFile, office::OfficeTask& task, QWidget* parent = nullptr);

    void reject() override;

signals:
    void cancelRequested();

private:
    void progress(int done, int total);

    office::OfficeTask& task_;
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

} // namespace documents
