#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// The records that hold a single 16-bit value or a double: one template,
// one alias per record below.
template <uint16_t Sid, typename T>
class ValueRecord : public RecordOf<ValueRecord<Sid, T>, Sid> {
public:
    static const char* const kName;
    T value{};

    ValueRecord() = default;
    explicit ValueRecord(T v) : value(v) {}

    void readData(ByteReader& in) {
        if constexpr (std::is_same_v<T, double>)
            value = in.f64();
        else
            value = T(in.u16());
    }
    qsizetype dataSize() const override { return sizeof(T) == 8 ? 8 : 2; }
    void writeData(ByteWriter& out) const override {
        if constexpr (std::is_same_v<T, double>)
            out.f64(value);
        else
            out.u16(uint16_t(value));
    }
    QString describe() const override { return QStringLiteral("value=%1").arg(value); }
};

using CalcCountRecord = ValueRecord<0x000C, uint16_t>;  // iteration count
using CalcModeRecord = ValueRecord<0x000D, int16_t>;    // 0 manual, 1 automatic, -1 automatic except tables
using PrecisionRecord = ValueRecord<0x000E, uint16_t>;  // 1 full precision, 0 precision as displayed
using RefModeRecord = ValueRecord<0x000F, uint16_t>;    // 1 A1, 0 R1C1
using DeltaRecord = ValueRecord<0x0010, double>;        // maximum change of an iteration
using IterationRecord = ValueRecord<0x0011, uint16_t>;  // 1 iterate circular references
using DateModeRecord = ValueRecord<0x0022, uint16_t>;   // 1 for the 1904 date system
using CodePageRecord = ValueRecord<0x0042, uint16_t>;   // 1200 for UTF-16

template <> inline const char* const CalcCountRecord::kName = "CALCCOUNT";
template <> inline const char* const CalcModeRecord::kName = "CALCMODE";
template <> inline const char* const PrecisionRecord::kName = "PRECISION";
template <> inline const char* const RefModeRecord::kName = "REFMODE";
template <> inline const char* const DeltaRecord::kName = "DELTA";
template <> inline const char* const IterationRecord::kName = "ITERATION";
template <> inline const char* const DateModeRecord::kName = "DATEMODE";
template <> inline const char* const CodePageRecord::kName = "CODEPAGE";

} // namespace sheet::biff
