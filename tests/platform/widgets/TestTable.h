#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"

#include <QString>

// A table in memory with one query on it and a data source for controls.
// The process-wide format is the Russian one while it lives.
class TestTable {
public:
    TestTable(const QString& schema, const QString& sql)
        : saved_(format::settings())
    {
        format::settings() = format::russianSettings();
        connection.setConnectionString(QStringLiteral(":memory:"));
        connection.execute(schema);
        query.setSql(sql);
        query.open();
    }
    ~TestTable() { format::settings() = saved_; }

    db::Field& field(const char* name) { return query.fieldByName(QString::fromUtf8(name)); }

    // What the table holds, read past the query.
    QVariant stored(const QString& sql)
    {
        db::Query q(connection);
        q.setSql(sql);
        q.open();
        return q.field(0).value();
    }

    db::Connection connection;
    db::Query query{connection, QStringLiteral("P")};
    db::DataSource source{&query};

private:
    format::Settings saved_;
};
