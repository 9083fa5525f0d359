/*
 * Implements the in-memory dataset declared in Query.h. open() calls fetch(), which reads every
 * row into rows_ and builds a RowWriter only when a rowid-carrying form of the same SELECT yields
 * exactly one extra column. Edits change rows_[current_] in place: saved_ keeps the record for
 * cancel, and assigned_ lists the fields to write. writeRecord() sends the record through the
 * writer under a Savepoint, then rereads it from the table. Every move first goes through
 * checkBrowseMode(), which posts or cancels a pending edit. Bound DataSource objects hear of
 * changes through notifyState and notifyRecord, whose refreshes are put off while controls are
 * disabled.
 */
#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/EachAttached.h"
#include "platform/db/Error.h"
#include "platform/db/Savepoint.h"
#include "platform/db/SelectShape.h"
#include "platform/db/Statement.h"

#include <QStringList>

#include <algorithm>

namespace db {

namespace {

// One field's part of a locate: does the record's value match the wanted one?
bool matches(const Field& field, const QVariant& value, const QVariant& wanted, LocateOptions options)
{
    if (wanted.isNull() || value.isNull())
        return wanted.isNull() && value.isNull();
    // The kind of the record's value chooses the comparison and the wanted value is converted to
    // it. A stored 5 matches a wanted "5" if toFloat accepts the text; a conversion error falls
    // through to the text comparison.
    try {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() == toBoolean(wanted, field.name());
        if (isNumber(value))
            return value.toDouble() == toFloat(wanted, field.name());
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime() == toDateTime(wanted, field.name());
    } catch (const Error&) {
        // A wanted value of another kind is compared as text below.
    }
    QString text = toText(value);
    QString key = toText(wanted);
    if (options.caseInsensitive) {
        text = text.toCaseFolded();
        key = key.toCaseFolded();
    }
    // Without partialKey the whole texts must be equal; with it, "Иванов" matches a wanted "Ива".
    return options.partialKey ? text.startsWith(key) : text == key;
}

} // namespace

Query::Query(Connection& connection, QString name)
    : connection_(&connection)
    , name_(std::move(name))
{
    // connection() and the destructor both allow connection_ to be null, so this pointer is not
    // assumed to live as long as the query.
    connection.attach(this);
}

Query::~Query()
{
    // Each bound source's back-pointer is cleared so that a DataSource outliving the query does
    // not reach it.
    for (DataSource* source : sources_)
        source->query_ = nullptr;
    if (connection_)
        connection_->detach(this);
}

Connection& Query::connection() const
{
    if (!connection_)
        throw Error(Error::Misuse, QStringLiteral("Query %1 has no connection").arg(name_));
    return *connection_;
}

void Query::setSql(const QString& sql)
{
    // Closing first drops the rows and the writer that were built for the old text.
    close();
    sql_ = sql;
}

void Query::setHandler(Event event, Handler handler)
{
    // handlers_ has one slot per Event. A new handler replaces the old one, and an empty handler
    // turns the event off.
    handlers_[event] = std::move(handler);
}

// ---- opening and closing --------------------------------------------------

void Query::open()
{
    // An open query is not read again; to reread it, close it first.
    if (isActive())
        return;
    if (sql_.trimmed().isEmpty())
        throw Error(Error::Misuse, QStringLiteral("Query %1 has no SQL text").arg(name_));
    // fetch() throws before any state changes, so a failing open leaves the query inactive with
    // its old fields.
    fetch();
    ++openCount_;
    state_ = State::Browse;
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    assigned_.clear();
    modified_ = false;
    notifyState();
    notifyRecord(nullptr);
    fire(AfterOpen);
}

void Query::fetch()
{
    sqlite3* handle = connection().handle();
    Statement plain(handle, sql_);

    // The rows are rows of one table when every column that comes from a
    // table comes from the same one and the text has no grouping.
    QString database;
    // Columns without an origin table (expressions, constants) do not count. A join giving columns
    // from two tables makes oneTable false.
    QString table;
    bool oneTable = true;
    for (int c = 0; c < plain.columnCount(); ++c) {
        const QString t = plain.originTable(c);
        if (t.isEmpty())
            continue;
        if (table.isEmpty()) {
            table = t;
            database = plain.originDatabase(c);
        } else if (t != table || plain.originDatabase(c) != database) {
            oneTable = false;
        }
    }
    std::unique_ptr<Statement> withRowId;
    const SelectShape shape(sql_);
    if (oneTable && !table.isEmpty() && shape.isSingleTableRows()) {
        try {
            auto candidate = std::make_unique<Statement>(handle, shape.withRowId());
            // The rowid form must add exactly one leading column; otherwise the rows could not be
            // matched column for column and the query stays read-only.
            if (candidate->columnCount() == plain.columnCount() + 1)
                withRowId = std::move(candidate);
        } catch (const Error&) {
            // No row identity to be had (an ambiguous rowid, a view): the
            // query stays read-only.
        }
    }

    std::vector<Row> rows;
    Statement& source = withRowId ? *withRowId : plain;
    const int offset = withRowId ? 1 : 0;
    // A maxRecords_ of 0 or less reads every row. Otherwise stepping stops once that many rows are
    // held.
    while ((maxRecords_ <= 0 || int(rows.size()) < maxRecords_) && source.step()) {
        Row row;
        row.rowId = withRowId ? source.column(0).toLongLong() : 0;
        row.values.reserve(plain.columnCount());
        for (int c = 0; c < plain.columnCount(); ++c)
            row.values.append(source.column(c + offset));
        rows.push_back(std::move(row));
    }

    if (withRowId) {
        QStringList columns;
        for (int c = 0; c < plain.columnCount(); ++c)
            columns << plain.originColumn(c);
        // The writer receives the origin column names in column order, so a field index also picks
        // the table column to write.
        writer_.emplace(database, table, columns);
    } else {
        writer_.reset();
    }
    defineFields(plain, withRowId != nullptr);
    rows_ = std::move(rows);
}

void Query::defineFields(Statement& statement, bool writable)
{
    const int count = statement.columnCount();
    // When the names and their order are unchanged, the Field objects are kept and only their kind
    // and read-only flag are refreshed, so references taken from field() or fieldByName() stay
    // usable after a reopen.
    bool same = int(fields_.size()) == count;
    for (int c = 0; same && c < count; ++c)
        same = fields_[c]->name() == statement.columnName(c);
    if (!same) {
        fields_.clear();
        fieldIndex_.clear();
        exactIndex_.clear();
    }
    for (int c = 0; c < count; ++c) {
        const FieldType type = fieldTypeFromDeclared(statement.declaredType(c));
        // A column with no origin column, such as an expression, is read-only even in a writable
        // query.
        const bool readOnly = !writable || statement.originColumn(c).isEmpty();
        if (same) {
            fields_[c]->redefine(type, readOnly);
            continue;
        }
        fields_.push_back(std::make_unique<Field>(*this, c, statement.columnName(c), type, readOnly));
        const QString name = statement.columnName(c);
        const QString key = name.toCaseFolded();
        // With duplicate names the first column wins. For columns "Name" and "NAME", both exact
        // names map to position 0, just as the folded lookup does.
        if (!fieldIndex_.contains(key))
            fieldIndex_.insert(key, c);
        if (!exactIndex_.contains(name))
            exactIndex_.insert(name, fieldIndex_.value(key));
    }
}

void Query::close()
{
    if (!isActive())
        return;
    // The fields are kept for the next open. A pending edit is dropped without BeforePost.
    state_ = State::Inactive;
    rows_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    assigned_.clear();
    modified_ = false;
    writer_.reset();
    notifyState();
    notifyRecord(nullptr);
}

void Query::checkActive() const
{
    if (!isActive())
        throw Error(Error::Misuse, QStringLiteral("Query %1 is not open").arg(name_));
}

// ---- editing --------------------------------------------------------------

void Query::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (!writer_)
        throw Error(Error::ReadOnly,
                    QStringLiteral("Query %1 cannot be modified: its rows are not the rows of one table").arg(name_));
    // Editing an empty dataset starts an insert instead, because there is no record to copy into
    // saved_.
    if (rows_.empty()) {
        insert();
        return;
    }
    // saved_ lets cancel() and remove() restore the record as it was before any field was set.
    saved_ = rows_[current_];
    assigned_.clear();
    modified_ = false;
    state_ = State::Edit;
    notifyState();
    fire(AfterEdit);
}

