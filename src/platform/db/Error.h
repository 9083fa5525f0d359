#pragma once

#include <QString>

#include <stdexcept>

struct sqlite3;

namespace db {

// The one error type of the data layer: a failure of SQLite (its primary and
// extended result codes and its message) or a misuse of a dataset (the codes
// below, which are SQLite's own numbers for the same kind of failure).
class Error : public std::runtime_error {
public:
    enum Code {
        Generic = 1,   // SQLITE_ERROR
        ReadOnly = 8,  // SQLITE_READONLY: the query cannot write its rows back
        NotFound = 12, // SQLITE_NOTFOUND: no such field or record
        Mismatch = 20, // SQLITE_MISMATCH: a value that the field cannot take
        Misuse = 21,   // SQLITE_MISUSE: an operation the dataset's state does not allow
    };

    Error(int code, int extendedCode, const QString& message);
    Error(Code code, const QString& message);

    // The last error of a connection.
    static Error fromConnection(sqlite3* handle);

    int code() const noexcept { return code_; }
    int extendedCode() const noexcept { return extendedCode_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int code_;
    int extendedCode_;
};

} // namespace db
