/*
 * Stores grid rows as lists of QVariant, one entry per column, and sends every write (appendRow,
 * setValue, and setData through setValue) through converted. converted either normalises a value
 * for its column or refuses it, and a refused value leaves the row as it was. Text columns keep
 * strings within maxLength; money columns hold a double rounded to four decimals, or null. Row
 * changes are wrapped in the model's begin/end notifications so attached views stay in step, and
 * data turns stored amounts back into text: plain for editing, formatted for display.
 */
#include "platform/widgets/MemTableModel.h"

#include "platform/format/NumberText.h"

#include <cmath>

namespace widgets {

MemTableModel::MemTableModel(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
{
}

int MemTableModel::columnIndex(const QString& name) const
{
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// A null value passes for every kind of column. A money value is rounded to four decimals:
// "12.34567" gives 123456.7 after multiplying by 10000, which rounds to 123457, then 12.3457.
std::optional<QVariant> MemTableModel::converted(int column, const QVariant& value) const
{
    const Column& c = columns_.at(column);
    if (value.isNull())
        return QVariant();
    if (c.kind == Kind::Text) {
        const QString text = value.toString();
        if (c.maxLength > 0 && text.size() > c.maxLength)
            return std::nullopt;
        return QVariant(text);
    }
    double amount = 0;
    // Text is parsed with format::strToFloat, and blank or whitespace-only text counts as null
    // rather than a refusal; other types use QVariant's own conversion to double.
    if (value.typeId() == QMetaType::QString) {
        if (value.toString().trimmed().isEmpty())
            return QVariant();
        const std::optional<double> parsed = format::strToFloat(value.toString());
        if (!parsed)
            return std::nullopt;
        amount = *parsed;
    } else {
        bool ok = false;
        amount = value.toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Infinity and NaN are refused, so a stored amount is always finite or null.
    if (!std::isfinite(amount))
        return std::nullopt;
    return QVariant(std::round(amount * 10000) / 10000);
}

void MemTableModel::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int MemTableModel::appendRow(const QVariantList& values)
{
    QVariantList row;
    for (int c = 0; c < columns_.size(); ++c) {
        // values.value(c) yields a null QVariant past the end of the list, so a short or empty
        // list fills the rest with nulls, which every column accepts.
        const std::optional<QVariant> v = converted(c, values.value(c));
        if (!v)
            return -1;
        row.append(*v);
    }
    const int at = int(rows_.size());
    beginInsertRows(QModelIndex(), at, at);
    rows_.append(row);
    endInsertRows();
    return at;
}

bool MemTableModel::moveRow(int from, int to)
{
    if (from < 0 || to < 0 || from >= rows_.size() || to >= rows_.size())
        return false;
    if (from == to)
        return true;
    // The destination given to beginMoveRows counts rows before the move, so moving down needs to
    // + 1: moving row 1 to 3 passes 4, while QList::move lands it at index 3.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    rows_.move(from, to);
    endMoveRows();
    return true;
}

QVariant MemTableModel::value(int row, int column) const
{
    // An out-of-range row or column yields a null QVariant rather than failing.
    return rows_.value(row).value(column);
}

bool MemTableModel::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size())
        return false;
    const std::optional<QVariant> v = converted(column, value);
    if (!v)
        return false;
    rows_[row][column] = *v;
    emit dataChanged(index(row, column), index(row, column));
    return true;
}

int MemTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int MemTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QVariant v = value(index.row(), index.column());
    const Column& c = columns_.at(index.column());
    // Null cells show as an empty string in both roles.
    if (c.kind == Kind::Text || v.isNull())
        return v.isNull() ? QVariant(QString()) : v;
    // The edit role gets the plain number text, so an editor's result goes back through strToFloat
    // in setValue without the display format in the way.
    if (role == Qt::EditRole || c.displayFormat.isEmpty())
        return format::floatToStr(v.toDouble());
    return format::formatFloat(c.displayFormat, v.toDouble());
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < columns_.size() ? QVariant(columns_[section].title) : QVariant();
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
}

bool MemTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return role == Qt::EditRole && index.isValid() && setValue(index.row(), index.column(), value);
}

bool MemTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rows_.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    rows_.remove(row, count);
    endRemoveRows();
    return true;
}

} // namespace widgets
