#include "platform/office/Office.h"

#include "platform/office/OfficeError.h"
#include "platform/office/OfficeProcess.h"
#include "platform/office/OfficeProfile.h"
#include "CallLimit.h"
#include "OfficeConnection.h"
#include "UnoSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <atomic>
#include <mutex>

namespace office {

namespace {
const char kPidFile[] = "kerbo-office.pid";
}

struct Office::Impl {
    enum class Documents { None, Some, Unknown };

    OfficeSettings settings = defaultOfficeSettings();
    // Written on the thread that uses the office, read on any thread.
    std::shared_ptr<OfficeProcess> process;
    mutable std::mutex processMutex;
    OfficeConnection connection;
    // Whether the office may hold documents of the user's, as last seen:
    // none only while nothing of it shows.
    std::atomic<Documents> userDocuments{Documents::None};
    std::mutex listenerMutex;
    OverdueListener* listener = nullptr;
    bool asking = false;

    QString pidFile() const { return settings.profileDir + QLatin1Char('/') + QLatin1String(kPidFile); }

    std::shared_ptr<OfficeProcess> currentProcess() const
    {
        const std::lock_guard lock(processMutex);
        return process;
    }

    void setProcess(std::shared_ptr<OfficeProcess> next, Documents documents)
    {
        const std::lock_guard lock(processMutex);
        process = std::move(next);
        userDocuments = documents;
    }

    bool alive() const { return process && process->alive(); }

    // Forgets the office without ending it.
    void forget()
    {
        connection.forget();
        setProcess(nullptr, Documents::None);
    }

    // Kills the office's processes and forgets it.
    void killAndForget()
    {
        connection.forget();
        if (process) {
            process->kill();
            process->waitForExit(2000); // reaps the launcher
        }
        setProcess(nullptr, Documents::None);
        QFile::remove(pidFile());
    }

    // Any thread.
    void killProcesses()
    {
        if (const std::shared_ptr<OfficeProcess> current = currentProcess())
            current->kill();
    }

    void stopAsking()
    {
        const std::lock_guard lock(listenerMutex);
        asking = false;
    }

    // On the watchdog's thread: waits have passed their limits.
    void overdue()
    {
        if (userDocuments == Documents::None) {
            CallLimit::settle(CallLimit::Verdict::OfficeEnded);
            killProcesses();
            return;
        }
        {
            const std::lock_guard lock(listenerMutex);
            if (listener) {
                if (!std::exchange(asking, true))
                    listener->officeOverdue();
                return;
            }
        }
        CallLimit::settle(CallLimit::Verdict::OfficeLetGo);
        connection.drop();
    }

    void noteWhatShows()
    {
        userDocuments = connection.shows(OfficeConnection::Shown::Windows) ? Documents::Some : Documents::None;
    }

    // Throws OfficeTimeoutError or OfficeLeftRunningError when the office
    // does not answer in time.
    bool connectionAnswers()
    {
        if (!connection.is())
            return false;
        const CallLimit limit(settings.probeTimeoutMs);
        try {
            connection.desktop()->getCurrentFrame();
            noteWhatShows();
            return true;
        } catch (const css::uno::Exception&) {
            if (limit.expired())
                throwOfficeGone(QStringLiteral("The office did not answer"), limit);
            return false;
        }
    }

    // One attempt; false while nobody listens on the pipe. Throws
    // OfficeTimeoutError or OfficeLeftRunningError when an office that
    // listens does not answer in time.
    bool tryConnect()
    {
        const CallLimit limit(settings.probeTimeoutMs);
        try {
            connection.open(settings.pipeName, limit);
            noteWhatShows();
        } catch (const css::uno::Exception&) {
            // Nobody listens, a pipe that vanished mid-way or an office still
            // starting; or the wait was cut short.
            if (limit.expired())
                throwOfficeGone(QStringLiteral("The office did not answer"), limit);
            connection.forget();
            return false;
        }
        // The office that answers is the one to end later.
        process->holdRealOffice();
        return true;
    }

    // Polls while the office lives and nobody listens yet; an office answers
    // about a second after start.
    bool connectWhileAlive(int pollMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (true) {
            if (tryConnect())
                return true;
            if (!alive() || timer.elapsed() >= pollMs)
                return false;
            QThread::msleep(100);
        }
    }

