#pragma once

#include "platform/sheet/biff/book/BiffSheet.h"
#include "platform/sheet/biff/stream/RecordWriter.h"

#include <vector>

namespace sheet::biff {

// Writes one sheet: its kept records with INDEX and DIMENSIONS made anew,
// and its cell table in blocks of 32 rows, each closed by a DBCELL.
// `stringIndex` gives the shared-string index of each text cell, in cell order.
class SheetWriter {
public:
    SheetWriter(const BiffSheet& sheet, const std::vector<uint32_t>& stringIndex) : sheet_(sheet), strings_(stringIndex) {}
    void write(RecordWriter& out);

private:
    struct Block {
        std::vector<int> rows;
    };
    void writeIndex(RecordWriter& out);
    void writeDimensions(RecordWriter& out) const;
    void writeCellTable(RecordWriter& out);
    void writeCell(RecordWriter& out, CellKey key, const BiffCell& c);

    const BiffSheet& sheet_;
    const std::vector<uint32_t>& strings_;
    size_t nextString_ = 0;
    std::vector<Block> blocks_;
    qsizetype indexPos_ = -1;
    qsizetype defColWidthPos_ = 0;
    std::vector<qsizetype> dbCellPos_;
};

} // namespace sheet::biff
