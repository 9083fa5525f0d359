/*
 * Saves a generated workbook, takes its Workbook stream out of the compound file and patches the
 * used range in the first DIMENSIONS record. Each patched stream is then reloaded in a new
 * compound file, and every cell's value text is compared with the load of the unpatched stream.
 */
#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/biff/ole/CompoundFile.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using namespace sheet;
using namespace sheet::biff;

namespace {

constexpr uint16_t kDimensionsSid = 0x0200;

// 40 rows of a number, a text and a formula plus one far cell make the 121 cells the test expects;
// the far cell lies outside the block the 40 rows fill.
QByteArray workbookStream() {
    Workbook wb;
    Sheet& s = wb.addSheet(QStringLiteral("Sheet1"));
    for (int r = 0; r < 40; ++r) {
        s.setNumber(r % 3, r, r * 1.5);
        s.setText(5, r, QStringLiteral("text %1").arg(r));
        s.setFormula(7, r, QStringLiteral("=A%1*2").arg(r + 1), formula::Notation::Invariant);
    }
    s.setNumber(200, 45, 7);  // one far-off cell
    return *CompoundFile::fromBytes(XlsFile().saveBytes(wb)).stream(QStringLiteral("Workbook"));
}

// The offset of the first DIMENSIONS record of the stream.
qsizetype dimensionsAt(const QByteArray& stream) {
    // Records start with a little-endian sid and body length; the walk hops from header to header
    // and gives -1 when no whole header remains.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto* p = reinterpret_cast<const uchar*>(stream.constData() + at);
        if (qFromLittleEndian<quint16>(p) == kDimensionsSid) return at;
        at += 4 + qFromLittleEndian<quint16>(p + 2);
    }
    return -1;
}

std::vector<std::pair<CellAddress, QString>> cellsOf(const QByteArray& stream) {
    CompoundFile f;
    f.setStream(QStringLiteral("Workbook"), stream);
    Workbook wb;
    XlsFile().loadBytes(f.toBytes(), {}, wb);
    wb.recalculate();
    std::vector<std::pair<CellAddress, QString>> cells;
    wb.sheet(0).forEachCell([&](CellAddress a, const Cell& c) { cells.emplace_back(a, c.value().debugText()); });
    return cells;
}

} // namespace

// The reader makes room for a sheet's cells from the used range the file
// states; a range that is wrong, huge or unreadable changes nothing read.
TEST(ModelReader, CellsReadTheSameWhateverTheStatedUsedRange) {
    const QByteArray stream = workbookStream();
    const qsizetype at = dimensionsAt(stream);
    ASSERT_GT(at, 0);
    const auto expected = cellsOf(stream);
    ASSERT_EQ(expected.size(), 40u * 3 + 1);

    auto withRange = [&](quint32 endRow, quint16 endCol) {
        QByteArray s = stream;
        // The row bound is written 8 bytes and the column bound 14 bytes past the record start,
        // the 4-byte header included.
        qToLittleEndian<quint32>(endRow, s.data() + at + 8);
        qToLittleEndian<quint16>(endCol, s.data() + at + 14);
        return s;
    };
    QByteArray shortRecord = stream;
    // Drops 12 of the body's bytes after its first two and sets the length to 2, leaving a record
    // too short to hold the bounds patched above.
    shortRecord.remove(at + 4 + 2, 12);
    qToLittleEndian<quint16>(2, shortRecord.data() + at + 2);

    const std::pair<const char*, QByteArray> cases[] = {
        {"none used", withRange(0, 0)},
        {"too small", withRange(2, 1)},
        {"beyond the sheet", withRange(0xffffffff, 0xffff)},
        {"a short record", shortRecord},
    };
    for (const auto& [name, bytes] : cases) EXPECT_EQ(cellsOf(bytes), expected) << name;
}
