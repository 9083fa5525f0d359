/*
 * A column handle that holds only its query and its column index. Every read asks the query for
 * the stored value of the current record and converts it through typedValue and the to* functions.
 * Every write converts through storedValue before the query sees it. redefine lets the query
 * change the kind and the read-only flag on reopen while the same object, and references to it,
 * stay in use.
 */
#include "platform/db/Field.h"

#include "platform/db/Query.h"

namespace db {

Field::Field(Query& query, int index, QString name, FieldType type, bool readOnly)
    : query_(&query)
    , index_(index)
    , name_(std::move(name))
    , type_(type)
    , readOnly_(readOnly)
{
}

// The name and index stay; only the kind and the flag change.
void Field::redefine(FieldType type, bool readOnly)
{
    type_ = type;
    readOnly_ = readOnly;
}

bool Field::isReadOnly() const
{
    return readOnly_;
}

bool Field::isNull() const
{
    return query_->storedRef(index_).isNull();
}

QVariant Field::value() const
{
    return typedValue(type_, query_->storedValue(index_));
}

QVariant Field::valueAt(int recNo) const
{
    return typedValue(type_, query_->storedValueAt(recNo, index_));
}

double Field::asFloat() const
{
    return toFloat(value(), name_);
}

qint64 Field::asInteger() const
{
    return toInteger(value(), name_);
}

bool Field::asBoolean() const
{
    return toBoolean(value(), name_);
}

QString Field::asString() const
{
    // Text that no kind reinterprets is given as stored.
    const QVariant& stored = query_->storedRef(index_);
    // Boolean and DateTime are left out because typedValue would reinterpret their text: a Boolean
    // field holding "1" gives "True", not "1".
    if (stored.typeId() == QMetaType::QString && type_ != FieldType::Boolean && type_ != FieldType::DateTime)
        return stored.toString();
    return toText(value());
}

QDateTime Field::asDateTime() const
{
    return toDateTime(value(), name_);
}

QDate Field::asDate() const
{
    // A date stored as "yyyy-MM-dd" is read without going through a local
    // date and time.
    const QVariant& stored = query_->storedRef(index_);
    // E.g. "2001-02-03" returns that date directly; any other text, or a failed parse, goes
    // through asDateTime().
    if (type_ == FieldType::DateTime && stored.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(stored.constData());
        if (text.size() == 10) {
            const QDate date = QDate::fromString(text, Qt::ISODate);
            if (date.isValid())
                return date;
        }
    }
    return asDateTime().date();
}

void Field::setValue(const QVariant& value)
{
    // The conversion runs first, so a mismatch throws before the query is touched.
    query_->setStoredValue(*this, storedValue(type_, value, name_));
}

} // namespace db
