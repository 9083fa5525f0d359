/*
 * Ties a query to its bound controls through two lists of back-pointers: the query lists its data
 * sources, and each source lists its links. Each side detaches itself when destroyed and nulls the
 * other side's pointer, so neither calls into a destroyed object. Notifications go through
 * eachAttached, so a link detached while others are being told is not told afterwards.
 */
#include "platform/db/DataSource.h"

#include "platform/db/EachAttached.h"
#include "platform/db/Query.h"

namespace db {

DataSource::DataSource(Query* query)
{
    setQuery(query);
}

DataSource::~DataSource()
{
    if (query_)
        query_->detach(this);
    // Nulling source_ keeps each surviving link's destructor from calling detach on this destroyed
    // source.
    for (DataLink* link : links_)
        link->source_ = nullptr;
}

void DataSource::setQuery(Query* query)
{
    if (query == query_)
        return;
    if (query_)
        query_->detach(this);
    query_ = query;
    if (query_)
        query_->attach(this);
    // Rebinding, even to nullptr, refreshes the links: first their state, then the whole record.
    stateChanged();
    dataChanged(nullptr);
}

void DataSource::dataChanged(Field* field)
{
    // Links are refreshed before the handler runs.
    eachAttached(links_, [field](DataLink& link) { link.recordChanged(field); });
    if (onDataChange_)
        onDataChange_(*this, field);
}

void DataSource::stateChanged()
{
    eachAttached(links_, [](DataLink& link) { link.stateChanged(); });
}

void DataSource::updateRecord()
{
    eachAttached(links_, [](DataLink& link) { link.updateData(); });
}

void DataSource::attach(DataLink* link)
{
    links_.push_back(link);
}

void DataSource::detach(DataLink* link)
{
    detachFrom(links_, link);
}

DataLink::~DataLink()
{
    if (source_)
        source_->detach(this);
}

void DataLink::setDataSource(DataSource* source)
{
    if (source == source_)
        return;
    if (source_)
        source_->detach(this);
    source_ = source;
    if (source_)
        source_->attach(this);
    stateChanged();
    recordChanged(nullptr);
}

Query* DataLink::query() const
{
    return source_ ? source_->query() : nullptr;
}

bool DataLink::isActive() const
{
    const Query* q = query();
    return q && q->isActive();
}

} // namespace db
