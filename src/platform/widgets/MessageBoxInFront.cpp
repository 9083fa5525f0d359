#include "platform/widgets/MessageBoxInFront.h"

#include "platform/widgets/KeepNormalState.h"

#include <QMessageBox>

namespace widgets {

int execInFront(QMessageBox& box)
{
    box.setWindowModality(Qt::ApplicationModal);
    // The books, the picker and the tool windows stay on top: a box under
    // them would be hidden while it holds the focus, and Enter would answer
    // a question nobody saw.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    keepNormalState(&box);
    return box.exec();
}

} // namespace widgets
