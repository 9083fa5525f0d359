/*
 * Turns a record's fields into bytes through its writeData, and throws std::logic_error whenever
 * the bytes written differ from dataSize().
 */
#include "platform/sheet/biff/record/Record.h"

#include <stdexcept>

namespace sheet::biff {

QByteArray Record::serialize() const {
    ByteWriter out;
    out.reserve(dataSize());
    writeData(out);
    if (out.size() != dataSize())
        throw std::logic_error("record " + std::to_string(sid()) + " wrote " + std::to_string(out.size())
                               + " bytes but declared " + std::to_string(dataSize()));
    return out.take();
}

void Record::write(RecordWriter& out) const {
    const qsizetype size = dataSize();
    // Data too large for one record is first built in a buffer by serialize() and handed whole to
    // the writer. Smaller data goes straight after a 4-byte header of id and size.
    if (size > kMaxRecordData) {
        out.write(sid(), serialize());
        return;
    }
    // Header and data in one go at the end of the stream.
    ByteWriter w(out.stream());
    w.reserve(4 + size);
    w.u16(sid());
    w.u16(uint16_t(size));
    writeData(w);
    if (w.size() != 4 + size)
        throw std::logic_error("record " + std::to_string(sid()) + " wrote " + std::to_string(w.size() - 4)
                               + " bytes but declared " + std::to_string(size));
}

} // namespace sheet::biff
