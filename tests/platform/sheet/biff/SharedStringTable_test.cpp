#include "platform/sheet/biff/record/SharedStringTable.h"
#include "platform/sheet/biff/stream/RecordReader.h"

#include <gtest/gtest.h>

using namespace sheet::biff;

namespace {

// Writes a table and reads it back through the record reader, as a file would.
struct Written {
    QByteArray stream;
    QList<StreamRecord> records;
};

Written writeTable(const SharedStringTable& table) {
    RecordWriter out;
    out.write(sid::kBof, QByteArray::fromHex("00060500"));
    table.write(out);
    out.write(sid::kEof, {});
    Written w{out.stream(), {}};
    w.records = RecordReader(w.stream).substream(0);
    return w;
}

} // namespace

TEST(SharedStringTable, LongTablesSplitIntoContinuePartsAndReadBack) {
    SharedStringTable table;
    QStringList texts;
    for (int i = 0; i < 3000; ++i) {
        // Mixed 8-bit and 16-bit strings, some long enough to cross a part boundary.
        QString s = (i % 3 == 0 ? QString::fromUtf8("Строка ") : QStringLiteral("row ")) + QString::number(i);
        if (i % 97 == 0) s += QString(300, QChar(i % 2 ? u'ж' : u'x'));
        texts << s;
        table.add(s);
    }
    const Written w = writeTable(table);
    ASSERT_EQ(w.records.size(), 4);  // BOF, SST, EXTSST, EOF
    EXPECT_GT(w.records[1].pieces.size(), 5);
    for (int p : w.records[1].pieces) EXPECT_LE(p, kMaxRecordData);

    const SharedStringTable back = SharedStringTable::read(w.records[1]);
    ASSERT_EQ(back.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) ASSERT_EQ(back.at(i).text, texts[i]) << i;
}

TEST(SharedStringTable, ExtSstPointsAtTheStringsItIndexes) {
    SharedStringTable table;
    for (int i = 0; i < 2500; ++i) table.add(QStringLiteral("text number %1 with some length").arg(i));
    const Written w = writeTable(table);
    ByteReader ext(w.records[2].data);
    const uint16_t perBucket = ext.u16();
    EXPECT_GE(perBucket, 8);
    for (int bucket = 0; !ext.atEnd(); ++bucket) {
        const uint32_t position = ext.u32();
        const uint16_t inRecord = ext.u16();
        ext.u16();
        // At the position: the string's length and its first characters.
        ByteReader at(w.stream);
        at.seek(position);
        const QString expected = QStringLiteral("text number %1 with some length").arg(bucket * perBucket);
        EXPECT_EQ(at.u16(), expected.size()) << bucket;
        EXPECT_EQ(at.u8() & 1, 0);
        EXPECT_EQ(at.chars(4, false), expected.left(4));
        EXPECT_GE(inRecord, 4);
    }
}

TEST(SharedStringTable, KeepsRichTextRunsAndCountsReferences) {
    SharedStringTable table;
    const SharedStringTable::String rich{QStringLiteral("bold part"), QByteArray::fromHex("0000010004000200"), {}};
    EXPECT_EQ(table.add(rich), 0u);
    EXPECT_EQ(table.add(QStringLiteral("bold part")), 1u);  // same text, other runs: another entry
    EXPECT_EQ(table.add(rich), 0u);
    const Written w = writeTable(table);
    ByteReader counts(w.records[1].data);
    EXPECT_EQ(counts.u32(), 3u);  // references
    EXPECT_EQ(counts.u32(), 2u);  // unique strings
    SharedStringTable back = SharedStringTable::read(w.records[1]);
    EXPECT_EQ(back.at(0).runs, rich.runs);
    EXPECT_TRUE(back.at(1).runs.isEmpty());
    // A table read finds its strings when more are added, either variant of a text.
    EXPECT_EQ(back.add(QStringLiteral("bold part")), 1u);
    EXPECT_EQ(back.add(rich), 0u);
    EXPECT_EQ(back.add(QStringLiteral("new")), 2u);
    EXPECT_EQ(back.add(QStringLiteral("bold part")), 1u);
}

TEST(SharedStringTable, CountBeyondTheDataIsDamaged) {
    StreamRecord r{SharedStringTable::kSid, QByteArray::fromHex("01000000ffffff7f"), {8}, 0};
    EXPECT_THROW(SharedStringTable::read(r), BiffError);
}