void Query::insert()
{
    startInsert(-1);
}

void Query::append()
{
    startInsert(-2);
}

void Query::startInsert(int position)
{
    checkActive();
    if (!writer_)
        throw Error(Error::ReadOnly,
                    QStringLiteral("Query %1 cannot be modified: its rows are not the rows of one table").arg(name_));
    // A pending edit is posted or cancelled first. That can change rows_ and current_, so the
    // insertion point is computed afterwards.
    checkBrowseMode();
    // -1 inserts before the current record, or at 0 when the dataset is empty and current_ is -1;
    // -2 appends after the last record. With 3 rows and current_ 1, insert puts the new row at 1
    // and append puts it at 3.
    const int at = position == -2 ? int(rows_.size()) : std::max(current_, 0);
    Row row;
    // Every value starts as an invalid QVariant. Only fields in assigned_ are written at post, so
    // the table's defaults fill the rest.
    row.values = QVariantList(fieldCount());
    rows_.insert(rows_.begin() + at, std::move(row));
    current_ = at;
    bof_ = eof_ = false;
    assigned_.clear();
    modified_ = false;
    state_ = State::Insert;
    notifyState();
    notifyRecord(nullptr);
}

void Query::setStoredValue(Field& field, const QVariant& stored)
{
    checkActive();
    if (field.isReadOnly())
        throw Error(Error::ReadOnly, QStringLiteral("Field '%1' cannot be modified").arg(field.name()));
    // The first assignment while browsing starts an edit implicitly.
    if (state_ == State::Browse)
        edit();
    if (!isEditing())
        throw Error(Error::Misuse, QStringLiteral("Query %1 is not in edit or insert state").arg(name_));
    rows_[current_].values[field.index()] = stored;
    // assigned_ holds each field once, in the order the fields were first set.
    if (std::find(assigned_.begin(), assigned_.end(), field.index()) == assigned_.end())
        assigned_.push_back(field.index());
    modified_ = true;
    notifyRecord(&field);
}

