// Functions newer than Excel 97 in a workbook LibreOffice Calc wrote
// (tests/data/sheet/future-functions.xls, made by make_future_functions.py
// beside it, with what each formula gives in future-functions.tsv).

#include "LibreOfficeSession.h"

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/biff/book/BookReader.h"
#include "platform/sheet/biff/record/NameRecord.h"
#include "platform/sheet/formula/Parser.h"

#include "support/TempDir.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>

using namespace sheet;
using namespace sheet::biff;

namespace {

const QString kFixture = QStringLiteral(KERBO_TEST_DATA "/sheet/future-functions.xls");

// One row of future-functions.tsv: the cell, the formula text without its '=', the kind of result
// (number, text, or anything else for an error), the value to match, and whether the last field
// says LibreOffice computed the result.
struct Expected {
    CellAddress at;
    QString formula;
    QString type;
    QString value;
    bool fromLibreOffice;
};

// A missing file gives an empty list, which the size assertion in the first test reports; blank
// lines and lines starting with # are skipped, and every other line must have five tab-separated
// fields with a readable A1 address first.
std::vector<Expected> readExpected() {
    QFile f(QStringLiteral(KERBO_TEST_DATA "/sheet/future-functions.tsv"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    std::vector<Expected> out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList p = line.split(u'\t');
        out.push_back({*parseA1(p[0]), p[1], p[2], p[3], p[4] == u"libreoffice"});
    }
    return out;
}

::testing::AssertionResult matches(const Value& v, const Expected& e) {
    auto fail = [&] {
        return ::testing::AssertionFailure() << e.formula.toStdString() << ": got " << v.debugText().toStdString()
                                             << ", expected " << e.type.toStdString() << " " << e.value.toStdString();
    };
    if (e.type == u"number") {
        const double want = e.value.toDouble();
        // The tolerance is relative above magnitude 1 and absolute below: for want 1e6 a
        // difference up to 1e-7 passes, for want 0.5 only up to 1e-13.
        return v.isNumber() && std::fabs(v.number() - want) <= 1e-13 * std::max(1.0, std::fabs(want)) ? ::testing::AssertionSuccess()
                                                                                                      : fail();
    }
    if (e.type == u"text") return v.isText() && v.text() == e.value ? ::testing::AssertionSuccess() : fail();
    // Any type other than number or text is taken as an error and matched by the expected value
    // appearing within the error's debug text.
    return v.isError() && v.debugText().contains(e.value) ? ::testing::AssertionSuccess() : fail();
}

// Forgets every saved result, so that what is compared is computed.
void recalculateFromScratch(Workbook& wb) {
    // Only sheet 0 is reset, the sheet the expected rows are read from.
    Sheet& s = wb.sheet(0);
    std::vector<std::pair<CellAddress, formula::Node>> trees;
    // The trees are copied out before setFormula is called, so no cell is replaced while
    // forEachCell walks the sheet.
    s.forEachCell([&](CellAddress at, const Cell& c) {
        if (c.hasFormula()) trees.emplace_back(at, *c.formula());
    });
    for (auto& [at, tree] : trees) s.setFormula(at, tree, Value());
    wb.recalculate();
}

} // namespace

TEST(FutureFunctions, CalcsPrefixedFunctionsReadAsTheEngines) {
    const std::vector<Expected> expected = readExpected();
    // 29 must match the data rows of the TSV and the count of formula cells in the second test.
    ASSERT_EQ(expected.size(), 29u);
    Workbook wb;
    XlsFile file;
    file.load(kFixture, {}, wb);
    EXPECT_TRUE(file.warnings().isEmpty()) << file.warnings().join(u'\n').toStdString();
    EXPECT_TRUE(wb.names().empty()) << "the callee names are no names of the workbook";
    for (const Expected& e : expected) {
        const Cell* c = wb.sheet(0).cell(e.at.col, e.at.row);
        ASSERT_TRUE(c && c->hasFormula()) << e.formula.toStdString();
        EXPECT_EQ(c->formulaText(), u'=' + e.formula);
        // What Calc saved is what it computed.
        if (e.fromLibreOffice) {
            // Rows not marked libreoffice are checked only after the recalculation below.
            EXPECT_TRUE(matches(c->value(), e)) << "saved result";
        }
    }
    recalculateFromScratch(wb);
    for (const Expected& e : expected) EXPECT_TRUE(matches(wb.sheet(0).value(e.at.col, e.at.row), e));
}

TEST(FutureFunctions, UnchangedCallsAreWrittenBackAsTheyCame) {
    // Reads the fixture's raw bytes, empty if it cannot be opened, so the load and the
    // record-level read below start from the same input.
    const QByteArray original = [] {
        QFile f(kFixture);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(original.isEmpty());
    Workbook wb;
    XlsFile file;
    file.loadBytes(original, {}, wb);
    wb.recalculate();
    Diagnostics d;
    // Both the fixture and the bytes saved from the loaded workbook are read at record level, so
    // formulas are compared as stored token bytes, not as text.
    const BiffBook a = BookReader::read(original, {}, d);
    const BiffBook b = BookReader::read(file.saveBytes(wb), {}, d);
    int formulas = 0;
    for (const auto& [key, cell] : a.sheets[0].cells) {
        if (cell.type != BiffCell::Type::Formula) continue;
        // The cells map key packs row and column; keyRow and keyCol unpack it to find the same
        // cell in the saved book.
        const BiffCell* other = b.sheets[0].cell(keyRow(key), keyCol(key));
        ASSERT_TRUE(other);
        EXPECT_EQ(cell.formula, other->formula);
        ++formulas;
    }
    EXPECT_EQ(formulas, 29);
    // Collects the raw data of every NAME record in stream order; equal lists mean the names come
    // back unchanged in bytes and order.
    auto names = [](const BiffBook& book) {
        QList<QByteArray> out;
        for (const StreamRecord& r : book.globals)
            if (r.sid == NameRecord::kSid) out << r.data;
        return out;
    };
    EXPECT_EQ(names(a), names(b));
}

// New formulas call future functions the way Excel does: Calc reads them
// back as its own functions, in a new workbook and in one that had other such calls.
TEST(FutureFunctions, NewCallsOpenInCalc) {
    testing_support::TempDir dir;
    Workbook fresh;
    Sheet& s = fresh.addSheet(QStringLiteral("Sheet1"));
    // A1 is -6.3: FLOOR.MATH(-6.3,-2,0) gives -8 and CEILING.MATH(-6.3)+IFERROR(-6.3,0) gives -6 -
    // 6.3 = -12.3, the values Calc must show below.
    s.setNumber(0, 0, -6.3);
    s.setFormula({1, 0}, formula::parseFormula(QStringLiteral("IFERROR(1/0,FLOOR.MATH(A1,-2,0))")), Value());
    s.setFormula({2, 0}, formula::parseFormula(QStringLiteral("CEILING.MATH(A1)+IFERROR(A1,0)")), Value());
    fresh.recalculate();
    const QString written = dir.file(QStringLiteral("fresh.xls"));
    XlsFile().save(fresh, written);

    Workbook calcs;
    XlsFile file;
    file.load(kFixture, {}, calcs);
    // D1 is added to the fixture, which already holds such calls, so the file is written with both
    // existing and new ones.
    calcs.sheet(0).setFormula({3, 0}, formula::parseFormula(QStringLiteral("IFERROR(CEILING.PRECISE(A1,2),0)+FLOOR.MATH(A2)")),
                              Value());
    calcs.recalculate();
    const QString rewritten = dir.file(QStringLiteral("rewritten.xls"));
    file.save(calcs, rewritten);

    // Our own reading of the written files gives the same trees.
    for (const QString& path : {written, rewritten}) {
        Workbook back;
        XlsFile().load(path, {}, back);
        EXPECT_TRUE(back.names().empty());
        const Workbook& from = path == written ? fresh : calcs;
        from.sheet(0).forEachCell([&](CellAddress at, const Cell& c) {
            if (!c.hasFormula()) return;
            const Cell* other = back.sheet(0).cell(at.col, at.row);
            ASSERT_TRUE(other && other->hasFormula());
            EXPECT_EQ(other->formulaText(), c.formulaText());
        });
    }

    // One Calc session dumps both files; dumps[0] belongs to written and dumps[1] to rewritten.
    const QList<QJsonObject> dumps = libreOfficeDump({{written, {}}, {rewritten, {}}});
    ASSERT_EQ(dumps.size(), 2);
    auto cell = [](const QJsonObject& dump, const char* key) {
        return dump.value(QStringLiteral("sheets")).toArray()[0].toObject().value(QStringLiteral("cells")).toObject().value(
            QLatin1String(key)).toObject();
    };
    EXPECT_EQ(cell(dumps[0], "0,1").value(QStringLiteral("value")).toDouble(), -8);
    // Calc shows formulas with semicolons between arguments, so the expected texts differ from the
    // ones set above only there.
    EXPECT_EQ(cell(dumps[0], "0,1").value(QStringLiteral("formula")).toString(), QStringLiteral("=IFERROR(1/0;FLOOR.MATH(A1;-2;0))"));
    EXPECT_NEAR(cell(dumps[0], "0,2").value(QStringLiteral("value")).toDouble(), -12.3, 1e-12);
    EXPECT_EQ(cell(dumps[1], "0,3").value(QStringLiteral("formula")).toString(),
              QStringLiteral("=IFERROR(CEILING.PRECISE(A1;2);0)+FLOOR.MATH(A2)"));
    EXPECT_EQ(cell(dumps[1], "0,3").value(QStringLiteral("value")).toDouble(), 8 - 7);
    EXPECT_EQ(cell(dumps[1], "4,1").value(QStringLiteral("value")).toDouble(), 7);
}
