#include "platform/db/Error.h"

#include <sqlite3.h>

namespace db {

static_assert(Error::Generic == SQLITE_ERROR && Error::ReadOnly == SQLITE_READONLY && Error::NotFound == SQLITE_NOTFOUND
              && Error::Mismatch == SQLITE_MISMATCH && Error::Misuse == SQLITE_MISUSE);

Error::Error(int code, int extendedCode, const QString& message)
    : std::runtime_error(message.toStdString())
    , code_(code)
    , extendedCode_(extendedCode)
{
}

Error::Error(Code code, const QString& message)
    : Error(code, code, message)
{
}

Error Error::fromConnection(sqlite3* handle)
{
    return Error(sqlite3_errcode(handle), sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)));
}

} // namespace db
