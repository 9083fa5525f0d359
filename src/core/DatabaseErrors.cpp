/*
 * Turns a database error into a file problem and then into user text. ProblemOfDatabaseError looks
 * up SQLite's result code, and for codes raised by failed system calls it asks the system's error
 * number first. DatabaseTakesNoWrites and DescribeDatabaseError build on that lookup.
 * DescribeError chooses its wording by the exception's dynamic type. ConnectionTemplateProblem
 * checks the mode parameter of the connection template on its own.
 */
#include "core/DatabaseErrors.h"

#include "platform/db/Error.h"
#include "platform/shell/FileCopy.h"
#include "platform/shell/SystemErrorText.h"

#include <QRegularExpression>

using shell::FileProblem;

namespace {

// SQLite's primary result codes (sqlite3.h) that a user can act on. A
// failure of a system call is told by the system's error number first.
struct DatabaseCause {
    int code;
    FileProblem problem;
    // True when the code comes from a failed system call, so the system's error number may name a
    // more precise problem.
    bool systemCall;
};

// Searched in order by code; a code that is not listed gives FileProblem::Other.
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
    // Static, so the pattern is compiled once; it captures the mode word after the colon.
    static const QRegularExpression unknownMode(QStringLiteral("no such access mode: (\\S*)"));
    const QRegularExpressionMatch match = unknownMode.match(message);
    // A null string means the message names no unknown access mode.
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

FileProblem ProblemOfDatabaseError(const db::Error& error)
{
    // Only errors that come from the database carry a result code worth looking up.
    if (!error.fromDatabase())
        return FileProblem::Other;
    for (const DatabaseCause& cause : kDatabaseCauses) {
        if (cause.code != error.code())
            continue;
        const FileProblem told =
            cause.systemCall ? shell::problemOfSystemError(error.systemErrorNumber()) : FileProblem::Other;
        // For example, code 10 with a system error number that problemOfSystemError maps to
        // NoSpace gives NoSpace; if that number maps to Other, DiskError stands.
        return told != FileProblem::Other ? told : cause.problem;
    }
    return FileProblem::Other;
}

bool DatabaseTakesNoWrites(const db::Error& error)
{
    // Only problems of a file or disk that refuses writes count; a busy, damaged or unopenable
    // database gives false.
    switch (ProblemOfDatabaseError(error)) {
    case FileProblem::NoSpace:
    case FileProblem::ReadOnly:
    case FileProblem::AccessDenied:
    case FileProblem::DiskError:
        return true;
    default:
        return false;
    }
}

QString DescribeDatabaseError(const db::Error& error)
{
    const QString mode = accessModeOf(error.message());
    // The unknown-mode case is tested first because it points at a setting the user can change
    // rather than at the file.
    if (!mode.isNull())
        return QStringLiteral("в файле connection.str указан неизвестный режим доступа «%1» (нужен mode=rw)").arg(mode);
    return shell::problemText(ProblemOfDatabaseError(error), error.message());
}

QString DescribeError(const std::exception& error)
{
    // Only a db::Error that comes from the database gets the database wording; any other db::Error
    // goes on to the checks below.
    if (const auto* database = dynamic_cast<const db::Error*>(&error); database && database->fromDatabase()) {
        const QString cause = DescribeDatabaseError(*database);
        // The file name appears only when the error carries one.
        return database->fileName().isEmpty()
            ? QStringLiteral("Ошибка базы данных: %1").arg(cause)
            : QStringLiteral("Ошибка базы данных «%1»: %2").arg(database->fileName(), cause);
    }
    if (const auto* file = dynamic_cast<const shell::FileError*>(&error))
        return QStringLiteral("Ошибка файла «%1»: %2").arg(file->fileName(), shell::systemErrorText(file->errorNumber()));
    // The text of what() is read as UTF-8.
    return QString::fromUtf8(error.what());
}

QString ConnectionTemplateProblem(const QString& connectionTemplate)
{
    // Takes the first mode parameter after ? or &, up to the next & or #; for example,
    // file:%s?cache=shared&mode=ro gives ro.
    static const QRegularExpression modeParameter(QStringLiteral("[?&]mode=([^&#]*)"));
    const QRegularExpressionMatch match = modeParameter.match(connectionTemplate);
    // A template without any mode parameter is accepted.
    if (!match.hasMatch())
        return QString();
    const QString mode = match.captured(1);
    if (mode == QLatin1String("rw") || mode == QLatin1String("rwc"))
        return QString();
    if (mode == QLatin1String("ro"))
        return QStringLiteral("указан режим доступа «ro» (только чтение), а программе нужно записывать в базы: "
                              "укажите mode=rw");
    // An empty value, as in ?mode=&cache=shared, also ends here.
    return QStringLiteral("указан неизвестный режим доступа «%1»: укажите mode=rw").arg(mode);
}
