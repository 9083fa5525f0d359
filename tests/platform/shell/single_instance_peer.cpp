// A program that claims the single-instance rule under the name given as its
// argument, for tests with real processes. The first copy prints "first" and
// waits (at most 20 s) to be asked to come forward, then prints "raised" (or
// "open " and the file it was handed) and ends, unless a second argument
// "stay" keeps it running; a later copy prints "second", asks the first copy
// to come forward, or to open the file given as a second argument, and ends.
#include "platform/shell/SingleInstance.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 64;
    shell::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (!instance.tryBecomeFirst()) {
        std::printf("second\n");
        std::fflush(stdout);
        if (argc > 2 && QByteArray(argv[2]) != "stay")
            return instance.askFirstToOpen(QString::fromLocal8Bit(argv[2])) ? 0 : 2;
        return instance.askFirstToRaise() ? 0 : 2;
    }
    std::printf("first\n");
    std::fflush(stdout);
    const bool stay = argc > 2 && QByteArray(argv[2]) == "stay";
    QObject::connect(&instance, &shell::SingleInstance::raiseRequested, &app, [stay] {
        std::printf("raised\n");
        std::fflush(stdout);
        if (!stay)
            QCoreApplication::quit();
    });
    QObject::connect(&instance, &shell::SingleInstance::openRequested, &app, [stay](const QString& file) {
        std::printf("open %s\n", file.toLocal8Bit().constData());
        std::fflush(stdout);
        if (!stay)
            QCoreApplication::quit();
    });
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
