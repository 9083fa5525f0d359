#pragma once

#include "platform/sheet/biff/book/BiffBook.h"
#include "platform/sheet/biff/record/ExternSheetRecord.h"
#include "platform/sheet/biff/record/SupBookRecord.h"

#include <optional>
#include <utility>

namespace sheet::biff {

// The EXTERNSHEET table as 3-D references use it: from an entry to the
// sheets of this workbook it spans, and back, adding entries for references
// a new formula makes.
class SheetRefTable {
public:
    explicit SheetRefTable(const BiffBook& book);

    // First and last sheet (BOUNDSHEET order) of an entry into this
    // workbook; nothing for an entry into another workbook or a deleted sheet.
    std::optional<std::pair<int, int>> sheets(uint16_t index) const;
    // The entry for a run of this workbook's sheets, added when missing.
    uint16_t indexFor(int firstSheet, int lastSheet);

    // Writes the table (and the SUPBOOK of this workbook it needs) into the
    // book's globals when entries were added.
    void store(BiffBook& book) const;

private:
    QList<ExternSheetRecord::Entry> entries_;
    QList<SupBookRecord> supBooks_;
    int selfBook_ = -1;
    int sheetCount_ = 0;
    bool changed_ = false;
};

} // namespace sheet::biff
