#include "mainwindow/StartDecision.h"

#include "core/WorkingCopyClaim.h"
#include "platform/shell/SharedFileClaim.h"
#include "platform/shell/SingleInstance.h"

#include <QThread>

namespace {

using HandOver = shell::SingleInstance::HandOver;
using Outcome = StartDecision::Outcome;

// A running copy that does not listen yet, or no longer, is asked again a
// moment later, while the deadline allows.
constexpr qint64 kUntoldPatienceMs = 2000;

bool waitToAskAgain(const QDeadlineTimer& deadline)
{
    if (deadline.hasExpired())
        return false;
    QThread::msleep(100);
    return true;
}

} // namespace

StartDecision DecideStart(shell::SingleInstance& instance, shell::SharedFileClaim& claim, const QString& programFolder,
                          const QString& project, QDeadlineTimer deadline)
{
    while (!instance.tryBecomeFirst()) {
        const HandOver answer = instance.handOver(project, deadline);
        if (answer == HandOver::Taken)
            return {Outcome::HandedOver, {}};
        if (answer == HandOver::OtherUser || !waitToAskAgain(deadline))
            return {Outcome::Unanswered, {}};
    }

    // This user's first copy in this session; a copy of another user, or of
    // another session, may still run on the same working copy.
    const QString workingCopy = ConfiguredWorkingCopy(programFolder);
    // A holder tells who it is as soon as it holds the working copy; one that
    // does not is not waited for long.
    const QDeadlineTimer untold(kUntoldPatienceMs);
    bool askedOwnCopy = false;
    while (!ClaimWorkingCopy(claim, workingCopy)) {
        const shell::SharedFileClaim::Holder holder = shell::SharedFileClaim::holderOf(workingCopy);
        if (holder.known && !holder.thisUser)
            return {Outcome::WorkingCopyTaken, workingCopy};
        const bool reachable = holder.known && instance.isAnotherCopysSocket(holder.socketPath);
        if (!reachable && untold.hasExpired())
            return {Outcome::WorkingCopyTaken, workingCopy};
        if (reachable) {
            const HandOver answer = shell::SingleInstance::handOverTo(holder.socketPath, project, deadline);
            if (answer == HandOver::Taken)
                return {Outcome::HandedOver, workingCopy};
            if (answer == HandOver::OtherUser)
                return {Outcome::WorkingCopyTaken, workingCopy};
            askedOwnCopy = true;
        }
        if (!waitToAskAgain(deadline))
            return {askedOwnCopy ? Outcome::Unanswered : Outcome::WorkingCopyTaken, workingCopy};
    }
    claim.setContact(instance.socketPath());
    return {Outcome::Start, workingCopy};
}

QString StartRefusal(const StartDecision& decision, const QString& programFolder, const QString& project,
                     std::chrono::seconds patience)
{
    switch (decision.outcome) {
    case Outcome::Unanswered:
        if (project.isEmpty())
            return {};
        return QStringLiteral("Файл «%1» не открыт: программа уже запущена, но не ответила за %2 с — она ещё "
                              "запускается или занята. Когда она освободится, откройте файл снова.")
            .arg(project)
            .arg(patience.count());
    case Outcome::WorkingCopyTaken:
        return WorkingCopyTakenMessage(programFolder, decision.workingCopy, project);
    case Outcome::Start:
    case Outcome::HandedOver:
        break;
    }
    return {};
}
