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
    if (size > kMaxRecordData) {
        out.write(sid(), serialize());
        return;
    }
    out.header(sid(), int(size));
    ByteWriter w(out.stream());
    w.reserve(size);
    writeData(w);
    if (w.size() != size)
        throw std::logic_error("record " + std::to_string(sid()) + " wrote " + std::to_string(w.size())
                               + " bytes but declared " + std::to_string(size));
}

} // namespace sheet::biff
