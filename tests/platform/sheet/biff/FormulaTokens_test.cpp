/*
 * Tests the BIFF formula token layer in both directions. Token bytes, a main stream plus extra
 * data, are decoded to a PtgList, re-encoded byte for byte and printed as text. Parsed formula
 * trees go to tokens through a FormulaContext and back again. Printing resolves sheets and names
 * through the Names stub below. Tree conversion resolves 3-D references through a SheetRefTable
 * built over the Book helper, and its new entries reach the book only through store. Failures
 * surface as BiffError, whose kind tells unreadable or too deep input (Damaged) from trees the
 * file cannot hold (Unsupported).
 */
#include "platform/sheet/biff/convert/TokensFromTree.h"
#include "platform/sheet/biff/convert/TreeFromTokens.h"
#include "platform/sheet/biff/ptg/FormulaPrinter.h"
#include "platform/sheet/biff/ptg/FormulaTokens.h"
#include "platform/sheet/formula/Parser.h"
#include "platform/sheet/formula/Printer.h"

#include <gtest/gtest.h>

using namespace sheet::biff;
using sheet::formula::parseFormula;
using sheet::formula::printFormula;

namespace {

// Three sheets, sheet 1 reached through EXTERNSHEET entry 0, sheets 0..2 through entry 1.
struct Book {
    BiffBook book;
    Book() {
        for (const char* name : {"First", "Second sheet", "Third"}) {
            BiffSheet s;
            s.name = QString::fromLatin1(name);
            book.sheets.push_back(s);
        }
        book.globals.append(StreamRecord{SupBookRecord::kSid, QByteArray::fromHex("03000104"), {4}, 0});
        // The test that adds a 3-D reference expects the next new entry at index 2, so this table
        // starts with exactly the two entries the comment above describes.
        book.globals.append(StreamRecord{ExternSheetRecord::kSid, QByteArray::fromHex("0200" "000001000100" "000000000200"), {14}, 0});
    }
};

// Name lookup for printing without a workbook: sheet reference 0 prints as 'Second sheet' and any
// other index as the span of all three sheets, matching the Book comment; defined name 1 is Rate
// and every other index #NAME?; every external name is ADDIN.
class Names : public FormulaNames {
public:
    QString sheetRef(uint16_t index) const override { return index == 0 ? QStringLiteral("'Second sheet'") : QStringLiteral("First:Third"); }
    QString definedName(int index) const override { return index == 1 ? QStringLiteral("Rate") : QStringLiteral("#NAME?"); }
    QString externalName(uint16_t, int) const override { return QStringLiteral("ADDIN"); }
};

// QByteArray::fromHex skips characters that are not hex digits, so the spaces inside some case
// strings only group bytes and change nothing.
FormulaBytes bytes(const char* tokens, const char* extra = "") {
    return FormulaBytes{QByteArray::fromHex(tokens), QByteArray::fromHex(extra)};
}

} // namespace

// Token streams as Excel and LibreOffice store them, and their text.
TEST(FormulaTokens, DecodeEncodePrint) {
    struct Case {
        const char* tokens;
        const char* extra;
        const char* text;
    };
    const Case cases[] = {
        {"44000001c0" "44010000c0" "05", "", "B1*A2"},                                   // relative references
        {"4400000100" "1e0200" "03", "", "$B$1+2"},                                       // absolute, integer
        {"250000020000c000c0" "19100100" , "", "SUM(A1:A3)"},                             // attribute sum
        {"250000020000c000c0" "220104 00", "", "SUM(A1:A3)"},                             // variable-argument call
        {"44010000c0" "1e0500" "0d" "19020f00" "170401150441044204 4c04" "19080c00" "1702004e6f" "19080300" "42030100",
         "", "IF(A2>5,\"Есть\",\"No\")"},
        {"1f000000000000f03f" "1f9a9999999999b93f" "04", "", "1-0.1"},
        {"1c07" "1d01" "16" "42030100", "", "IF(#DIV/0!,TRUE,)"},
        {"3a0000000000c0", "", "'Second sheet'!A1"},                                       // 3-D reference
        {"3b" "0100" "0000" "0900" "0000" "01c0", "", "First:Third!$A$1:B10"},
        {"43010000001e0a0005", "", "Rate*10"},
        {"6000000000000000", "01" "0100" "01" "000000000000f03f" "02" "0100" "00" "61" "04" "01" "00000000000000" "10" "07" "00000000000000",
         "{1,\"a\";TRUE,#DIV/0!}"},
        {"1e0100" "1e0200" "1e0300" "19040200" "0800" "0c00" "1000" "1e0400" "19080300" "42046400", "", "CHOOSE(1,2,3,4)"},
        {"1e0a00" "13" "14" "15", "", "(-10%)"},
        {"2a00000000" "2b0000000000000000", "", "#REF!"},  // decoded and encoded only: two operands
    };
    const Names names;
    for (const Case& c : cases) {
        const FormulaBytes b = bytes(c.tokens, c.extra);
        const PtgList tokens = decodeFormula(b);
        // Encoding must give back the stored bytes exactly, extra data included, so a field the
        // decoder loses fails here.
        EXPECT_EQ(encodeFormula(tokens), b) << c.text;
        // The check is on the hex text, not the bytes; the #REF! case holds two operands, which
        // printing refuses like the "two expressions" stream in the next test.
        if (QByteArray(c.tokens).startsWith("2a")) continue;
        // The trailing 1, 1 is the cell position relative references are printed against, as the
        // shared-formula test shows with 9, 2.
        EXPECT_EQ(formulaText(tokens, names, 1, 1), QString::fromUtf8(c.text)) << c.text;
    }
}

