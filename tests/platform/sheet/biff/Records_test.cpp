/*
 * Tests individual record types. Each record read from bytes must serialize back to the same
 * bytes, and selected fields of what was read are checked. The tests also cover RK number packing
 * in both directions, the five kinds of formula result, records too short or inconsistent to read,
 * and how the catalogue names record ids.
 */
#include "platform/sheet/biff/record/BofRecord.h"
#include "platform/sheet/biff/record/BoundSheetRecord.h"
#include "platform/sheet/biff/record/ColInfoRecord.h"
#include "platform/sheet/biff/record/ExternSheetRecord.h"
#include "platform/sheet/biff/record/FixedCellRecord.h"
#include "platform/sheet/biff/record/FormatRecord.h"
#include "platform/sheet/biff/record/FormulaRecord.h"
#include "platform/sheet/biff/record/MultipleCellRecord.h"
#include "platform/sheet/biff/record/NameRecord.h"
#include "platform/sheet/biff/record/PaneRecord.h"
#include "platform/sheet/biff/record/RecordCatalogue.h"
#include "platform/sheet/biff/record/RowRecord.h"
#include "platform/sheet/biff/record/SelectionRecord.h"
#include "platform/sheet/biff/record/SharedFormulaRecord.h"
#include "platform/sheet/biff/record/ValueRecord.h"
#include "platform/sheet/biff/record/Window2Record.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sheet::biff;

namespace {

// Wraps hex data as a record in a single piece at offset 0, so readers see no continuation parts.
StreamRecord record(uint16_t sid, const char* hexData) {
    const QByteArray data = QByteArray::fromHex(hexData);
    return StreamRecord{sid, data, {int(data.size())}, 0};
}

// Reads the record and writes it again: the bytes must come back unchanged.
template <typename T>
T roundTrip(const char* hexData) {
    const StreamRecord r = record(T::kSid, hexData);
    const T parsed = T::read(r);
    // Comparing hex strings makes a mismatch print readable bytes, and kName labels which record
    // type failed.
    EXPECT_EQ(parsed.serialize().toHex(), r.data.toHex()) << T::kName;
    // The parsed record is returned so the caller can check the fields it read.
    return parsed;
}

} // namespace

// Record bytes as LibreOffice and Excel write them.
TEST(Records, ReadAndWriteBackUnchanged) {
    // Each roundTrip call below checks both directions for one record type. The expectations after
    // it check single fields of the parsed result.
    const auto bof = roundTrip<BofRecord>("00061000bb0dcc07c1000100c6000000");
    EXPECT_EQ(bof.version, BofRecord::kBiff8);
    EXPECT_EQ(bof.type, BofRecord::Worksheet);

    const auto sheet = roundTrip<BoundSheetRecord>("e6050000" "0000" "0601" "200430044104470451044204");
    EXPECT_EQ(sheet.position, 0x05E6u);
    EXPECT_EQ(sheet.name, QString::fromUtf8("Расчёт"));

    const auto number = roundTrip<NumberRecord>("0100020010000000000000004a93");
    EXPECT_EQ(number.cell.row, 1);
    EXPECT_EQ(number.cell.col, 2);
    EXPECT_EQ(number.cell.xf, 16);

    const auto label = roundTrip<LabelSstRecord>("000000001500" "03000000");
    EXPECT_EQ(label.value.index, 3u);

    const auto mulrk = roundTrip<MulRkRecord>("05000100" "0f000a000000" "0f00cd8c0000" "0200");
    ASSERT_EQ(mulrk.entries.size(), 2);
    // Entries keep the raw RK value, and Rk::decode turns it into a double.
    EXPECT_EQ(Rk::decode(mulrk.entries[0].rk), 2.0);

    const auto row = roundTrip<RowRecord>("03000000020000010000000060010f00");
    EXPECT_TRUE(row.hidden());
    EXPECT_EQ(row.height, 256);

    const auto format = roundTrip<FormatRecord>("a400" "0800" "00" "232c2323302e3030");
    EXPECT_EQ(format.index, 164);
    EXPECT_EQ(format.code, QStringLiteral("#,##0.00"));

    roundTrip<ColInfoRecord>("00000000920f0f0000000000");
    const auto window = roundTrip<Window2Record>("b606" "0300" "0100" "40000000" "0000000000000000");
    EXPECT_EQ(window.topRow, 3);
    EXPECT_EQ(window.leftCol, 1);
    const auto selection = roundTrip<SelectionRecord>("03" "0300" "0200" "0000" "0100" "0300" "0300" "02" "02");
    EXPECT_EQ(selection.activeRow, 3);
    EXPECT_EQ(selection.activeCol, 2);
    ASSERT_EQ(selection.ranges.size(), 1);
    roundTrip<PaneRecord>("0000" "0400" "0400" "0000" "02" "00");
    const auto externs = roundTrip<ExternSheetRecord>("0200" "000000000000" "000001000100");
    ASSERT_EQ(externs.entries.size(), 2);
    EXPECT_EQ(externs.entries[1].lastSheet, 1);
    roundTrip<CalcModeRecord>("ffff");
    roundTrip<DeltaRecord>("fca9f1d24d62503f");
    const auto shared = roundTrip<SharedFormulaRecord>("0100" "3b00" "01" "01" "00" "3b" "0500" "2c000000c0");
    EXPECT_EQ(shared.range.lastRow, 59);
    EXPECT_EQ(shared.formula.tokens.size(), 5);
}

