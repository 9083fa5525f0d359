#pragma once

#include "platform/sheet/biff/stream/StreamRecord.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace sheet::biff {

// Appends records to a workbook stream. Data longer than one record goes on
// in CONTINUE records, split at the given piece sizes or at the largest size.
class RecordWriter {
public:
    qsizetype pos() const { return stream_.size(); }
    QByteArray& stream() { return stream_; }

    // Writes one record; `pieces` (from a record read earlier) gives the split.
    void write(uint16_t sid, const QByteArray& data, const QList<int>& pieces = {});
    void write(const StreamRecord& r) { write(r.sid, r.data, r.pieces); }

    // Overwrites 32 bits already written (offsets known only later).
    void patch32(qsizetype at, uint32_t v);

private:
    void header(uint16_t sid, int size);
    QByteArray stream_;
};

} // namespace sheet::biff
