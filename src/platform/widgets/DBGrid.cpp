#include "platform/widgets/DBGrid.h"

#include "platform/db/Abort.h"
#include "platform/db/Query.h"
#include "platform/widgets/ControlEvents.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace widgets {

// Remembers the open cell editor so that the grid can store it on demand.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DBGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        grid_->editor_ = editor;
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (grid_->editor_ == editor)
            grid_->editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    DBGrid* grid_;
};

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new QueryTableModel(this))
    , events_(new ControlEvents(this))
{
    setItemDelegate(new GridDelegate(this));
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    horizontalHeader()->setStretchLastSection(true);
    events_->watch(this);
    connect(model_, &QueryTableModel::currentRowChanged, this, &DBGrid::followQuery);
}

void DBGrid::setDataSource(db::DataSource* source)
{
    model_->setDataSource(source);
}

void DBGrid::setColumns(const QList<GridColumn>& columns)
{
    model_->setColumns(columns);
}

void DBGrid::commitEdit()
{
    if (!editor_)
        return;
    QWidget* editor = editor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DBGrid::followQuery(int row)
{
    if (model() != model_ || row == currentIndex().row())
        return;
    const QScopedValueRollback<bool> guard(following_, true);
    if (row < 0) {
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(model_->index(row, std::max(currentIndex().column(), 0)));
}

void DBGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    highlightCurrentRow();
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // Where the Menu key opens it: at the current cell.
        const QPoint at = inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at), event->modifiers());
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    QTableView::keyPressEvent(event);
    highlightCurrentRow();
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in a cell would open the next cell, on the next record at a row's
    // end: it leaves the grid instead, as Tab on the grid does.
    const bool leaving = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, leaving ? QAbstractItemDelegate::NoHint : hint);
    if (leaving)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void DBGrid::highlightCurrentRow()
{
    // A click or a key selects the row it goes to around the attempt to
    // make that row current: when the query refused the move, the highlight
    // would stay there while the grid stays on the record being edited.
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isRowSelected(current.row(), {}))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    db::Query* q = model_->query();
    if (following_ || model() != model_ || !current.isValid() || !q || !q->isActive()
        || q->recNo() == current.row() + 1)
        return;
    try {
        q->setRecNo(current.row() + 1);
    } catch (const db::Abort&) {
        followQuery(q->recNo() - 1); // the move was abandoned
    } catch (...) {
        followQuery(q->recNo() - 1);
        throw;
    }
}

} // namespace widgets
