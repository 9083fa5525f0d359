/*
 * Runs the helper script with python3, writes one tab-separated "dump" line per file (the password
 * appended only when given), closes its input and waits, then turns each non-empty output line
 * into an object: JSON for lines starting with '{', otherwise an error object holding the line.
 */
#include "LibreOfficeSession.h"

#include <QJsonDocument>
#include <QProcess>

QList<QJsonObject> libreOfficeDump(const QList<LibreOfficeFile>& files) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KERBO_LIBREOFFICE_TOOL)});
    // A script that does not start within 30 seconds gives an empty list.
    if (!process.waitForStarted(30000)) return {};
    for (const LibreOfficeFile& f : files) {
        QString line = QStringLiteral("dump\t") + f.path;
        if (!f.password.isEmpty()) line += QLatin1Char('\t') + f.password;
        process.write((line + QLatin1Char('\n')).toUtf8());
    }
    process.closeWriteChannel();
    process.waitForFinished(180000);
    QList<QJsonObject> out;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.isEmpty()) continue;
        if (line.startsWith('{'))
            out << QJsonDocument::fromJson(line).object();
        else
            out << QJsonObject{{QStringLiteral("error"), QString::fromUtf8(line)}};
    }
    return out;
}
