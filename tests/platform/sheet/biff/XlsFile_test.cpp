/*
 * Tests XlsFile end to end. Workbooks are saved to bytes or to a file, loaded back and compared
 * with expectSame, both without a password and with each encryption kind. Several tests save
 * through the same XlsFile that did the loading, then use BookReader and BookWriter to check two
 * things. First, unknown records, other streams and unchanged formula tokens must come back as
 * they were. Second, edits to cells, options, view and visibility must still reach the file. A
 * failed load must leave the target workbook empty, and content the format cannot hold must throw
 * BiffError.
 */
#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/biff/book/BookReader.h"
#include "platform/sheet/biff/book/BookWriter.h"
#include "platform/sheet/formula/Parser.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::biff;

namespace {

// A workbook with something of everything the file keeps.
void fill(Workbook& wb) {
    // Positions are given column first. Row 1 holds numbers, row 2 texts, row 3 a boolean, an
    // error and a blank, and row 4 four formulas.
    Sheet& s = wb.addSheet(QString::fromUtf8("Смета"));
    s.setNumber(0, 0, 1234.5);
    s.setNumber(1, 0, -0.1);
    // 1e300 and -0.1 are like the values Rk::encode refuses in the Records tests, so these cells
    // test numbers outside that packed form.
    s.setNumber(2, 0, 1e300);
    s.setText(0, 1, QString::fromUtf8("Стоимость работ"));
    s.setText(1, 1, QString(9000, QChar(u'ж')));  // longer than one record
    s.setText(2, 1, QString());
    s.setBoolean({0, 2}, true);
    s.setError({1, 2}, ErrorCode::Div0);
    s.setBlank({2, 2});
    // The value passed is the formula's cached result: 1234.5 in A1 times 2 gives 2469.
    s.setFormula({0, 3}, formula::parseFormula(QStringLiteral("A1*2")), Value::fromNumber(2469));
    // A1 = 1234.5 is greater than 5, so the cached result is the first branch's text.
    s.setFormula({1, 3}, formula::parseFormula(QStringLiteral("IF(A1>5,\"Есть\",\"Отсутствует\")")), Value::fromText(QString::fromUtf8("Есть")));
    s.setFormula({2, 3}, formula::parseFormula(QStringLiteral("1/0")), Value::fromError(ErrorCode::Div0));
    // B1 of Prices is set to 6 below, and Rate names Prices!$A$201, which setNumber(0, 200, 1)
    // fills with 1. The cached result is therefore 6 + 1 = 7.
    s.setFormula({3, 3}, formula::parseFormula(QStringLiteral("Prices!B1+Rate")), Value::fromNumber(7));
    s.setNumberFormat({0, 0}, QStringLiteral("#,##0.00"));
    s.setNumberFormat({1, 0}, QStringLiteral("0.000\" руб.\""));
    // Rows 5 and 7 lie within the first ten rows that expectSame checks. Row 5 also holds the
    // number set by setNumber(0, 5, 5).
    s.setRowHidden(5);
    s.setRowHidden(7);
    s.setNumber(0, 5, 5);
    s.columns().push_back(ColumnInfo{1, 2, 5000, 15, false, 0, false});
    // expectSame compares exactly these three view fields: active cell, selection and first
    // visible row.
    s.view().activeCell = {1, 3};
    s.view().selection = {sheet::CellRange{{1, 3}, {2, 4}}};
    s.view().firstVisibleRow = 2;

    Sheet& p = wb.addSheet(QStringLiteral("Prices"));
    p.setNumber(1, 0, 6);
    p.setNumber(0, 200, 1);
    DefinedName rate;
    rate.name = QStringLiteral("Rate");
    rate.formula = formula::parseFormula(QStringLiteral("Prices!$A$201"));
    wb.setName(rate);

    WorkbookOptions o;
    o.iterationEnabled = true;
    o.maxIterations = 50;
    o.maxChange = 0.0001;
    o.dateSystem1904 = true;
    wb.setOptions(o);
}

// Every cell of a must exist in b with an equal value, formula text and format code. The
// comparison also covers row hiding in rows 0 to 9, column info, three view fields, and defined
// names in order. Cells present only in b are not looked for.
void expectSame(const Workbook& a, const Workbook& b) {
    ASSERT_EQ(a.sheetCount(), b.sheetCount());
    EXPECT_EQ(a.options(), b.options());
    for (int i = 0; i < a.sheetCount(); ++i) {
        const Sheet& x = a.sheet(i);
        const Sheet& y = b.sheet(i);
        EXPECT_EQ(x.name(), y.name());
        x.forEachCell([&](CellAddress at, const Cell& c) {
            const Cell* d = y.cell(at);
            ASSERT_TRUE(d) << toA1(at).toStdString();
            EXPECT_EQ(c.value(), d->value()) << toA1(at).toStdString() << " " << c.value().debugText().toStdString();
            EXPECT_EQ(c.formulaText(), d->formulaText()) << toA1(at).toStdString();
            // xf numbers are resolved to format code strings within each workbook, so the check
            // holds even if the loaded workbook numbers its XF entries differently.
            EXPECT_EQ(a.styles().formatCode(c.xf()), b.styles().formatCode(d->xf())) << toA1(at).toStdString();
        });
        for (int r = 0; r < 10; ++r) EXPECT_EQ(x.isRowHidden(r), y.isRowHidden(r)) << r;
        EXPECT_EQ(x.columns(), y.columns());
        EXPECT_EQ(x.view().activeCell, y.view().activeCell);
        EXPECT_EQ(x.view().selection, y.view().selection);
        EXPECT_EQ(x.view().firstVisibleRow, y.view().firstVisibleRow);
    }
    ASSERT_EQ(a.names().size(), b.names().size());
    for (size_t i = 0; i < a.names().size(); ++i) {
        EXPECT_EQ(a.names()[i].name, b.names()[i].name);
        EXPECT_EQ(a.names()[i].formula, b.names()[i].formula);
    }
}

} // namespace

