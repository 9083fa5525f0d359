// The descriptions of the calculation workbook and the estimate template,
// against the chapter tables, the layout file and the pricing model.

#include "PricingModel.h"
#include "core/ChapterTables.h"
#include "mkworkbook/CellReference.h"
#include "mkworkbook/DescriptionParser.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace chapters;
using namespace mkworkbook;

namespace {

const QString kWorkbooks = QStringLiteral(KERBO_TEST_DATA "/../../data/workbooks/");

// Parses calc.wbk on the first call only and hands every later test the same description; if the
// parse throws, the static stays uninitialised and the next call tries again.
const WorkbookSource& calc()
{
    static const WorkbookSource wb = parseWorkbookDescription(kWorkbooks + QStringLiteral("calc.wbk"));
    return wb;
}

// Parses the estimate template new.wbk once, on first use, in the same way as calc(); every test
// that compares the two workbooks reads these two shared instances.
const WorkbookSource& estimate()
{
    static const WorkbookSource wb = parseWorkbookDescription(kWorkbooks + QStringLiteral("new.wbk"));
    return wb;
}

// The cells every chapter's writes reach, with the quantity cells.
QSet<QString> contractCells()
{
    QSet<QString> cells;
    // Each chapter adds its quantity cell, plus every entry cell that is set, except factor
    // entries whose write mode is Never. The set drops a cell that several entries write, so it
    // counts once. writtenCells in the chapter tables test uses the same rule but keeps the order.
    for (const Chapter& c : chapterTables()) {
        cells.insert(c.quantityCell);
        for (const ChapterEntry& e : c.entries)
            if (!e.cell.isEmpty() && !(e.kind == EntryKind::Factor && e.write == FactorWrite::Never))
                cells.insert(e.cell);
    }
    return cells;
}

// The number of decimals a format keeps, or -1 for General.
int decimals(const QString& format)
{
    // An empty format and "General" in any letter case both give -1, so callers can accept either
    // as keeping full precision.
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return -1;
    const qsizetype point = format.indexOf(u'.');
    if (point < 0)
        return 0;
    // Counts the 0 and # characters straight after the first point and stops at any other
    // character. For example "0.00%" gives 2, "0.00##" gives 4, and "#,##0" has no point and gives
    // 0.
    int n = 0;
    for (qsizetype i = point + 1; i < format.size() && (format[i] == u'0' || format[i] == u'#'); ++i)
        ++n;
    return n;
}

TEST(WorkbookDescription, InputCellsAreExactlyTheCellsTheProgramWrites)
{
    // Both workbooks must satisfy the same input contract; the trace shows which workbook's title
    // failed.
    for (const WorkbookSource* wb : {&calc(), &estimate()}) {
        SCOPED_TRACE(wb->title.toStdString());
        QSet<QString> inputs;
        for (const CellSource& cell : wb->sheets.at(0).cells) {
            if (cell.kind == CellKind::Input || cell.kind == CellKind::InputText)
                inputs.insert(cellName(cell.row, cell.column));
        }
        // The comparison is exact both ways: an input cell the program never writes fails, and so
        // does a written cell the sheet does not mark as input.
        EXPECT_EQ(inputs, contractCells());
        // Copies the sheets from the second onward; none of them may hold an input cell of either
        // kind.
        for (const SheetSource& other : std::vector<SheetSource>(wb->sheets.begin() + 1, wb->sheets.end()))
            for (const CellSource& cell : other.cells)
                EXPECT_TRUE(cell.kind != CellKind::Input && cell.kind != CellKind::InputText);

        for (const Chapter& c : chapterTables()) {
            SCOPED_TRACE(c.number);
            const CellSource* cost = wb->cell(0, c.costCell);
            ASSERT_NE(cost, nullptr);
            EXPECT_EQ(cost->kind, CellKind::Formula);
            // The cost is the base price times the coefficients.
            EXPECT_TRUE(cost->text.startsWith(u'=' + c.basePriceCell + u'*')) << cost->text.toStdString();
            const CellSource* basePrice = wb->cell(0, c.basePriceCell);
            ASSERT_NE(basePrice, nullptr);
            EXPECT_EQ(basePrice->kind, CellKind::Formula);
            // Precision as displayed must round neither the cost nor its inputs.
            EXPECT_EQ(decimals(cost->format), -1);
            const CellSource* quantity = wb->cell(0, c.quantityCell);
            EXPECT_TRUE(decimals(quantity->format) == -1 || decimals(quantity->format) >= 4);
            for (const ChapterEntry& e : c.entries) {
                // Only type-list selectors are checked. Their cell must be text input whose
                // default text is the first label of the list.
                if (e.selector != SelectorKind::TypeList)
                    continue;
                const CellSource* label = wb->cell(0, e.cell);
                EXPECT_EQ(label->kind, CellKind::InputText);
                EXPECT_EQ(label->text, e.labels.front());
            }
            // The block matches the rows that the estimate hides for the chapter.
            const auto block = std::find_if(wb->blocks.begin(), wb->blocks.end(),
                                            [&](const ChapterBlock& b) { return b.chapter == c.number; });
            ASSERT_NE(block, wb->blocks.end());
            // Block rows count from zero and chapter rows from one. Chapter 1 spans rows 13 to 48,
            // so its block must read 12 to 47.
            EXPECT_EQ(block->firstRow + 1, c.firstRow);
            EXPECT_EQ(block->lastRow + 1, c.lastRow);
        }
    }
}

TEST(WorkbookDescription, FormulasKeepEnoughDecimalsUnderPrecisionAsDisplayed)
{
    // Only the calculation workbook's first sheet is checked: each formula there must be General
    // or keep four or more decimals.
    for (const CellSource& cell : calc().sheets.at(0).cells) {
        if (cell.kind != CellKind::Formula)
            continue;
        const int kept = decimals(cell.format);
        EXPECT_TRUE(kept == -1 || kept >= 4) << cellName(cell.row, cell.column).toStdString();
    }
}

TEST(WorkbookDescription, BothWorkbooksShareTheChapterLayout)
{
    for (const CellSource& cell : calc().sheets.at(0).cells) {
        const QString name = cellName(cell.row, cell.column);
        // Rows below 12 are skipped. From there on, every cell in the calculation must also be
        // present in the estimate.
        if (cell.row < 12)
            continue; // the header belongs to each workbook
        const CellSource* other = estimate().cell(0, name);
        ASSERT_NE(other, nullptr) << name.toStdString();
        // A cell with an absentIf condition appears in the estimate as a formula that contains the
        // calculation's text. Every other cell must match in kind, text and number.
        if (!cell.absentIf.isEmpty()) {
            EXPECT_EQ(other->kind, CellKind::Formula) << name.toStdString();
            EXPECT_TRUE(other->text.contains(cell.text)) << name.toStdString();
            continue;
        }
        EXPECT_EQ(other->kind, cell.kind) << name.toStdString();
        EXPECT_EQ(other->text, cell.text) << name.toStdString();
        EXPECT_EQ(other->number, cell.number) << name.toStdString();
    }
    // The estimate hides the rows of its blocks that stay empty in the calculation.
    for (const ChapterBlock& block : estimate().blocks) {
        for (int row = block.firstRow; row <= block.lastRow; ++row) {
            const CellSource* b = estimate().cell(0, cellName(row, 1));
            ASSERT_NE(b, nullptr) << row + 1;
            // Where the calculation has no cell in column 1 of a block row, the estimate's cell
            // there must hold kAbsentText. The failure message gives the row counted from one.
            if (!calc().cell(0, cellName(row, 1))) {
                EXPECT_EQ(b->text, kAbsentText) << row + 1;
            }
        }
    }
}

TEST(WorkbookDescription, PriceTablesAreThoseOfThePricingModel)
{
    // There must be exactly nine tables, T1 to T9 in this order, and each must hold the pricing
    // model's ranges row for row.
    ASSERT_EQ(calc().prices.size(), 9u);
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const PriceTable& table = calc().prices[size_t(n - 1)];
        EXPECT_EQ(table.id, QStringLiteral("T%1").arg(n));
        const std::vector<pricing::PriceRow>& model = pricing::priceTable(n);
        ASSERT_EQ(table.ranges.size(), model.size());
        for (size_t i = 0; i < model.size(); ++i) {
            const PriceRange& r = table.ranges[i];
            EXPECT_EQ(r.from, model[i].from) << i;
            EXPECT_EQ(r.to, model[i].to) << i;
            EXPECT_EQ(r.a, model[i].a) << i;
            EXPECT_EQ(r.b, model[i].b) << i;
            // Published tables are used as given; only the deluge extension is ours.
            const Origin origin = n == 5 || n == 9 ? (r.from >= 4500 && n == 9 ? Origin::Assumption : Origin::Public)
                                                   : Origin::Sample;
            EXPECT_EQ(r.origin, origin) << i;
        }
    }
    // The label coefficients: one item per label, as the chapters write it.
    for (int n : {2, 3}) {
        const QString id = QStringLiteral("L%1").arg(n);
        const auto lookup = std::find_if(calc().lookups.begin(), calc().lookups.end(),
                                         [&](const LookupTable& l) { return l.id == id; });
        ASSERT_NE(lookup, calc().lookups.end());
        QStringList keys;
        for (const LookupItem& item : lookup->items) {
            keys << item.key;
            EXPECT_EQ(item.value, pricing::labelCoefficient(n, item.key));
        }
        for (const ChapterEntry& e : chapterTable(n).entries) {
            if (e.selector == SelectorKind::TypeList) {
                EXPECT_EQ(keys, e.labels);
            }
        }
    }
}

