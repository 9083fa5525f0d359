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

    // The records of one substream one at a time, without a list and without
    // a copy: a record's data points into the stream (unless CONTINUE parts
    // had to be joined), valid while the stream lives; a caller keeps a
    // record by detaching its data.
    class Cursor {
    public:
        // The next record into `r`, or false after the substream's EOF.
        bool next(StreamRecord& r);
        // The number of logical records of the substream.
        qsizetype count() const { return count_; }

    private:
        friend class RecordReader;
        Cursor(const QByteArray& stream, qsizetype begin, qsizetype end, qsizetype count)
            : data_(stream.constData()), pos_(begin), end_(end), count_(count) {}
        uint16_t u16At(qsizetype at) const;
        void joinContinued(StreamRecord& r);

        const char* data_;
        qsizetype pos_;
        qsizetype end_;
        qsizetype count_;
    };

    // The records from `offset` up to and including the EOF of that
    // substream. The whole substream is checked first, so a damaged one
    // throws before any record is seen.
    Cursor records(qsizetype offset) const;
    // Borrowed: the records' data point into the stream as the cursor's do.
    enum class Data { Owned, Borrowed };
    // The same records in a list, each with its own data unless borrowed.
    QList<StreamRecord> substream(qsizetype offset, Data data = Data::Owned) const;

private:
    const QByteArray& stream_;
};

inline uint16_t RecordReader::Cursor::u16At(qsizetype at) const {
    return uint16_t(uint8_t(data_[at]) | (uint8_t(data_[at + 1]) << 8));
}

[[gnu::always_inline]] inline bool RecordReader::Cursor::next(StreamRecord& r) {
    // records() has checked every header and length up to end_.
    if (pos_ >= end_) return false;
    r.sid = u16At(pos_);
    r.offset = pos_;
    const qsizetype size = u16At(pos_ + 2);
    r.data = QByteArray::fromRawData(data_ + pos_ + 4, size);
    if (!r.pieces.isEmpty()) r.pieces = {};
    pos_ += 4 + size;
    if (pos_ < end_ && u16At(pos_) == sid::kContinue) joinContinued(r);
    return true;
}

} // namespace sheet::biff
