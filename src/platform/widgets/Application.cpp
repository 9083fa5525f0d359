#include "platform/widgets/Application.h"

#include "platform/db/Abort.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <exception>

namespace widgets {

namespace {

std::function<void(const QString&)>& reporter()
{
    static std::function<void(const QString&)> instance;
    return instance;
}

void showErrorBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The program speaks Russian under any locale: so do the standard
    // buttons and dialogs (Да/Нет/Отмена, the file dialogs).
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Abort&) {
        // An operation abandoned on purpose: nothing to report.
    } catch (const std::exception& error) {
        reportError(QString::fromUtf8(error.what()));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
    return false;
}

void Application::setErrorReporter(std::function<void(const QString&)> r)
{
    reporter() = std::move(r);
}

void Application::reportError(const QString& message)
{
    if (reporter())
        reporter()(message);
    else
        showErrorBox(message);
}

} // namespace widgets
