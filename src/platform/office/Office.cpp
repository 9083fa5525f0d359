#include "platform/office/Office.h"

#include "platform/office/OfficeError.h"
#include "platform/office/OfficeProcess.h"
#include "platform/office/OfficeProfile.h"
#include "CallLimit.h"
#include "UnoSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <signal.h>

namespace office {

namespace {

const char kPidFile[] = "kerbo-office.pid";

// The local UNO runtime that talks to the office, made once per process from
// the installed office's own bootstrap file (no environment needed).
Reference<css::uno::XComponentContext> localContext()
{
    static Reference<css::uno::XComponentContext> context = [] {
        rtl::Bootstrap::set(rtl::OUString::createFromAscii("URE_BOOTSTRAP"),
                            rtl::OUString::createFromAscii("vnd.sun.star.pathname:" KERBO_LO_PROGRAM "/fundamentalrc"));
        try {
            return cppu::defaultBootstrap_InitialComponentContext();
        } catch (const cppu::BootstrapException& error) {
            throw OfficeStartError(QStringLiteral("The UNO runtime cannot start: %1").arg(toQString(error.getMessage())));
        } catch (const css::uno::Exception& error) {
            throw OfficeStartError(QStringLiteral("The UNO runtime cannot start: %1").arg(toQString(error.Message)));
        }
    }();
    return context;
}

} // namespace

struct Office::Impl {
    OfficeSettings settings = defaultOfficeSettings();
    OfficeProcess process;
    Reference<css::uno::XComponentContext> context;
    Reference<css::frame::XDesktop> desktop;

    QString pidFile() const { return settings.profileDir + QLatin1Char('/') + QLatin1String(kPidFile); }

    void forgetConnection()
    {
        desktop.clear();
        context.clear();
    }

    // Ends the office (the real one with its launcher) and forgets it.
    void killAndForget()
    {
        forgetConnection();
        process.killGroup();
        QFile::remove(pidFile());
    }

    // The watchdog ended an office that did not answer.
    OfficeTimeoutError ended()
    {
        killAndForget();
        return OfficeTimeoutError(QStringLiteral("The office did not answer in time"));
    }

    // Throws OfficeTimeoutError when the office does not answer in time.
    bool connectionAnswers()
    {
        if (!desktop.is())
            return false;
        const CallLimit limit(settings.probeTimeoutMs);
        try {
            desktop->getCurrentFrame();
            return true;
        } catch (const css::uno::Exception&) {
            if (limit.expired())
                throw ended();
            return false;
        }
    }

    // One attempt; false while nobody listens on the pipe. Throws
    // OfficeTimeoutError when an office that listens does not answer in time.
    bool tryConnect()
    {
        // The bridge writes to a socket: an office that goes away must give
        // the next call an exception, not end this program with SIGPIPE.
        ::signal(SIGPIPE, SIG_IGN);
        const Reference<css::uno::XComponentContext> local = localContext();
        const QString url = QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(settings.pipeName);
        const CallLimit limit(settings.probeTimeoutMs);
        try {
            Reference<css::bridge::XUnoUrlResolver> resolver(
                local->getServiceManager()->createInstanceWithContext(
                    rtl::OUString::createFromAscii("com.sun.star.bridge.UnoUrlResolver"), local),
                UNO_QUERY_THROW);
            Reference<css::uno::XComponentContext> remote(resolver->resolve(toOUString(url)), UNO_QUERY_THROW);
            Reference<css::frame::XDesktop> remoteDesktop(
                remote->getServiceManager()->createInstanceWithContext(
                    rtl::OUString::createFromAscii("com.sun.star.frame.Desktop"), remote),
                UNO_QUERY_THROW);
            context = remote;
            desktop = remoteDesktop;
            return true;
        } catch (const css::uno::Exception&) {
            // Nobody listens, a pipe that vanished mid-way or an office still
            // starting; or the watchdog ended the office.
            if (limit.expired())
                throw ended();
            return false;
        }
    }

    // Polls while the launcher lives; an office answers about a second after start.
    bool connectWhileAlive(int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (true) {
            if (tryConnect())
                return true;
            if (!process.alive() || timer.elapsed() >= timeoutMs)
                return false;
            QThread::msleep(100);
        }
    }

    QStringList arguments() const
    {
        QStringList args;
        if (settings.headless)
            args << QStringLiteral("--headless");
        args << QStringLiteral("--invisible") << QStringLiteral("--norestore") << QStringLiteral("--nologo")
             << QStringLiteral("--nodefault") << QStringLiteral("--nolockcheck")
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
        if (ok)
            process = OfficeProcess::adopt(static_cast<pid_t>(pid), QStringLiteral("pipe,name=%1;").arg(settings.pipeName));
    }

