#include "platform/office/OfficeSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace office {

bool displayLess()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        return true;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

OfficeSettings defaultOfficeSettings()
{
    OfficeSettings settings;
    settings.program = QStringLiteral(KERBO_LO_PROGRAM "/soffice");
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    settings.profileDir = base + QStringLiteral("/kerbo/office-profile");
    settings.headless = displayLess();
    // The pipe is machine-wide, the profile is not: a session with another
    // profile gets an office of its own. (The office itself lets only one
    // process serve a profile, so the profile alone names the office.)
    const QByteArray tag = QCryptographicHash::hash(settings.profileDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    settings.pipeName = QStringLiteral("kerbo-office-%1-%2").arg(::getuid()).arg(QString::fromLatin1(tag));
    return settings;
}

} // namespace office
