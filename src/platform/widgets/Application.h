#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace widgets {

// The application object. An error that leaves an event handler is caught
// here, shown in an error box, and the program goes on: the desktop's
// counterpart of a standard error dialog. The silent db::Abort ends the
// handler without a message. One user action (from a key or mouse button
// pressed outside a message box to the next) shows each such error once,
// however many of its handlers meet it.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an error that escaped a handler. Replaceable, so that tests can
    // see the text instead of a box; the default shows a modal error box
    // captioned with the error caption.
    static void setErrorReporter(std::function<void(const QString&)> reporter);
    static void reportError(const QString& message);

    // Puts an error that escaped a handler into the words the reporter gets;
    // without one (or with an empty function) an error's own text.
    static void setErrorDescriber(std::function<QString(const std::exception&)> describer);
    // The caption of the default error box; the application's display name
    // until one is set (an empty text puts that back).
    static void setErrorCaption(const QString& caption);
};

} // namespace widgets
