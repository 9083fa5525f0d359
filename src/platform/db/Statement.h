#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// One prepared SQL statement. Prepared in the constructor, which throws
// db::Error on bad SQL; finalized in the destructor. The connection handle
// must outlive the statement.
class Statement {
public:
    // Prepares the only statement of the text; anything but blanks and
    // semicolons after it is an error.
    Statement(sqlite3* handle, const QString& sql);
    // Prepares the statement starting at byte `offset` of the UTF-8 text and
    // moves `offset` past it; a text with nothing left to run gives an empty
    // statement (isEmpty()).
    Statement(sqlite3* handle, const QByteArray& utf8, int& offset);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isEmpty() const { return stmt_ == nullptr; }

    // Binds a value to a parameter (1-based): null, integers, booleans (0/1),
    // doubles, texts and byte arrays.
    void bind(int index, const QVariant& value);

    // Runs one step: true when a row is ready, false when done.
    bool step();
    // Runs the statement to its end.
    void run();

    int columnCount() const;
    QString columnName(int column) const;
    // The declared type of a column taken straight from a table, else empty.
    QString declaredType(int column) const;
    // Where a result column comes from: empty for an expression.
    QString originDatabase(int column) const;
    QString originTable(int column) const;
    QString originColumn(int column) const;

    // The value of a column of the current row: null, qint64, double,
    // QString or QByteArray, as SQLite stores it.
    QVariant column(int column) const;

private:
    sqlite3* handle_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace db