TEST(WorkbookDescription, FactorRowsReadAsTheFramesCaptionThem)
{
    const ini::IniFile layout(QStringLiteral(KERBO_PROGRAM_DIR "/DB/strres.ini"));
    int compared = 0;
    for (const Chapter& c : chapterTables()) {
        // Groups the factor entries that have a cell by that cell. QMap keeps the cells in key
        // order.
        QMap<QString, QStringList> writers; // cell -> factor controls writing it
        for (const ChapterEntry& e : c.entries)
            if (e.kind == EntryKind::Factor && !e.cell.isEmpty())
                writers[e.cell] << e.control;
        for (auto it = writers.begin(); it != writers.end(); ++it) {
            // Only cells with a single writing control are compared, because that one control's
            // caption should name the row.
            if (it.value().size() != 1)
                continue; // a shared cell has a caption of its own
            mkworkbook::CellPosition p;
            ASSERT_TRUE(parseCellReference(it.key(), p));
            // Takes the row of the written cell and looks up the calculation's caption in column 1
            // of that row.
            const CellSource* caption = calc().cell(0, cellName(p.row, 1));
            ASSERT_NE(caption, nullptr) << it.key().toStdString();
            // The expected caption is the string stored under the control's key in the TAB<n>
            // section of strres.ini, or an empty string if the key is missing.
            EXPECT_EQ(caption->text, layout.readString(QStringLiteral("TAB%1").arg(c.number), it.value().front(), {}))
                << it.key().toStdString();
            ++compared;
        }
    }
    // The single-writer cells per chapter add up to 100. Chapter 8 counts 5 here, while it has 10
    // factor boxes with a cell, so its other five boxes write cells shared with another box.
    EXPECT_EQ(compared, 15 + 10 + 10 + 12 + 13 + 11 + 10 + 5 + 14);
}

} // namespace
