#pragma once

#include <QString>

namespace shell {

// A system error (an errno value) in the user's words: a short Russian text
// for the common ones, the system's own text for the rest.
QString systemErrorText(int code);

} // namespace shell
