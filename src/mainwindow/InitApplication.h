#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace ini {
class IniFile;
}
namespace sheet {
class Workbook;
}

// Raised when the program cannot start; its text is shown before the program
// ends (an empty text: the failure has been reported already).
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The environment set-up, run once after every window exists: month names,
// program folder and configuration, temporary folder, connection template,
// skin, the reference databases, the VAT list, the locked chapter panels,
// and the first project: the file named by the first argument when it
// exists, otherwise a new project. programFolder is the folder of the
// program file; arguments are the command-line arguments after the program.
// Throws StartupError when the program cannot go on.
void InitApplication(const QString& programFolder, const QStringList& arguments);

// The configuration reader opened by InitApplication; it lives until the main
// window closes (ReleaseConfig). Null before InitApplication.
ini::IniFile* Config();
void ReleaseConfig();

// Loads the calculation workbook (no password) and sets it up as the
// estimate needs it: iteration maximum change 0.01, two default decimals on
// the first sheet, precision as displayed. Throws the reader's error when
// the file cannot be read; the workbook then holds one empty sheet, so that
// every cost reads 0.
void LoadCalculationWorkbook(sheet::Workbook& workbook, const QString& fileName);

// The twelve genitive month names that long dates in documents rely on.
const QStringList& GenitiveMonthNames();
