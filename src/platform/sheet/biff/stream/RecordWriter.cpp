/*
 * Appends BIFF records to a stream it owns. write() emits a header with the id and a 16-bit size,
 * then CONTINUE records for any further parts. patch32() rewrites bytes that were already
 * appended.
 */
#include "platform/sheet/biff/stream/RecordWriter.h"

#include "platform/sheet/biff/BiffError.h"

namespace sheet::biff {

void RecordWriter::header(uint16_t sid, int size) {
    const char h[4] = {char(sid & 0xFF), char(sid >> 8), char(size & 0xFF), char(size >> 8)};
    stream_.append(h, 4);
}

void RecordWriter::write(uint16_t sid, const QByteArray& data, const QList<int>& pieces) {
    qsizetype sum = 0;
    for (int p : pieces) sum += p;
    // A given split is kept only if its pieces add up to the data; otherwise 10000 bytes go out as
    // 8224 and 1776.
    const bool keepSplit = !pieces.isEmpty() && sum == data.size();
    qsizetype at = 0;
    qsizetype index = 0;
    do {
        qsizetype n = keepSplit ? pieces[index] : std::min<qsizetype>(kMaxRecordData, data.size() - at);
        if (n > kMaxRecordData)
            throw BiffError(BiffError::Kind::Io, QStringLiteral("A record part of %1 bytes is too large").arg(n));
        header(index == 0 ? sid : sid::kContinue, int(n));
        stream_.append(data.constData() + at, n);
        at += n;
        ++index;
    } while (at < data.size() || (keepSplit && index < pieces.size()));
}

void RecordWriter::patch32(qsizetype at, uint32_t v) {
    for (int i = 0; i < 4; ++i) stream_[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace sheet::biff
