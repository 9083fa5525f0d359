/*
 * Maps an errno value to a short Russian phrase. Codes that mean the same thing to the user, such
 * as EACCES and EPERM, share one phrase. Any code not listed gets strerror's text, decoded from
 * the local 8-bit encoding.
 */
#include "platform/shell/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace shell {

QString systemErrorText(int code)
{
    switch (code) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет доступа");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске нет места");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case EISDIR:
        return QStringLiteral("это папка");
    case ELOOP:
        return QStringLiteral("символическая ссылка");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

} // namespace shell
