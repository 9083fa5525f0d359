/*
 * Builds the wait window from a label, a busy bar and a cancel button. The button, Escape and
 * closing the window all end in reject(), which puts the window into its cancelling state and
 * emits cancelRequested instead of closing it; the task's progressed signal moves the bar.
 */
#include "documents/OfficeWaitDialog.h"

#include "core/MessageBoxes.h"
#include "platform/office/OfficeTask.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

OfficeWaitDialog::OfficeWaitDialog(const QString& templateFile, office::OfficeTask& task, QWidget* parent)
    : QDialog(parent), task_(task)
{
    setObjectName(QStringLiteral("OfficeWaitDialog"));
    setWindowTitle(AppCaption);
    // Application-modal, so no other window of the program takes input while it is up.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    text_ = new QLabel(QStringLiteral("Заполнение документа по шаблону «%1»…").arg(QFileInfo(templateFile).fileName()), this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 0); // busy until the office answers
    bar_->setTextVisible(false);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("BTN_Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    connect(cancel_, &QPushButton::clicked, this, &OfficeWaitDialog::reject);
    connect(&task, &office::OfficeTask::progressed, this, &OfficeWaitDialog::progress);
}

void OfficeWaitDialog::reject()
{
    // The window goes with the task, not before.
    if (!cancel_->isEnabled())
        return;
    text_->setText(QStringLiteral("Отмена…"));
    cancel_->setEnabled(false);
    emit cancelRequested();
}

void OfficeWaitDialog::progress(int done, int total)
{
    // After a cancel the bar is left alone, so the window keeps its cancelling state; before it, 3
    // of 10 shows 30%, and a total of 0 sets the busy range again.
    if (task_.cancelled())
        return;
    bar_->setRange(0, total);
    bar_->setValue(done);
}

} // namespace documents
