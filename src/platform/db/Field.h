#pragma once

#include "platform/db/FieldType.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

class Query;

// One column of a query, read and written on the query's current record.
// Made by the query when it opens; a reference stays valid while the query
// lives, and across a close and reopen with the same columns.
//
// Reading a null value gives the kind's default (0, false, "", an invalid
// date). Writing puts a browsing query into edit state first, as an edit
// through a bound control does; writing a value the field cannot take
// throws db::Error and leaves the field as it was.
class Field {
public:
    Field(Query& query, int index, QString name, FieldType type, bool readOnly);

    Query& query() const { return *query_; }
    int index() const { return index_; }
    const QString& name() const { return name_; }
    FieldType type() const { return type_; }
    // A computed column, or any column of a query that cannot write back.
    bool isReadOnly() const;

    bool isNull() const;
    // The typed value (see typedValue): null as an invalid QVariant.
    QVariant value() const;
    // The value in another record (1-based number) without moving; for views.
    QVariant valueAt(int recNo) const;

    double asFloat() const;
    qint64 asInteger() const;
    bool asBoolean() const;
    QString asString() const;
    QDateTime asDateTime() const;
    QDate asDate() const;

    void setValue(const QVariant& value);
    void setAsFloat(double value) { setValue(value); }
    void setAsInteger(qint64 value) { setValue(value); }
    void setAsBoolean(bool value) { setValue(value); }
    void setAsString(const QString& value) { setValue(value); }
    void setAsDateTime(const QDateTime& value) { setValue(value); }
    void setAsDate(const QDate& value) { setValue(value); }
    void clear() { setValue(QVariant()); }

private:
    friend class Query;
    void redefine(FieldType type, bool readOnly);

    Query* query_;
    int index_;
    QString name_;
    FieldType type_;
    bool readOnly_;
};

} // namespace db
