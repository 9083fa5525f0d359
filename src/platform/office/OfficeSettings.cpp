#include "platform/office/OfficeSettings.h"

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
    settings.pipeName = QStringLiteral("kerbo-office-%1").arg(::getuid());
    settings.headless = displayLess();
    return settings;
}

} // namespace office
