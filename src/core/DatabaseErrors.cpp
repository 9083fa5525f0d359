#include "core/DatabaseErrors.h"

#include "platform/db/Error.h"

#include <QRegularExpression>

namespace {

// SQLite's primary result codes that a user can do something about.
enum : int {
    kPermission = 3,
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kCorrupt = 11,
    kCannotOpen = 14,
    kNotADatabase = 26,
};

QString accessModeOf(const QString& message)
{
    static const QRegularExpression unknownMode(QStringLiteral("no such access mode: (\\S*)"));
    const QRegularExpressionMatch match = unknownMode.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString meaning(const db::Error& error)
{
    switch (error.code()) {
    case kNotADatabase:
        return QStringLiteral("файл не является базой данных или повреждён");
    case kCorrupt:
        return QStringLiteral("база данных повреждена");
    case kCannotOpen:
    case kPermission:
        return QStringLiteral("файл не открывается: нет доступа к нему или к его папке");
    case kReadOnly:
        return QStringLiteral("база данных открыта только для чтения: проверьте режим доступа (mode=rw) в файле "
                              "connection.str и право записи в файл и его папку");
    case kBusy:
    case kLocked:
        return QStringLiteral("база данных занята другой программой");
    default:
        break;
    }
    const QString mode = accessModeOf(error.message());
    if (!mode.isNull())
        return QStringLiteral("в файле connection.str указан неизвестный режим доступа «%1» (нужен mode=rw)").arg(mode);
    return QStringLiteral("ошибка базы данных");
}

} // namespace

QString DescribeDatabaseError(const db::Error& error)
{
    return QStringLiteral("%1 (%2)").arg(meaning(error), error.message());
}

QString ConnectionTemplateProblem(const QString& connectionTemplate)
{
    static const QRegularExpression modeParameter(QStringLiteral("[?&]mode=([^&#]*)"));
    const QRegularExpressionMatch match = modeParameter.match(connectionTemplate);
    if (!match.hasMatch())
        return QString();
    const QString mode = match.captured(1);
    if (mode == QLatin1String("rw") || mode == QLatin1String("rwc"))
        return QString();
    if (mode == QLatin1String("ro"))
        return QStringLiteral("указан режим доступа «ro» (только чтение), а программе нужно записывать в базы: "
                              "укажите mode=rw");
    return QStringLiteral("указан неизвестный режим доступа «%1»: укажите mode=rw").arg(mode);
}