    QStringList arguments() const
    {
        // No --norestore: documents lost with an ended office are offered
        // back at its next start (the office asks in a window of its own and
        // serves our connection meanwhile).
        QStringList args;
        if (settings.headless)
            args << QStringLiteral("--headless");
        args << QStringLiteral("--invisible") << QStringLiteral("--nologo") << QStringLiteral("--nodefault")
             << QStringLiteral("--nolockcheck")
             << QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(settings.pipeName)
             << QStringLiteral("-env:UserInstallation=%1").arg(fileUrl(settings.profileDir));
        return args;
    }

    void adoptFromPidFile()
    {
        QFile file(pidFile());
        if (!file.open(QIODevice::ReadOnly))
            return;
        bool ok = false;
        const qint64 pid = file.readAll().trimmed().toLongLong(&ok);
        if (!ok)
            return;
        // A former run leaves its office only while it shows the user's documents.
        if (auto adopted = OfficeProcess::adopt(static_cast<pid_t>(pid), QStringLiteral("pipe,name=%1;").arg(settings.pipeName)))
            setProcess(std::move(adopted), Documents::Unknown);
    }

    void writePidFile()
    {
        QFile file(pidFile());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArray::number(static_cast<qint64>(process->pid())));
    }

    void start()
    {
        if (!QFileInfo(settings.program).isExecutable())
            throw OfficeStartError(QStringLiteral("No office program at %1").arg(settings.program));
        if (!QDir().mkpath(settings.profileDir))
            throw OfficeStartError(QStringLiteral("Cannot make the office profile folder %1").arg(settings.profileDir));
        setProfileDefaults(settings.profileDir);
        setProcess(OfficeProcess::spawn(settings.program, arguments()), Documents::None);
        writePidFile();
        if (!connectWhileAlive(settings.startTimeoutMs)) {
            const bool ended = !alive();
            killAndForget();
            if (!ended)
                throw OfficeTimeoutError(QStringLiteral("The office did not answer in time"));
            throw OfficeStartError(QStringLiteral("The office ended before it answered"));
        }
    }

    // Closes every document unasked and asks the office to terminate; false
    // when it did not answer.
    bool closeAndTerminate()
    {
        try {
            if (!connection.is() && !(alive() && tryConnect()))
                return false;
        } catch (const OfficeError&) {
            return false;
        }
        const CallLimit limit(settings.probeTimeoutMs);
        try {
            // A modified document would make terminate() wait for an answer
            // to "save changes?" on a display: close them unasked first.
            const Reference<css::frame::XDesktop>& desktop = connection.desktop();
            Reference<css::container::XEnumerationAccess> components(desktop->getComponents(), UNO_QUERY);
            const Reference<css::container::XEnumeration> each = components.is() ? components->createEnumeration() : nullptr;
            while (each.is() && each->hasMoreElements()) {
                Reference<css::util::XCloseable> document(each->nextElement(), UNO_QUERY);
                if (document.is())
                    document->close(true);
            }
            desktop->terminate();
            return true;
        } catch (const css::uno::Exception&) {
            return !limit.expired(); // it may go away before it answers
        }
    }
};

Office& Office::instance()
{
    // Never destroyed: UNO references must not be released after the UNO
    // runtime went away at exit.
    static Office* office = new Office;
    return *office;
}

Office::Office() : impl_(std::make_unique<Impl>())
{
    CallLimit::setOverdueHandler([impl = impl_.get()] { impl->overdue(); });
}

Office::~Office() = default;

Office::Impl& Office::impl()
{
    return *impl_;
}

void Office::configure(const OfficeSettings& settings)
{
    impl_->settings = settings;
}

const OfficeSettings& Office::settings() const
{
    return impl_->settings;
}