TEST(XlsFile, NewWorkbookRoundTrip) {
    Workbook wb;
    fill(wb);
    const QByteArray bytes = XlsFile().saveBytes(wb);
    Workbook back;
    XlsFile file;
    file.loadBytes(bytes, {}, back);
    // Any warning on a file this code wrote itself counts as a failure. The warnings are joined
    // into the message to show which ones.
    EXPECT_TRUE(file.warnings().isEmpty()) << file.warnings().join(QLatin1Char('\n')).toStdString();
    expectSame(wb, back);

    // And once more through the file that was read: nothing changes.
    Workbook again;
    // Here file, which still holds what it read, does the saving, and the result must again match
    // the original workbook.
    XlsFile().loadBytes(file.saveBytes(back), {}, again);
    expectSame(wb, again);
}

TEST(XlsFile, PasswordProtectedRoundTrip) {
    Workbook wb;
    fill(wb);
    for (XlsFile::Encryption e : {XlsFile::Encryption::Standard, XlsFile::Encryption::CryptoApi}) {
        const QByteArray bytes = XlsFile().saveBytes(wb, QStringLiteral("908172"), e);
        Workbook back;
        XlsFile().loadBytes(bytes, QStringLiteral("908172"), back);
        expectSame(wb, back);

        // A password one digit off and an empty password must both be rejected as WrongPassword.
        for (const QString& wrong : {QStringLiteral("908171"), QString()}) {
            Workbook none;
            // The target starts with a sheet so the later count check can show that a failed load
            // empties it.
            none.addSheet(QStringLiteral("left over"));
            try {
                XlsFile().loadBytes(bytes, wrong, none);
                ADD_FAILURE() << "loaded with " << wrong.toStdString();
            } catch (const BiffError& err) {
                EXPECT_EQ(err.kind(), BiffError::Kind::WrongPassword);
                EXPECT_FALSE(err.message().isEmpty());
            }
            EXPECT_EQ(none.sheetCount(), 0);  // nothing read half-way
        }
    }
}