TEST(Records, RkNumbers) {
    // Each case pairs a raw RK value with the double it must decode to.
    struct Case {
        uint32_t rk;
        double value;
    };
    const Case cases[] = {
        {0x00000002, 0.0},        // integer 0
        {0x0000000A, 2.0},        // integer 2
        {0xFFFFFFFE, -1.0},       // integer -1
        {0x3FF00000, 1.0},        // the high 30 bits of a double
        {0x3FF00001, 0.01},       // the same, divided by 100
        {0x00004B3B, 48.14},      // integer 4814 divided by 100
    };
    // std::hex makes a failing case print its RK in hex, the same way the table writes it.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Rk::decode(c.rk), c.value) << std::hex << c.rk;

    // Each value must encode and then decode to exactly itself. Note that 536870911 and -536870912
    // are 2^29 − 1 and −2^29.
    for (double v : {0.0, 2.0, -1.0, 1.0, 536870911.0, -536870912.0, 0.5, 0.25}) {
        uint32_t rk = 0;
        // encode reports through its result whether the value fits. The packed form is written
        // into rk, which is what the decode check reads.
        ASSERT_TRUE(Rk::encode(v, rk)) << v;
        EXPECT_EQ(Rk::decode(rk), v);
    }
    // rk is reused for the refusals below, and only the return values are checked, not what is
    // left in rk.
    uint32_t rk = 0;
    EXPECT_FALSE(Rk::encode(0.1, rk));         // needs all 64 bits
    EXPECT_FALSE(Rk::encode(1e10, rk));        // too large an integer, low bits of the double set
    // Found by the fuzz target: huge numbers once reached an undefined integer conversion.
    for (double v : {1e300, -1e300}) EXPECT_FALSE(Rk::encode(v, rk)) << v;
    ASSERT_TRUE(Rk::encode(HUGE_VAL, rk));  // the high bits hold it exactly
    EXPECT_EQ(Rk::decode(rk), HUGE_VAL);
}

TEST(Records, FormulaResults) {
    // A number, a text (in STRING), a boolean, an error, an empty text.
    const char* results[] = {"000000000000f03f", "000000000000ffff", "010001000000ffff", "020007000000ffff",
                             "030000000000ffff"};
    const FormulaResult::Kind kinds[] = {FormulaResult::Number, FormulaResult::Text, FormulaResult::Bool,
                                         FormulaResult::Error, FormulaResult::EmptyText};
    // The same cell record is built around each result in turn, so only the eight result bytes
    // differ between cases. Each is read as one piece without continuations.
    for (int i = 0; i < 5; ++i) {
        const QByteArray bytes = QByteArray::fromHex(QByteArray("000000000f00") + results[i] + "0000" "00000000" "0300" "1e0100");
        const StreamRecord r{FormulaRecord::kSid, bytes, {int(bytes.size())}, 0};
        const FormulaRecord f = FormulaRecord::read(r);
        EXPECT_EQ(f.result.kind, kinds[i]) << i;
        // Serializing must reproduce the input exactly, so every result kind round-trips with its
        // flag bytes.
        EXPECT_EQ(f.serialize(), bytes) << i;
    }
}

TEST(Records, ShortOrInconsistentRecordsAreDamaged) {
    // Only four bytes, far fewer than the fourteen-byte number record that round-trips above.
    EXPECT_THROW(NumberRecord::read(record(NumberRecord::kSid, "01000200")), BiffError);
    EXPECT_THROW(MulRkRecord::read(record(MulRkRecord::kSid, "050001000f000a000000ff00")), BiffError);  // last column wrong
    EXPECT_THROW(BoundSheetRecord::read(record(BoundSheetRecord::kSid, "e6050000000006004142")), BiffError);
    EXPECT_THROW(NameRecord::read(record(NameRecord::kSid, "0000000409")), BiffError);
}

TEST(Records, CatalogueNamesEveryRecordWeRead) {
    EXPECT_EQ(RecordCatalogue::name(0x0203), QStringLiteral("NUMBER"));
    EXPECT_EQ(RecordCatalogue::name(0x00FC), QStringLiteral("SST"));
    // An unknown sid gets a name made from its value in hex, with four digits.
    EXPECT_EQ(RecordCatalogue::name(0x1234), QStringLiteral("0x1234"));
    EXPECT_TRUE(RecordCatalogue::known(0x0006));
    // Having a name does not make a sid known: SST is named, yet known returns false for it.
    EXPECT_FALSE(RecordCatalogue::known(0x00FC));
}
