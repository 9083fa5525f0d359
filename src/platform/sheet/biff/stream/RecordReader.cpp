/*
 * Reads a substream in two passes. records() walks every header from `offset` through the EOF that
 * closes it, checking each size against the stream and counting logical records, and returns a
 * Cursor over exactly that range. The Cursor then hands out records without further checks, and
 * substream() drains one into a list.
 */
#include "platform/sheet/biff/stream/RecordReader.h"

#include "platform/sheet/biff/stream/ByteReader.h"

namespace sheet::biff {

RecordReader::Cursor RecordReader::records(qsizetype offset) const {
    ByteReader in(stream_, "workbook stream");
    in.seek(offset);
    qsizetype count = 0;
    int depth = 0;  // charts embedded in a sheet bring their own BOF ... EOF
    while (true) {
        if (in.remaining() < 4)
            throw BiffError::damaged(QStringLiteral("a sheet ends without its end record"));
        const qsizetype at = in.pos();
        const uint16_t sid = in.u16();
        const uint16_t size = in.u16();
        if (size > kMaxRecordData)
            throw BiffError::damaged(QStringLiteral("record %1 at offset %2 is larger than a record can be")
                                         .arg(sid, 4, 16, QLatin1Char('0')).arg(at));
        in.skip(size);
        // A CONTINUE that comes first counts as a record of its own; any later one folds into the
        // record before it.
        if (sid == sid::kContinue && count > 0) continue;  // joins the record before
        ++count;
        if (sid == sid::kBof) ++depth;
        // BOF, chart BOF, chart EOF, EOF take depth to 1, 2, 1, 0, so only the last EOF ends the
        // range.
        if (sid == sid::kEof && --depth <= 0) return Cursor(stream_, offset, in.pos(), count);
    }
}

void RecordReader::Cursor::joinContinued(StreamRecord& r) {
    // pieces starts with the first part's size, so the pieces always add up to the joined data.
    r.pieces.append(int(r.data.size()));
    while (pos_ < end_ && u16At(pos_) == sid::kContinue) {
        const qsizetype size = u16At(pos_ + 2);
        r.data.append(data_ + pos_ + 4, size);
        r.pieces.append(int(size));
        pos_ += 4 + size;
    }
}

QList<StreamRecord> RecordReader::substream(qsizetype offset, Data data) const {
    Cursor records = this->records(offset);
    QList<StreamRecord> out;
    out.reserve(records.count());
    StreamRecord r;
    while (records.next(r)) {
        // Detaching copies the borrowed bytes, so the list outlives the stream.
        if (data == Data::Owned) r.data.detach();
        out.append(std::move(r));
    }
    return out;
}

} // namespace sheet::biff
