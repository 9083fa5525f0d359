/*
 * Tests that loading bytes which are not a sound Excel 97 workbook throws BiffError with a fitting
 * kind and leaves the target workbook without sheets. validFile() saves a small real workbook to
 * supply good bytes to cut or damage. container() wraps one named stream in a compound file, so
 * each case controls that stream's name and contents.
 */
#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/biff/ole/CompoundFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::biff;

namespace {

// Sixty rows, each holding a number, a text and a formula doubling the number in the same row; the
// formula uses row r + 1 because A1 rows count from one.
QByteArray validFile() {
    Workbook wb;
    Sheet& s = wb.addSheet(QStringLiteral("Sheet1"));
    for (int r = 0; r < 60; ++r) {
        s.setNumber(0, r, r * 1.5);
        s.setText(1, r, QStringLiteral("text %1").arg(r));
        s.setFormula(2, r, QStringLiteral("=A%1*2").arg(r + 1), formula::Notation::Invariant);
    }
    return XlsFile().saveBytes(wb);
}

QByteArray container(const QString& stream, const QByteArray& data) {
    CompoundFile f;
    f.setStream(stream, data);
    return f.toBytes();
}

// Loading must fail with a BiffError and leave the workbook empty.
BiffError::Kind loadError(const QByteArray& bytes, const QString& password = {}) {
    Workbook wb;
    // The sheet added first lets the check below show that a failed load emptied the workbook.
    wb.addSheet(QStringLiteral("before"));
    try {
        XlsFile().loadBytes(bytes, password, wb);
    } catch (const BiffError& e) {
        EXPECT_EQ(wb.sheetCount(), 0);
        EXPECT_FALSE(e.message().isEmpty());
        return e.kind();
    }
    ADD_FAILURE() << "loaded " << bytes.size() << " bytes";
    // Reached only after a load that succeeded, which is already recorded as a failure; the kind
    // returned just gives the caller a value.
    return BiffError::Kind::Io;
}

} // namespace

TEST(BadInput, ForeignFilesAreRefused) {
    const QByteArray biff5Bof = QByteArray::fromHex("0908 0800 0005 0500 0000 0000");
    struct Case {
        const char* name;
        QByteArray bytes;
        BiffError::Kind kind;
    };
    // Files of other formats, containers without a Workbook stream, and a Workbook stream starting
    // like the Excel 95 case are NotExcel97; a Workbook stream of zeros is Damaged instead.
    const Case cases[] = {
        {"empty", QByteArray(), BiffError::Kind::NotExcel97},
        {"text", QByteArray("Name;Value\nA;1\n"), BiffError::Kind::NotExcel97},
        {"xlsx", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(200, 'z'), BiffError::Kind::NotExcel97},
        {"word document", container(QStringLiteral("WordDocument"), QByteArray(600, 'w')), BiffError::Kind::NotExcel97},
        {"Excel 95", container(QStringLiteral("Book"), biff5Bof + QByteArray(600, '\0')), BiffError::Kind::NotExcel97},
        {"BIFF5 in a Workbook stream", container(QStringLiteral("Workbook"), biff5Bof + QByteArray(600, '\0')), BiffError::Kind::NotExcel97},
        {"encrypted xlsx", container(QStringLiteral("EncryptedPackage"), QByteArray(600, 'e')), BiffError::Kind::NotExcel97},
        {"empty workbook stream", container(QStringLiteral("Workbook"), QByteArray(600, '\0')), BiffError::Kind::Damaged},
    };
    for (const Case& c : cases) EXPECT_EQ(loadError(c.bytes), c.kind) << c.name;
}

TEST(BadInput, TruncatedFilesAreRefused) {
    const QByteArray good = validFile();
    // Every 61st length from zero is loaded; only the throw and the emptied workbook are checked,
    // not the kind.
    for (qsizetype cut = 0; cut < good.size(); cut += 61) loadError(good.left(cut));
}

TEST(BadInput, TruncatedWorkbookStreamsAreDamaged) {
    const QByteArray stream = *CompoundFile::fromBytes(validFile()).stream(QStringLiteral("Workbook"));
    // The container stays whole and only the Workbook stream is cut, so each cut from 8 to below
    // 3000, in steps of 37, must be reported as Damaged.
    for (qsizetype cut = 8; cut < 3000 && cut < stream.size(); cut += 37)
        EXPECT_EQ(loadError(container(QStringLiteral("Workbook"), stream.left(cut))), BiffError::Kind::Damaged) << cut;
}

// Damaged bytes anywhere in the workbook stream: a clear error or a
// workbook, never a crash (the sanitizer build checks the memory side).
TEST(BadInput, DamagedWorkbookStreamsNeverCrash) {
    const QByteArray stream = *CompoundFile::fromBytes(validFile()).stream(QStringLiteral("Workbook"));
    // A fixed seed makes every run damage the same bytes.
    QRandomGenerator random(20240315);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = stream;
        // Round r changes 1 + r % 8 bytes, so between 1 and 8.
        for (int i = 0; i < 1 + round % 8; ++i) damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        Workbook wb;
        try {
            XlsFile().loadBytes(container(QStringLiteral("Workbook"), damaged), {}, wb);
        } catch (const BiffError&) {
            EXPECT_EQ(wb.sheetCount(), 0);
        }
    }
}

TEST(BadInput, PasswordErrors) {
    Workbook wb;
    wb.addSheet(QStringLiteral("S")).setNumber(0, 0, 1);
    const QByteArray encrypted = XlsFile().saveBytes(wb, QStringLiteral("908172"));
    EXPECT_EQ(loadError(encrypted, QStringLiteral("123")), BiffError::Kind::WrongPassword);
    // An empty password fails the same way as a wrong one.
    EXPECT_EQ(loadError(encrypted), BiffError::Kind::WrongPassword);
    // A damaged encryption record is a damaged file, not a password problem.
    QByteArray stream = *CompoundFile::fromBytes(encrypted).stream(QStringLiteral("Workbook"));
    const qsizetype filePass = stream.indexOf(QByteArray::fromHex("2f00"));
    ASSERT_GT(filePass, 0);
    stream[filePass + 2] = 4;  // too short for the RC4 fields
    // With the right password the load must still throw, with any kind but WrongPassword.
    EXPECT_NE(loadError(container(QStringLiteral("Workbook"), stream), QStringLiteral("908172")), BiffError::Kind::WrongPassword);
}
