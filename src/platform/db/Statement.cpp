/*
 * Wraps one sqlite3_stmt: prepared in a constructor, parameters bound, rows stepped and read,
 * finalized in the destructor. The QString constructor insists on exactly one statement in the
 * text; the byte-array one walks a multi-statement UTF-8 buffer one statement per object through
 * an offset the caller keeps. Failing SQLite calls become a thrown db::Error built from the
 * connection. Values cross as QVariant both ways, chosen by the QVariant's type when binding and
 * by SQLite's storage class when reading.
 */
#include "platform/db/Statement.h"

#include "platform/db/Error.h"
#include "platform/db/FieldType.h"

#include <sqlite3.h>

namespace db {

namespace {

// True when only semicolons and whitespace remain, so "SELECT 1;  " counts as one statement and
// "SELECT 1; SELECT 2" does not.
bool onlyBlanks(const char* text)
{
    for (; *text; ++text)
        if (*text != ';' && *text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    return true;
}

QString text(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

} // namespace

Statement::Statement(sqlite3* handle, const QString& sql)
    : handle_(handle)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle_, utf8.constData(), int(utf8.size()), &stmt_, &tail) != SQLITE_OK)
        throw Error::fromConnection(handle_);
    // Preparing succeeds with no statement when the text holds only blanks or comments.
    if (!stmt_)
        throw Error(Error::Generic, QStringLiteral("The SQL text holds no statement"));
    // Finalized here because a destructor does not run for an object whose constructor threw.
    if (tail && !onlyBlanks(tail)) {
        sqlite3_finalize(stmt_);
        throw Error(Error::Generic, QStringLiteral("The SQL text holds more than one statement"));
    }
}

Statement::Statement(sqlite3* handle, const QByteArray& utf8, int& offset)
    : handle_(handle)
{
    const char* start = utf8.constData() + offset;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle_, start, int(utf8.size() - offset), &stmt_, &tail) != SQLITE_OK)
        throw Error::fromConnection(handle_);
    // The offset becomes the byte index of the tail, ready for the next statement; stmt_ may be
    // null for a trailing blank or comment, which isEmpty() reports.
    offset = tail ? int(tail - utf8.constData()) : int(utf8.size());
}

Statement::~Statement()
{
    // sqlite3_finalize on a null statement does nothing, so an empty statement needs no check.
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (value.typeId() == QMetaType::Bool) {
        rc = sqlite3_bind_int64(stmt_, index, value.toBool() ? 1 : 0);
    } else if (isInteger(value)) {
        rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
    } else if (isNumber(value)) {
        rc = sqlite3_bind_double(stmt_, index, value.toDouble());
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which the local array would otherwise take
        // away when bind returns.
        rc = sqlite3_bind_blob64(stmt_, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    } else {
        // Any other type is bound as its string form in UTF-8.
        const QByteArray utf8 = value.toString().toUtf8();
        rc = sqlite3_bind_text64(stmt_, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        throw Error::fromConnection(handle_);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other code, such as a busy database or a failed constraint, becomes an error.
    throw Error::fromConnection(handle_);
}

void Statement::run()
{
    // Rows that the statement returns are stepped past and dropped.
    while (step()) {
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const
{
    return text(sqlite3_column_name(stmt_, column));
}

QString Statement::declaredType(int column) const
{
    return text(sqlite3_column_decltype(stmt_, column));
}

QString Statement::originDatabase(int column) const
{
    return text(sqlite3_column_database_name(stmt_, column));
}

QString Statement::originTable(int column) const
{
    return text(sqlite3_column_table_name(stmt_, column));
}

QString Statement::originColumn(int column) const
{
    return text(sqlite3_column_origin_name(stmt_, column));
}

QVariant Statement::column(int column) const
{
    // Chosen by the storage class of this row's value, not the declared type, so one column can
    // give different types from row to row.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT: {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The byte length bounds the text, so the string does not rely on a terminating zero.
        return QVariant(QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt_, column)));
    }
    default:
        return QVariant();
    }
}

} // namespace db
