/*
 * Tests the record layer beneath the workbook: RecordReader splits a stream into records and joins
 * continuation parts onto the record before them, and RecordWriter writes those records back split
 * the same way. ContinuedReader reads strings across the part boundaries. Truncated input is
 * expected to throw BiffError of kind Damaged.
 */
#include "platform/sheet/biff/stream/ContinuedReader.h"
#include "platform/sheet/biff/stream/RecordReader.h"
#include "platform/sheet/biff/stream/RecordWriter.h"

#include <gtest/gtest.h>

using namespace sheet::biff;

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

} // namespace

TEST(RecordStream, ContinueRecordsJoinTheRecordBefore) {
    // BOF, a record 0x00FC in three parts, EOF.
    const QByteArray stream = hex("0908 0400 00060500"
                                  "FC00 0200 AABB"
                                  "3C00 0100 CC"
                                  "3C00 0300 DDEEFF"
                                  "0A00 0000");
    const QList<StreamRecord> records = RecordReader(stream).substream(0);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[1].sid, 0x00FC);
    EXPECT_EQ(records[1].data, hex("AABBCCDDEEFF"));
    EXPECT_EQ(records[1].pieces, (QList<int>{2, 1, 3}));
    // continueOffsets are the running totals of the pieces before each later part. Here that is 2,
    // then 2 + 1 = 3.
    EXPECT_EQ(records[1].continueOffsets(), (QList<int>{2, 3}));
    // offset is where the record's header starts in the stream. BOF takes eight bytes (a four-byte
    // header and four data bytes), so this record starts at 8.
    EXPECT_EQ(records[1].offset, 8);

    // Written back, the record splits where it did.
    RecordWriter out;
    for (const StreamRecord& r : records) out.write(r);
    // The comparison covers the headers too, so any change in where a part boundary falls would
    // fail here.
    EXPECT_EQ(out.stream(), stream);
}

TEST(RecordStream, LongDataGoesOnInContinueRecords) {
    RecordWriter out;
    out.write(0x00FC, QByteArray(kMaxRecordData + 10, 'x'));
    out.write(0x000A, {});
    // A BOF is put in front so the stream has the same BOF, record, EOF shape that the first test
    // reads.
    const QByteArray stream = hex("0908 0400 00060500") + out.stream();
    const QList<StreamRecord> records = RecordReader(stream).substream(0);
    ASSERT_EQ(records.size(), 3);
    // The first part ends at exactly kMaxRecordData bytes, and the remaining 10 bytes go into a
    // single continuation.
    EXPECT_EQ(records[1].pieces, (QList<int>{kMaxRecordData, 10}));
    EXPECT_EQ(records[1].data.size(), kMaxRecordData + 10);
}

TEST(RecordStream, TruncatedStreamsAreDamaged) {
    const char* cases[] = {
        "0908 0400 0006",               // data shorter than the header says
        "0908 0400 00060500 FC00",      // a header cut short
        "0908 0400 00060500",           // no EOF
        "0908 FF7F",                    // a record larger than any record can be
    };
    for (const char* c : cases) {
        try {
            RecordReader(hex(c)).substream(0);
            ADD_FAILURE() << c;
        } catch (const BiffError& e) {
            EXPECT_EQ(e.kind(), BiffError::Kind::Damaged) << c;
        }
    }
}

TEST(RecordStream, StringsSwitchWidthAtAContinueBoundary) {
    // "ab" as 8-bit characters, then the continuation says 16-bit: "Жz".
    StreamRecord r;
    r.data = hex("0400 00 6162" "01 1604 7A00");
    // Two five-byte parts, so the reader meets the boundary right after "ab".
    r.pieces = {5, 5};
    ContinuedReader in(r, "test");
    const ContinuedReader::String s = in.richString();
    EXPECT_EQ(s.text, QString::fromUtf8("abЖz"));
    EXPECT_TRUE(in.raw().atEnd());
}

TEST(RecordStream, StringRunningPastItsRecordIsDamaged) {
    StreamRecord r;
    // There is only one piece, so no continuation exists to supply the characters the length asks
    // for.
    r.data = hex("0500 00 6162");
    r.pieces = {5};
    ContinuedReader in(r, "test");
    EXPECT_THROW(in.richString(), BiffError);
}
