#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace sheet {

// The error values of a spreadsheet. The numbers are those that Excel 97
// files store (BIFF8 BOOLERR, tErr and cached formula results), so the file
// layer can cast in both directions without a table.
enum class ErrorCode : std::uint8_t {
    Null = 0x00,  // #NULL!   empty intersection
    Div0 = 0x07,  // #DIV/0!
    Value = 0x0F, // #VALUE!  wrong type of operand
    Ref = 0x17,   // #REF!    reference outside the sheet or to a missing sheet
    Name = 0x1D,  // #NAME?   unknown function or name
    Num = 0x24,   // #NUM!    number out of range
    NA = 0x2A,    // #N/A     value not available (lookups)
};

// "#DIV/0!" and so on, as Excel shows them.
QString errorText(ErrorCode code);

// The error whose text this is, compared without regard to case; nothing for
// any other text.
std::optional<ErrorCode> errorFromText(QStringView text);

// The error of a file's numeric code; nothing for a code Excel does not define.
std::optional<ErrorCode> errorFromCode(std::uint8_t code);

} // namespace sheet