TEST(XlsFile, OtherStreamsAndUnknownRecordsAreKept) {
    Workbook wb;
    fill(wb);
    // A file with a macro project, summary information and records this layer does not know.
    Diagnostics d;
    // BookReader exposes the saved file as a BiffBook: its compound file container, global records
    // and per-sheet records. These are edited here before BookWriter writes them back.
    BiffBook book = BookReader::read(XlsFile().saveBytes(wb), {}, d);
    book.container.setStream(QStringLiteral("_VBA_PROJECT_CUR/VBA/dir"), QByteArray::fromHex("01020304fffe"));
    book.container.setStream(QStringLiteral("_VBA_PROJECT_CUR/PROJECT"), QByteArray("ID=\"{1234}\"\r\nDocument=ThisWorkbook/&H00000000\r\n"));
    book.container.setStream(QStringLiteral("\005SummaryInformation"), QByteArray(300, 's'));
    // A record unknown to the catalogue, holding 9000 bytes in two parts of 8224 + 776. The checks
    // below require both its data and its split to survive.
    const StreamRecord unknown{0x0999, QByteArray(9000, 'u'), {8224, 776}, 0};
    book.globals.insert(3, unknown);
    book.sheets[0].after.insert(1, StreamRecord{0x0998, QByteArray::fromHex("abcdef"), {3}, 0});
    const QByteArray source = BookWriter::write(book);

    XlsFile file;
    Workbook loaded;
    file.loadBytes(source, {}, loaded);
    loaded.sheet(0).setNumber(3, 9, 42);  // a change, so the file is really rewritten
    const BiffBook out = BookReader::read(file.saveBytes(loaded), {}, d);

    // Every stream of the source container must come back with identical bytes, except the
    // Workbook stream, which is rewritten. Storages are skipped.
    for (const CompoundFile::Entry& e : book.container.entries()) {
        if (e.storage || e.path == QLatin1String("Workbook")) continue;
        const QByteArray* kept = out.container.stream(e.path);
        ASSERT_TRUE(kept) << e.path.toStdString();
        EXPECT_EQ(*kept, e.data) << e.path.toStdString();
    }
    ASSERT_GT(out.globals.size(), 3);
    EXPECT_EQ(out.globals[3].sid, 0x0999);
    EXPECT_EQ(out.globals[3].data, unknown.data);
    EXPECT_EQ(out.globals[3].pieces, unknown.pieces);
    EXPECT_EQ(out.sheets[0].after[1].data, QByteArray::fromHex("abcdef"));
    // setNumber(3, 9, 42) took column 3, row 9, while the BiffSheet lookup takes the row first.
    EXPECT_EQ(out.sheets[0].cell(9, 3)->number, 42);

    // The same loaded state is saved again with macros off. The macro project stream is dropped,
    // while summary information stays.
    file.setKeepMacros(false);
    const BiffBook noMacros = BookReader::read(file.saveBytes(loaded), {}, d);
    EXPECT_FALSE(noMacros.container.stream(QStringLiteral("_VBA_PROJECT_CUR/VBA/dir")));
    EXPECT_TRUE(noMacros.container.stream(QStringLiteral("\005SummaryInformation")));
}

TEST(XlsFile, UnchangedFormulasKeepTheirStoredTokens) {
    Workbook wb;
    fill(wb);
    Diagnostics d;
    const QByteArray first = XlsFile().saveBytes(wb);
    XlsFile file;
    Workbook loaded;
    file.loadBytes(first, {}, loaded);
    // a is the file as first written, and b is the file written back, unchanged, through the
    // XlsFile that loaded it.
    const BiffBook a = BookReader::read(first, {}, d);
    const BiffBook b = BookReader::read(file.saveBytes(loaded), {}, d);
    // For each cell of sheet 0, including the four formulas, the stored formula and xf must match
    // exactly.
    for (const auto& [key, cell] : a.sheets[0].cells) {
        const BiffCell* other = b.sheets[0].cell(keyRow(key), keyCol(key));
        ASSERT_TRUE(other);
        EXPECT_EQ(cell.formula, other->formula);
        EXPECT_EQ(cell.xf, other->xf);
    }
    // Records around the cell table come back byte for byte.
    for (size_t i = 0; i < a.sheets.size(); ++i) {
        ASSERT_EQ(a.sheets[i].after.size(), b.sheets[i].after.size());
        for (qsizetype r = 0; r < a.sheets[i].after.size(); ++r) EXPECT_EQ(a.sheets[i].after[r].data, b.sheets[i].after[r].data);
    }
}

