#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

#include <optional>

namespace widgets {

// An in-memory table of rows for a grid, with typed columns: texts (with an
// optional greatest length) and money amounts (four decimals, shown by a
// display format). A value that a column cannot take is refused.
class MemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { Text, Money };
    struct Column {
        QString name;
        QString title;
        Kind kind = Kind::Text;
        int maxLength = 0;      // texts: 0 for no limit
        QString displayFormat;  // money: as "0.00"
    };

    explicit MemTableModel(QList<Column> columns, QObject* parent = nullptr);

    int columnIndex(const QString& name) const;

    void clear();
    // Adds a row at the end; nothing is added when a value does not fit its
    // column (returns -1), else returns the new row.
    int appendRow(const QVariantList& values = {});
    // Moves a row to another place; false when either is out of range.
    bool moveRow(int from, int to);

    QVariant value(int row, int column) const;
    // A text for a money column is read with the process-wide format; an
    // empty text is null. False, changing nothing, when it does not fit.
    bool setValue(int row, int column, const QVariant& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    std::optional<QVariant> converted(int column, const QVariant& value) const;

    QList<Column> columns_;
    QList<QVariantList> rows_;
};

} // namespace widgets