    void writePidFile()
    {
        QFile file(pidFile());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArray::number(static_cast<qint64>(process.pid())));
    }

    void start()
    {
        if (!QFileInfo(settings.program).isExecutable())
            throw OfficeStartError(QStringLiteral("No office program at %1").arg(settings.program));
        if (!QDir().mkpath(settings.profileDir))
            throw OfficeStartError(QStringLiteral("Cannot make the office profile folder %1").arg(settings.profileDir));
        setProfileDefaults(settings.profileDir);
        process = OfficeProcess::spawn(settings.program, arguments());
        writePidFile();
        if (!connectWhileAlive(settings.startTimeoutMs)) {
            const bool ended = !process.alive();
            killAndForget();
            if (!ended)
                throw OfficeTimeoutError(QStringLiteral("The office did not answer in time"));
            throw OfficeStartError(QStringLiteral("The office ended before it answered"));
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

Office::Office() : impl_(std::make_unique<Impl>()) {}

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
    const bool wasConnected = d.desktop.is();
    if (d.process.valid() && d.process.alive() && d.connectionAnswers())
        return;
    d.forgetConnection();
    if (!d.process.valid() || !d.process.alive())
        d.adoptFromPidFile();
    if (d.process.valid()) {
        // An office whose connection broke answers a new one at once, or is
        // going away; one that an earlier run of the program left may still
        // be starting. One that does not answer is ended rather than left
        // hanging beside the new one.
        if (d.connectWhileAlive(wasConnected ? 0 : d.settings.probeTimeoutMs))
            return;
        d.process.killGroup();
    }
    d.start();
}

qint64 Office::pid() const
{
    return impl_->process.pid();
}

bool Office::processAlive()
{
    return impl_->process.alive();
}

void Office::end(int waitMs)
{
    Impl& d = *impl_;
    if (!d.process.valid())
        d.adoptFromPidFile();
    try {
        if (d.desktop.is() || (d.process.valid() && d.process.alive() && d.tryConnect())) {
            const CallLimit limit(d.settings.probeTimeoutMs);
            // A modified document would make terminate() wait for an answer
            // to "save changes?" on a display: close them unasked first.
            Reference<css::container::XEnumerationAccess> components(d.desktop->getComponents(), UNO_QUERY);
            const Reference<css::container::XEnumeration> each = components.is() ? components->createEnumeration() : nullptr;
            while (each.is() && each->hasMoreElements()) {
                Reference<css::util::XCloseable> document(each->nextElement(), UNO_QUERY);
                if (document.is())
                    document->close(true);
            }
            d.desktop->terminate();
        }
    } catch (const css::uno::Exception&) {
        // The office may go away before it answers.
    } catch (const OfficeTimeoutError&) {
        // It did not answer and has been ended.
    }
    d.forgetConnection();
    if (d.process.valid()) {
        d.process.waitForExit(waitMs);
        d.process.killGroup();
    }
    QFile::remove(d.pidFile());
}

void Office::endIfIdle()
{
    Impl& d = *impl_;
    try {
        if (!d.process.valid() || !d.process.alive() || !d.connectionAnswers())
            return;
        const CallLimit limit(d.settings.probeTimeoutMs);
        Reference<css::container::XEnumerationAccess> components(
            Reference<css::frame::XDesktop>(d.desktop)->getComponents(), UNO_QUERY);
        if (components.is() && components->createEnumeration()->hasMoreElements())
            return;
    } catch (const css::uno::Exception&) {
        return;
    } catch (const OfficeTimeoutError&) {
        return; // ended already
    }
    end();
}

void Office::detach()
{
    impl_->forgetConnection();
    impl_->process = OfficeProcess();
}

void Office::killNow()
{
    impl_->killAndForget();
}

void Office::killFromSignalHandler() noexcept
{
    const pid_t group = OfficeProcess::currentGroup();
    if (group > 0)
        ::kill(-group, SIGKILL);
}

Reference<css::frame::XDesktop> officeDesktop()
{
    Office& office = Office::instance();
    office.ensureRunning();
    return office.impl().desktop;
}

Reference<css::uno::XComponentContext> officeContext()
{
    Office& office = Office::instance();
    office.ensureRunning();
    return office.impl().context;
}

} // namespace office
