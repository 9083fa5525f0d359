#pragma once

#include "platform/sheet/biff/Diagnostics.h"
#include "platform/sheet/biff/book/BiffSheet.h"
#include "platform/sheet/biff/record/BoundSheetRecord.h"
#include "platform/sheet/biff/record/SharedStringTable.h"
#include "platform/sheet/biff/stream/RecordReader.h"

namespace sheet::biff {

// Takes a sheet's records apart: the records before and after the cell
// table are kept as they are; ROW and cell records become the sheet's rows
// and cells, shared formulas are given to each of their cells. The records
// and formulas kept point into the stream, which the caller keeps alive.
class SheetReader {
public:
    static BiffSheet read(const BoundSheetRecord& entry, RecordReader::Cursor records, const SharedStringTable& strings,
                          Diagnostics& diagnostics);
};

// True for the records that make up a sheet's cell table.
bool isCellTableRecord(uint16_t sid);

} // namespace sheet::biff
