#pragma once

#include <QString>

#include <vector>

struct sqlite3;

namespace db {

class Query;

// A connection to one SQLite database file, named by a connection string:
// a SQLite URI (file:...?mode=rw) or a plain file name. A missing file is
// made only when a URI allows it (file:...?mode=rwc, or no mode at all);
// the program's template "file:%s?mode=rw" never makes one.
//
// Queries attach themselves when they are made on the connection and stay
// in that attachment order; opening a query connects when needed. The
// connection must outlive its queries. Single-threaded.
class Connection {
public:
    explicit Connection(QString name = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& name() const { return name_; }

    // The connection string of a template with one "%s" (the first line of
    // "connection.str", e.g. "file:%s?mode=rw") and a database file. The
    // characters that end a URI's path ('?', '#', '%') are escaped there.
    static QString connectionString(const QString& connectionTemplate, const QString& file);

    // Takes effect at the next open; an open connection is closed first.
    void setConnectionString(const QString& connectionString);
    const QString& connectionString() const { return connectionString_; }

    // Connects and checks that the file is a database; registers the
    // Cyrillic functions and collation (IcuExtensions.h). Throws db::Error
    // with SQLite's message on a missing, locked, damaged or foreign file.
    void open();
    // Closes every attached query (pending edits are dropped), then the file.
    void close();
    bool isConnected() const { return handle_ != nullptr; }

    // The attached queries in attachment order.
    const std::vector<Query*>& queries() const { return queries_; }

    // Runs a command text (one or more statements) as one unit: all of it is
    // written or, on an error, none of it. Returns the rows changed by the
    // last statement.
    int execute(const QString& sql);

    // The open handle; connects first when needed. For the data layer's own
    // statements.
    sqlite3* handle();

private:
    friend class Query;
    void attach(Query* query);
    void detach(Query* query);

    QString name_;
    QString connectionString_;
    sqlite3* handle_ = nullptr;
    std::vector<Query*> queries_;
};

} // namespace db
