#pragma once

#include "platform/widgets/QueryTableModel.h"

#include <QPointer>
#include <QTableView>

namespace db {
class DataSource;
}

namespace widgets {

class ControlEvents;

// A grid over a data source (QueryTableModel), or over any other model set
// with setModel() (an in-memory table). Cells are edited in place; rows are
// never inserted or deleted through the grid.
//
// Over a data source the grid and the query keep the same current record:
// moving in the grid moves the query, which posts a pending edit first. A
// before-post handler that abandons the post (db::Abort) keeps the grid, its
// current cell and its highlighted row, on the record that was being edited.
//
// The arrow keys move within the grid; Tab and Shift+Tab leave it, also from
// a cell being edited (which is stored first), so the current record changes
// only by arrows and the mouse. Shift+F10 opens the grid's popup menu at the
// current cell, as the Menu key does.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    void setColumns(const QList<GridColumn>& columns);
    QueryTableModel* queryModel() const { return model_; }

    // Stores the cell being edited, if any, and closes its editor.
    void commitEdit();
    bool isEditingCell() const { return editor_ != nullptr; }

    ControlEvents* events() const { return events_; }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void followQuery(int row);
    // The highlighted row is the current one.
    void highlightCurrentRow();

    QueryTableModel* model_;
    ControlEvents* events_;
    QPointer<QWidget> editor_;
    bool following_ = false;

    friend class GridDelegate;
};

} // namespace widgets
