#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <chrono>

namespace shell {
class SharedFileClaim;
class SingleInstance;
} // namespace shell

// Whether a process that has just started runs as the program. It runs when
// it is its user's first copy and holds the working copy of its program
// folder; otherwise it hands its project to the running copy that has
// either, or tells the user why it does not start.
struct StartDecision {
    enum class Outcome {
        Start,            // this copy runs
        HandedOver,       // a running copy took the project (or came forward)
        Unanswered,       // this user's running copy did not answer in time
        WorkingCopyTaken, // a copy this one cannot reach runs on the working copy
    };
    Outcome outcome = Outcome::Start;
    QString workingCopy; // the working copy of the program folder, once known
};

// Decides before any window exists: becomes the first copy through instance,
// then claims the working copy of programFolder through claim (telling
// later copies of other sessions the socket of instance); on the way hands
// project (an absolute name; empty: the running copy only comes forward) to
// the running copy of this user, or to the one holding the working copy when
// it runs as this user. A running copy that is still starting, or ending, is
// waited for until the deadline. Shows nothing and runs in any thread;
// throws std::runtime_error, in Russian, when a lock cannot be made.
StartDecision DecideStart(shell::SingleInstance& instance, shell::SharedFileClaim& claim, const QString& programFolder,
                          const QString& project, QDeadlineTimer deadline);

// What the user is told when this copy does not start: why the project was
// not opened, or that the program already runs with this program folder;
// empty when there is nothing to tell (the project was handed over, or the
// running copy was only to come forward). patience: how long it was waited
// for.
QString StartRefusal(const StartDecision& decision, const QString& programFolder, const QString& project,
                     std::chrono::seconds patience);
