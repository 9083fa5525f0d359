#include "mainwindow/MessageBoxes.h"

#include "core/DatabaseErrors.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/EditControl.h"
#include "platform/widgets/MessageBoxInFront.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

int run(QMessageBox::Icon icon, const QString& caption, const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons);
    // Escape and the title bar's close button of a question press a hidden
    // Cancel, not No: an unanswered question is no permission to go on.
    if (buttons & QMessageBox::No) {
        QPushButton* unanswered = box.addButton(QMessageBox::Cancel);
        unanswered->hide();
        box.setEscapeButton(unanswered);
    }
    const int pressed = widgets::execInFront(box);
    switch (pressed) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return buttons & QMessageBox::No ? IDCANCEL : IDOK;
    }
}

class MessageBoxService final : public MessageService {
public:
    int askYesNo(const QString& text) override
    {
        return run(QMessageBox::NoIcon, AppCaption, text, QMessageBox::Yes | QMessageBox::No);
    }

    int askQuestion(const QString& text) override
    {
        return run(QMessageBox::Question, AppCaption, text, QMessageBox::Yes | QMessageBox::No);
    }

    void showError(const QString& text) override { run(QMessageBox::Critical, AppCaption, text, QMessageBox::Ok); }

    void showMessage(const QString& text) override
    {
        run(QMessageBox::NoIcon, AppCaption, text, QMessageBox::Ok);
    }
};

} // namespace

void InstallMessageBoxes()
{
    static MessageBoxService service;
    InstallMessageService(&service);
    // An error that escapes a handler is told as the program's other errors are.
    widgets::Application::setErrorCaption(AppCaption);
    widgets::Application::setErrorDescriber(DescribeError);
    widgets::EditControl::setRefusalNotifier(
        [](QWidget*, const QString& text) { run(QMessageBox::Warning, AppCaption, text, QMessageBox::Ok); });
}
