#pragma once

#include "WorkbookSource.h"

#include <QString>

namespace mkworkbook {

// Reads a workbook description (a .wbk file and the parts it includes) into
// the cells to write. Lines are "|"-separated fields:
//
//   workbook | <title>
//   option   | absent-rows | on/off      estimate mode (see below)
//   sheet    | <name>                    the following lines fill this sheet
//   column   | <letter> | <width in characters> [| hidden]
//   style    | <A1>:<A1> | <looks>          bold, title, wrap, money, coefficient
//                                             (blank-separated)
//   print    | a4-fit-width                A4 portrait, one page wide
//   print    | margins | <left> | <right> | <top> | <bottom>   in cm
//   print    | title-row | <row>           repeated on every page
//   print    | header | <text>, print | footer | <text>        with Excel's codes (&P, &N)
//   include  | <file>                    relative to the including file
//   block    | <chapter> | <first row> | <last row>
//   prices   | <id> | <anchor cell> | <title> | <what X is> | <unit of b>
//   range    | <id> | <X from> | <X to, "-" when open> | <a> | <b, "fixed" when none> | <origin>
//   lookup   | <id> | <anchor cell> | <title>
//   item     | <id> | <key text> | <value> | <origin>
//   <cell>   | text | <text>                 [| format: <fmt>] [| absent-if: <condition>]
//   <cell>   | number | <number>
//   <cell>   | formula | =<formula>
//   <cell>   | input | <default number>      a cell that the program writes
//   <cell>   | input-text | <default text>
//
// origin is public, sample or assumption. Numbers and formulas use the
// invariant notation ("." decimals, "," between arguments). Formulas may name
// a table's columns as {id.from}, {id.to}, {id.a}, {id.b}, {id.min} (first
// X from), {id.max} (last X to, empty when open) and {id.key}, {id.value} of
// a lookup; they become absolute references, with the sheet when the table
// lies on another sheet.
//
// With absent-rows on, a text cell with absent-if becomes the formula
// =IF(<condition>,"Отсутствует",<text>), and every row of a block without a
// cell in column B gets the text "Отсутствует".
//
// Throws DescriptionError naming the file and line of the first fault.
WorkbookSource parseWorkbookDescription(const QString& fileName);

// The text with which the estimate marks rows that it hides.
inline const QString kAbsentText = QStringLiteral("Отсутствует");

} // namespace mkworkbook
