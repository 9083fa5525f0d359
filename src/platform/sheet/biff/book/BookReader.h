#pragma once

#include "platform/sheet/biff/Diagnostics.h"
#include "platform/sheet/biff/book/BiffBook.h"

#include <QByteArray>
#include <QString>

namespace sheet::biff {

// Reads an Excel 97 (BIFF8) file into a BiffBook: the container, the
// decryption with the given password, the globals and every sheet.
//
// Nothing is returned half-read: a file that is no Excel 97 workbook, is
// damaged, or whose password is wrong throws BiffError. Things read around
// (a formula that cannot be taken apart) go to the diagnostics.
class BookReader {
public:
    static BiffBook read(const QByteArray& fileBytes, const QString& password, Diagnostics& diagnostics);
    static BiffBook readFile(const QString& fileName, const QString& password, Diagnostics& diagnostics);
    // The workbook stream alone, without its container.
    static BiffBook readStream(const QByteArray& workbookStream, const QString& password, Diagnostics& diagnostics);

private:
    // `workbookStream` owns its bytes (it is no raw data): the book shares them.
    static BiffBook readSharing(const QByteArray& workbookStream, const QString& password, Diagnostics& diagnostics);
};

// The name of the workbook stream in a container, or empty.
QString workbookStreamName(const CompoundFile& file);

} // namespace sheet::biff
