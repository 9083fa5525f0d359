#include "platform/office/OfficeTestEnvironment.h"

#include "platform/office/Office.h"
#include "platform/office/OfficeSettings.h"

#include <QElapsedTimer>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace testing_support {

namespace {

qint64 g_startMs = 0;

void killOfficeAndReraise(int signal)
{
    office::Office::killFromSignalHandler();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void killOfficeAtExit()
{
    office::Office::killFromSignalHandler();
}

} // namespace

qint64 OfficeTestEnvironment::startMs()
{
    return g_startMs;
}

void UseOwnHeadlessOffice(const QString& profileDir, const QString& pipePrefix)
{
    office::OfficeSettings settings = office::defaultOfficeSettings();
    settings.profileDir = profileDir;
    settings.pipeName = QStringLiteral("%1-%2").arg(pipePrefix).arg(::getpid());
    settings.headless = true;
    office::Office::instance().configure(settings);
    std::atexit(killOfficeAtExit);
}

void OfficeTestEnvironment::SetUp()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
        std::signal(signal, killOfficeAndReraise);
    UseOwnHeadlessOffice(profile_.path() + QStringLiteral("/profile"), QStringLiteral("kerbo-test"));
    QElapsedTimer timer;
    timer.start();
    office::Office::instance().ensureRunning();
    g_startMs = timer.elapsed();
}

void OfficeTestEnvironment::TearDown()
{
    office::Office::instance().end();
}

} // namespace testing_support
