#pragma once

#include "platform/sheet/biff/stream/ByteReader.h"
#include "platform/sheet/biff/stream/ByteWriter.h"

namespace sheet::biff {

// A formula as stored: its token bytes and the extra data after them
// (array constants and the like), which tokens refer to in order.
struct FormulaBytes {
    QByteArray tokens;
    QByteArray extra;

    // The 16-bit token length, the tokens, then everything left as extra.
    void read(ByteReader& in) {
        const uint16_t n = in.u16();
        tokens = in.bytes(n);
        extra = in.rest();
    }
    void write(ByteWriter& out) const {
        out.u16(uint16_t(tokens.size()));
        out.bytes(tokens);
        out.bytes(extra);
    }
    qsizetype size() const { return 2 + tokens.size() + extra.size(); }
    bool operator==(const FormulaBytes&) const = default;
};

} // namespace sheet::biff
