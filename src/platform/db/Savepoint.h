#pragma once

struct sqlite3;

namespace db {

// A unit of work: everything run between construction and commit() is
// written at once or not at all. Without commit() the destructor rolls back.
// Savepoints nest; the outermost one commits to the file.
class Savepoint {
public:
    explicit Savepoint(sqlite3* handle);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void commit();

private:
    sqlite3* handle_;
    bool done_ = false;
};

} // namespace db
