#pragma once

#include "platform/sheet/biff/book/BiffBook.h"
#include "platform/sheet/biff/crypto/EncryptionKey.h"

#include <QByteArray>

namespace sheet::biff {

// Writes a BiffBook as an Excel 97 file. Records kept from the source go
// back unchanged; the shared strings, the cell tables, and the records that
// hold stream offsets (BOUNDSHEET, INDEX, DBCELL, EXTSST) are written anew.
// With a key the workbook stream is encrypted (RC4) and announced by FILEPASS.
class BookWriter {
public:
    // The workbook stream alone.
    static QByteArray workbookStream(const BiffBook& book, const EncryptionKey* key = nullptr);
    // The whole compound file, with the book's other streams.
    static QByteArray write(const BiffBook& book, const EncryptionKey* key = nullptr);
    static void writeFile(const BiffBook& book, const QString& fileName, const EncryptionKey* key = nullptr);
};

} // namespace sheet::biff
