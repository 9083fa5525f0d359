#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QStringList>

// Writes down, in order, what a query tells: its events and what its bound
// controls hear ("change:Name" for a field, "change:*" for the record).
class EventLog : public db::DataLink {
public:
    explicit EventLog(db::Query& query)
        : source_(&query)
    {
        setDataSource(&source_);
        entries.clear();
        const auto note = [this](const char* what) {
            return [this, what](db::Query&) { entries << QString::fromLatin1(what); };
        };
        query.setHandler(db::Query::BeforePost, note("BeforePost"));
        query.setHandler(db::Query::AfterPost, note("AfterPost"));
        query.setHandler(db::Query::AfterEdit, note("AfterEdit"));
        query.setHandler(db::Query::AfterOpen, note("AfterOpen"));
    }

    db::DataSource& source() { return source_; }
    QStringList take()
    {
        QStringList taken = entries;
        entries.clear();
        return taken;
    }

    QStringList entries;

protected:
    void recordChanged(db::Field* field) override
    {
        entries << QStringLiteral("change:") + (field ? field->name() : QStringLiteral("*"));
    }
    void updateData() override { entries << QStringLiteral("update"); }

private:
    db::DataSource source_;
};
