#pragma once

namespace documents {

// Whether a document can be made of the open project now: its figures must
// be the window's, so not while the estimate cannot be calculated. When it
// cannot, says why in a message and returns false. Every document command
// asks before it makes anything.
bool ReadyForDocument();

} // namespace documents
