/*
 * Builds the workbook stream from a book and puts it into the container. The globals are copied
 * record by record, with BOUNDSHEET, SST, EXTSST and FILEPASS replaced or dropped. The sheets
 * follow, and each BOUNDSHEET's offset field is patched once its sheet's position is known.
 */
#include "platform/sheet/biff/book/BookWriter.h"

#include "platform/sheet/biff/book/BookReader.h"
#include "platform/sheet/biff/book/NewWorkbook.h"
#include "platform/sheet/biff/book/SheetWriter.h"
#include "platform/sheet/biff/crypto/StreamCipher.h"
#include "platform/sheet/biff/record/BoundSheetRecord.h"
#include "platform/sheet/biff/record/SupBookRecord.h"

namespace sheet::biff {
namespace {

// Small workbook streams go into the container's mini stream, which some
// readers of Excel files do not expect: keep the stream at least this long.
constexpr qsizetype kMinStreamSize = 4096;

constexpr uint16_t kTabId = 0x013D;

// The records whose content follows from the number of sheets.
StreamRecord withSheetCount(const StreamRecord& r, size_t sheets) {
    // TABID holds one 16-bit id per sheet. When its length does not match the sheet count it is
    // rewritten as 1..n; for three sheets that is six bytes holding ids 1, 2 and 3.
    if (r.sid == kTabId && r.data.size() != qsizetype(sheets) * 2) {
        ByteWriter ids;
        for (size_t i = 1; i <= sheets; ++i) ids.u16(uint16_t(i));
        return StreamRecord{r.sid, ids.take(), {}, r.offset};
    }
    // A four-byte SUPBOOK is read as the book's own SUPBOOK, and its sheet count is made to match
    // the sheets written.
    if (r.sid == SupBookRecord::kSid && r.data.size() == 4) {
        SupBookRecord self = SupBookRecord::read(r);
        if (self.kind == SupBookRecord::Kind::Self && self.sheetCount != sheets) {
            self.sheetCount = uint16_t(sheets);
            return StreamRecord{r.sid, self.serialize(), {}, r.offset};
        }
    }
    return r;
}

void writeBoundSheets(RecordWriter& out, const BiffBook& book, std::vector<qsizetype>& positions) {
    for (const BiffSheet& s : book.sheets) {
        BoundSheetRecord r;
        r.visibility = s.visibility;
        r.kind = s.kind;
        r.name = s.name;
        // Each BOUNDSHEET's position is kept so that its stream offset can be patched once the
        // sheet has been written.
        positions.push_back(out.pos());
        r.write(out);
    }
}

} // namespace

QByteArray BookWriter::workbookStream(const BiffBook& source, const EncryptionKey* key) {
    const BiffBook* bookPtr = &source;
    BiffBook fresh;
    if (!source.hasGlobals()) {
        fresh = NewWorkbook::globalsFor(source);
        bookPtr = &fresh;
    }
    const BiffBook& book = *bookPtr;

    // First pass: the shared strings of every text cell, in the order the sheets write them.
    SharedStringTable strings;
    // The string indexes are gathered before anything is written, because SST is written before
    // the sheets; each sheet's list follows the order of its cells.
    std::vector<std::vector<uint32_t>> stringIndex(book.sheets.size());
    for (size_t i = 0; i < book.sheets.size(); ++i)
        for (const auto& [k, c] : book.sheets[i].cells)
            if (c.type == BiffCell::Type::Text) stringIndex[i].push_back(strings.add(c.text));

    RecordWriter out;
    std::vector<qsizetype> boundSheetPos;
    bool sheetsWritten = false, stringsWritten = false;
    for (const StreamRecord& r : book.globals) {
        switch (r.sid) {
        case sid::kBoundSheet:
            // The first BOUNDSHEET writes one record per sheet of the book and later ones are
            // skipped, so the count follows the book's sheets, not the old globals.
            if (!sheetsWritten) writeBoundSheets(out, book, boundSheetPos);
            sheetsWritten = true;
            continue;
        case SharedStringTable::kSid:
            strings.write(out);
            stringsWritten = true;
            continue;
        case SharedStringTable::kExtSstSid:
        // EXTSST holds offsets into the old SST, and FILEPASS the old encryption, so neither is
        // copied.
        case sid::kFilePass: continue;
        case sid::kEof:
            // Globals that lack a BOUNDSHEET or an SST get them here, just before EOF.
            if (!sheetsWritten) writeBoundSheets(out, book, boundSheetPos);
            if (!stringsWritten) strings.write(out);
            sheetsWritten = stringsWritten = true;
            break;
        default: break;
        }
        out.write(withSheetCount(r, book.sheets.size()));
        if (r.sid == sid::kBof && key) out.write(sid::kFilePass, key->filePassData());
    }
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        // The offset field starts after the four-byte record header. It receives the position of
        // the sheet's BOF, which is written next.
        out.patch32(boundSheetPos[i] + 4, uint32_t(out.pos()));
        SheetWriter(book.sheets[i], stringIndex[i]).write(out);
    }
    QByteArray stream = std::move(out.stream());
    // Padding is added before encryption, so it is encrypted along with the rest.
    if (stream.size() < kMinStreamSize) stream.append(kMinStreamSize - stream.size(), '\0');
    if (key) applyStreamCipher(stream, *key);
    return stream;
}

namespace {

CompoundFile containerFor(const BiffBook& book, const EncryptionKey* key) {
    CompoundFile file = book.container;
    QString name = workbookStreamName(file);
    if (name.isEmpty()) name = QStringLiteral("Workbook");
    file.setStream(name, BookWriter::workbookStream(book, key));
    return file;
}

} // namespace

QByteArray BookWriter::write(const BiffBook& book, const EncryptionKey* key) { return containerFor(book, key).toBytes(); }

void BookWriter::writeFile(const BiffBook& book, const QString& fileName, const EncryptionKey* key) {
    containerFor(book, key).writeFile(fileName);
}

} // namespace sheet::biff
