#pragma once

#include <QString>

namespace format {

// A stored text as a message may quote it: control characters (a NUL byte
// of a damaged value among them) shown as their visible pictures (␀, ␉ ...),
// so that nothing after them is lost on the way to the screen, and a text
// longer than maxLength cut there with "…".
QString visibleText(const QString& text, qsizetype maxLength = 80);

} // namespace format
