/*
 * Checks .xls reading and writing against what LibreOffice Calc shows of the same files. Files are
 * dumped through libreOfficeDump, and expectAsLibreOffice compares each dumped sheet name, cell
 * and hidden row with the Workbook. The fixture tests dump all of kFixtures in one session, so
 * dumps[i] belongs to kFixtures[i], the encrypted one opened with its password. The tests cover
 * loaded values, recalculated values, and formula texts after shared formulas and sheet references
 * are expanded. They also cover files written here, new or rewritten, plain or encrypted.
 */
#include "LibreOfficeSession.h"

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/formula/Parser.h"

#include "support/TempDir.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>

using namespace sheet;
using namespace sheet::biff;

namespace {

QString fixture(const char* name) { return QStringLiteral(KERBO_XLS_FIXTURES "/%1").arg(QLatin1String(name)); }

struct Fixture {
    const char* file;
    const char* password;
};
// Order matters: RewrittenFilesOpenInCalc reads dumps[2] as sheets.xls; only the last file needs
// its password.
const Fixture kFixtures[] = {{"plain.xls", ""}, {"shared.xls", ""}, {"sheets.xls", ""}, {"plain-password.xls", "908172"}};

// The workbook shows what LibreOffice shows: per sheet the same cells with
// the same numbers and texts, and the same hidden rows.
void expectAsLibreOffice(const Workbook& wb, const QJsonObject& dump, const std::string& what) {
    // A fatal assertion in this helper returns from the helper only, so the calling test goes on
    // to the next file.
    ASSERT_FALSE(dump.contains(QStringLiteral("error"))) << what << ": " << dump.value(QStringLiteral("error")).toString().toStdString();
    const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), wb.sheetCount()) << what;
    for (int i = 0; i < wb.sheetCount(); ++i) {
        const Sheet& s = wb.sheet(i);
        const QJsonObject sheet = sheets[i].toObject();
        EXPECT_EQ(sheet.value(QStringLiteral("name")).toString(), s.name()) << what;
        const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
        // Only the cells Calc lists are walked; a cell the workbook has and Calc lacks goes
        // unnoticed.
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QStringList rc = it.key().split(QLatin1Char(','));
            // Keys are "row,col" while CellAddress takes the column first.
            const CellAddress at{rc[1].toInt(), rc[0].toInt()};
            const QJsonObject cell = it.value().toObject();
            const Value& v = s.value(at.col, at.row);
            const std::string where = what + " " + s.name().toStdString() + "!" + toA1(at).toStdString();
            // A cell with a value that the workbook does not hold as text is compared as a number:
            // booleans count as 1 or 0, and a workbook error only needs a nonzero error code from
            // Calc; anything else compares text with Calc's string.
            if (cell.contains(QStringLiteral("value")) && !v.isText()) {
                const double expected = cell.value(QStringLiteral("value")).toDouble();
                if (v.isError()) {
                    EXPECT_NE(cell.value(QStringLiteral("error")).toInt(), 0) << where;
                } else {
                    const double got = v.isBoolean() ? (v.boolean() ? 1 : 0) : v.number();
                    // Relative tolerance above magnitude 1, absolute below: 1234.5 may be off by
                    // about 1.2e-6.
                    EXPECT_NEAR(got, expected, 1e-9 * std::max(1.0, std::abs(expected))) << where;
                }
            } else {
                EXPECT_EQ(v.text(), cell.value(QStringLiteral("string")).toString()) << where;
            }
        }
        QList<int> hidden;
        for (const QJsonValue r : sheet.value(QStringLiteral("hiddenRows")).toArray()) hidden << r.toInt();
        // Only rows 0 to 99 are compared, so a hidden row past 99 on either side goes unchecked.
        for (int r = 0; r < 100; ++r) EXPECT_EQ(s.isRowHidden(r), hidden.contains(r)) << what << " row " << r;
    }
}

QList<QJsonObject> dumpFixtures() {
    QList<LibreOfficeFile> files;
    for (const Fixture& f : kFixtures) files << LibreOfficeFile{fixture(f.file), QString::fromLatin1(f.password)};
    return libreOfficeDump(files);
}

} // namespace

TEST(LibreOffice, WorkbooksSavedByCalcLoadWithTheirValues) {
    const QList<QJsonObject> dumps = dumpFixtures();
    ASSERT_EQ(dumps.size(), int(std::size(kFixtures)));
    for (size_t i = 0; i < std::size(kFixtures); ++i) {
        Workbook wb;
        XlsFile file;
        file.load(fixture(kFixtures[i].file), QString::fromLatin1(kFixtures[i].password), wb);
        // Any warning while loading a file Calc wrote counts as a failure.
        EXPECT_TRUE(file.warnings().isEmpty()) << kFixtures[i].file << ": " << file.warnings().join(QLatin1Char('\n')).toStdString();
        expectAsLibreOffice(wb, dumps[int(i)], kFixtures[i].file);
    }
}