// Each stream goes through both decodeFormula and formulaText, so a case passes whichever of the
// two throws; only the BiffError type is checked here, not its kind.
TEST(FormulaTokens, BadTokenStreamsAreDamaged) {
    const char* cases[] = {
        "44000001",        // a reference cut short
        "ff",              // no such token
        "17ff00",          // a text longer than the formula
        "05",              // an operator without operands
        "1e0100" "1e0200", // two expressions
        "22020000",        // a call with more arguments than there are operands
    };
    const Names names;
    for (const char* c : cases) {
        EXPECT_THROW(formulaText(decodeFormula(bytes(c)), names), BiffError) << c;
    }
    // An array constant needs its values in the extra data.
    EXPECT_THROW(decodeFormula(bytes("6000000000000000", "0100")), BiffError);
}

// Traced with position row 9, column 2: the left neighbour becomes column 1 on row 9, printed B10,
// and the reference with column offset 0 and absolute row 0 becomes C$1.
TEST(FormulaTokens, SharedFormulaReferencesBecomeCellReferences) {
    // B1*2+A$1 as shared from row 0: left neighbour (offset -1), absolute row 0.
    const PtgList shared = decodeFormula(bytes("4c0000ffc0" "1e0200" "05" "4c000000 80" "03"));
    const Names names;
    EXPECT_EQ(formulaText(sharedToCell(shared, 9, 2), names), QStringLiteral("B10*2+C$1"));
    EXPECT_EQ(formulaText(shared, names, 9, 2), QStringLiteral("B10*2+C$1"));
    EXPECT_EQ(sharedToCell(shared, 9, 2)[0].kind(), PtgKind::Ref);
    EXPECT_EQ(sharedToCell(shared, 9, 2)[0].tokenClass(), PtgClass::Value);
}

// Formula text -> tree -> tokens -> tree gives the same tree.
TEST(FormulaTokens, TreesSurviveTheTokens) {
    // The list covers operators, doubled quotes in text, errors, omitted arguments, 3-D and
    // multi-sheet references, a defined name, array constants, unions, intersections and whole
    // columns and rows.
    const char* formulas[] = {
        "1+2*3", "-A1^2", "A1%", "(A1+B2)/C3", "\"text with \"\"quotes\"\"\"&D4", "TRUE", "#N/A",
        "SUM(A1:B10,C3,5)", "IF(A1>0,\"yes\",\"no\")", "IF(A1,B1)", "IF(A1,,2)", "ROUND(B2*C1,2)",
        "VLOOKUP(3,$A$1:$B$30,2,FALSE)", "'Second sheet'!A1*First!$B$2", "SUM(First:Third!A1)",
        "Rate*2", "AND(E1,A2=3)", "AVERAGE(A2:A3)+MAX(A1:A3)-MIN(1,2,3)", "{1,2;3,4}", "NOW()+TODAY()",
        "SUM((A1:A3,C1:C3))", "A1:B2 B1:C5", "INDEX(A1:C9,2,3)", "CONCATENATE(\"a\",\"б\")", "1E+300*0.000001",
        "COUNTIF(A1:A9,\">5\")", "A:A", "1:3",
    };
    Book b;
    SheetRefTable refs(b.book);
    // Sheet names follow the Book's sheet order and Rate is the only defined name; the last list
    // is left empty.
    FormulaContext context{refs, {QStringLiteral("First"), QStringLiteral("Second sheet"), QStringLiteral("Third")},
                           {QStringLiteral("Rate")}, {}};
    for (const char* text : formulas) {
        const auto tree = parseFormula(QString::fromUtf8(text));
        const FormulaBytes stored = encodeFormula(tokensFromTree(tree, context));
        const auto back = treeFromTokens(decodeFormula(stored), context, 0, 0);
        // Trees are compared through printFormula, so only differences that change the printed
        // text fail.
        EXPECT_EQ(printFormula(back), printFormula(tree)) << text;
    }
}