TEST(XlsFile, SaveToFileAndLoadFromFile) {
    testing_support::TempDir dir;
    Workbook wb;
    fill(wb);
    const QString name = dir.file(QStringLiteral("смета.xls"));
    XlsFile().save(wb, name, QStringLiteral("908172"));
    Workbook back;
    XlsFile().load(name, QStringLiteral("908172"), back);
    expectSame(wb, back);
    // back held the workbook loaded just above, so the following count check shows that a failed
    // load also empties it.
    EXPECT_THROW(XlsFile().load(dir.file(QStringLiteral("missing.xls")), {}, back), BiffError);
    EXPECT_EQ(back.sheetCount(), 0);
}

TEST(XlsFile, FormulaTheFileCannotHoldIsAClearError) {
    Workbook wb;
    Sheet& s = wb.addSheet(QStringLiteral("A"));
    // setFormula accepts this function name. The refusal comes only at save, as Unsupported, with
    // the function's name in the message.
    s.setFormula(0, 0, QStringLiteral("=NOSUCHFUNCTION(1)"), formula::Notation::Invariant);
    try {
        XlsFile().saveBytes(wb);
        FAIL();
    } catch (const BiffError& e) {
        EXPECT_EQ(e.kind(), BiffError::Kind::Unsupported);
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOSUCHFUNCTION")));
    }
}

TEST(XlsFile, CalculationOptionsRoundTrip) {
    WorkbookOptions manual;
    manual.calcMode = CalcMode::Manual;
    WorkbookOptions exceptTables;
    exceptTables.calcMode = CalcMode::AutomaticExceptTables;
    exceptTables.precisionAsDisplayed = true;
    WorkbookOptions iterating;
    iterating.iterationEnabled = true;
    iterating.maxIterations = 1000;
    iterating.maxChange = 1e-7;
    iterating.dateSystem1904 = true;
    // Each option set is written by a fresh XlsFile and read back. It is then changed and saved
    // through the XlsFile that read it, so the saved file must carry the edited options, not the
    // ones it read.
    for (const WorkbookOptions& options : {WorkbookOptions{}, manual, exceptTables, iterating}) {
        Workbook wb;
        wb.addSheet(QStringLiteral("One")).setNumber(0, 0, 1.25);
        wb.addSheet(QStringLiteral("Two"));
        wb.setOptions(options);
        Workbook back;
        XlsFile file;
        file.loadBytes(XlsFile().saveBytes(wb), {}, back);
        EXPECT_EQ(back.options(), options);
        // Changed on a file that was read.
        WorkbookOptions changed = options;
        changed.maxIterations = 7;
        // Flipping the date system makes changed differ from what was read in every case.
        changed.dateSystem1904 = !options.dateSystem1904;
        back.setOptions(changed);
        Workbook again;
        XlsFile().loadBytes(file.saveBytes(back), {}, again);
        EXPECT_EQ(again.options(), changed);
    }
}

TEST(XlsFile, ViewSettingsRoundTrip) {
    Workbook wb;
    Sheet& s = wb.addSheet(QStringLiteral("View"));
    s.setNumber(0, 0, 1);
    ViewSettings& v = s.view();
    v.activeCell = {3, 20};
    v.selection = {sheet::CellRange{{3, 20}, {5, 25}}, sheet::CellRange{{0, 0}, {0, 3}}};
    // The split, frozen panes and second-pane scroll positions are set as well, so the comparison
    // below covers more than expectSame does.
    v.currentRange = v.selection[0];
    v.firstVisibleRow = 0;
    v.firstVisibleCol = 0;
    v.splitRow = 12;
    v.splitCol = 2;
    v.frozen = true;
    v.paneFirstVisibleRow = 15;
    v.paneFirstVisibleCol = 3;
    Workbook back;
    XlsFile file;
    file.loadBytes(XlsFile().saveBytes(wb), {}, back);
    EXPECT_EQ(back.sheet(0).view(), v);

    // The program moves the cursor and scrolls on a file it read.
    ViewSettings moved;
    moved.activeCell = {1, 12};
    moved.currentRange = sheet::CellRange{{1, 12}, {1, 12}};
    moved.selection = {moved.currentRange};
    moved.firstVisibleRow = 12;
    moved.firstVisibleCol = 1;
    moved.paneFirstVisibleRow = 12;
    moved.paneFirstVisibleCol = 1;
    // moved leaves the split and frozen panes at their defaults, and saving through file must
    // write this view instead of the one it read.
    back.sheet(0).view() = moved;
    Workbook again;
    XlsFile().loadBytes(file.saveBytes(back), {}, again);
    EXPECT_EQ(again.sheet(0).view(), moved);
}

