#pragma once

#include "platform/sheet/biff/stream/StreamRecord.h"

#include <QByteArray>

namespace sheet::biff {

// Reads the logical records of one substream (BOF ... EOF) of a workbook
// stream, joining CONTINUE records into the record before them. Everything is
// checked against the stream's length; a record that runs past the end, a
// substream without EOF or an absurd number of records throw BiffError.
class RecordReader {
public:
    explicit RecordReader(const QByteArray& stream) : stream_(stream) {}

    // Borrowed: each record's data points into the stream (no copy), valid
    // while the stream lives; a caller keeps a record by detaching its data.
    enum class Data { Owned, Borrowed };

    // The records from `offset` up to and including the EOF of that substream.
    QList<StreamRecord> substream(qsizetype offset, Data data = Data::Owned) const;

private:
    const QByteArray& stream_;
};

} // namespace sheet::biff
