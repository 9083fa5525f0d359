#pragma once

#include "platform/db/DataSource.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace db {
class Field;
}

namespace widgets {

// The tie of one data-aware control to one field of a data source, and the
// value the control shows: the field's as last read, or the control's own
// when it is not bound. Tells the control when to show the field again and
// when to write its pending edit.
class FieldLink : public db::DataLink {
public:
    // refresh: show the field again (it changed, or the whole record did);
    // write: store a pending edit now (the query posts or leaves the record).
    FieldLink(std::function<void()> refresh, std::function<void()> write);

    void setDataField(const QString& name);
    const QString& dataField() const { return fieldName_; }
    bool isBound() const { return dataSource() != nullptr; }

    // The field of an open query, or nullptr.
    db::Field* field() const;
    // Readies the field for a change by the control: the query enters edit
    // state. False, changing nothing, when the field cannot change (no open
    // query, unknown or read-only field, a read-only query).
    bool edit();
    // A change by the control could be stored now.
    bool canModify() const;

    // The record the field stands on: equal places are the same record of
    // the same opening of the same query (unbound, every place is equal).
    struct Place {
        const db::Query* query = nullptr;
        int opening = 0;
        int recNo = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };
    Place place() const;

    // The value to show.
    const QVariant& value() const { return value_; }
    // Reads the bound field again. False while the control is writing the
    // field itself: there is nothing new to show then.
    bool reload();
    // Stores a value: into the field when it can change (the query enters
    // edit state first), reading back what the field keeps. Unbound, or when
    // the field cannot change, the value is the control's own until the
    // field is read again. Throws db::Error when the field refuses it.
    void store(const QVariant& value);

protected:
    void recordChanged(db::Field* field) override;
    void updateData() override;

private:
    std::function<void()> refresh_;
    std::function<void()> write_;
    QString fieldName_;
    QVariant value_;
    bool writing_ = false;
};

} // namespace widgets
