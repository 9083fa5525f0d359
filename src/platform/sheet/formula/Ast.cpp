/*
 * Builds and compares formula syntax-tree nodes. Each make function starts from a default Node,
 * whose kind is Missing, and sets the kind plus only the fields that kind uses, leaving the rest
 * at their initial values. operator== then compares only those per-kind fields, so two trees built
 * from the same tokens at different text positions still compare equal.
 */
#include "platform/sheet/formula/Ast.h"

#include <utility>

namespace sheet::formula {

// Kinds are checked first, so a Number and a Text never compare equal even when their unused
// fields match. For Function, Unary, Binary and Paren the children vectors compare recursively
// through this same operator.
bool Node::operator==(const Node& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case NodeKind::Number:
        return number == other.number;
    case NodeKind::Text:
    case NodeKind::Name:
        return text == other.text;
    case NodeKind::Boolean:
        return boolean == other.boolean;
    case NodeKind::Error:
        return error == other.error;
    case NodeKind::Missing:
        return true;
    case NodeKind::Array:
        return array == other.array;
    case NodeKind::Reference:
        return ref == other.ref;
    case NodeKind::Function:
        return text == other.text && children == other.children;
    case NodeKind::Unary:
        return unary == other.unary && children == other.children;
    case NodeKind::Binary:
        return binary == other.binary && children == other.children;
    case NodeKind::Paren:
        return children == other.children;
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

Node Node::makeNumber(double value)
{
    Node n;
    n.kind = NodeKind::Number;
    n.number = value;
    return n;
}

Node Node::makeText(QString value)
{
    Node n;
    n.kind = NodeKind::Text;
    n.text = std::move(value);
    return n;
}

Node Node::makeBoolean(bool value)
{
    Node n;
    n.kind = NodeKind::Boolean;
    n.boolean = value;
    return n;
}

Node Node::makeError(ErrorCode value)
{
    Node n;
    n.kind = NodeKind::Error;
    n.error = value;
    return n;
}

Node Node::makeMissing()
{
    // The default Node already has kind Missing, so nothing else needs setting.
    return Node{};
}

Node Node::makeArray(std::vector<std::vector<Value>> rows)
{
    Node n;
    n.kind = NodeKind::Array;
    n.array = std::move(rows);
    return n;
}

Node Node::makeReference(Reference value)
{
    Node n;
    n.kind = NodeKind::Reference;
    n.ref = std::move(value);
    return n;
}

Node Node::makeCell(int col, int row, bool colAbsolute, bool rowAbsolute, QString sheet)
{
    Reference r;
    r.sheet = std::move(sheet);
    r.first = {col, row, colAbsolute, rowAbsolute};
    // A single cell has last equal to first and isArea left false, which keeps A1 apart from A1:A1
    // in comparisons.
    r.last = r.first;
    return makeReference(std::move(r));
}

Node Node::makeArea(RefCell first, RefCell last, QString sheet)
{
    Reference r;
    r.sheet = std::move(sheet);
    r.first = first;
    r.last = last;
    r.isArea = true;
    return makeReference(std::move(r));
}

Node Node::makeName(QString name)
{
    Node n;
    n.kind = NodeKind::Name;
    n.text = std::move(name);
    return n;
}

Node Node::makeFunction(QString name, std::vector<Node> arguments)
{
    Node n;
    n.kind = NodeKind::Function;
    // Upper-casing here makes sum(A1) and SUM(A1) build equal trees.
    n.text = std::move(name).toUpper();
    n.children = std::move(arguments);
    return n;
}

Node Node::makeUnary(UnaryOp op, Node operand)
{
    Node n;
    n.kind = NodeKind::Unary;
    n.unary = op;
    n.children.push_back(std::move(operand));
    return n;
}

Node Node::makeBinary(BinaryOp op, Node left, Node right)
{
    Node n;
    n.kind = NodeKind::Binary;
    n.binary = op;
    n.children.reserve(2);
    n.children.push_back(std::move(left));
    n.children.push_back(std::move(right));
    return n;
}

Node Node::makeParen(Node inner)
{
    Node n;
    n.kind = NodeKind::Paren;
    n.children.push_back(std::move(inner));
    return n;
}

} // namespace sheet::formula