TEST(XlsFile, SheetVisibilityRoundTrip) {
    Workbook wb;
    for (const char* name : {"Shown", "Hidden", "VeryHidden"}) wb.addSheet(QString::fromLatin1(name)).setNumber(0, 0, 1);
    wb.sheet(1).setVisibility(SheetVisibility::Hidden);
    wb.sheet(2).setVisibility(SheetVisibility::VeryHidden);
    Workbook back;
    XlsFile file;
    file.loadBytes(XlsFile().saveBytes(wb), {}, back);
    EXPECT_EQ(back.sheet(0).visibility(), SheetVisibility::Visible);
    EXPECT_EQ(back.sheet(1).visibility(), SheetVisibility::Hidden);
    EXPECT_EQ(back.sheet(2).visibility(), SheetVisibility::VeryHidden);

    // Hidden on a file that was read, the first sheet is no longer the
    // selected tab nor the one shown; the others are shown again.
    const auto windowFlags = [](const XlsFile& f, int sheet) {
        const QByteArray window = f.sheetRecords(sheet, 0x023E).value(0);
        return window.size() < 2 ? -1 : int(uint8_t(window[0]) | uint8_t(window[1]) << 8);
    };
    // Before the change, some bit of 0x0600 is set for the first sheet, so the later zero check
    // shows those bits being cleared.
    ASSERT_NE(windowFlags(file, 0) & 0x0600, 0);
    back.sheet(0).setVisibility(SheetVisibility::Hidden);
    back.sheet(1).setVisibility(SheetVisibility::Visible);
    back.sheet(2).setVisibility(SheetVisibility::Visible);
    Workbook again;
    XlsFile read;
    read.loadBytes(file.saveBytes(back), {}, again);
    EXPECT_EQ(again.sheet(0).visibility(), SheetVisibility::Hidden);
    EXPECT_EQ(windowFlags(read, 0) & 0x0600, 0);
    EXPECT_EQ(again.sheet(1).visibility(), SheetVisibility::Visible);
    EXPECT_EQ(again.sheet(2).visibility(), SheetVisibility::Visible);
}

TEST(XlsFile, LongFormulaResultsAndTextLimits) {
    Workbook wb;
    Sheet& s = wb.addSheet(QStringLiteral("Long"));
    // 25000 characters, 20000 Cyrillic then 5000 Latin, as a cached formula result, far longer
    // than the 9000-character text in fill.
    const QString result = QString(20000, QChar(u'я')) + QString(5000, QChar(u'z'));
    s.setFormula({0, 0}, formula::parseFormula(QStringLiteral("REPT(\"я\",20000)&REPT(\"z\",5000)")), Value::fromText(result));
    // 32767 characters must round-trip, and one more character must make saving throw.
    s.setText(1, 0, QString(32767, QChar(u'x')));
    Workbook back;
    XlsFile().loadBytes(XlsFile().saveBytes(wb), {}, back);
    EXPECT_EQ(back.sheet(0).value(0, 0).text(), result);
    EXPECT_EQ(back.sheet(0).value(1, 0).text().size(), 32767);

    s.setText(1, 0, QString(32768, QChar(u'x')));
    EXPECT_THROW(XlsFile().saveBytes(wb), BiffError);
}

// Excel encrypts with a fixed password when a workbook's structure is protected
// without a password to open it: such a file opens without one, or with any.
TEST(XlsFile, DefaultExcelPasswordOpensWithoutAsking) {
    Workbook wb;
    wb.addSheet(QStringLiteral("S")).setNumber(0, 0, 3);
    const QByteArray bytes = XlsFile().saveBytes(wb, QStringLiteral("VelvetSweatshop"), XlsFile::Encryption::CryptoApi);
    for (const QString& password : {QString(), QStringLiteral("908172")}) {
        Workbook back;
        XlsFile().loadBytes(bytes, password, back);
        EXPECT_EQ(back.sheet(0).number(0, 0), 3);
    }
}

