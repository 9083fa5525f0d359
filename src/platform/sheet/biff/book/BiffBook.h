#pragma once

#include "platform/sheet/biff/book/BiffSheet.h"
#include "platform/sheet/biff/ole/CompoundFile.h"
#include "platform/sheet/biff/record/SharedStringTable.h"

#include <QList>

#include <optional>
#include <vector>

namespace sheet::biff {

// A whole Excel 97 file in memory: the compound file with its other streams
// (kept as read), the workbook globals' records, the shared strings and the
// sheets. BookReader fills it; BookWriter writes it. A default-constructed
// book is empty: BookWriter gives it minimal globals of its own.
class BiffBook {
public:
    CompoundFile container;          // the other streams; "Workbook" is rewritten
    QList<StreamRecord> globals;     // BOF ... EOF of the globals, FILEPASS removed
    SharedStringTable strings;       // as read; rebuilt on write
    std::vector<BiffSheet> sheets;   // in BOUNDSHEET order

    bool hasGlobals() const { return !globals.isEmpty(); }

    // A globals record parsed, when present.
    template <typename T>
    std::optional<T> findGlobal() const {
        for (const StreamRecord& r : globals)
            if (r.sid == T::kSid) return T::read(r);
        return std::nullopt;
    }
    template <typename T>
    QList<T> findAllGlobal() const {
        QList<T> out;
        for (const StreamRecord& r : globals)
            if (r.sid == T::kSid) out.append(T::read(r));
        return out;
    }
    // Replaces the first globals record of the type, or inserts it before the
    // first record of `beforeSid` (before EOF when there is none).
    void putGlobal(uint16_t sid, const QByteArray& data, uint16_t beforeSid);

    // The workbook stream read (decrypted). The records and cell formulas
    // read from it point into it instead of holding copies, so a part taken
    // out of a book is valid while that book, or a copy of it, lives.
    const QByteArray& stream() const { return stream_; }
    // A book made of another's parts keeps that book's stream alive.
    void shareStream(const BiffBook& other) { stream_ = other.stream_; }

private:
    friend class BookReader;
    QByteArray stream_;  // never changed once read: the records point into its bytes
};

} // namespace sheet::biff
