#pragma once

#include "platform/sheet/model/ErrorCode.h"
#include "platform/sheet/model/Value.h"

#include <QString>

#include <vector>

namespace sheet::formula {

// The syntax tree of a formula, as the parser builds it from text and as the
// file layer builds it from BIFF8 tokens. Its shape follows the tokens of an
// Excel 97 formula one to one, so a tree converts to tokens and back without
// loss:
//
//   Number     tNum/tInt         number
//   Text       tStr              text (without quotes)
//   Boolean    tBool             boolean
//   Error      tErr, tRefErr...  error
//   Missing    tMissArg          an omitted argument: IF(A1,,2)
//   Array      tArray            array: rows of Number, Text, Boolean or Error values
//   Reference  tRef/tArea/tRef3d/tArea3d   ref
//   Name       tName             text: the defined name as written
//   Function   tFunc/tFuncVar    text: the function name, upper case; children: the arguments
//   Unary      tUplus/tUminus/tPercent     unary; children[0]: the operand
//   Binary     tAdd ... tRange, tUnion, tIsect   binary; children[0], children[1]
//   Paren      tParen            children[0]: the expression in parentheses
//
// A reference keeps absolute coordinates of the cells it names (never offsets
// from the formula's cell), with a "$" flag per coordinate; the file layer
// turns relative tokens (tRefN, shared formulas) into such coordinates before
// building the tree. Coordinates may lie outside the Excel 97 limits (the
// parser accepts "A70000"); such a reference evaluates to #REF!. A reference
// to a deleted cell (tRefErr, tAreaErr) is an Error node #REF!.
//
// Function names are the English names in upper case, also for functions the
// engine does not know: those evaluate to #NAME?. A call through tFuncVar with
// index 255 (add-in functions) is a Function node whose name is the add-in's.
enum class NodeKind : std::uint8_t {
    Number,
    Text,
    Boolean,
    Error,
    Missing,
    Array,
    Reference,
    Name,
    Function,
    Unary,
    Binary,
    Paren,
};

enum class UnaryOp : std::uint8_t {
    Plus,    // +A1
    Minus,   // -A1
    Percent, // A1%  (postfix: divides by 100)
};

enum class BinaryOp : std::uint8_t {
    Add,       // +
    Sub,       // -
    Mul,       // *
    Div,       // /
    Pow,       // ^
    Concat,    // &
    Lt,        // <
    Le,        // <=
    Eq,        // =
    Ge,        // >=
    Gt,        // >
    Ne,        // <>
    Intersect, // " " (a blank between two references)
    Union,     // ","  (only inside parentheses in text: SUM((A1,B2)))
    Range,     // ":"  between two reference expressions: A1:INDEX(B1:B9,3)
};

// One corner of a reference, 0-based, with its "$" flags.
struct RefCell {
    int col = 0;
    int row = 0;
    bool colAbsolute = false;
    bool rowAbsolute = false;

    bool operator==(const RefCell&) const = default;
};

// A cell ("A1"), an area ("A1:B5", "$A:$A", "1:3"), optionally on another
// sheet ("Лист2!A1", "'My sheet'!A1:B2") or on a run of sheets
// ("Sheet1:Sheet3!A1", a 3-D reference).
struct Reference {
    QString sheet;       // empty: the sheet of the formula's cell
    QString lastSheet;   // empty unless a 3-D reference over sheet..lastSheet
    RefCell first;
    RefCell last;        // equals first for a single cell
    bool isArea = false; // written as an area (A1:A1 is an area of one cell)
    // Whole columns ("A:C") or whole rows ("2:5") as written; the corners then
    // span all rows or all columns of the sheet.
    bool wholeColumns = false;
    bool wholeRows = false;

    bool operator==(const Reference&) const = default;
};

struct Node {
    // Provided, so that a value-initialised node (a vector's new element) is
    // built from the member initialisers alone, without zeroing it first.
    Node() noexcept {}

    NodeKind kind = NodeKind::Missing;
    double number = 0.0;
    bool boolean = false;
    ErrorCode error = ErrorCode::Value;
    QString text;   // Text: the string; Name: the name; Function: the function name
    Reference ref;
    UnaryOp unary = UnaryOp::Plus;
    BinaryOp binary = BinaryOp::Add;
    std::vector<std::vector<Value>> array; // Array: rows of equal length
    std::vector<Node> children;
    // Where the node starts in the formula text it was parsed from (0-based,
    // after the "="); -1 for a tree not parsed from text. Not compared.
    int position = -1;

    // Same tree; positions are ignored.
    bool operator==(const Node& other) const;
    bool operator!=(const Node& other) const { return !(*this == other); }

    static Node makeNumber(double value);
    static Node makeText(QString value);
    static Node makeBoolean(bool value);
    static Node makeError(ErrorCode value);
    static Node makeMissing();
    static Node makeArray(std::vector<std::vector<Value>> rows);
    static Node makeReference(Reference value);
    static Node makeCell(int col, int row, bool colAbsolute = false, bool rowAbsolute = false, QString sheet = {});
    static Node makeArea(RefCell first, RefCell last, QString sheet = {});
    static Node makeName(QString name);
    static Node makeFunction(QString name, std::vector<Node> arguments);
    static Node makeUnary(UnaryOp op, Node operand);
    static Node makeBinary(BinaryOp op, Node left, Node right);
    static Node makeParen(Node inner);
};

} // namespace sheet::formula
