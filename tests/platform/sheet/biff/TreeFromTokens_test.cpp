#include "platform/sheet/biff/convert/TreeFromTokens.h"
#include "platform/sheet/biff/ptg/FormulaTokens.h"
#include "platform/sheet/biff/record/ExternSheetRecord.h"
#include "platform/sheet/biff/record/SupBookRecord.h"
#include "platform/sheet/formula/Printer.h"

#include <gtest/gtest.h>

using namespace sheet::biff;

namespace {

// What reading a formula gives: its text, or the kind and message of its error.
struct Outcome {
    QString text;
    int kind = -1;
    QString message;
};

Outcome read(const FormulaBytes& bytes, const FormulaContext& context) {
    try {
        return {sheet::formula::printFormula(treeFromFormula(bytes, context, 4, 2)), -1, {}};
    } catch (const BiffError& e) {
        return {{}, int(e.kind()), e.message()};
    }
}

QString decodeError(const FormulaBytes& bytes) {
    try {
        decodeFormula(bytes);
    } catch (const BiffError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// The tree is built in one walk over the bytes; faults in the bytes are still
// reported before what the tree makes of the tokens ahead of them, with the
// decoder's own message.
TEST(TreeFromTokens, BytesAreCheckedBeforeTheTree) {
    BiffBook book;
    for (const char* name : {"First", "Second sheet"}) {
        BiffSheet s;
        s.name = QString::fromLatin1(name);
        book.sheets.push_back(s);
    }
    book.globals.append(StreamRecord{SupBookRecord::kSid, QByteArray::fromHex("02000104"), {4}, 0});
    book.globals.append(StreamRecord{ExternSheetRecord::kSid, QByteArray::fromHex("0100" "000001000100"), {8}, 0});
    SheetRefTable refs(book);
    FormulaContext context{refs, {QStringLiteral("First"), QStringLiteral("Second sheet")},
                           {QStringLiteral("Rate"), QStringLiteral("_xlfn.IFERROR")}, {}};
    const int damaged = int(BiffError::Kind::Damaged), unsupported = int(BiffError::Kind::Unsupported);

    struct Case {
        const char* tokens;
        const char* extra;
        const char* text;  // the formula read, or empty for an error
        int kind;
        const char* message;  // empty: the decoder's message
    };
    const Case cases[] = {
        {"1e0100" "4c0000ffc0" "03", "", "1+B5", -1, ""},
        // A MemArea's ranges come before the array constant in the extra data.
        {"26000000000000" "4000000000000000", "0000" "000000" "01000000000000f03f", "{1}", -1, ""},
        {"2302000000" "1e0100" "1e0200" "4203ff00", "", "IFERROR(1,2)", -1, ""},
        {"3a0000010002c0" "19100000", "", "SUM('Second sheet'!C2)", -1, ""},
        // Errors of the tree alone.
        {"21ff0f", "", "", unsupported, "a formula calls unknown function 4095"},
        {"3a0100000000c0", "", "", unsupported, "a reference into another workbook"},
        {"1e0100" "03", "", "", damaged, "The Excel workbook is damaged: a formula's tokens do not form an expression"},
        {"1e0100" "1e0100", "", "", damaged, "The Excel workbook is damaged: a formula's tokens do not form one expression"},
        // Faults in the bytes after a token the tree refuses.
        {"21ff0f" "1f0000", "", "", damaged, ""},
        {"21ff0f" "1904020000", "", "", damaged, ""},
        {"21ff0f" "4000000000000000", "000000" "09", "", damaged, ""},
        {"21ff0f" "26000000000000", "0100", "", damaged, ""},
        // A bad array constant, then a bad token: the token is reported.
        {"4000000000000000" "ff", "000000" "09", "", damaged, ""},
    };
    for (const Case& c : cases) {
        const FormulaBytes bytes{QByteArray::fromHex(c.tokens), QByteArray::fromHex(c.extra)};
        const Outcome got = read(bytes, context);
        EXPECT_EQ(got.text.toStdString(), c.text) << c.tokens;
        EXPECT_EQ(got.kind, c.kind) << c.tokens;
        const QString message = *c.message ? QString::fromUtf8(c.message) : decodeError(bytes);
        if (c.kind >= 0) {
            EXPECT_FALSE(message.isEmpty()) << c.tokens;
        }
        EXPECT_EQ(got.message.toStdString(), message.toStdString()) << c.tokens;
    }
}

// Formulas read one after another share repeated text constants; texts of
// the same length and first byte, narrow or wide, stay apart.
TEST(TreeFromTokens, RepeatedTextsStayExact) {
    const BiffBook book;
    SheetRefTable refs(book);
    const FormulaContext context{refs, {}, {}, {}};
    const struct {
        const char* tokens;
        QString text;
    } cases[] = {
        {"17040061626364", QStringLiteral("abcd")},
        {"17020161006200", QStringLiteral("ab")},
        {"17040061626364", QStringLiteral("abcd")},
        {"17040061626365", QStringLiteral("abce")},
        {"17020161006200", QStringLiteral("ab")},
        {"17020161006300", QStringLiteral("ac")},
        {"170000", QString()},
        {"1701011004", QStringLiteral("\u0410")},
        {"170100c0", QStringLiteral("\u00c0")},
        {"1701011004", QStringLiteral("\u0410")},
    };
    for (const auto& c : cases) {
        const sheet::formula::Node tree = treeFromFormula(FormulaBytes{QByteArray::fromHex(c.tokens), {}}, context, 0, 0);
        EXPECT_EQ(tree.kind, sheet::formula::NodeKind::Text) << c.tokens;
        EXPECT_EQ(tree.text, c.text) << c.tokens;
    }
}
