#pragma once

#include <functional>
#include <vector>

namespace db {

class DataLink;
class Field;
class Query;

// What bound controls attach to: a query and its notifications. Tells its
// links (the controls) first, then its own data-change handler.
//
// The data-change handler runs when a field changes (with that field) and
// when the whole record changes: open, close, a move, post, cancel, or the
// refresh after enableControls() (with nullptr). Handlers may set fields;
// that raises the event again for that field.
class DataSource {
public:
    using DataChangeHandler = std::function<void(DataSource&, Field*)>;

    explicit DataSource(Query* query = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    // Rebinding refreshes every link.
    void setQuery(Query* query);
    Query* query() const { return query_; }

    void setOnDataChange(DataChangeHandler handler) { onDataChange_ = std::move(handler); }

private:
    friend class DataLink;
    friend class Query;

    void dataChanged(Field* field);
    void stateChanged();
    void updateRecord();
    void attach(DataLink* link);
    void detach(DataLink* link);

    Query* query_ = nullptr;
    DataChangeHandler onDataChange_;
    std::vector<DataLink*> links_;
};

// The tie of one control to a data source (see widgets::FieldLink).
// Destroying a link detaches it without telling it anything.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    // Binding refreshes the link at once.
    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    // The query behind the data source, if any.
    Query* query() const;
    // Bound to an open query.
    bool isActive() const;

protected:
    friend class DataSource;
    // A field changed (the field), or the whole record (nullptr).
    virtual void recordChanged(Field* field) = 0;
    // The query changed state (opened, closed, began or ended an edit).
    virtual void stateChanged() {}
    // The query is about to post or leave the record: write pending edits.
    virtual void updateData() {}

private:
    DataSource* source_ = nullptr;
};

} // namespace db
