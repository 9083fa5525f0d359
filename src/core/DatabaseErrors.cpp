#include "core/DatabaseErrors.h"

#include "platform/db/Error.h"
#include "platform/shell/FileCopy.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>

namespace {

struct ProblemText {
    FileProblem problem;
    const char* text;
    bool technicalHelps; // the technical text goes on a second line
};

const ProblemText kProblemTexts[] = {
    {FileProblem::Missing, "файл или папка не найдены", false},
    {FileProblem::AccessDenied, "нет доступа: недостаточно прав на файл или его папку", false},
    {FileProblem::ReadOnly, "запись запрещена: файл или диск доступен только для чтения", false},
    {FileProblem::NoSpace, "на диске нет свободного места", false},
    {FileProblem::Busy, "файл занят другой программой", false},
    {FileProblem::NotADatabase, "файл не является базой данных или повреждён", false},
    {FileProblem::Damaged, "база данных повреждена", false},
    {FileProblem::DiskError, "ошибка чтения или записи на диске", true},
    {FileProblem::CannotOpen, "файл не открывается", true},
    {FileProblem::Other, "непредвиденная ошибка", true},
};

struct SystemCause {
    int errorNumber;
    FileProblem problem;
};

const SystemCause kSystemCauses[] = {
    {ENOENT, FileProblem::Missing},    {ENOTDIR, FileProblem::Missing},   {EACCES, FileProblem::AccessDenied},
    {EPERM, FileProblem::AccessDenied}, {EROFS, FileProblem::ReadOnly},    {ENOSPC, FileProblem::NoSpace},
    {EDQUOT, FileProblem::NoSpace},    {EBUSY, FileProblem::Busy},        {ETXTBSY, FileProblem::Busy},
    {EIO, FileProblem::DiskError},
};

// SQLite's primary result codes (sqlite3.h) that a user can act on. A
// failure of a system call is told by the system's error number first.
struct DatabaseCause {
    int code;
    FileProblem problem;
    bool systemCall;
};

const DatabaseCause kDatabaseCauses[] = {
    {3, FileProblem::AccessDenied, true},  // SQLITE_PERM
    {5, FileProblem::Busy, false},         // SQLITE_BUSY
    {6, FileProblem::Busy, false},         // SQLITE_LOCKED
    {8, FileProblem::ReadOnly, false},     // SQLITE_READONLY
    {10, FileProblem::DiskError, true},    // SQLITE_IOERR
    {11, FileProblem::Damaged, false},     // SQLITE_CORRUPT
    {13, FileProblem::NoSpace, false},     // SQLITE_FULL
    {14, FileProblem::CannotOpen, true},   // SQLITE_CANTOPEN
    {26, FileProblem::NotADatabase, false}, // SQLITE_NOTADB
};

QString accessModeOf(const QString& message)
{
    static const QRegularExpression unknownMode(QStringLiteral("no such access mode: (\\S*)"));
    const QRegularExpressionMatch match = unknownMode.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString systemText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace

FileProblem ProblemOfSystemError(int errorNumber)
{
    for (const SystemCause& cause : kSystemCauses) {
        if (cause.errorNumber == errorNumber)
            return cause.problem;
    }
    return FileProblem::Other;
}

FileProblem ProblemOfDatabaseError(const db::Error& error)
{
    if (!error.fromDatabase())
        return FileProblem::Other;
    for (const DatabaseCause& cause : kDatabaseCauses) {
        if (cause.code != error.code())
            continue;
        const FileProblem told = cause.systemCall ? ProblemOfSystemError(error.systemErrorNumber()) : FileProblem::Other;
        return told != FileProblem::Other ? told : cause.problem;
    }
    return FileProblem::Other;
}

QString DescribeProblem(FileProblem problem, const QString& technical)
{
    for (const ProblemText& row : kProblemTexts) {
        if (row.problem != problem)
            continue;
        const QString text = QString::fromUtf8(row.text);
        return row.technicalHelps && !technical.isEmpty() ? text + u'\n' + technical : text;
    }
    return technical;
}

QString DescribeSystemError(int errorNumber)
{
    return DescribeProblem(ProblemOfSystemError(errorNumber), systemText(errorNumber));
}

QString DescribeDatabaseError(const db::Error& error)
{
    const QString mode = accessModeOf(error.message());
    if (!mode.isNull())
        return QStringLiteral("в файле connection.str указан неизвестный режим доступа «%1» (нужен mode=rw)").arg(mode);
    return DescribeProblem(ProblemOfDatabaseError(error), error.message());
}

QString DescribeError(const std::exception& error)
{
    if (const auto* database = dynamic_cast<const db::Error*>(&error); database && database->fromDatabase()) {
        const QString cause = DescribeDatabaseError(*database);
        return database->fileName().isEmpty()
            ? QStringLiteral("Ошибка базы данных: %1").arg(cause)
            : QStringLiteral("Ошибка базы данных «%1»: %2").arg(database->fileName(), cause);
    }
    if (const auto* file = dynamic_cast<const shell::FileError*>(&error))
        return QStringLiteral("Ошибка файла «%1»: %2").arg(file->fileName(), DescribeSystemError(file->errorNumber()));
    return QString::fromUtf8(error.what());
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
