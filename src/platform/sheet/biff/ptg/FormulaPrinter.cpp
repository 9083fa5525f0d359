/*
 * Prints a parsed formula's token list as formula text. The tokens are in reverse Polish order, so
 * formulaText keeps a stack of printed operands. Each operand token pushes text, each operator or
 * function pops its operands and pushes the combined text, and exactly one entry must remain.
 * References are printed through refCell and cellText, which resolve relative tokens against the
 * formula's cell; names and sheets come from the FormulaNames passed in.
 */
#include "platform/sheet/biff/ptg/FormulaPrinter.h"

#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/ptg/FunctionCatalogue.h"

#include <QStringList>

namespace sheet::biff {
namespace {

// Row and column counts of the grid, used to wrap relative offsets back into range.
constexpr int kRows = 65536;
constexpr int kCols = 256;

const char* binaryOperator(PtgKind k) {
    switch (k) {
    case PtgKind::Add: return "+";
    case PtgKind::Sub: return "-";
    case PtgKind::Mul: return "*";
    case PtgKind::Div: return "/";
    case PtgKind::Power: return "^";
    case PtgKind::Concat: return "&";
    case PtgKind::Lt: return "<";
    case PtgKind::Le: return "<=";
    case PtgKind::Eq: return "=";
    case PtgKind::Ge: return ">=";
    case PtgKind::Gt: return ">";
    case PtgKind::Ne: return "<>";
    case PtgKind::Isect: return " ";
    case PtgKind::Union: return ",";
    case PtgKind::Range: return ":";
    // nullptr marks a token that is not a binary operator, which sends formulaText on to its
    // switch.
    default: return nullptr;
    }
}

QString numberText(double v) {
    // Uses 15 significant digits in the shorter of fixed or exponent form: 0.1 prints as 0.1 and
    // 1e20 as 1e+20.
    QString s = QString::number(v, 'g', 15);
    return s;
}

QString arrayText(const Ptg& p) {
    QStringList rows;
    for (int r = 0; r < p.arrayRows; ++r) {
        QStringList cells;
        for (int c = 0; c < p.arrayCols; ++c) {
            // Values are row-major; QList::value gives an invalid QVariant past the end, which
            // prints as an empty cell.
            const QVariant& v = p.arrayValues.value(r * p.arrayCols + c);
            if (v.metaType() == QMetaType::fromType<ArrayError>())
                cells << errorText(v.value<ArrayError>().code);
            else if (v.typeId() == QMetaType::Bool)
                cells << (v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            else if (v.typeId() == QMetaType::QString)
                cells << QLatin1Char('"') + v.toString().replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
            else if (v.isValid())
                cells << numberText(v.toDouble());
            else
                cells << QString();
        }
        rows << cells.join(QLatin1Char(','));
    }
    return QLatin1Char('{') + rows.join(QLatin1Char(';')) + QLatin1Char('}');
}

// A cell of a reference token as printed at (row, col).
QString refCell(const Ptg& p, const PtgCell& c, int row, int col) {
    if (p.kind() == PtgKind::RefN || p.kind() == PtgKind::AreaN) {
        // Relative parts are offsets from (row, col) and wrap around the grid: row 5 with an
        // offset of -6 gives (5 - 6 + 65536) % 65536 = 65535, the last row.
        const int r = c.rowRelative ? (row + c.row + kRows) % kRows : c.row;
        const int k = c.colRelative ? (col + c.col + kCols) % kCols : c.col;
        return cellText(r, k, c.rowRelative, c.colRelative);
    }
    // Other references hold absolute positions; the column keeps only its low 8 bits.
    return cellText(c.row, c.col & 0xFF, c.rowRelative, c.colRelative);
}

} // namespace

QString columnLetters(int col) {
    QString s;
    // Bijective base 26. For col 27, c = 28 gives the last letter B from 27 % 26; then c = 1 gives
    // A, so the result is "AB".
    for (int c = col + 1; c > 0; c = (c - 1) / 26) s.prepend(QChar('A' + (c - 1) % 26));
    return s;
}

QString cellText(int row, int col, bool rowRelative, bool colRelative) {
    // A "$" marks each absolute part, and rows print one-based, so (0, 0) fully absolute prints as
    // "$A$1".
    return (colRelative ? QString() : QStringLiteral("$")) + columnLetters(col) + (rowRelative ? QString() : QStringLiteral("$"))
           + QString::number(row + 1);
}

QString formulaText(const PtgList& tokens, const FormulaNames& names, int row, int col) {
    QStringList stack;
    auto pop = [&]() {
        if (stack.isEmpty()) throw BiffError::damaged(QStringLiteral("a formula's tokens do not form an expression"));
        return stack.takeLast();
    };
    auto popArgs = [&](int n) {
        if (n > stack.size()) throw BiffError::damaged(QStringLiteral("a function has fewer arguments than it takes"));
        QStringList args = stack.mid(stack.size() - n);
        stack.resize(stack.size() - n);
        return args;
    };
    for (const Ptg& p : tokens) {
        const PtgKind k = p.kind();
        // The right operand is on top of the stack, so it pops first.
        if (const char* op = binaryOperator(k)) {
            const QString b = pop();
            const QString a = pop();
            stack << a + QLatin1String(op) + b;
            continue;
        }
        switch (k) {
        case PtgKind::Uplus: stack << QStringLiteral("+") + pop(); break;
        case PtgKind::Uminus: stack << QStringLiteral("-") + pop(); break;
        case PtgKind::Percent: stack << pop() + QStringLiteral("%"); break;
        case PtgKind::Paren: stack << QStringLiteral("(") + pop() + QStringLiteral(")"); break;
        case PtgKind::MissArg: stack << QString(); break;
        case PtgKind::Str: stack << QLatin1Char('"') + QString(p.text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"'); break;
        case PtgKind::Err: stack << errorText(uint8_t(p.value)); break;
        case PtgKind::Bool: stack << (p.value ? QStringLiteral("TRUE") : QStringLiteral("FALSE")); break;
        case PtgKind::Int: stack << QString::number(p.value); break;
        case PtgKind::Num: stack << numberText(p.number); break;
        case PtgKind::Array: stack << arrayText(p); break;
        // A sum attribute stands for SUM over the one operand on top of the stack.
        case PtgKind::Attr:
            if (p.attrType & attr::kSum) stack << QStringLiteral("SUM(") + pop() + QStringLiteral(")");
            break;  // the other attributes only help evaluation or keep spaces
        case PtgKind::Func:
        case PtgKind::FuncVar: {
            const FunctionInfo* f = FunctionCatalogue::byIndex(uint16_t(p.value & 0x7FFF));
            // FuncVar stores its argument count in the low 7 bits of value2, while a fixed-count
            // function takes the catalogue's minimum count; the function index is the low 15 bits
            // of value.
            int argc = k == PtgKind::FuncVar ? (p.value2 & 0x7F) : (f ? f->minArgs : 0);
            if (k == PtgKind::Func && !f)
                throw BiffError::damaged(QStringLiteral("a formula calls unknown function %1").arg(p.value));
            QString name;
            // For the external-call index the first argument is the add-in function's name, so
            // argc 3 prints as name(a,b).
            if ((p.value & 0x7FFF) == FunctionCatalogue::kExternal) {
                if (argc < 1) throw BiffError::damaged(QStringLiteral("an add-in call without its name"));
                QStringList args = popArgs(argc);
                name = args.takeFirst();
                stack << name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
                break;
            }
            // Only FuncVar can reach here without a catalogue entry, and it prints under a
            // placeholder name.
            name = f ? QString::fromLatin1(f->name) : QStringLiteral("_FUNC%1").arg(p.value);
            stack << name + QLatin1Char('(') + popArgs(argc).join(QLatin1Char(',')) + QLatin1Char(')');
            break;
        }
        case PtgKind::Name: stack << names.definedName(p.value); break;
        case PtgKind::NameX: stack << names.externalName(p.sheetRef, p.value2); break;
        case PtgKind::Ref:
        case PtgKind::RefN: stack << refCell(p, p.first, row, col); break;
        case PtgKind::Area:
        case PtgKind::AreaN: stack << refCell(p, p.first, row, col) + QLatin1Char(':') + refCell(p, p.last, row, col); break;
        case PtgKind::RefErr:
        case PtgKind::AreaErr: stack << QStringLiteral("#REF!"); break;
        case PtgKind::Ref3d: stack << names.sheetRef(p.sheetRef) + QLatin1Char('!') + refCell(p, p.first, row, col); break;
        case PtgKind::Area3d:
            stack << names.sheetRef(p.sheetRef) + QLatin1Char('!') + refCell(p, p.first, row, col) + QLatin1Char(':')
                         + refCell(p, p.last, row, col);
            break;
        case PtgKind::RefErr3d:
        case PtgKind::AreaErr3d: stack << names.sheetRef(p.sheetRef) + QStringLiteral("!#REF!"); break;
        case PtgKind::MemArea:
        case PtgKind::MemErr:
        case PtgKind::MemNoMem:
        case PtgKind::MemFunc: break;  // the sub-expression that follows prints itself
        case PtgKind::Exp:
        case PtgKind::Tbl:
            throw BiffError::damaged(QStringLiteral("a shared or table formula reference cannot be printed"));
        default: throw BiffError::damaged(QStringLiteral("a formula holds an unknown token"));
        }
    }
    // An empty token list and leftover operands both fail here.
    if (stack.size() != 1) throw BiffError::damaged(QStringLiteral("a formula's tokens do not form one expression"));
    return stack.first();
}

} // namespace sheet::biff
