#include "core/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

int run(QMessageBox::Icon icon, const QString& caption, const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons);
    box.setWindowModality(Qt::ApplicationModal);
    const int pressed = box.exec();
    switch (pressed) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Ok:
        return IDOK;
    default:
        return buttons & QMessageBox::No ? IDNO : IDOK;
    }
}

} // namespace

int AskYesNo(const QString& text)
{
    return run(QMessageBox::NoIcon, AppCaption, text, QMessageBox::Yes | QMessageBox::No);
}

int AskQuestion(const QString& text)
{
    return run(QMessageBox::Question, AppCaption, text, QMessageBox::Yes | QMessageBox::No);
}

int ShowError(const QString& text)
{
    run(QMessageBox::Critical, AppCaption, text, QMessageBox::Ok);
    return IDOK;
}

void ShowMessage(const QString& text)
{
    run(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}