void Query::post()
{
    checkActive();
    if (!isEditing())
        throw Error(Error::Misuse, QStringLiteral("Query %1 is not in edit or insert state").arg(name_));
    // Bound controls write their pending values first; they may call setStoredValue, which extends
    // assigned_.
    notifyUpdateRecord();
    writeRecord();
}

void Query::writeRecord()
{
    fire(BeforePost);
    // A BeforePost handler may have cancelled or posted the record itself, so nothing is left to
    // write.
    if (!isEditing())
        return; // the handler cancelled or posted
    sqlite3* handle = connection().handle();
    // The write works on a copy, so if update, insert or reread throws, rows_ and the edit state
    // stay as they were.
    Row row = rows_[current_];
    Savepoint unit(handle);
    if (state_ == State::Edit)
        writer_->update(handle, row.rowId, assigned_, row.values);
    else
        row.rowId = writer_->insert(handle, assigned_, row.values);
    // Rereading picks up what the table filled in, such as an auto-number ID or column defaults.
    row.values = writer_->reread(handle, row.rowId, row.values);
    unit.commit();
    rows_[current_] = std::move(row);
    state_ = State::Browse;
    assigned_.clear();
    modified_ = false;
    notifyState();
    notifyRecord(nullptr);
    fire(AfterPost);
}

