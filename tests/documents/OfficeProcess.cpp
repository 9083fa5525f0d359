#include "OfficeProcess.h"

#include <QJsonDocument>
#include <QProcess>
#include <QUrl>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The office's group, for a test program that crashes or is stopped: it
// must not leave its office running.
volatile std::sig_atomic_t g_officeGroup = 0;
constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// Ends the office, then the program with the signal. (Handing the signal on
// to the handler that was there instead makes it and QtTest's crash handler
// pass it back and forth for ever.)
void killOfficeAndReraise(int signal)
{
    if (g_officeGroup > 0)
        ::kill(-g_officeGroup, SIGKILL);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

OfficeProcess::OfficeProcess()
    : pipe_(QStringLiteral("kerbo-estimate-%1").arg(::getpid()))
{
}

OfficeProcess::~OfficeProcess()
{
    stop();
}

bool OfficeProcess::start()
{
    QProcess office;
    // setsid: a group of its own, so that the office the launcher starts
    // goes with it.
    office.setProgram(QStringLiteral("setsid"));
    office.setArguments({QStringLiteral("soffice"), QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                         QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                         QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile_.path()).toString(),
                         QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe_)});
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!office.startDetached(&pid))
        return false;
    pid_ = static_cast<pid_t>(pid);
    g_officeGroup = pid_;
    for (int signal : kFatalSignals) {
        if (std::signal(signal, killOfficeAndReraise) == SIG_IGN)
            std::signal(signal, SIG_IGN); // not ours to take
    }
    return true;
}

void OfficeProcess::stop()
{
    if (pid_ <= 0)
        return;
    g_officeGroup = 0;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    pid_ = 0;
}

QJsonObject OfficeProcess::figures(const QString& workbook, const QString& password, const QStringList& cells) const
{
    QProcess script;
    // The system interpreter: it carries the office's Python bridge.
    script.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(KERBO_TEST_SOURCES "/libreoffice_figures.py"), pipe_, workbook, password}
                     + cells);
    if (!script.waitForFinished(120000))
        return {{QStringLiteral("error"), QStringLiteral("no answer")}};
    const QJsonDocument answer = QJsonDocument::fromJson(script.readAllStandardOutput());
    if (!answer.isObject())
        return {{QStringLiteral("error"), QString::fromUtf8(script.readAllStandardError())}};
    return answer.object();
}
