/*
 * Holds a BOF record: version and substream type, then build, year and two 32-bit fields, with
 * defaults used when they are absent.
 */
#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// Beginning of a substream: the BIFF version and what kind of substream follows.
class BofRecord : public RecordOf<BofRecord, sid::kBof> {
public:
    static constexpr const char* kName = "BOF";
    static constexpr uint16_t kBiff8 = 0x0600;
    enum Type : uint16_t { Globals = 0x0005, VisualBasic = 0x0006, Worksheet = 0x0010, Chart = 0x0020, MacroSheet = 0x0040 };

    uint16_t version = kBiff8;
    uint16_t type = Globals;
    uint16_t build = 0x0DBB;  // the build and year Excel 97 writes
    uint16_t year = 0x07CC;
    uint32_t historyFlags = 0x000100C1;
    uint32_t lowestVersion = 0x00000406;

    void readData(ByteReader& in) {
        version = in.u16();
        type = in.u16();
        // A BOF with fewer than 12 bytes after type leaves those four fields at their defaults.
        // writeData always emits all 16 bytes, so such a record grows when written.
        if (in.remaining() >= 12) {
            build = in.u16();
            year = in.u16();
            historyFlags = in.u32();
            lowestVersion = in.u32();
        }
    }
    // 2+2+2+2+4+4 bytes, the six fields in write order.
    qsizetype dataSize() const override { return 16; }
    void writeData(ByteWriter& out) const override {
        out.u16(version);
        out.u16(type);
        out.u16(build);
        out.u16(year);
        out.u32(historyFlags);
        out.u32(lowestVersion);
    }
    // Version and type print in hex, so a BIFF8 globals BOF shows version=600 type=5.
    QString describe() const override { return QStringLiteral("version=%1 type=%2").arg(version, 0, 16).arg(type, 0, 16); }
};

} // namespace sheet::biff
