#pragma once

#include "platform/db/DataSource.h"

#include <QString>

#include <functional>

namespace db {
class Field;
}

namespace widgets {

// The tie of one data-aware control to one field of a data source: tells the
// control when to show the field again and when to write its pending edit.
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

protected:
    void recordChanged(db::Field* field) override;
    void updateData() override;

private:
    std::function<void()> refresh_;
    std::function<void()> write_;
    QString fieldName_;
};

} // namespace widgets
