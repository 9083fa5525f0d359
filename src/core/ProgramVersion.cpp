/*
 * Joins the four version numbers that the build sets with dots, giving text such as 1.2.3.4.
 */
#include "core/ProgramVersion.h"

#include "version.h"

QString GetProgramVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(KERBO_VERSION_MAJOR)
        .arg(KERBO_VERSION_MINOR)
        .arg(KERBO_VERSION_PATCH)
        .arg(KERBO_VERSION_TWEAK);
}
