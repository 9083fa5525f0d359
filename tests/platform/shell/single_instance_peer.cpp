// A program that claims the single-instance rule under the name given as its
// first argument, for tests with real processes. Further arguments: "stay"
// keeps the first copy running; "claim=FILE" makes it claim FILE as a shared
// file too (see SharedFileClaim); anything else is the file to hand over.
//
// The first copy prints "first" ("first, holding" with a claim, or "held"
// when another copy holds the claimed file: it then ends with 4) and serves
// later copies: for each request it prints "raised" or "open " and the file,
// and ends after the first unless it stays (at most 20 s). A later copy
// prints "second", hands its file over (or asks the first copy to come
// forward), waiting at most 10 s, and ends with 0 when it was taken, 2 when
// no answer came, 3 when another user listens there.
#include "platform/shell/SharedFileClaim.h"
#include "platform/shell/SingleInstance.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 64;
    bool stay = false;
    QString claimed;
    QString file;
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QStringLiteral("stay"))
            stay = true;
        else if (argument.startsWith(QStringLiteral("claim=")))
            claimed = argument.mid(6);
        else
            file = argument;
    }

    shell::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (!instance.tryBecomeFirst()) {
        say("second");
        switch (instance.handOver(file, QDeadlineTimer(10000))) {
        case shell::SingleInstance::HandOver::Taken:
            return 0;
        case shell::SingleInstance::HandOver::Unanswered:
            return 2;
        case shell::SingleInstance::HandOver::OtherUser:
            return 3;
        }
    }
    shell::SharedFileClaim claim;
    if (!claimed.isEmpty()) {
        if (!claim.tryClaim(claimed)) {
            say("held");
            return 4;
        }
        claim.setContact(instance.socketPath());
    }
    say(claimed.isEmpty() ? "first" : "first, holding");
    QObject::connect(&instance, &shell::SingleInstance::raiseRequested, &app, [stay] {
        say("raised");
        if (!stay)
            QCoreApplication::quit();
    });
    QObject::connect(&instance, &shell::SingleInstance::openRequested, &app, [stay](const QString& opened) {
        say("open " + opened.toLocal8Bit());
        if (!stay)
            QCoreApplication::quit();
    });
    instance.serve();
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
