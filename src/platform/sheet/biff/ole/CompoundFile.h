#pragma once

#include "platform/sheet/biff/BiffError.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace sheet::biff {

// The streams and storages of an OLE2 compound file, held in memory.
//
// Reading keeps every entry in file order, so that a rewrite keeps the ones
// this program does not interpret (a macro project under "_VBA_PROJECT_CUR",
// the summary information streams) byte for byte. Paths use "/" between
// storage names; the root storage has the empty path. Read and write go
// through libgsf; errors are BiffError.
class CompoundFile {
public:
    struct Entry {
        QString path;          // "Workbook", "_VBA_PROJECT_CUR/VBA/dir"
        bool storage = false;  // a storage (folder) rather than a stream
        QByteArray data;       // a stream's bytes
        QByteArray classId;    // a storage's 16-byte class id, empty when none
    };

    // Reads a compound file from bytes; throws NotExcel97 when the bytes are
    // no compound file at all, Damaged when the container is broken.
    static CompoundFile fromBytes(const QByteArray& bytes);
    static CompoundFile readFile(const QString& fileName);

    QByteArray toBytes() const;
    void writeFile(const QString& fileName) const;

    const std::vector<Entry>& entries() const { return entries_; }
    const QByteArray& rootClassId() const { return rootClassId_; }

    // A stream by path, or nullptr.
    const QByteArray* stream(const QString& path) const;
    // Replaces a stream or adds it at the end (with its storages).
    void setStream(const QString& path, const QByteArray& data);
    void remove(const QString& path);

private:
    std::vector<Entry> entries_;
    QByteArray rootClassId_;
};

} // namespace sheet::biff
