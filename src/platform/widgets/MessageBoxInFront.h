#pragma once

class QMessageBox;

namespace widgets {

// Runs a message box of the whole program: modal to every window and in
// front of all of them, those kept on top included, whichever window asked,
// and with the keyboard focus (a modal window is activated as it opens); it
// cannot be minimised out of sight. It is kept on top only while it is open:
// nothing of it outlives the call.
// Returns what QMessageBox::exec() returns.
int execInFront(QMessageBox& box);

} // namespace widgets
