#include "platform/widgets/Application.h"

#include "platform/db/Abort.h"
#include "platform/widgets/MessageBoxInFront.h"

#include <QMessageBox>

#include <exception>

namespace widgets {

namespace {

std::function<void(const QString&)>& reporter()
{
    static std::function<void(const QString&)> instance;
    return instance;
}

std::function<QString(const std::exception&)>& describer()
{
    static std::function<QString(const std::exception&)> instance;
    return instance;
}

QString& errorCaption()
{
    static QString caption;
    return caption;
}

QString describe(const std::exception& error)
{
    return describer() ? describer()(error) : QString::fromUtf8(error.what());
}

// The errors told since the user last pressed a key or a mouse button.
QStringList& toldInThisAction()
{
    static QStringList told;
    return told;
}

// A key or button the user pressed begins an action; answering a message
// box is part of the action that raised it.
bool beginsUserAction(const QEvent* event)
{
    if (!event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    default:
        return false;
    }
}

// An error that every handler of one action runs into again (each focus
// change, and the focus coming back as the box closes) is told once.
void reportOncePerAction(const QString& message)
{
    if (toldInThisAction().contains(message))
        return;
    toldInThisAction() << message;
    Application::reportError(message);
}

void showErrorBox(const QString& message)
{
    const QString& caption = errorCaption().isEmpty() ? QApplication::applicationDisplayName() : errorCaption();
    QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok);
    execInFront(box);
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (beginsUserAction(event))
        toldInThisAction().clear();
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Abort&) {
        // An operation abandoned on purpose: nothing to report.
    } catch (const std::exception& error) {
        reportOncePerAction(describe(error));
    } catch (...) {
        reportOncePerAction(QStringLiteral("Unknown error"));
    }
    return false;
}

void Application::setErrorReporter(std::function<void(const QString&)> r)
{
    reporter() = std::move(r);
}

void Application::setErrorDescriber(std::function<QString(const std::exception&)> d)
{
    describer() = std::move(d);
}

void Application::setErrorCaption(const QString& caption)
{
    errorCaption() = caption;
}

void Application::reportError(const QString& message)
{
    if (reporter())
        reporter()(message);
    else
        showErrorBox(message);
}

} // namespace widgets
