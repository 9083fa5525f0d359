#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// The projects that later copies of the program hand over. Each is opened
// by open (as the open command does, asking first about unsaved edits), but
// never on top of a modal window of the program: a project that arrives
// while one is open waits until none is left (a question that leads straight
// to another is waited out as one), and is dropped when the main window has
// closed by then. Of projects that arrive while one waits, the last counts.
class ProjectHandOver : public QObject {
    Q_OBJECT
public:
    ProjectHandOver(QWidget* mainWindow, std::function<void(const QString&)> open, QObject* parent = nullptr);

    void take(const QString& file);
    bool waiting() const { return !pending_.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check(bool settled);
    void watch(QWidget* modal);
    void unwatch();
    void closed();

    QPointer<QWidget> mainWindow_;
    std::function<void(const QString&)> open_;
    QString pending_;
    QPointer<QWidget> watched_;
    QMetaObject::Connection watchedGone_;
    bool checking_ = false;
};
