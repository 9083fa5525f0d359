// Every formula of tests/data/sheet/formulas.txt against the result that
// LibreOffice Calc computed for it (tests/data/sheet/expected.tsv, written by
// record_expected.py beside it; a few cases carry Excel's documented value
// where Calc differs, and say so in the file).

#include "FormatScope.h"
#include "platform/sheet/formula/FormulaError.h"
#include "platform/sheet/model/Workbook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <cmath>

using namespace sheet;

namespace {

// 0-based column index on the first sheet: case i is written to row i of this column, so case 0
// lands in row 0 and case 1 in row 1, and each result is read back from that same cell.
constexpr int kCaseColumn = 25; // column Z of Sheet1, as the recording script uses

// Keeps the lines that are neither empty nor start with '#'. A file that cannot be opened gives an
// empty list, which the count assertions in the test then catch. Lines are split on '\n' only.
QStringList readLines(const QString& name)
{
    QFile f(QStringLiteral(KERBO_TEST_DATA "/sheet/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!l.isEmpty() && !l.startsWith(u'#'))
            lines << l;
    return lines;
}

// family only labels a failure message. formula is entered in invariant notation and must also
// equal the first field of the matching line of expected.tsv.
struct Case {
    QString family;
    QString formula;
};

// type chooses the comparison in matches: number, text, boolean or error. Any other type fails.
// value is the recorded text.
struct Expected {
    QString type;
    QString value;
};

// LibreOffice recorded with its en-US separators.
class FormulasFromLibreOffice : public ::testing::Test {
private:
    // As a member, the separators are set before each test body runs and restored when the fixture
    // is destroyed.
    FormatScope format_{u'.', u','};
};

void enterInput(Workbook& book, const QString& ref, const QString& literal)
{
    const QStringList parts = ref.split(u'!');
    Sheet& sheet = *book.findSheet(parts[0]);
    const CellAddress a = *parseA1(parts[1]);
    if (literal.startsWith(u'"'))
        sheet.setText(a.col, a.row, literal.mid(1, literal.size() - 2));
    else if (literal.startsWith(u'='))
        sheet.setFormula(a.col, a.row, literal, formula::Notation::Invariant);
    else
        sheet.setNumber(a.col, a.row, literal.toDouble());
}

::testing::AssertionResult matches(const Value& actual, const Expected& e)
{
    const QString got = actual.debugText();
    auto fail = [&] {
        return ::testing::AssertionFailure() << "got " << got.toStdString() << ", expected " << e.type.toStdString()
                                             << " " << e.value.toStdString();
    };
    if (e.type == u"number") {
        if (!actual.isNumber())
            return fail();
        const double want = e.value.toDouble();
        // The tolerance is relative above magnitude 1 and absolute below it. Wanting 2000 allows
        // 2e-10, and wanting 0.5 allows 1e-13.
        const double tolerance = 1e-13 * std::max(1.0, std::fabs(want));
        return std::fabs(actual.number() - want) <= tolerance ? ::testing::AssertionSuccess() : fail();
    }
    if (e.type == u"text")
        return actual.isText() && actual.text() == e.value ? ::testing::AssertionSuccess() : fail();
    // The recorded value "TRUE" means true, and any other text means false.
    if (e.type == u"boolean")
        return actual.isBoolean() && actual.boolean() == (e.value == u"TRUE") ? ::testing::AssertionSuccess() : fail();
    if (e.type == u"error")
        return actual.isError() && errorText(actual.error()) == e.value ? ::testing::AssertionSuccess() : fail();
    // An unknown type never matches, so a malformed recording cannot pass.
    return fail();
}

TEST_F(FormulasFromLibreOffice, EveryCaseGivesTheRecordedResult)
{
    Workbook book;
    book.addSheet(QStringLiteral("Sheet1"));
    book.addSheet(QStringLiteral("Sheet2"));
    std::vector<Case> cases;
    // Inputs from "cell" lines are entered at once, while "case" lines are only collected. This
    // way every input exists before any case formula is written. Other tags are ignored.
    for (const QString& line : readLines(QStringLiteral("formulas.txt"))) {
        const QStringList p = line.split(u'\t');
        if (p[0] == u"cell")
            enterInput(book, p[1], p[2]);
        else if (p[0] == u"case")
            cases.push_back({p[1], p[2]});
    }
    // One line per case, in the same order.
    std::vector<Expected> expected;
    const QStringList lines = readLines(QStringLiteral("expected.tsv"));
    for (std::size_t i = 0; i < std::size_t(lines.size()); ++i) {
        const QStringList p = lines[static_cast<qsizetype>(i)].split(u'\t');
        // A line with fewer than three tab-separated fields stops the test before p[2] is read.
        ASSERT_GE(p.size(), 3) << lines[static_cast<qsizetype>(i)].toStdString();
        // Guards the index into cases. Extra expected lines fail here rather than reading past the
        // end.
        ASSERT_LT(i, cases.size());
        ASSERT_EQ(p[0], cases[i].formula) << "expected.tsv is out of date: run record_expected.py";
        expected.push_back({p[1], p[2]});
    }
    // Also fails when formulas.txt could not be read, because readLines returns nothing then.
    ASSERT_GT(cases.size(), 300u);
    // With the per-line checks above, this makes the two files pair one to one and in order.
    ASSERT_EQ(expected.size(), cases.size());

    Sheet& sheet = book.sheet(0);
    for (std::size_t i = 0; i < cases.size(); ++i)
        sheet.setFormula(kCaseColumn, static_cast<int>(i), cases[i].formula, formula::Notation::Invariant);
    // All case formulas are set first and evaluated in one recalculation. Cases that refer to
    // other case cells therefore see computed results.
    book.recalculate();

    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(matches(sheet.value(kCaseColumn, static_cast<int>(i)), expected[i]))
            << "[" << cases[i].family.toStdString() << "] " << cases[i].formula.toStdString();
}

} // namespace
