#include "platform/db/Savepoint.h"

#include "platform/db/Error.h"

#include <sqlite3.h>

namespace db {

namespace {

void exec(sqlite3* handle, const char* sql)
{
    if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Error::fromConnection(handle);
}

} // namespace

Savepoint::Savepoint(sqlite3* handle)
    : handle_(handle)
{
    exec(handle_, "SAVEPOINT kerbo_unit");
}

Savepoint::~Savepoint()
{
    if (done_)
        return;
    // Never throws: a failed rollback leaves SQLite's own recovery to the
    // next statement.
    sqlite3_exec(handle_, "ROLLBACK TO kerbo_unit", nullptr, nullptr, nullptr);
    sqlite3_exec(handle_, "RELEASE kerbo_unit", nullptr, nullptr, nullptr);
}

void Savepoint::commit()
{
    exec(handle_, "RELEASE kerbo_unit");
    done_ = true;
}

} // namespace db
