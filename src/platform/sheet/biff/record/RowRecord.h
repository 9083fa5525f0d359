/*
 * Holds one ROW record as plain fields and bit masks, read and written as a fixed layout of eight
 * 16-bit words.
 */
#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// A row's height, hidden flag, outline level and default format.
class RowRecord : public RecordOf<RowRecord, 0x0208> {
public:
    static constexpr const char* kName = "ROW";
    static constexpr uint16_t kHidden = 0x0020;
    static constexpr uint16_t kCustomHeight = 0x0040;
    static constexpr uint16_t kHasFormat = 0x0080;
    static constexpr uint16_t kAlwaysSet = 0x0100;

    uint16_t row = 0;
    uint16_t firstCol = 0, endCol = 0;
    uint16_t height = 0x00FF;  // twips; bit 15: default height
    // A fresh record has only kAlwaysSet among its flags.
    uint16_t flags = kAlwaysSet;
    uint16_t xfAndMore = 0x000F;  // format index in 12 bits and three flags

    bool hidden() const { return flags & kHidden; }
    // Sets or clears only the hidden bit and keeps the other flags.
    void setHidden(bool h) { flags = h ? (flags | kHidden) : (flags & ~kHidden); }

    void readData(ByteReader& in) {
        row = in.u16();
        firstCol = in.u16();
        endCol = in.u16();
        height = in.u16();
        // These two words are read and dropped. writeData writes zeros in their place, so whatever
        // they held is lost on a round trip.
        in.u16();  // reserved
        in.u16();  // unused
        flags = in.u16();
        xfAndMore = in.u16();
    }
    // Eight 16-bit words, matching the eight that readData reads.
    qsizetype dataSize() const override { return 16; }
    void writeData(ByteWriter& out) const override {
        out.u16(row);
        out.u16(firstCol);
        out.u16(endCol);
        out.u16(height);
        out.u16(0);
        out.u16(0);
        out.u16(flags);
        out.u16(xfAndMore);
    }
    QString describe() const override {
        return QStringLiteral("row=%1 cols=%2..%3 height=%4 flags=%5%6")
            .arg(row).arg(firstCol).arg(endCol).arg(height).arg(flags, 0, 16).arg(hidden() ? " hidden" : "");
    }
};

} // namespace sheet::biff
