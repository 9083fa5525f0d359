#include "platform/sheet/biff/stream/RecordReader.h"

#include "platform/sheet/biff/stream/ByteReader.h"

namespace sheet::biff {

QList<StreamRecord> RecordReader::substream(qsizetype offset, Data borrow) const {
    ByteReader in(stream_, "workbook stream");
    in.seek(offset);
    QList<StreamRecord> out;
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
        in.need(size);
        QByteArray data = borrow == Data::Borrowed ? QByteArray::fromRawData(reinterpret_cast<const char*>(in.current()), size)
                                                   : QByteArray(reinterpret_cast<const char*>(in.current()), size);
        in.skip(size);
        if (sid == sid::kContinue && !out.isEmpty()) {
            StreamRecord& last = out.last();
            if (last.pieces.isEmpty()) last.pieces.append(int(last.data.size()));
            last.data.append(data);
            last.pieces.append(size);
            continue;
        }
        out.append(StreamRecord{sid, std::move(data), {}, at});
        if (sid == sid::kBof) ++depth;
        if (sid == sid::kEof && --depth <= 0) return out;
    }
}

} // namespace sheet::biff
