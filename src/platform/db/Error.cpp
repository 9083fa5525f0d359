/*
 * Builds the data layer's error either from the last failure recorded on a SQLite connection or
 * from a misuse code with a message.
 */
#include "platform/db/Error.h"

#include <sqlite3.h>

namespace db {

// The enum must equal SQLite's constants so that code() compares the same way for both kinds of
// error.
static_assert(Error::Generic == SQLITE_ERROR && Error::ReadOnly == SQLITE_READONLY && Error::NotFound == SQLITE_NOTFOUND
              && Error::Mismatch == SQLITE_MISMATCH && Error::Misuse == SQLITE_MISUSE);

Error::Error(int code, int extendedCode, const QString& message, int systemErrorNumber, const QString& fileName)
    : std::runtime_error(message.toStdString())
    , code_(code)
    , extendedCode_(extendedCode)
    , fromDatabase_(true)
    , systemErrorNumber_(systemErrorNumber)
    , fileName_(fileName)
{
}

// The misuse code serves as both the primary and the extended code; only fromDatabase_ tells the
// two kinds apart.
Error::Error(Code code, const QString& message)
    : Error(code, code, message)
{
    fromDatabase_ = false;
}

Error Error::fromConnection(sqlite3* handle)
{
    // Everything is read from the handle before any further SQLite call could overwrite its last
    // error.
    const int code = sqlite3_errcode(handle);
    const int extendedCode = sqlite3_extended_errcode(handle);
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
    const int systemErrorNumber = sqlite3_system_errno(handle);
    // None for a connection that never opened.
    const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    return Error(code, extendedCode, message, systemErrorNumber, file ? QString::fromUtf8(file) : QString());
}

} // namespace db
