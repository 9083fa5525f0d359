#pragma once

#include "platform/sheet/biff/book/BiffCell.h"
#include "platform/sheet/biff/book/SortedTable.h"
#include "platform/sheet/biff/record/ArrayRecord.h"
#include "platform/sheet/biff/record/RowRecord.h"
#include "platform/sheet/biff/stream/StreamRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace sheet::biff {

// One sheet of a workbook file: its records around the cell table, kept as
// read, and the cell table itself (rows and cells) taken apart so it can be
// changed and written anew. Chart and macro sheets keep all their records in
// `before` and have no cell table.
class BiffSheet {
public:
    QString name;
    uint8_t visibility = 0;
    uint8_t kind = 0;  // BOUNDSHEET sheet kind: 0 worksheet
    bool hasCellTable = true;

    QList<StreamRecord> before;  // BOF ... the records before the rows (INDEX and DIMENSIONS are rewritten)
    QList<StreamRecord> after;   // the records after the rows ... EOF

    SortedTable<int, RowRecord> rows;    // ROW records by row
    SortedTable<CellKey, BiffCell> cells;
    QList<ArrayRecord> arrays;        // array formulas, written after their first cell
    QList<StreamRecord> tables;       // TABLE records, written after their first cell, whose CellKey `offset` holds

    // The sheet with its records and rows but no cells (nor the array and
    // table records that go with them), for cells written anew.
    BiffSheet withoutCells() const {
        BiffSheet s;
        s.name = name;
        s.visibility = visibility;
        s.kind = kind;
        s.hasCellTable = hasCellTable;
        s.before = before;
        s.after = after;
        s.rows = rows;
        return s;
    }

    // The first record of a type in `before` or `after`, parsed.
    template <typename T>
    std::optional<T> find() const {
        for (const QList<StreamRecord>* list : {&before, &after})
            for (const StreamRecord& r : *list)
                if (r.sid == T::kSid) return T::read(r);
        return std::nullopt;
    }
    // All records of a type in `after`, parsed.
    template <typename T>
    QList<T> findAll() const {
        QList<T> out;
        for (const StreamRecord& r : after)
            if (r.sid == T::kSid) out.append(T::read(r));
        return out;
    }
    // Replaces the first record of the type where it stands, or inserts it
    // before the first record of `beforeSid` in the given list (at its end
    // before EOF when there is none).
    void put(uint16_t sid, const QByteArray& data, bool inAfter, uint16_t beforeSid);
    // Removes every record of the type from both lists.
    void removeAll(uint16_t sid);

    BiffCell* cell(int row, int col) {
        auto it = cells.find(cellKey(row, col));
        return it == cells.end() ? nullptr : &it->second;
    }
    const BiffCell* cell(int row, int col) const {
        auto it = cells.find(cellKey(row, col));
        return it == cells.end() ? nullptr : &it->second;
    }
};

} // namespace sheet::biff
