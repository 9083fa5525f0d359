#pragma once

#include "WorkbookSource.h"

#include <QByteArray>
#include <QString>

namespace sheet {
class Workbook;
}

namespace mkworkbook {

// Writes a built workbook with what the engine's model does not hold: the
// fonts and alignment of the described styles, hidden columns, and each
// sheet's print settings (paper, fitting, margins, repeated row, header and
// footer), encrypted with the password when one is given. The cells'
// number formats (the "money" and "coefficient" styles included) are set on the model by
// buildWorkbook. Throws sheet::biff::BiffError when the file cannot be written.
void writeWorkbook(const WorkbookSource& source, const sheet::Workbook& workbook, const QString& fileName,
                   const QString& password);

} // namespace mkworkbook
