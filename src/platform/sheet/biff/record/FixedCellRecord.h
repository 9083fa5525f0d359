/*
 * Builds the cell records that hold only a cell header and a fixed-size payload. The template
 * reads, writes and describes the header and then the payload, and takes its size from
 * Payload::kSize. Each payload struct supplies kSize, read, write and describe. The aliases bind
 * each payload to its record id, and the inline specialisations give each alias its name.
 */
#pragma once

#include "platform/sheet/biff/record/CellHeader.h"
#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// Cell records that are a cell header and a fixed payload. Payload types
// below give the read, write and dump of their part.
template <uint16_t Sid, typename Payload>
class FixedCellRecord : public RecordOf<FixedCellRecord<Sid, Payload>, Sid> {
public:
    // Declared here and defined once per alias at the end; an alias without its own definition has
    // no kName.
    static const char* const kName;
    CellHeader cell;
    Payload value{};

    void readData(ByteReader& in) {
        cell.read(in);
        value.read(in);
    }
    // Header plus payload, so a NumberRecord is 6 + 8 = 14 bytes and a BlankRecord 6.
    qsizetype dataSize() const override { return CellHeader::kSize + Payload::kSize; }
    void writeData(ByteWriter& out) const override {
        cell.write(out);
        value.write(out);
    }
    QString describe() const override { return cell.describe() + QLatin1Char(' ') + value.describe(); }
};

// A BLANK carries only the header. The empty describe leaves the record's text as the header and a
// trailing space.
struct NoPayload {
    static constexpr qsizetype kSize = 0;
    void read(ByteReader&) {}
    void write(ByteWriter&) const {}
    QString describe() const { return {}; }
};
struct NumberPayload {
    static constexpr qsizetype kSize = 8;
    double number = 0;
    void read(ByteReader& in) { number = in.f64(); }
    void write(ByteWriter& out) const { out.f64(number); }
    // 17 significant digits print a double so that it reads back to the same value.
    QString describe() const { return QStringLiteral("number=%1").arg(number, 0, 'g', 17); }
};
struct RkPayload {
    static constexpr qsizetype kSize = 4;
    uint32_t rk = 0;
    void read(ByteReader& in) { rk = in.u32(); }
    void write(ByteWriter& out) const { out.u32(rk); }
    // Shows the decoded number rather than the stored bits, and the 'g' format drops the /100
    // scaling from view.
    QString describe() const { return QStringLiteral("rk=%1").arg(Rk::decode(rk), 0, 'g', 17); }
};
struct SstIndexPayload {
    static constexpr qsizetype kSize = 4;
    uint32_t index = 0;
    void read(ByteReader& in) { index = in.u32(); }
    void write(ByteWriter& out) const { out.u32(index); }
    QString describe() const { return QStringLiteral("sst=%1").arg(index); }
};
struct BoolErrPayload {
    static constexpr qsizetype kSize = 2;
    uint8_t value = 0;     // the boolean (0/1) or the error code
    bool isError = false;
    void read(ByteReader& in) {
        value = in.u8();
        // Any nonzero second byte counts as an error; write stores it back as 1.
        isError = in.u8() != 0;
    }
    void write(ByteWriter& out) const {
        out.u8(value);
        out.u8(isError ? 1 : 0);
    }
    QString describe() const { return QStringLiteral("%1=%2").arg(isError ? "error" : "bool").arg(value); }
};

using BlankRecord = FixedCellRecord<0x0201, NoPayload>;
using NumberRecord = FixedCellRecord<0x0203, NumberPayload>;
using BoolErrRecord = FixedCellRecord<0x0205, BoolErrPayload>;
using RkRecord = FixedCellRecord<0x027E, RkPayload>;
using LabelSstRecord = FixedCellRecord<0x00FD, SstIndexPayload>;

// Each alias needs its own specialisation because kName is a static member of the template.
template <> inline const char* const BlankRecord::kName = "BLANK";
template <> inline const char* const NumberRecord::kName = "NUMBER";
template <> inline const char* const BoolErrRecord::kName = "BOOLERR";
template <> inline const char* const RkRecord::kName = "RK";
template <> inline const char* const LabelSstRecord::kName = "LABELSST";

} // namespace sheet::biff
