/*
 * Resolves the sheet references of formulas through the book's SUPBOOK and EXTERNSHEET records and
 * adds entries for new references. The constructor reads the records, sheets() maps an entry to a
 * range of this book's sheets, indexFor() finds or appends an entry, and store() writes the table
 * back into the globals only when indexFor() changed it.
 */
#include "platform/sheet/biff/convert/SheetRefTable.h"

#include "platform/sheet/biff/record/NameRecord.h"

namespace sheet::biff {
namespace {

constexpr uint16_t kMsoDrawingGroup = 0x00EB;
constexpr uint16_t kSst = 0x00FC;

// Where new link records go: before the names, drawings and strings that follow them.
qsizetype linkPosition(const QList<StreamRecord>& globals) {
    for (qsizetype i = 0; i < globals.size(); ++i) {
        const uint16_t s = globals[i].sid;
        if (s == NameRecord::kSid || s == kMsoDrawingGroup || s == kSst || s == sid::kEof) return i;
    }
    return globals.size();
}

} // namespace

// The first SUPBOOK of kind Self is this book; a later EXTERNSHEET record replaces the entries of
// an earlier one.
SheetRefTable::SheetRefTable(const BiffBook& book) : sheetCount_(int(book.sheets.size())) {
    for (const StreamRecord& r : book.globals) {
        if (r.sid == SupBookRecord::kSid) {
            supBooks_.append(SupBookRecord::read(r));
            if (selfBook_ < 0 && supBooks_.last().kind == SupBookRecord::Kind::Self) selfBook_ = int(supBooks_.size() - 1);
        } else if (r.sid == ExternSheetRecord::kSid) {
            entries_ = ExternSheetRecord::read(r).entries;
        }
    }
}

std::optional<std::pair<int, int>> SheetRefTable::sheets(uint16_t index) const {
    if (index >= entries_.size()) return std::nullopt;
    const ExternSheetRecord::Entry& e = entries_[index];
    if (e.supBook >= supBooks_.size() || supBooks_[e.supBook].kind != SupBookRecord::Kind::Self) return std::nullopt;
    // Example: with 3 sheets, an entry for sheets 1 to 2 gives (1, 2); one ending at sheet 3, or
    // pointing into another book, gives none.
    if (e.firstSheet < 0 || e.lastSheet < e.firstSheet || e.lastSheet >= sheetCount_) return std::nullopt;
    return std::make_pair(int(e.firstSheet), int(e.lastSheet));
}

uint16_t SheetRefTable::indexFor(int firstSheet, int lastSheet) {
    // A book without a self SUPBOOK gets one, counting the book's sheets.
    if (selfBook_ < 0) {
        SupBookRecord self;
        self.sheetCount = uint16_t(sheetCount_);
        supBooks_.append(self);
        selfBook_ = int(supBooks_.size() - 1);
        changed_ = true;
    }
    const ExternSheetRecord::Entry wanted{uint16_t(selfBook_), int16_t(firstSheet), int16_t(lastSheet)};
    // An equal entry is reused, so repeated references share one index.
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entries_[i] == wanted) return uint16_t(i);
    entries_.append(wanted);
    changed_ = true;
    return uint16_t(entries_.size() - 1);
}

void SheetRefTable::store(BiffBook& book) const {
    if (!changed_) return;
    QList<StreamRecord>& g = book.globals;
    const bool hadSupBook = std::any_of(g.begin(), g.end(), [](const StreamRecord& r) { return r.sid == SupBookRecord::kSid; });
    // The self SUPBOOK is inserted only into globals that hold no SUPBOOK at all.
    if (!hadSupBook) {
        const QByteArray data = supBooks_[selfBook_].serialize();
        g.insert(linkPosition(g), StreamRecord{SupBookRecord::kSid, data, {int(data.size())}, 0});
    }
    ExternSheetRecord table;
    table.entries = entries_;
    const QByteArray data = table.serialize();
    // An existing EXTERNSHEET record takes the new bytes, with its old pieces cleared.
    for (StreamRecord& r : g)
        if (r.sid == ExternSheetRecord::kSid) {
            r.data = data;
            r.pieces = {};
            return;
        }
    // After the last SUPBOOK (with its EXTERNNAMEs), or where links go.
    qsizetype at = linkPosition(g);
    for (qsizetype i = 0; i < g.size(); ++i)
        if (g[i].sid == SupBookRecord::kSid) at = i + 1;
    while (at < g.size() && g[at].sid == 0x0023) ++at;  // EXTERNNAME
    g.insert(at, StreamRecord{ExternSheetRecord::kSid, data, {int(data.size())}, 0});
}

} // namespace sheet::biff
