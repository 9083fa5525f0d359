#pragma once

#include <QString>

#include <stdexcept>

struct sqlite3;

namespace db {

// The one error type of the data layer: a failure of SQLite (its primary and
// extended result codes, its message, and where SQLite knows them the
// system's error number and the database file) or a misuse of a dataset
// (the codes below, which are SQLite's own numbers for the same kind of
// failure).
class Error : public std::runtime_error {
public:
    enum Code {
        Generic = 1,   // SQLITE_ERROR
        ReadOnly = 8,  // SQLITE_READONLY: the query cannot write its rows back
        NotFound = 12, // SQLITE_NOTFOUND: no such field or record
        Mismatch = 20, // SQLITE_MISMATCH: a value that the field cannot take
        Misuse = 21,   // SQLITE_MISUSE: an operation the dataset's state does not allow
    };

    // A failure of SQLite; systemErrorNumber is the errno of the last system
    // call that failed, which means something only for a failure of the file
    // system (cannot open, input/output, disk full, permission).
    Error(int code, int extendedCode, const QString& message, int systemErrorNumber = 0,
          const QString& fileName = QString());
    // A misuse of a dataset.
    Error(Code code, const QString& message);

    // The last error of a connection, with its system error number and file.
    static Error fromConnection(sqlite3* handle);

    int code() const noexcept { return code_; }
    int extendedCode() const noexcept { return extendedCode_; }
    QString message() const { return QString::fromUtf8(what()); }
    // Whether SQLite failed (rather than a dataset being misused).
    bool fromDatabase() const noexcept { return fromDatabase_; }
    int systemErrorNumber() const noexcept { return systemErrorNumber_; }
    // The database file of the connection that failed; empty when unknown.
    const QString& fileName() const noexcept { return fileName_; }

private:
    int code_;
    int extendedCode_;
    bool fromDatabase_;
    int systemErrorNumber_;
    QString fileName_;
};

} // namespace db
