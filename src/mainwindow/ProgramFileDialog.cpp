#include "mainwindow/ProgramFileDialog.h"

#include "chapters/WindowSettings.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTreeView>

namespace {

const QString kSizeKeys = QStringLiteral("FileDlg");

} // namespace

ProgramFileDialog::ProgramFileDialog(QWidget* parent, const QString& name, AcceptMode mode)
    : QFileDialog(parent)
{
    setObjectName(name);
    setAcceptMode(mode);
    setFileMode(mode == AcceptOpen ? ExistingFile : AnyFile);
    setOption(DontUseNativeDialog);
    // Qt sizes these columns for English texts ("128.88 GB"): Russian sizes,
    // type names and dates were cut. The name column takes what is left.
    if (auto* view = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

void ProgramFileDialog::clearFileName()
{
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
}

QSize ProgramFileDialog::defaultSize() const
{
    const QFontMetrics metrics(font());
    QSize size(metrics.averageCharWidth() * 140, metrics.height() * 32);
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    return size;
}

void ProgramFileDialog::setVisible(bool visible)
{
    // Before the dialog is centred on its window: the size it will have.
    if (visible && !isVisible())
        RestoreWindowSize(*this, kSizeKeys, defaultSize());
    QFileDialog::setVisible(visible);
}

void ProgramFileDialog::done(int result)
{
    StoreWindowSize(*this, kSizeKeys);
    QFileDialog::done(result);
}
