/*
 * Opens a file, folder or web address through xdg-open, or starts an executable file directly with
 * its parameters. execute() picks the path. A URL with a scheme of two or more characters other
 * than file goes to the opener unchanged. A missing file raises Missing. A regular executable file
 * is started detached. Anything else goes to the opener as an absolute path. The opener's standard
 * error is captured in a temporary file. If the opener finishes within kHandOverMs, a nonzero
 * status becomes a ShellError whose text ends with the last line the opener wrote. An opener still
 * running by then is left to finish and frees itself.
 */
#include "platform/shell/ShellExecute.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>
#include <cstring>

namespace shell {

ShellError::ShellError(Reason reason, const QString& text)
    : std::runtime_error(text.toStdString())
    , reason_(reason)
{
}

namespace {

bool isWebAddress(const QString& file)
{
    const QUrl url(file);
    return url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1 && url.scheme() != QLatin1String("file");
}

// The child is not tied to the local QProcess, so it keeps running after this returns; only a
// failure to start is reported, as CannotStart.
void startDetached(const QString& program, const QStringList& arguments, const QString& directory)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    if (!process.startDetached())
        throw ShellError(ShellError::Reason::CannotStart, QStringLiteral("%1: %2").arg(program, process.errorString()));
}

// The last line the opener wrote: its own words for the failure.
QString lastLine(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Trimming first keeps a trailing newline from leaving an empty last line: "a\nb\n" gives "b".
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).trimmed().split(u'\n');
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

// xdg-open's exit statuses: 2 no such file, 3 no program for it, 4 the
// program failed.
ShellError openerFailure(int status, const QString& target, const QString& said)
{
    // Status 4, any other code and the -1 given for a crash all keep this default.
    ShellError::Reason reason = ShellError::Reason::Failed;
    QString why = QStringLiteral("программа, назначенная для таких файлов, не смогла его открыть");
    if (status == 2) {
        reason = ShellError::Reason::Missing;
        why = QStringLiteral("файл не найден");
    } else if (status == 3) {
        reason = ShellError::Reason::NoHandler;
        why = QStringLiteral("нет программы, которая открывает такие файлы");
    }
    QString text = QStringLiteral("Невозможно открыть «%1»: %2.").arg(target, why);
    if (!said.isEmpty())
        text += QStringLiteral(" (%1)").arg(said);
    return ShellError(reason, text);
}

// Hands the target to the desktop's opener and waits for its answer.
void openWithDesktop(const QString& target, const QString& directory)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        throw ShellError(ShellError::Reason::CannotStart,
                         QStringLiteral("Невозможно открыть «%1»: не найдена программа xdg-open (пакет xdg-utils).").arg(target));
    // Stays empty when no temporary file can be made; the opener's errors then go to the null
    // device and no line is quoted.
    QString errorsFile;
    {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kerbo-open-XXXXXX"));
        // The file must outlive the QTemporaryFile object so the opener can write to it by name;
        // every path below removes it by hand.
        file.setAutoRemove(false);
        if (file.open())
            errorsFile = file.fileName();
    }
    // Not a child of anything: an opener that outlives the wait must not be
    // ended with its owner, since it may hold the opened program.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({target});
    process->setStandardInputFile(QProcess::nullDevice());
    // Standard output is passed through to this process's own; only standard error is redirected,
    // to the file.
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process->setStandardErrorFile(errorsFile.isEmpty() ? QProcess::nullDevice() : errorsFile);
    if (!directory.isEmpty())
        process->setWorkingDirectory(directory);
    process->start();
    // On failure the process and the temporary file are both cleaned up before throwing.
    if (!process->waitForStarted()) {
        const QString reason = process->errorString();
        delete process;
        QFile::remove(errorsFile);
        throw ShellError(ShellError::Reason::CannotStart, QStringLiteral("%1: %2").arg(opener, reason));
    }
    if (!process->waitForFinished(kHandOverMs)) {
        // The process then deletes itself whenever the opener ends; its error text is never read.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        QFile::remove(errorsFile);
        return;
    }
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    // A crash has no meaningful exit code, so -1 stands for it and falls to Failed in
    // openerFailure.
    const int status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    delete process;
    // Read before the file is removed, since removal comes next.
    const QString said = errorsFile.isEmpty() ? QString() : lastLine(errorsFile);
    QFile::remove(errorsFile);
    if (!ok)
        throw openerFailure(status, target, said);
}

} // namespace

void execute(const QString& file, const QString& parameters, const QString& directory)
{
    if (isWebAddress(file)) {
        openWithDesktop(file, directory);
        return;
    }
    const QFileInfo info(file);
    // The text pairs the file name with the system's own wording for a missing file.
    if (!info.exists())
        throw ShellError(ShellError::Reason::Missing,
                         QStringLiteral("%1: %2").arg(file, QString::fromLocal8Bit(std::strerror(ENOENT))));
    // Only a regular file with execute permission is run; a folder, which usually has that bit
    // too, goes to the opener. splitCommand turns `-a "b c"` into ["-a", "b c"].
    if (info.isFile() && info.isExecutable()) {
        startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters), directory);
        return;
    }
    // The absolute path keeps the target right even when the opener runs in another working
    // folder.
    openWithDesktop(info.absoluteFilePath(), directory);
}

} // namespace shell
