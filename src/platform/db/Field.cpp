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
    return query_->storedValue(index_).isNull();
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
    return toText(value());
}

QDateTime Field::asDateTime() const
{
    return toDateTime(value(), name_);
}

void Field::setValue(const QVariant& value)
{
    query_->setStoredValue(*this, storedValue(type_, value, name_));
}

} // namespace db
