/*
 * Forwards the shared message boxes to the MessageService last installed, which is kept in one
 * function-local static pointer that InstallMessageService swaps and returns. With none installed,
 * the questions answer IDNO, and errors and messages go unquoted to Qt's warning and info output.
 */
#include "core/MessageBoxes.h"

#include <QDebug>

namespace {

MessageService*& installed()
{
    static MessageService* service = nullptr;
    return service;
}

} // namespace

MessageService* InstallMessageService(MessageService* service)
{
    MessageService* previous = installed();
    installed() = service;
    return previous;
}

int AskYesNo(const QString& text)
{
    return installed() ? installed()->askYesNo(text) : IDNO;
}

int AskQuestion(const QString& text)
{
    return installed() ? installed()->askQuestion(text) : IDNO;
}

int ShowError(const QString& text)
{
    if (installed())
        installed()->showError(text);
    else
        qWarning().noquote() << text;
    return IDOK;
}

void ShowMessage(const QString& text)
{
    if (installed())
        installed()->showMessage(text);
    else
        qInfo().noquote() << text;
}
