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
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Abort&) {
        // An operation abandoned on purpose: nothing to report.
    } catch (const std::exception& error) {
        reportError(describe(error));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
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
