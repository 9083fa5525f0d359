/*
 * Reads an Excel 97 workbook and writes it back. A load reads the container into a BiffBook kept
 * as source_, and ModelReader fills the caller's workbook from it. ModelReader also records
 * bookOf_, which maps workbook sheets to source sheets, and the formulas as read. A save has
 * ModelWriter merge the workbook with that source and strips parts that must not be carried over,
 * then BookWriter writes it, encrypting when there is a password. Each load and save starts with
 * fresh diagnostics, and a failed load clears both the file object and the workbook.
 */
#include "platform/sheet/biff/XlsFile.h"

#include "platform/sheet/biff/book/BookReader.h"
#include "platform/sheet/biff/book/BookWriter.h"
#include "platform/sheet/biff/convert/ModelReader.h"
#include "platform/sheet/biff/convert/ModelWriter.h"
#include "platform/sheet/biff/crypto/Rc4CryptoApiKey.h"
#include "platform/sheet/biff/crypto/Rc4StandardKey.h"

#include <QFile>
#include <QSaveFile>

namespace sheet::biff {
namespace {

// The record types dropped along with the macro storage when macros are not kept.
constexpr uint16_t kObProj = 0x00D3;
constexpr uint16_t kCodeName = 0x01BA;
const QString kMacroStorage = QStringLiteral("_VBA_PROJECT_CUR");
// Document properties a CryptoAPI-encrypted file keeps under the key of the
// file read; that key is not the one of the file written.
const QString kEncryptedSummary = QStringLiteral("\006EncryptedSummary");

// An empty password gives no key, so the file is written unencrypted. Otherwise the key type
// follows the chosen encryption, with standard RC4 for anything but CryptoApi.
std::unique_ptr<EncryptionKey> keyFor(const QString& password, XlsFile::Encryption encryption) {
    if (password.isEmpty()) return nullptr;
    if (encryption == XlsFile::Encryption::CryptoApi) return Rc4CryptoApiKey::generate(password);
    return Rc4StandardKey::generate(password);
}

// Record data points into the stream of the book read; what is handed out
// must outlive the next load.
QByteArray ownCopy(const QByteArray& data) { return QByteArray(data.constData(), data.size()); }

} // namespace

void XlsFile::load(const QString& fileName, const QString& password, Workbook& workbook) {
    // An open failure clears the object and the workbook, as a failed parse does.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        clear();
        workbook.clear();
        throw BiffError(BiffError::Kind::Io, QStringLiteral("Cannot open \"%1\": %2").arg(fileName, f.errorString()));
    }
    loadBytes(f.readAll(), password, workbook);
}

void XlsFile::loadBytes(const QByteArray& bytes, const QString& password, Workbook& workbook) {
    loadWith([&](Diagnostics& d) { return BookReader::read(bytes, password, d); }, workbook);
}

void XlsFile::loadStream(const QByteArray& workbookStream, const QString& password, Workbook& workbook) {
    loadWith([&](Diagnostics& d) { return BookReader::readStream(workbookStream, password, d); }, workbook);
}

template <typename ReadBook>
void XlsFile::loadWith(ReadBook read, Workbook& workbook) {
    // Reset first so that warnings() afterwards holds only this load's messages.
    diagnostics_ = Diagnostics();
    try {
        // The book is kept in source_ before ModelReader reads from it, so the sheet mapping
        // refers to the book that is kept.
        source_ = read(diagnostics_);
        bookOf_ = ModelReader::read(source_, workbook, diagnostics_, &readFormulas_);
    } catch (...) {
        clear();
        workbook.clear();
        throw;
    }
}

void XlsFile::clear() {
    source_ = BiffBook();
    bookOf_.clear();
    readFormulas_.clear();
}

BiffBook XlsFile::bookFor(const Workbook& workbook) const {
    // diagnostics_ is mutable, so this const save still resets the warnings.
    diagnostics_ = Diagnostics();
    BiffBook book = ModelWriter::write(workbook, source_, bookOf_, &readFormulas_);
    // Called after the merge so that the new book shares the source's streams.
    book.shareStream(source_);
    book.container.remove(kEncryptedSummary);
    // Without macros, three things are dropped: the macro storage, both record types from the
    // globals, and the code-name records before each sheet's data.
    if (!keepMacros_) {
        book.container.remove(kMacroStorage);
        book.globals.removeIf([](const StreamRecord& r) { return r.sid == kObProj || r.sid == kCodeName; });
        for (BiffSheet& s : book.sheets) s.before.removeIf([](const StreamRecord& r) { return r.sid == kCodeName; });
    }
    return book;
}

QByteArray XlsFile::saveBytes(const Workbook& workbook, const QString& password, Encryption encryption) const {
    const auto key = keyFor(password, encryption);
    return BookWriter::write(bookFor(workbook), key.get());
}

void XlsFile::save(const Workbook& workbook, const QString& fileName, const QString& password, Encryption encryption) const {
    const auto key = keyFor(password, encryption);
    BookWriter::writeFile(bookFor(workbook), fileName, key.get());
}

// Copies every globals record of the type, in file order. The copies remain valid after a later
// load.
QList<QByteArray> XlsFile::globalRecords(uint16_t sid) const {
    QList<QByteArray> out;
    for (const StreamRecord& r : source_.globals)
        if (r.sid == sid) out.append(ownCopy(r.data));
    return out;
}

QList<QByteArray> XlsFile::sheetRecords(int sheet, uint16_t sid) const {
    QList<QByteArray> out;
    // Guards the index against bookOf_, which maps a workbook sheet to its sheet in the source.
    // Example: with bookOf_ {2, 0}, sheet 1 reads source sheet 0.
    if (sheet < 0 || size_t(sheet) >= bookOf_.size()) return out;
    const BiffSheet& s = source_.sheets[size_t(bookOf_[size_t(sheet)])];
    // Records before the sheet's cells come first, then those after.
    for (const QList<StreamRecord>* list : {&s.before, &s.after})
        for (const StreamRecord& r : *list)
            if (r.sid == sid) out.append(ownCopy(r.data));
    return out;
}

} // namespace sheet::biff
