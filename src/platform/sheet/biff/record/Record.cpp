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

} // namespace sheet::biff
