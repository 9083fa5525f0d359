#include "platform/shell/ShellExecute.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cerrno>
#include <cstring>

namespace shell {

namespace {

bool isWebAddress(const QString& file)
{
    const QUrl url(file);
    return url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1 && url.scheme() != QLatin1String("file");
}

void startDetached(const QString& program, const QStringList& arguments, const QString& directory)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    if (!process.startDetached())
        throw ShellError(QStringLiteral("%1: %2").arg(program, process.errorString()).toStdString());
}

} // namespace

void execute(const QString& file, const QString& parameters, const QString& directory)
{
    if (isWebAddress(file)) {
        startDetached(QStringLiteral("xdg-open"), {file}, directory);
        return;
    }
    const QFileInfo info(file);
    if (!info.exists())
        throw ShellError(QStringLiteral("%1: %2").arg(file, QString::fromLocal8Bit(std::strerror(ENOENT))).toStdString());
    if (info.isFile() && info.isExecutable()) {
        startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters), directory);
        return;
    }
    startDetached(QStringLiteral("xdg-open"), {info.absoluteFilePath()}, directory);
}

} // namespace shell
