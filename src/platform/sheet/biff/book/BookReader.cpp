/*
 * Turns file bytes into a BiffBook in a fixed order. It rejects a zip package, opens the compound
 * file, finds the workbook stream and checks its BOF. It then decrypts the stream into the book's
 * own buffer and splits the globals and each sheet out of that buffer. Errors throw BiffError with
 * a reason; because records borrow their bytes from the book's stream, that stream is stored in
 * the book before any record is read.
 */
#include "platform/sheet/biff/book/BookReader.h"

#include "platform/sheet/biff/book/SheetReader.h"
#include "platform/sheet/biff/crypto/StreamCipher.h"
#include "platform/sheet/biff/record/BofRecord.h"
#include "platform/sheet/biff/record/BoundSheetRecord.h"
#include "platform/sheet/biff/stream/RecordReader.h"

#include <QFile>

namespace sheet::biff {
namespace {

BiffError notExcel97(const QString& what) {
    return BiffError(BiffError::Kind::NotExcel97, QStringLiteral("The file is not an Excel 97 workbook (%1).").arg(what));
}

const QByteArray* findStream(const CompoundFile& file, const QString& name) {
    for (const CompoundFile::Entry& e : file.entries())
        if (!e.storage && e.path.compare(name, Qt::CaseInsensitive) == 0) return &e.data;
    return nullptr;
}

// The workbook stream of a container, or what the container is instead.
const QByteArray& workbookStream(const CompoundFile& file) {
    const QString name = workbookStreamName(file);
    if (name.isEmpty()) {
        // With no workbook stream, the names of the other streams tell an older or newer format
        // apart from a container of something else.
        if (findStream(file, QStringLiteral("Book")))
            throw notExcel97(QStringLiteral("it was saved by Excel 5.0/95 or older"));
        if (findStream(file, QStringLiteral("EncryptedPackage")))
            throw notExcel97(QStringLiteral("it is an encrypted workbook of a later Excel format"));
        throw notExcel97(QStringLiteral("the container holds no workbook"));
    }
    return *file.stream(name);
}

// The body of the FILEPASS record of the globals, or empty when not encrypted.
QByteArray filePass(const QByteArray& stream) {
    ByteReader in(stream, "workbook stream");
    // Only the record headers are walked. Each header gives the size to skip, clamped to what
    // remains, so a short last record ends the loop instead of running past the end.
    while (in.remaining() >= 4) {
        const uint16_t sid = in.u16();
        const uint16_t size = in.u16();
        if (sid == sid::kFilePass) return in.bytes(size);
        if (sid == sid::kEof || sid == sid::kBoundSheet) break;  // it comes right after BOF
        in.skip(std::min<qsizetype>(size, in.remaining()));
    }
    return {};
}

QByteArray decrypted(const QByteArray& stream, const QString& password) {
    const QByteArray pass = filePass(stream);
    // An unencrypted stream is returned unchanged.
    if (pass.isEmpty()) return stream;
    std::unique_ptr<EncryptionKey> key;
    try {
        key = keyFromFilePass(pass, password);
    } catch (const BiffError& e) {
        // Excel encrypts with a fixed password when only the structure is protected.
        if (e.kind() != BiffError::Kind::WrongPassword || password == defaultExcelPassword()) throw;
        // After a wrong password other than the fixed one, the fixed password is tried. If that
        // fails too, the first error is rethrown, so the caller learns of the wrong password
        // rather than of the retry.
        try {
            key = keyFromFilePass(pass, defaultExcelPassword());
        } catch (const BiffError&) {
            throw e;
        }
    }
    // The cipher works in place, so it runs on a copy and the caller's stream keeps its encrypted
    // bytes.
    QByteArray plain = stream;
    applyStreamCipher(plain, *key);
    return plain;
}

} // namespace

QString workbookStreamName(const CompoundFile& file) {
    for (const CompoundFile::Entry& e : file.entries())
        if (!e.storage && e.path.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0) return e.path;
    return {};
}

BiffBook BookReader::read(const QByteArray& fileBytes, const QString& password, Diagnostics& diagnostics) {
    // A zip archive begins with these four bytes, so such a file is named as .xlsx before any
    // compound-file parsing.
    if (fileBytes.startsWith("PK\x03\x04"))
        throw notExcel97(QStringLiteral("it is a workbook of a later Excel format, .xlsx"));
    CompoundFile container = CompoundFile::fromBytes(fileBytes);
    const QByteArray& stream = workbookStream(container);
    BiffBook book = readSharing(stream, password, diagnostics);
    // The book holds its own stream buffer, so moving the container in after reading leaves the
    // records' bytes valid.
    book.container = std::move(container);
    return book;
}

BiffBook BookReader::readStream(const QByteArray& workbookStream, const QString& password, Diagnostics& diagnostics) {
    // The caller's bytes may be raw data that goes away with the call.
    return readSharing(QByteArray(workbookStream.constData(), workbookStream.size()), password, diagnostics);
}

BiffBook BookReader::readSharing(const QByteArray& workbookStream, const QString& password, Diagnostics& diagnostics) {
    ByteReader in(workbookStream, "workbook stream");
    // Eight bytes are needed for the BOF's sid, size and version. These are read from the stream
    // as given, before any decryption.
    if (workbookStream.size() < 8) throw BiffError::damaged(QStringLiteral("its workbook stream is empty"));
    const uint16_t sid = in.u16();
    in.u16();
    const uint16_t version = in.u16();
    if (sid != sid::kBof) throw BiffError::damaged(QStringLiteral("its workbook stream does not begin with BOF"));
    if (version != BofRecord::kBiff8)
        throw notExcel97(QStringLiteral("it was saved in an older Excel format (BIFF version %1)").arg(version, 0, 16));
    BiffBook book;
    book.stream_ = decrypted(workbookStream, password);
    const QByteArray& stream = book.stream_;
    RecordReader reader(stream);
    // Substream 0 is the globals, borrowed from the book's stream rather than copied.
    book.globals = reader.substream(0, RecordReader::Data::Borrowed);
    if (BofRecord::read(book.globals.first()).type != BofRecord::Globals)
        throw notExcel97(QStringLiteral("its first part is not the workbook globals"));
    // The stream is now plain, so its FILEPASS no longer applies; the writer adds a new one when
    // it is given a key.
    book.globals.removeIf([](const StreamRecord& r) { return r.sid == sid::kFilePass; });

    // The strings are read in a pass of their own before the sheets, whose text cells look them
    // up; a second SST record would replace the first.
    for (const StreamRecord& r : book.globals) {
        if (r.sid == SharedStringTable::kSid) book.strings = SharedStringTable::read(r);
    }
    for (const StreamRecord& r : book.globals) {
        if (r.sid != sid::kBoundSheet) continue;
        const BoundSheetRecord entry = BoundSheetRecord::read(r);
        // A BOUNDSHEET offset at or past the end of the stream would place the sheet outside the
        // buffer.
        if (entry.position >= uint32_t(stream.size()))
            throw BiffError::damaged(QStringLiteral("sheet \"%1\" lies outside the workbook stream").arg(entry.name));
        // The sheet's records point into the book's stream.
        book.sheets.push_back(SheetReader::read(entry, reader.records(entry.position),
                                                book.strings, diagnostics));
    }
    return book;
}

BiffBook BookReader::readFile(const QString& fileName, const QString& password, Diagnostics& diagnostics) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw BiffError(BiffError::Kind::Io, QStringLiteral("Cannot open \"%1\": %2").arg(fileName, f.errorString()));
    return read(f.readAll(), password, diagnostics);
}

} // namespace sheet::biff
