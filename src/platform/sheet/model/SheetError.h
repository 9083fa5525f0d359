#pragma once

#include <stdexcept>
#include <string>

namespace sheet {

// A request the workbook refuses: a bad cell reference, a sheet index that
// does not exist, a cell outside the sheet. Spreadsheet errors such as
// #DIV/0! are values, never exceptions.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace sheet
