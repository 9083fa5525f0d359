#pragma once

#include <QString>

namespace db {

// What the text of a SELECT tells about its rows, read without SQLite:
// whether each row is one row of one table, so that the row's identity can
// be selected along with it and edits can be written back.
class SelectShape {
public:
    explicit SelectShape(const QString& sql);

    // A plain SELECT over one table: no DISTINCT, grouping, aggregate,
    // compound, join or comma-join, WITH or VALUES at its top level.
    bool isSingleTableRows() const { return singleTableRows_; }

    // The text with the row identity selected as the first column, named
    // rowIdColumn(). Only for isSingleTableRows().
    QString withRowId() const;
    static QString rowIdColumn();

private:
    QString sql_;
    int selectEnd_ = -1; // index just past the leading SELECT
    bool singleTableRows_ = false;
};

} // namespace db
