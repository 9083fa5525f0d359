/*
 * Tests the compound-file container. Streams read back byte for byte, including ones inside
 * storage paths and an empty one. Non-container bytes and a bare signature throw BiffError, and a
 * missing file throws an Io error that names it.
 */
#include "platform/sheet/biff/ole/CompoundFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace sheet::biff;

TEST(CompoundFile, StreamsAndStoragesSurviveAWriteAndRead) {
    CompoundFile file;
    file.setStream(QStringLiteral("Workbook"), QByteArray(5000, 'w'));
    file.setStream(QStringLiteral("_VBA_PROJECT_CUR/VBA/dir"), QByteArray::fromHex("0102030405"));
    file.setStream(QStringLiteral("_VBA_PROJECT_CUR/PROJECT"), QByteArray("ID=\"{0}\"\r\n"));
    file.setStream(QStringLiteral("\005SummaryInformation"), QByteArray(200, 's'));
    file.setStream(QStringLiteral("Empty"), QByteArray());

    const CompoundFile back = CompoundFile::fromBytes(file.toBytes());
    for (const CompoundFile::Entry& e : file.entries()) {
        // Storage entries are skipped; only streams carry data to compare.
        if (e.storage) continue;
        const QByteArray* data = back.stream(e.path);
        ASSERT_TRUE(data) << e.path.toStdString();
        EXPECT_EQ(*data, e.data) << e.path.toStdString();
    }
}

TEST(CompoundFile, ForeignBytesAreNotAnExcelFile) {
    try {
        CompoundFile::fromBytes("just some text\n");
        FAIL();
    } catch (const BiffError& e) {
        EXPECT_EQ(e.kind(), BiffError::Kind::NotExcel97);
    }
    // The signature of a compound file with nothing behind it.
    EXPECT_THROW(CompoundFile::fromBytes(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, '\0')), BiffError);
}

TEST(CompoundFile, MissingFileIsAnIoError) {
    testing_support::TempDir dir;
    try {
        // The temporary directory holds no such file, so reading it must fail as Io.
        CompoundFile::readFile(dir.file(QStringLiteral("missing.xls")));
        FAIL();
    } catch (const BiffError& e) {
        EXPECT_EQ(e.kind(), BiffError::Kind::Io);
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing.xls")));
    }
}
