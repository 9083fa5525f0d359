#pragma once

#include "platform/db/Field.h"
#include "platform/db/RowWriter.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class Connection;
class DataSource;

enum class State { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool caseInsensitive = false; // texts compared without regard to case (Cyrillic too)
    bool partialKey = false;      // a text matches when it begins with the value
};

// A dataset over the rows of a SELECT: a cursor with the states browse, edit
// and insert. Opening reads every row (up to maxRecords) into memory; the
// statement is done before open() returns, so no read lock stays on the
// file.
//
// A query whose rows are rows of one table (see SelectShape) writes its edits
// back to that table by row identity; every post is committed at once, and a
// post that fails leaves the file unchanged and the query in its edit state.
// Other queries are read-only: edit() throws db::Error (ReadOnly).
//
// Moving (first, last, next, prior, moveBy, setRecNo, locate) while editing
// first writes pending control edits, then posts a modified record or
// cancels an unmodified one.
//
// Events: one handler per event, called synchronously with the query. A
// handler may throw db::Abort to abandon the operation: from BeforePost it
// abandons the post (the exception goes on to the caller of post() or of the
// move that caused it; the record stays as the handler left it, usually in
// edit state, or browsing if the handler cancelled). Order of an edit and its
// post: AfterEdit; data change per field set; bound controls write pending
// edits; BeforePost; the write; browse state and a record refresh; AfterPost.
//
// Bound controls see the query through DataSource objects. Single-threaded.
class Query {
public:
    enum Event { BeforePost, AfterPost, AfterEdit, AfterOpen };
    using Handler = std::function<void(Query&)>;

    // Attaches the query to the connection, after those attached before.
    explicit Query(Connection& connection, QString name = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& name() const { return name_; }
    Connection& connection() const;

    // Replaces the SQL text; an open query is closed first.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    // Reads at most this many rows at open; 0 reads all.
    void setMaxRecords(int count) { maxRecords_ = count; }
    int maxRecords() const { return maxRecords_; }

    void setHandler(Event event, Handler handler);

    // Connects when needed, runs the SELECT and goes to the first record.
    // Throws db::Error (bad SQL, missing table, damaged file); the query then
    // stays closed.
    void open();
    // Drops a pending edit and releases the rows. Closing a closed query does
    // nothing.
    void close();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    bool canModify() const { return writer_.has_value(); }
    bool isModified() const { return modified_; }

    // Edit of an empty dataset inserts a record instead. Editing an editing
    // query does nothing.
    void edit();
    // A new empty record before the current one (insert) or after the last
    // (append); the table's defaults fill what is not set at post.
    void insert();
    void append();
    // Writes the record and commits; an insert reads back what the table
    // filled in (an auto-number ID, defaults).
    void post();
    // Restores the record as it was (an inserted record goes away).
    void cancel();
    // Deletes the current record from the table at once (an inserted
    // record is only dropped).
    void remove();

    void first();
    void last();
    void next();
    void prior();
    // Moves by up to `distance` records; returns how many it moved (signed).
    int moveBy(int distance);
    // After next() found no further record, after last(), or when empty.
    bool eof() const { return eof_; }
    // After prior() found no earlier record, after first(), or when empty.
    bool bof() const { return bof_; }
    bool isEmpty() const { return rows_.empty(); }
    // 1-based number of the current record; 0 when closed or empty.
    int recNo() const { return current_ + 1; }
    // Moves to a record by number; throws db::Error (NotFound) outside 1..count.
    void setRecNo(int recNo);
    int recordCount() const { return int(rows_.size()); }
    // How many times the query has been opened: after it is opened again, a
    // record number may stand for another record.
    int openCount() const { return openCount_; }

    // Goes to the first record whose fields (names separated by ';') equal
    // the values; returns false, not moving, when none does. Numbers compare
    // as numbers, booleans as booleans, dates as dates, anything else as text.
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& fieldName, const QVariant& value, LocateOptions options = {});

    int fieldCount() const { return int(fields_.size()); }
    // By position (0-based); throws db::Error (NotFound) outside the range.
    Field& field(int index);
    // By name, without regard to case (Cyrillic included); throws
    // db::Error (NotFound) for an unknown name.
    Field& fieldByName(const QString& name);
    Field* findField(const QString& name);

    // Runs the SQL text as a command (UPDATE, DELETE, ...) on the connection.
    // Returns the rows changed.
    int execSql();

    // Suspends the bound controls; they are refreshed once when the last
    // enableControls() comes, if anything changed meanwhile. Calls nest.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabledDepth_ > 0; }

private:
    friend class Connection;
    friend class DataSource;
    friend class Field;

    struct Row {
        qint64 rowId = 0;
        QVariantList values;
    };

    QVariant storedValue(int field) const;
    // The same without a copy; a null value outside the record.
    const QVariant& storedRef(int field) const;
    QVariant storedValueAt(int recNo, int field) const;
    void setStoredValue(Field& field, const QVariant& stored);

    void fetch();
    void defineFields(class Statement& statement, bool withRowId);
    void checkActive() const;
    void checkBrowseMode();
    void writeRecord();
    void startInsert(int position);
    void moveTo(int index, bool atStart, bool atEnd);
    void fire(Event event);
    void notifyRecord(Field* field);
    void notifyState();
    void notifyUpdateRecord();
    void attach(DataSource* source);
    void detach(DataSource* source);

    Connection* connection_;
    QString name_;
    QString sql_;
    int maxRecords_ = 0;
    std::array<Handler, 4> handlers_;

    State state_ = State::Inactive;
    int openCount_ = 0;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> fieldIndex_; // case-folded name -> position
    QHash<QString, int> exactIndex_; // a column's own name -> the position the folded name gives
    std::optional<RowWriter> writer_;
    std::vector<Row> rows_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    Row saved_;                  // the current record before edit
    std::vector<int> assigned_;  // fields set during edit or insert
    bool modified_ = false;

    std::vector<DataSource*> sources_;
    int disabledDepth_ = 0;
    bool refreshPending_ = false;
};

} // namespace db
