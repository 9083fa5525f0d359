#pragma once

#include "platform/db/DataSource.h"

#include <functional>
#include <utility>

namespace db {

// Runs a function after the controls bound to a data source were told that
// its record changed: opened, closed, moved, refreshed, or a field set. For
// code that follows a record without being a control itself.
class RecordWatch : public DataLink {
public:
    explicit RecordWatch(std::function<void()> onChange)
        : onChange_(std::move(onChange))
    {
    }

protected:
    void recordChanged(Field*) override
    {
        if (onChange_)
            onChange_();
    }

private:
    std::function<void()> onChange_;
};

} // namespace db