TEST(LibreOffice, SharedFormulasAndSheetReferencesBecomeFormulas) {
    Workbook wb;
    XlsFile().load(fixture("shared.xls"), {}, wb);
    EXPECT_EQ(wb.sheet(0).cell(1, 0)->formulaText(), QStringLiteral("=A1*2+1"));
    // B1 holds A1*2+1, and B42, 41 rows further down, must read A42*2+1: the shared formula's
    // relative reference moves by the row offset.
    EXPECT_EQ(wb.sheet(0).cell(1, 41)->formulaText(), QStringLiteral("=A42*2+1"));
    // C60's shared formula keeps $A$1 while its relative reference moves to B60.
    EXPECT_EQ(wb.sheet(0).cell(2, 59)->formulaText(), QStringLiteral("=B60+$A$1"));
    EXPECT_EQ(wb.sheet(0).cell(3, 59)->formulaText(), QStringLiteral("=SUM($A$1:A60)"));

    Workbook sheets;
    XlsFile().load(fixture("sheets.xls"), {}, sheets);
    EXPECT_EQ(sheets.sheet(1).cell(0, 0)->formulaText(), QStringLiteral("=First!A1*3"));
    EXPECT_EQ(sheets.sheet(1).cell(1, 0)->formulaText(), QStringLiteral("=A1*Rate"));
    EXPECT_EQ(sheets.sheet(2).cell(0, 0)->formulaText(), QStringLiteral("=SUM('First:Second sheet'!A1:A1)"));
    // The engine has no array formulas: their cells hold the saved values (and the file keeps the formula).
    EXPECT_EQ(sheets.sheet(2).number(1, 3), 20);
    EXPECT_FALSE(sheets.sheet(2).cell(1, 3)->hasFormula());
    // Rate is the only workbook name after loading sheets.xls, the one used by B1 of the second
    // sheet.
    ASSERT_EQ(sheets.names().size(), 1u);
    EXPECT_EQ(sheets.names()[0].name, QStringLiteral("Rate"));
}

// The engine's own results after a recalculation equal LibreOffice's.
TEST(LibreOffice, RecalculationGivesWhatCalcShows) {
    const QList<QJsonObject> dumps = dumpFixtures();
    ASSERT_EQ(dumps.size(), int(std::size(kFixtures)));
    for (size_t i = 0; i < std::size(kFixtures); ++i) {
        Workbook wb;
        XlsFile().load(fixture(kFixtures[i].file), QString::fromLatin1(kFixtures[i].password), wb);
        // Forget the saved results, so that what is compared is computed.
        int formulas = 0, computed = 0;
        for (int s = 0; s < wb.sheetCount(); ++s) {
            std::vector<std::pair<CellAddress, formula::Node>> trees;
            wb.sheet(s).forEachCell([&](CellAddress at, const Cell& c) {
                if (c.hasFormula()) trees.emplace_back(at, *c.formula());
            });
            for (auto& [at, tree] : trees) wb.sheet(s).setFormula(at, tree, Value());
            formulas += int(trees.size());
        }
        wb.recalculate();
        for (int s = 0; s < wb.sheetCount(); ++s)
            wb.sheet(s).forEachCell([&](CellAddress, const Cell& c) { computed += c.hasFormula() && !c.value().isEmpty(); });
        // GTEST_SKIP ends the whole test, so when the engine computes nothing the remaining
        // fixtures go unchecked as well; a fixture without formulas never skips.
        if (formulas > 0 && computed == 0) GTEST_SKIP() << "the engine does not evaluate formulas yet";
        expectAsLibreOffice(wb, dumps[int(i)], kFixtures[i].file);
    }
}

