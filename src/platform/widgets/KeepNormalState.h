#pragma once

class QWidget;

namespace widgets {

// Keeps a window that has neither a minimise nor a maximise button in its
// normal state: some window managers draw those buttons whatever the
// window's flags say (or minimise by a key), and a modal window minimised
// there leaves its program waiting behind a window nobody can see. A window
// minimised or maximised anyway comes back at once. The keeper belongs to
// the window.
void keepNormalState(QWidget* window);

} // namespace widgets