void Query::cancel()
{
    if (!isEditing())
        return;
    if (state_ == State::Edit) {
        rows_[current_] = saved_;
    } else {
        rows_.erase(rows_.begin() + current_);
        // The cursor stays on the row that followed the removed one, or on the last row. With 3
        // rows, an insert at 1 makes 4, and cancel erases index 1 and leaves current_ at 1, the
        // original record. An emptied dataset gives -1.
        current_ = std::min(current_, int(rows_.size()) - 1);
    }
    state_ = State::Browse;
    if (rows_.empty())
        bof_ = eof_ = true;
    assigned_.clear();
    modified_ = false;
    notifyState();
    notifyRecord(nullptr);
}

void Query::remove()
{
    checkActive();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (rows_.empty())
        throw Error(Error::Misuse, QStringLiteral("Query %1 has no record to delete").arg(name_));
    if (!writer_)
        throw Error(Error::ReadOnly,
                    QStringLiteral("Query %1 cannot be modified: its rows are not the rows of one table").arg(name_));
    if (state_ == State::Edit)
        rows_[current_] = saved_;
    // The table row is deleted before the cached row is erased, so a failing delete leaves the
    // record in place.
    writer_->remove(connection().handle(), rows_[current_].rowId);
    rows_.erase(rows_.begin() + current_);
    current_ = std::min(current_, int(rows_.size()) - 1);
    state_ = State::Browse;
    bof_ = eof_ = rows_.empty();
    assigned_.clear();
    modified_ = false;
    notifyState();
    notifyRecord(nullptr);
}

void Query::checkBrowseMode()
{
    checkActive();
    if (!isEditing())
        return;
    notifyUpdateRecord();
    // An edit in which nothing was set is cancelled, so the file is not touched.
    if (modified_)
        writeRecord();
    else
        cancel();
}

// ---- moving ---------------------------------------------------------------

void Query::moveTo(int index, bool atStart, bool atEnd)
{
    // Controls are refreshed only when the position changes; bof_ and eof_ are updated either way.
    const bool moved = index != current_;
    current_ = index;
    bof_ = atStart || rows_.empty();
    eof_ = atEnd || rows_.empty();
    if (moved)
        notifyRecord(nullptr);
}

void Query::first()
{
    checkBrowseMode();
    moveTo(rows_.empty() ? -1 : 0, true, false);
}

void Query::last()
{
    checkBrowseMode();
    moveTo(int(rows_.size()) - 1, false, true);
}

void Query::next()
{
    moveBy(1);
}

void Query::prior()
{
    moveBy(-1);
}

int Query::moveBy(int distance)
{
    checkBrowseMode();
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return 0;
    }
    // With 5 rows, current_ 3 and distance 10, the target is 4 and moved is 1.
    const int target = std::clamp(current_ + distance, 0, int(rows_.size()) - 1);
    const int moved = target - current_;
    // A move cut short sets the flag at that end: moved 1 is less than 10, so eof_ is set. From
    // row 0, a distance of -2 moves 0, which is more than -2, so bof_ is set.
    moveTo(target, distance < 0 && moved > distance, distance > 0 && moved < distance);
    return moved;
}

void Query::setRecNo(int recNo)
{
    checkBrowseMode();
    if (recNo < 1 || recNo > int(rows_.size()))
        throw Error(Error::NotFound, QStringLiteral("Query %1 has no record %2").arg(name_).arg(recNo));
    moveTo(recNo - 1, false, false);
}

