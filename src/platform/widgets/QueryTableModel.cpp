/*
 * Shows a db::Query's records as rows through the DataLink base, which supplies the query and
 * calls recordChanged. Model row r is record number r + 1. rows_ holds the count last announced to
 * views, and recordChanged compares the live count with it to choose between a full reset and
 * dataChanged. currentRowChanged follows column setup and every record change.
 */
#include "platform/widgets/QueryTableModel.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/format/NumberText.h"

namespace widgets {

QueryTableModel::QueryTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void QueryTableModel::setDataSource(db::DataSource* source)
{
    db::DataLink::setDataSource(source);
}

void QueryTableModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    // rows_ is refreshed only inside a reset, so rowCount always matches what views were last
    // told.
    rows_ = activeCount();
    endResetModel();
    const db::Query* q = query();
    emit currentRowChanged(q && q->isActive() ? q->recNo() - 1 : -1);
}

int QueryTableModel::activeCount() const
{
    const db::Query* q = query();
    return q && q->isActive() ? q->recordCount() : 0;
}

int QueryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    db::Query* q = query();
    // The live count is checked, because rows_ can lag behind the query until the next
    // recordChanged.
    if (!q || !index.isValid() || index.row() >= activeCount())
        return QVariant();
    const GridColumn& column = columns_.at(index.column());
    const db::Field* f = q->findField(column.field);
    if (!f)
        return QVariant();
    const QVariant v = f->valueAt(index.row() + 1);
    // Only the display role applies the column's format to numbers; the edit role and other values
    // get db::toText.
    if (role == Qt::DisplayRole && db::isNumber(v) && !column.displayFormat.isEmpty())
        return format::formatFloat(column.displayFormat, v.toDouble());
    return db::toText(v);
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < columns_.size() ? QVariant(columns_[section].title) : QVariant();
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    db::Query* q = query();
    // A cell is editable only when the query allows changes and the field exists and is writable.
    if (q && index.isValid() && q->canModify()) {
        const db::Field* f = q->findField(columns_.at(index.column()).field);
        if (f && !f->isReadOnly())
            result |= Qt::ItemIsEditable;
    }
    return result;
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    db::Query* q = query();
    if (role != Qt::EditRole || !q || !q->isActive() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The query is moved to the edited record first, as the field writes to the current record.
    if (q->recNo() != index.row() + 1)
        q->setRecNo(index.row() + 1);
    db::Field& f = q->fieldByName(columns_.at(index.column()).field);
    try {
        f.setAsString(value.toString());
    } catch (const db::Error& e) {
        if (e.code() == db::Error::Mismatch)
            return false;
        throw;
    }
    return true;
}

void QueryTableModel::recordChanged(db::Field* field)
{
    const int count = activeCount();
    // A changed count resets the model; otherwise, with a field given and a current record, only
    // that row is refreshed, else every row.
    if (count != rows_) {
        beginResetModel();
        rows_ = count;
        endResetModel();
    } else if (count > 0 && !columns_.isEmpty()) {
        const db::Query* q = query();
        const int current = q->recNo() - 1;
        if (field && current >= 0)
            emit dataChanged(index(current, 0), index(current, int(columns_.size()) - 1));
        else
            emit dataChanged(index(0, 0), index(count - 1, int(columns_.size()) - 1));
    }
    const db::Query* q = query();
    emit currentRowChanged(q && q->isActive() ? q->recNo() - 1 : -1);
}

} // namespace widgets
