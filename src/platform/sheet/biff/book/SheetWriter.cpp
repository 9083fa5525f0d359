/*
 * Writes one sheet's records. A sheet without a cell table gets only its kept leading records.
 * Otherwise the used rows are grouped into blocks, the kept records are copied with INDEX and
 * DIMENSIONS rebuilt, and the cell table follows block by block. INDEX is written before the
 * positions it holds exist, so those positions are saved as they are reached and patched into
 * INDEX at the end.
 */
#include "platform/sheet/biff/book/SheetWriter.h"

#include "platform/sheet/biff/book/CellRecordIds.h"
#include "platform/sheet/biff/record/DbCellRecord.h"
#include "platform/sheet/biff/record/DimensionsRecord.h"
#include "platform/sheet/biff/record/FixedCellRecord.h"
#include "platform/sheet/biff/record/IndexRecord.h"
#include "platform/sheet/biff/record/StringRecord.h"

#include <algorithm>
#include <vector>

namespace sheet::biff {
namespace {

// Rows per block: 70 used rows make blocks of 32, 32 and 6, with one DBCELL for each block.
constexpr int kRowsPerBlock = 32;
constexpr uint16_t kDefColWidth = 0x0055;
// The length of one ROW record as written, header included. A block's first DBCELL offset counts
// from the end of its first ROW record.
constexpr qsizetype kRowRecordSize = 4 + 16;

template <typename T>
void writeCellRecord(RecordWriter& out, CellKey key, uint16_t xf, auto setValue) {
    T r;
    r.cell = CellHeader{uint16_t(keyRow(key)), uint16_t(keyCol(key)), xf};
    setValue(r.value);
    r.write(out);
}

} // namespace

void SheetWriter::write(RecordWriter& out) {
    if (!sheet_.hasCellTable) {
        for (const StreamRecord& r : sheet_.before) out.write(r);
        return;
    }
    // Rows in use, in blocks of 32.
    // Both come in ascending order: merged, without repeats.
    std::vector<int> used;
    used.reserve(sheet_.rows.size() + sheet_.cells.size());
    for (const auto& [row, rec] : sheet_.rows) used.push_back(row);
    // Cells arrive grouped by row, so each cell row is added once per run. Both halves are then
    // sorted for inplace_merge, and unique drops rows that have both a ROW record and cells.
    const auto rowsEnd = used.size();
    for (const auto& [key, cell] : sheet_.cells)
        if (used.size() == rowsEnd || used.back() != keyRow(key)) used.push_back(keyRow(key));
    std::inplace_merge(used.begin(), used.begin() + qsizetype(rowsEnd), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (int row : used) {
        if (blocks_.empty() || blocks_.back().rows.size() == kRowsPerBlock) blocks_.push_back({});
        blocks_.back().rows.push_back(row);
    }
    for (const StreamRecord& r : sheet_.before) {
        if (r.sid == IndexRecord::kSid) {
            writeIndex(out);
            continue;
        }
        if (r.sid == DimensionsRecord::kSid) {
            writeDimensions(out);
            continue;
        }
        if (r.sid == kDefColWidth) defColWidthPos_ = out.pos();
        out.write(r);
    }
    writeCellTable(out);
    for (const StreamRecord& r : sheet_.after) out.write(r);

    // indexPos_ stays -1 when the kept records hold no INDEX, and then nothing is patched. Without
    // DEFCOLWIDTH, its saved position stays 0.
    if (indexPos_ >= 0) {
        // INDEX: the position of DEFCOLWIDTH and of every DBCELL, now known.
        out.patch32(indexPos_ + 4 + 12, uint32_t(defColWidthPos_));
        for (size_t i = 0; i < dbCellPos_.size(); ++i) out.patch32(indexPos_ + 4 + 16 + qsizetype(i) * 4, uint32_t(dbCellPos_[i]));
    }
}

// Used rows 3 to 70 give firstRow 3 and endRow 71. The DBCELL slots are zero placeholders, one per
// block, that write patches later.
void SheetWriter::writeIndex(RecordWriter& out) {
    IndexRecord index;
    if (!blocks_.empty()) {
        index.firstRow = uint32_t(blocks_.front().rows.front());
        index.endRow = uint32_t(blocks_.back().rows.back() + 1);
    }
    index.dbCellPos.resize(qsizetype(blocks_.size()));
    indexPos_ = out.pos();
    index.write(out);
}

// Rows come from the first and last cell keys, which relies on cells being kept in row order. Rows
// with a ROW record but no cells don't count. Cells at row 2 col 5 and row 9 col 1 give rows 2 to
// 10 and columns 1 to 6, ends exclusive.
void SheetWriter::writeDimensions(RecordWriter& out) const {
    DimensionsRecord d;
    if (!sheet_.cells.empty()) {
        int firstCol = 255, lastCol = 0;
        for (const auto& [key, cell] : sheet_.cells) {
            firstCol = std::min(firstCol, keyCol(key));
            lastCol = std::max(lastCol, keyCol(key));
        }
        d.firstRow = uint32_t(keyRow(sheet_.cells.begin()->first));
        d.endRow = uint32_t(keyRow(sheet_.cells.rbegin()->first) + 1);
        d.firstCol = uint16_t(firstCol);
        d.endCol = uint16_t(lastCol + 1);
    }
    d.write(out);
}

void SheetWriter::writeCellTable(RecordWriter& out) {
    // Rows, cells and blocks all go in ascending order: one cursor through each.
    auto cell = sheet_.cells.begin();
    auto rowRecord = sheet_.rows.begin();
    std::vector<std::pair<decltype(cell), decltype(cell)>> cellsOf;  // a block's rows' cells
    for (const Block& block : blocks_) {
        const qsizetype firstRowPos = out.pos();
        cellsOf.clear();
        for (int row : block.rows) {
            while (rowRecord != sheet_.rows.end() && rowRecord->first < row) ++rowRecord;
            // A used row without a kept ROW record gets a default one.
            RowRecord rec = rowRecord != sheet_.rows.end() && rowRecord->first == row ? rowRecord->second : RowRecord{};
            rec.row = uint16_t(row);
            while (cell != sheet_.cells.end() && keyRow(cell->first) < row) ++cell;
            const auto first = cell;
            while (cell != sheet_.cells.end() && keyRow(cell->first) == row) ++cell;
            const auto end = cell;
            cellsOf.emplace_back(first, end);
            if (first != end) {
                rec.firstCol = uint16_t(keyCol(first->first));
                rec.endCol = uint16_t(keyCol(std::prev(end)->first) + 1);
            } else {
                rec.firstCol = rec.endCol = 0;
            }
            rec.write(out);
        }
        DbCellRecord db;
        // The first offset counts from the end of the block's first ROW record, and each later one
        // from the start of the previous row's cells. ROW records at 1000 and 1020 with the first
        // cells at 1040 give an offset of 20. An empty row gets 0 and leaves the reference where
        // it was.
        qsizetype reference = firstRowPos + kRowRecordSize;
        for (const auto& [first, end] : cellsOf) {
            if (first == end) {
                db.cellOffsets.append(0);
                continue;
            }
            db.cellOffsets.append(uint16_t(out.pos() - reference));
            reference = out.pos();
            for (auto it = first; it != end; ++it) writeCell(out, it->first, it->second);
        }
        dbCellPos_.push_back(out.pos());
        db.firstRowOffset = uint32_t(out.pos() - firstRowPos);
        db.write(out);
    }
}

void SheetWriter::writeCell(RecordWriter& out, CellKey key, const BiffCell& c) {
    switch (c.type) {
    case BiffCell::Type::Blank:
        writeCellRecord<BlankRecord>(out, key, c.xf, [](NoPayload&) {});
        return;
    case BiffCell::Type::Number: {
        uint32_t rk = 0;
        // Numbers that Rk::encode accepts go out as RK, and the rest as NUMBER.
        if (Rk::encode(c.number, rk))
            writeCellRecord<RkRecord>(out, key, c.xf, [&](RkPayload& p) { p.rk = rk; });
        else
            writeCellRecord<NumberRecord>(out, key, c.xf, [&](NumberPayload& p) { p.number = c.number; });
        return;
    }
    case BiffCell::Type::Text:
        // Indexes are consumed in write order, and at throws std::out_of_range when they run out.
        writeCellRecord<LabelSstRecord>(out, key, c.xf, [&](SstIndexPayload& p) { p.index = strings_.at(nextString_++); });
        return;
    case BiffCell::Type::Bool:
    case BiffCell::Type::Error:
        writeCellRecord<BoolErrRecord>(out, key, c.xf, [&](BoolErrPayload& p) {
            p.value = c.code;
            p.isError = c.type == BiffCell::Type::Error;
        });
        return;
    case BiffCell::Type::Formula: break;
    }
    // The formula is followed by any ARRAY records anchored at its cell, then kept table records
    // whose offset converts to this key, then a STRING record when the cached result is text.
    FormulaRecord f;
    f.cell = CellHeader{uint16_t(keyRow(key)), uint16_t(keyCol(key)), c.xf};
    f.result = c.result;
    f.flags = c.formulaFlags;
    f.formula = c.formula;
    f.write(out);
    const int row = keyRow(key), col = keyCol(key);
    for (const ArrayRecord& a : sheet_.arrays)
        if (a.range.firstRow == row && a.range.firstCol == col) a.write(out);
    for (const StreamRecord& t : sheet_.tables)
        if (CellKey(t.offset) == key) out.write(t);
    if (c.result.kind == FormulaResult::Text) {
        StringRecord s;
        s.text = c.resultText;
        s.write(out);
    }
}

} // namespace sheet::biff