bool Query::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options)
{
    checkActive();
    std::vector<Field*> fields;
    // Names are trimmed and empty parts are skipped, so "Name; ;City" gives two fields. An unknown
    // name throws before any edit is posted.
    for (const QString& name : fieldNames.split(u';', Qt::SkipEmptyParts))
        fields.push_back(&fieldByName(name.trimmed()));
    if (fields.empty() || int(fields.size()) != values.size())
        throw Error(Error::Misuse, QStringLiteral("Locate needs one value for each of the fields %1").arg(fieldNames));
    // Arguments are checked before this call, so a bad call never posts or cancels the current
    // edit.
    checkBrowseMode();
    for (int r = 0; r < int(rows_.size()); ++r) {
        bool all = true;
        for (size_t i = 0; all && i < fields.size(); ++i) {
            const Field& f = *fields[i];
            // Rows hold stored values; typedValue turns them into the caller's form first, for
            // example a Boolean stored as 1 becomes true.
            all = matches(f, typedValue(f.type(), rows_[r].values[f.index()]), values[int(i)], options);
        }
        if (all) {
            // Rows are scanned from the first, and the first record that matches becomes current.
            moveTo(r, false, false);
            return true;
        }
    }
    return false;
}

bool Query::locate(const QString& fieldName, const QVariant& value, LocateOptions options)
{
    return locate(fieldName, QVariantList{value}, options);
}

// ---- fields ---------------------------------------------------------------

Field& Query::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw Error(Error::NotFound, QStringLiteral("Query %1 has no field %2").arg(name_).arg(index));
    return *fields_[index];
}

Field* Query::findField(const QString& name)
{
    // Most names are asked for as the columns spell them: no case folding.
    int index = exactIndex_.value(name, -1);
    // The folded lookup catches names spelled with other case, including Cyrillic.
    if (index < 0)
        index = fieldIndex_.value(name.toCaseFolded(), -1);
    return index < 0 ? nullptr : fields_[index].get();
}

Field& Query::fieldByName(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw Error(Error::NotFound, QStringLiteral("Field '%1' not found in query %2").arg(name, name_));
}

QVariant Query::storedValue(int field) const
{
    if (current_ < 0 || current_ >= int(rows_.size()))
        return QVariant();
    // QList::value gives an invalid QVariant for a field index outside the record.
    return rows_[current_].values.value(field);
}

const QVariant& Query::storedRef(int field) const
{
    // The static null gives callers a reference that stays valid whatever happens to rows_.
    static const QVariant null;
    if (current_ < 0 || current_ >= int(rows_.size()))
        return null;
    const QVariantList& values = rows_[current_].values;
    return field >= 0 && field < values.size() ? values[field] : null;
}

QVariant Query::storedValueAt(int recNo, int field) const
{
    if (recNo < 1 || recNo > int(rows_.size()))
        return QVariant();
    return rows_[recNo - 1].values.value(field);
}

int Query::execSql()
{
    // The text runs on the connection whether or not the query is open, and rows already read are
    // not refreshed.
    return connection().execute(sql_);
}

// ---- events and bound controls --------------------------------------------

void Query::fire(Event event)
{
    // An empty handler slot is skipped.
    if (handlers_[event])
        handlers_[event](*this);
}

void Query::disableControls()
{
    ++disabledDepth_;
}

void Query::enableControls()
{
    // An enableControls() without a matching disable is ignored, so the depth never goes below
    // zero.
    if (disabledDepth_ == 0)
        return;
    // Only the outermost enable refreshes, once for state and once for the whole record, however
    // many changes were put off.
    if (--disabledDepth_ == 0 && refreshPending_) {
        refreshPending_ = false;
        notifyState();
        notifyRecord(nullptr);
    }
}

void Query::notifyRecord(Field* field)
{
    if (controlsDisabled()) {
        refreshPending_ = true;
        return;
    }
    eachAttached(sources_, [field](DataSource& s) { s.dataChanged(field); });
}

void Query::notifyState()
{
    if (controlsDisabled()) {
        refreshPending_ = true;
        return;
    }
    eachAttached(sources_, [](DataSource& s) { s.stateChanged(); });
}

void Query::notifyUpdateRecord()
{
    // Unlike the other notifications, this is not put off while controls are disabled, because
    // pending control edits must reach the record before it is written.
    eachAttached(sources_, [](DataSource& s) { s.updateRecord(); });
}

void Query::attach(DataSource* source)
{
    sources_.push_back(source);
}

void Query::detach(DataSource* source)
{
    detachFrom(sources_, source);
}

} // namespace db