TEST(FormulaTokens, OperandClassesAndAttributesAsExcelWritesThem) {
    Book b;
    SheetRefTable refs(b.book);
    FormulaContext context{refs, {QStringLiteral("First")}, {}, {}};
    auto tokens = [&](const char* text) { return tokensFromTree(parseFormula(QString::fromLatin1(text)), context); };

    EXPECT_EQ(tokens("A1")[0].id, 0x44);                // a value reference
    const PtgList sum = tokens("SUM(A1:A3)");
    EXPECT_EQ(sum[0].id, 0x25);                         // a reference parameter
    EXPECT_EQ(sum[1].id, 0x42);                         // a variable-argument call of value class
    EXPECT_EQ(tokens("ABS(A1:A3)")[0].id, 0x45);        // a value parameter
    EXPECT_EQ(tokens("ROUND(A1,2)").last().id, 0x41);   // a fixed-argument call

    const PtgList iff = tokens("IF(A1>0,1,2)");
    QList<uint8_t> kinds;
    for (const Ptg& p : iff) kinds << p.id;
    // The same shape as the IF stream in DecodeEncodePrint: the condition's three tokens, then an
    // attribute token before each branch and one before the call.
    EXPECT_EQ(kinds, (QList<uint8_t>{0x44, 0x1E, 0x0D, 0x19, 0x1E, 0x19, 0x1E, 0x19, 0x42}));
    EXPECT_EQ(iff[3].value, 7);   // skips "1" and the jump after it
    EXPECT_EQ(iff[5].value, 10);  // skips "2", its jump and the call, less one
    EXPECT_EQ(iff[7].value, 3);

    EXPECT_EQ(tokens("NOW()")[0].attrType, attr::kVolatile);
}

TEST(FormulaTokens, TreesTheFileCannotHoldAreRefused) {
    Book b;
    SheetRefTable refs(b.book);
    FormulaContext context{refs, {QStringLiteral("First")}, {}, {}};
    // ADD_FAILURE records a failure but lets the loop go on, so each text is checked even when an
    // earlier one wrongly succeeds.
    for (const char* text : {"NOSUCHFUNCTION(1)", "UndefinedName+1", "Missing!A1"}) {
        try {
            tokensFromTree(parseFormula(QString::fromLatin1(text)), context);
            ADD_FAILURE() << text;
        } catch (const BiffError& e) {
            EXPECT_EQ(e.kind(), BiffError::Kind::Unsupported) << text;
        }
    }
    EXPECT_THROW(tokensFromTree(sheet::formula::Node::makeText(QString(256, 'x')), context), BiffError);
}

TEST(FormulaTokens, NewThreeDimensionalReferencesAddExternSheetEntries) {
    Book b;
    SheetRefTable refs(b.book);
    FormulaContext context{refs, {QStringLiteral("First"), QStringLiteral("Second sheet"), QStringLiteral("Third")}, {}, {}};
    // Third is sheet 2, which no single-sheet entry reaches, so it gets a new entry; 'Second
    // sheet' reuses entry 0.
    const PtgList t = tokensFromTree(parseFormula(QStringLiteral("Third!A1+'Second sheet'!B2")), context);
    EXPECT_EQ(t[0].sheetRef, 2);  // a new entry
    EXPECT_EQ(t[1].sheetRef, 0);  // the existing one
    // The table is read only after store has written the entries held by refs into the book's
    // globals.
    refs.store(b.book);
    const auto table = b.book.findGlobal<ExternSheetRecord>();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->entries.size(), 3);
    EXPECT_EQ(table->entries[2].firstSheet, 2);
}

TEST(FormulaTokens, TreesTooDeepForTheEngineAreRefused) {
    Book b;
    SheetRefTable refs(b.book);
    FormulaContext context{refs, {QStringLiteral("First")}, {}, {}};
    // 1 followed by 5000 unary minus tokens: tiny bytes, a very deep tree.
    const QByteArray deep = QByteArray::fromHex("1e0100") + QByteArray(5000, char(0x13));
    try {
        // 5000 nested minus signs must be refused as Damaged while the 300 below must convert, so
        // the depth limit lies between the two.
        treeFromTokens(decodeFormula(FormulaBytes{deep, {}}), context, 0, 0);
        FAIL();
    } catch (const BiffError& e) {
        EXPECT_EQ(e.kind(), BiffError::Kind::Damaged);
    }
    const QByteArray fine = QByteArray::fromHex("1e0100") + QByteArray(300, char(0x13));
    EXPECT_NO_THROW(treeFromTokens(decodeFormula(FormulaBytes{fine, {}}), context, 0, 0));
}
