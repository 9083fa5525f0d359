#pragma once

#include "platform/sheet/biff/record/FormulaBytes.h"
#include "platform/sheet/biff/record/FormulaRecord.h"
#include "platform/sheet/biff/record/SharedStringTable.h"

#include <cstdint>

namespace sheet::biff {

// A cell as the file stores it: its format index and one kind of content.
// Formulas keep their token bytes, flags and the result saved with them.
struct BiffCell {
    enum class Type : uint8_t { Blank, Number, Text, Bool, Error, Formula };

    // (The small fields first: a sheet holds many cells.)
    Type type = Type::Blank;
    uint8_t code = 0;                  // Bool (0/1) or Error code
    uint16_t xf = 15;
    uint16_t formulaFlags = 0;
    double number = 0;                 // Number
    SharedStringTable::String text;    // Text, with its rich-text runs
    FormulaBytes formula;              // Formula
    FormulaResult result;              // Formula: the saved result
    QString resultText;                // Formula: the saved text result

    static BiffCell makeNumber(double v, uint16_t xf = 15) {
        BiffCell c;
        c.type = Type::Number;
        c.number = v;
        c.xf = xf;
        return c;
    }
    static BiffCell makeText(const QString& s, uint16_t xf = 15) {
        BiffCell c;
        c.type = Type::Text;
        c.text.text = s;
        c.xf = xf;
        return c;
    }
};

// Cells in row-major order, keyed by row * 256 + column.
using CellKey = uint32_t;
inline CellKey cellKey(int row, int col) { return CellKey(row) * 256u + CellKey(col); }
inline int keyRow(CellKey k) { return int(k / 256u); }
inline int keyCol(CellKey k) { return int(k % 256u); }

} // namespace sheet::biff
