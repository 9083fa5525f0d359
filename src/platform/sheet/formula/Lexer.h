#pragma once

#include "platform/sheet/formula/Ast.h"
#include "platform/sheet/formula/Notation.h"

#include <QString>

#include <vector>

namespace sheet::formula {

struct Token {
    enum Kind : std::uint8_t {
        Number,
        Text,
        Error,
        Reference, // a complete cell, area, whole-row or whole-column reference
        Identifier, // a name, TRUE/FALSE, or a function name (then `call` is set)
        Operator,   // + - * / ^ & = <> < <= > >= % :
        ArgSep,     // the argument separator (also union, and array columns)
        RowSep,     // the array row separator
        Open,       // (
        Close,      // )
        OpenBrace,  // {
        CloseBrace, // }
        End,
    };
    Kind kind = End;
    int position = 0;
    bool spaceBefore = false; // blanks stood between this token and the previous one
    bool call = false;        // Identifier directly followed by "("
    double number = 0.0;
    QString text;             // Text, Identifier, Operator
    ErrorCode error = ErrorCode::Value;
    formula::Reference ref;
};

// Splits a formula text (without "=") into tokens. Throws FormulaError with
// the position for a character or literal that cannot start a token.
std::vector<Token> tokenize(const QString& text, const Separators& separators);

// Name characters as Excel accepts them in names and unquoted sheet names.
bool isNameStart(QChar c);
bool isNameChar(QChar c);

} // namespace sheet::formula
