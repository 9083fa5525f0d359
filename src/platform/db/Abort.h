#pragma once

#include <exception>

namespace db {

// The silent exception: a handler throws it to abandon the operation that
// raised its event (a before-post handler abandons the post, and with it the
// change of record or the command that caused the post). It carries no
// message; the application's top-level handler swallows it.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace db