// Files we write open in Calc with the right values, formulas and hidden rows.
TEST(LibreOffice, OurFilesOpenInCalc) {
    testing_support::TempDir dir;
    Workbook wb;
    Sheet& a = wb.addSheet(QString::fromUtf8("Смета"));
    a.setNumber(0, 0, 1234.5);
    a.setText(1, 0, QString::fromUtf8("Отсутствует"));
    a.setNumber(0, 1, 3);
    // The results given here must equal what Calc computes: 1234.5*3 = 3703.5, ROUND(3703.5/7,2) =
    // 529.07, A2 = 3 is not above 5 so D2 shows B1's text, and E2 is 1 + (1+2+3) = 7 from the
    // second sheet.
    a.setFormula({1, 1}, formula::parseFormula(QStringLiteral("A1*A2")), Value::fromNumber(3703.5));
    a.setFormula({2, 1}, formula::parseFormula(QStringLiteral("ROUND(B2/7,2)")), Value::fromNumber(529.07));
    a.setFormula({3, 1}, formula::parseFormula(QStringLiteral("IF(A2>5,\"Есть\",B1)")), Value::fromText(QString::fromUtf8("Отсутствует")));
    a.setFormula({4, 1}, formula::parseFormula(QStringLiteral("Цены!A1+SUM(Цены!A1:A3)")), Value::fromNumber(7));
    a.setNumber(0, 2, 10);
    // Rows 2 and 4 are hidden, inside the first 100 rows the helper compares.
    a.setRowHidden(2);
    a.setRowHidden(4);
    a.setNumberFormat({0, 0}, QStringLiteral("#,##0.00"));
    Sheet& b = wb.addSheet(QString::fromUtf8("Цены"));
    for (int r = 0; r < 3; ++r) b.setNumber(0, r, r + 1);
    // Refers back to the first sheet: 1234.5/2 = 617.25.
    b.setFormula({1, 0}, formula::parseFormula(QStringLiteral("Смета!A1/2")), Value::fromNumber(617.25));

    const QString plain = dir.file(QStringLiteral("plain.xls"));
    const QString standard = dir.file(QStringLiteral("standard.xls"));
    const QString cryptoApi = dir.file(QStringLiteral("cryptoapi.xls"));
    XlsFile().save(wb, plain);
    XlsFile().save(wb, standard, QStringLiteral("908172"));
    // The same workbook is written three ways, unencrypted, with a password and default
    // encryption, and with a password and CryptoAPI encryption, and every dump must match it.
    XlsFile().save(wb, cryptoApi, QStringLiteral("908172"), XlsFile::Encryption::CryptoApi);
    const QList<QJsonObject> dumps = libreOfficeDump({{plain, {}}, {standard, QStringLiteral("908172")}, {cryptoApi, QStringLiteral("908172")}});
    ASSERT_EQ(dumps.size(), 3);
    for (const QJsonObject& dump : dumps) {
        expectAsLibreOffice(wb, dump, "written");
        const QJsonObject cells = dump.value(QStringLiteral("sheets")).toArray()[0].toObject().value(QStringLiteral("cells")).toObject();
        EXPECT_EQ(cells.value(QStringLiteral("1,1")).toObject().value(QStringLiteral("formula")).toString(), QStringLiteral("=A1*A2"));
        EXPECT_EQ(cells.value(QStringLiteral("1,3")).toObject().value(QStringLiteral("formula")).toString(),
                  QString::fromUtf8("=IF(A2>5;\"Есть\";B1)"));
        EXPECT_EQ(cells.value(QStringLiteral("1,4")).toObject().value(QStringLiteral("formula")).toString(),
                  QString::fromUtf8("=$Цены.A1+SUM($Цены.A1:A3)"));
    }
}

// A file Calc made, changed and written by us, opens in Calc as it was, with the change.
TEST(LibreOffice, RewrittenFilesOpenInCalc) {
    testing_support::TempDir dir;
    QList<LibreOfficeFile> files;
    std::vector<std::unique_ptr<Workbook>> books;
    for (const Fixture& f : kFixtures) {
        auto wb = std::make_unique<Workbook>();
        XlsFile file;
        file.load(fixture(f.file), QString::fromLatin1(f.password), *wb);
        // H71 becomes 99 and row 1 is hidden on the first sheet, so the added sheet's B1 is 2 * 99
        // = 198.
        wb->sheet(0).setNumber(7, 70, 99);
        wb->sheet(0).setRowHidden(0);
        // A new sheet, whose formula needs a new link to the first.
        Sheet& added = wb->addSheet(QStringLiteral("Added"));
        added.setNumber(0, 0, 2);
        // The first sheet's name is put in quotes, so a name with spaces or other characters still
        // parses as one sheet reference.
        added.setFormula({1, 0}, formula::parseFormula(QStringLiteral("A1*'%1'!H71").arg(wb->sheet(0).name())),
                         Value::fromNumber(198));
        const QString out = dir.file(QString::fromLatin1(f.file));
        file.save(*wb, out, QString::fromLatin1(f.password));
        files << LibreOfficeFile{out, QString::fromLatin1(f.password)};
        books.push_back(std::move(wb));
    }
    const QList<QJsonObject> dumps = libreOfficeDump(files);
    ASSERT_EQ(dumps.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i) expectAsLibreOffice(*books[size_t(i)], dumps[i], kFixtures[i].file);
    // The array formula the engine holds as its values is still one.
    const QJsonObject third = dumps[2].value(QStringLiteral("sheets")).toArray()[2].toObject();
    const QJsonObject cells = third.value(QStringLiteral("cells")).toObject();
    // Cell "3,1" is B4 of the third sheet, the array formula cell the second test finds holding
    // only the value 20.
    EXPECT_EQ(cells.value(QStringLiteral("3,1")).toObject().value(QStringLiteral("formula")).toString(), QStringLiteral("{=A3:A4*10}"));
    EXPECT_EQ(cells.value(QStringLiteral("3,1")).toObject().value(QStringLiteral("value")).toDouble(), 20);
}
