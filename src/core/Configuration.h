#pragma once

#include <QString>
#include <QStringList>

namespace ini {
class IniFile;
}
namespace sheet {
class Workbook;
}

// The configuration reader opened at start-up (OpenConfig); it lives until
// the main window closes (ReleaseConfig). Null before it is opened.
ini::IniFile* Config();
ini::IniFile& OpenConfig(const QString& fileName);
void ReleaseConfig();

// Loads the calculation workbook (no password) and sets it up as the
// estimate needs it: iteration maximum change 0.01, two default decimals on
// the first sheet, precision as displayed. Throws the reader's error when
// the file cannot be read; the workbook then holds one empty sheet, so that
// every cost reads 0.
void LoadCalculationWorkbook(sheet::Workbook& workbook, const QString& fileName);

// The twelve genitive month names that long dates in documents rely on.
const QStringList& GenitiveMonthNames();