// Stored tokens count sheets by position: with a sheet removed, a formula
// kept from the file still names the sheet it named.
TEST(XlsFile, FormulasKeepTheirSheetsWhenASheetIsRemoved) {
    Workbook wb;
    wb.addSheet(QStringLiteral("First")).setNumber(0, 0, 1);
    wb.addSheet(QStringLiteral("Second")).setNumber(0, 0, 21);
    Sheet& third = wb.addSheet(QStringLiteral("Third"));
    third.setFormula({0, 0}, formula::parseFormula(QStringLiteral("Second!A1*2")), Value::fromNumber(42));
    Workbook loaded;
    XlsFile file;
    file.loadBytes(XlsFile().saveBytes(wb), {}, loaded);
    // Removing First moves Second to index 0 and Third to index 1, so Third's formula is read at
    // sheet 1 below.
    loaded.removeSheet(0);
    Workbook back;
    XlsFile().loadBytes(file.saveBytes(loaded), {}, back);
    ASSERT_EQ(back.sheetCount(), 2);
    EXPECT_EQ(back.sheet(1).cell(0, 0)->formulaText(), QStringLiteral("=Second!A1*2"));
    // Recalculating gives 21 * 2 = 42 only if the formula still reads A1 of Second.
    back.recalculate();
    EXPECT_EQ(back.sheet(1).number(0, 0), 42);
}

TEST(XlsFile, WhatWasReadOutlivesTheBytesGiven) {
    Workbook wb;
    fill(wb);
    const QByteArray original = XlsFile().saveBytes(wb);
    const QByteArray stream = *CompoundFile::fromBytes(original).stream(QStringLiteral("Workbook"));
    Diagnostics d;
    const BiffBook expected = BookReader::read(original, {}, d);
    // A reference XlsFile loaded from bytes that stay untouched, to compare record lists against.
    const XlsFile reference = [&] {
        XlsFile f;
        Workbook w;
        f.loadBytes(original, {}, w);
        return f;
    }();
    constexpr uint16_t kXf = 0x00E0, kColInfo = 0x007D;
    for (const bool whole : {true, false}) {
        // Bytes that belong to the caller, overwritten once loaded.
        const QByteArray& given = whole ? original : stream;
        // fromRawData wraps the vector's memory without copying. Zeroing the buffer therefore
        // changes the bytes raw shows, and anything the XlsFile kept by reference would change
        // with it.
        std::vector<char> buffer(given.begin(), given.end());
        const QByteArray raw = QByteArray::fromRawData(buffer.data(), qsizetype(buffer.size()));
        XlsFile file;
        Workbook loaded;
        if (whole)
            file.loadBytes(raw, {}, loaded);
        else
            file.loadStream(raw, {}, loaded);
        // From here on, the input bytes are all zero, so every later check depends on copies the
        // XlsFile made.
        std::fill(buffer.begin(), buffer.end(), '\0');

        EXPECT_EQ(file.globalRecords(kXf), reference.globalRecords(kXf)) << whole;
        ASSERT_FALSE(file.sheetRecords(0, kColInfo).isEmpty());
        EXPECT_EQ(file.sheetRecords(0, kColInfo), reference.sheetRecords(0, kColInfo)) << whole;
        loaded.sheet(0).setNumber(3, 9, 42);
        const BiffBook out = BookReader::read(file.saveBytes(loaded), {}, d);
        ASSERT_EQ(out.sheets.size(), expected.sheets.size());
        int formulas = 0;
        for (size_t s = 0; s < expected.sheets.size(); ++s)
            for (const auto& [key, c] : expected.sheets[s].cells) {
                if (c.type != BiffCell::Type::Formula) continue;
                const BiffCell* kept = out.sheets[s].cell(keyRow(key), keyCol(key));
                ASSERT_TRUE(kept);
                EXPECT_EQ(kept->formula, c.formula) << whole;
                ++formulas;
            }
        // fill puts four formulas on sheet 0 and none on Prices, so a count of 4 shows that each
        // formula was compared.
        EXPECT_EQ(formulas, 4);
    }
}
