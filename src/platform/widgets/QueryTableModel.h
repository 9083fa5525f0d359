#pragma once

#include "platform/db/DataSource.h"

#include <QAbstractTableModel>
#include <QList>

namespace db {
class Query;
}

namespace widgets {

// A column of a grid: the field shown, its title, and a number display
// format (empty: the field's text form).
struct GridColumn {
    QString field;
    QString title;
    QString displayFormat;
};

// The rows of a query as a table model, one row per record. Cells of
// writable fields are editable: an edit goes to the query's current record
// (the query enters edit state) and stays pending until the query posts or
// moves. Rows are never inserted or removed through the model.
class QueryTableModel : public QAbstractTableModel, private db::DataLink {
    Q_OBJECT
public:
    explicit QueryTableModel(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::Query* query() const { return db::DataLink::query(); }
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A text that the field cannot take is refused (false), the record
    // unchanged.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The query's current record changed: its row, -1 for none.
    void currentRowChanged(int row);

private:
    void recordChanged(db::Field* field) override;
    int activeCount() const;

    QList<GridColumn> columns_;
    int rows_ = 0;
};

} // namespace widgets
