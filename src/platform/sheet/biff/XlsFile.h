#pragma once

#include "platform/sheet/biff/Diagnostics.h"
#include "platform/sheet/biff/book/BiffBook.h"
#include "platform/sheet/biff/convert/ModelReader.h"
#include "platform/sheet/model/Workbook.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace sheet::biff {

// An Excel 97 file (.xls) read into a workbook and written back.
//
// load() fills the workbook and keeps the file itself, so that save() writes
// back everything the workbook does not hold as it was read: fonts, cell
// formats, styles, merged cells, page setup, headers and footers, print
// areas, drawings, chart and macro sheets, and the other streams of the
// container such as the macro project. A file object that loaded nothing
// writes a new workbook.
//
// Errors are BiffError: the file cannot be read or written (Io), is not an
// Excel 97 workbook (NotExcel97), is damaged (Damaged), or the password is
// wrong or missing (WrongPassword). A failed load leaves the workbook empty
// and the file object without a source. Warnings about parts read around
// are in warnings() after each load or save.
class XlsFile {
public:
    enum class Encryption { Standard, CryptoApi };

    void load(const QString& fileName, const QString& password, Workbook& workbook);
    void loadBytes(const QByteArray& bytes, const QString& password, Workbook& workbook);
    // A workbook stream without its container (for tools and tests).
    void loadStream(const QByteArray& workbookStream, const QString& password, Workbook& workbook);

    // An empty password writes the file without encryption.
    void save(const Workbook& workbook, const QString& fileName, const QString& password = {},
              Encryption encryption = Encryption::Standard) const;
    QByteArray saveBytes(const Workbook& workbook, const QString& password = {},
                         Encryption encryption = Encryption::Standard) const;

    // Forgets the file read: the next save writes a new workbook.
    void clear();

    // The macro project of a file read is written back unless this is off.
    void setKeepMacros(bool keep) { keepMacros_ = keep; }
    bool keepMacros() const { return keepMacros_; }

    const QStringList& warnings() const { return diagnostics_.messages(); }

    // The data of the records of the file read that the workbook does not
    // hold (fonts, cell formats, palette, merged cells ...), for viewers:
    // every globals record of a type, and every record of a type of the
    // workbook's sheet `sheet` (its index in the workbook). Empty when
    // nothing was read or the index is out of range.
    QList<QByteArray> globalRecords(uint16_t sid) const;
    QList<QByteArray> sheetRecords(int sheet, uint16_t sid) const;

private:
    BiffBook bookFor(const Workbook& workbook) const;
    template <typename ReadBook>
    void loadWith(ReadBook read, Workbook& workbook);

    BiffBook source_;
    std::vector<int> bookOf_;
    ReadFormulas readFormulas_;
    bool keepMacros_ = true;
    mutable Diagnostics diagnostics_;
};

} // namespace sheet::biff
