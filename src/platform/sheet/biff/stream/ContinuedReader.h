#pragma once

#include "platform/sheet/biff/stream/ByteReader.h"
#include "platform/sheet/biff/stream/StreamRecord.h"

namespace sheet::biff {

// Reads strings out of a record whose data was joined from CONTINUE parts.
// Where a string's characters run into the next part, that part begins with
// one flags byte that tells whether the characters go on as 8 or 16 bits.
class ContinuedReader {
public:
    ContinuedReader(const StreamRecord& r, const char* what)
        : in_(r.data, what), boundaries_(r.continueOffsets()) {}

    ByteReader& raw() { return in_; }
    QString chars(qsizetype count, bool wide);
    // XLUnicodeString with optional rich-text runs and phonetic data, whose
    // bytes are returned raw. Used by SST entries and by STRING.
    struct String {
        QString text;
        QByteArray runs;      // 4 bytes per run
        QByteArray phonetic;  // the ExtRst block
    };
    String richString();

private:
    qsizetype nextBoundary() const;
    ByteReader in_;
    QList<int> boundaries_;
};

} // namespace sheet::biff