void Office::ensureRunning()
{
    Impl& d = *impl_;
    const bool wasConnected = d.connection.is();
    if (d.alive() && d.connectionAnswers())
        return;
    d.connection.forget();
    if (!d.alive()) {
        d.setProcess(nullptr, Impl::Documents::None);
        d.adoptFromPidFile();
    }
    if (d.process) {
        // An office whose connection broke answers a new one at once, or is
        // going away; one that an earlier run of the program left may still
        // be starting.
        if (d.connectWhileAlive(wasConnected ? 0 : d.settings.probeTimeoutMs))
            return;
        // It lives but does not serve our pipe: ended rather than left
        // hanging beside a new one, unless the user's documents are in it.
        if (d.alive() && d.userDocuments != Impl::Documents::None)
            throw OfficeLeftRunningError(QStringLiteral("Our office does not answer on its pipe"));
        d.killAndForget();
    }
    d.start();
}

qint64 Office::pid() const
{
    const std::shared_ptr<OfficeProcess> process = impl_->currentProcess();
    return process ? process->pid() : 0;
}

bool Office::processAlive()
{
    return impl_->alive();
}

void Office::end(int waitMs)
{
    Impl& d = *impl_;
    if (!d.process)
        d.adoptFromPidFile();
    const bool terminating = d.closeAndTerminate();
    d.connection.forget();
    if (d.process) {
        // One that did not answer was ended at its limit, unless it may hold
        // the user's documents: then it is left to them.
        if (!terminating && d.alive() && d.userDocuments != Impl::Documents::None) {
            d.forget();
            return;
        }
        // A clean end kills nothing.
        if (!terminating || !d.process->waitForExit(waitMs)) {
            d.process->kill();
            d.process->waitForExit(2000);
        }
    }
    d.setProcess(nullptr, Impl::Documents::None);
    QFile::remove(d.pidFile());
}

void Office::endIfIdle()
{
    Impl& d = *impl_;
    try {
        if (!d.alive() || !d.connectionAnswers())
            return;
        const CallLimit limit(d.settings.probeTimeoutMs);
        if (d.connection.shows(OfficeConnection::Shown::Documents))
            return;
    } catch (const css::uno::Exception&) {
        return; // gone meanwhile
    } catch (const OfficeError&) {
        return; // ended already, or left to the user
    }
    end();
}

void Office::detach()
{
    impl_->forget();
}

void Office::killNow()
{
    impl_->killAndForget();
}

void Office::killFromSignalHandler() noexcept
{
    OfficeProcess::killLatestFromSignalHandler();
}

bool Office::holdsUserDocuments() const
{
    return impl_->userDocuments != Impl::Documents::None;
}

void Office::endNow()
{
    impl_->stopAsking();
    CallLimit::settle(CallLimit::Verdict::OfficeEnded);
    impl_->killProcesses();
}

void Office::letGo()
{
    impl_->stopAsking();
    CallLimit::settle(CallLimit::Verdict::OfficeLetGo);
    impl_->connection.drop();
}

void Office::setOverdueListener(OverdueListener* listener)
{
    bool unanswered = false;
    {
        const std::lock_guard lock(impl_->listenerMutex);
        impl_->listener = listener;
        unanswered = !listener && std::exchange(impl_->asking, false);
    }
    if (unanswered && CallLimit::anyOverdue())
        letGo();
}

void Office::answerOverdue(bool endOffice)
{
    impl_->stopAsking();
    if (!CallLimit::anyOverdue())
        return;
    if (endOffice)
        endNow();
    else
        CallLimit::settle(CallLimit::Verdict::WaitAgain);
}

void throwOfficeGone(const QString& what, const CallLimit& limit)
{
    if (limit.officeEnded()) {
        Office::instance().killNow();
        throw OfficeTimeoutError(QStringLiteral("%1: the office did not answer in time").arg(what));
    }
    if (limit.expired()) {
        Office::instance().impl().connection.forget();
        throw OfficeLeftRunningError(QStringLiteral("%1: the office did not answer in time and was left running").arg(what));
    }
    throw OfficeGoneError(QStringLiteral("%1: the office is no longer running").arg(what));
}

void noteShownDocument()
{
    Office::instance().impl().userDocuments = Office::Impl::Documents::Some;
}

Reference<css::frame::XDesktop> officeDesktop()
{
    Office& office = Office::instance();
    office.ensureRunning();
    return office.impl().connection.desktop();
}

Reference<css::uno::XComponentContext> officeContext()
{
    Office& office = Office::instance();
    office.ensureRunning();
    return office.impl().connection.context();
}

} // namespace office
