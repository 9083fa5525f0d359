#pragma once

#include "platform/sheet/biff/stream/ByteReader.h"
#include "platform/sheet/biff/stream/ByteWriter.h"
#include "platform/sheet/biff/stream/RecordWriter.h"
#include "platform/sheet/biff/stream/StreamRecord.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace sheet::biff {

// A record this layer understands. Each subclass reads itself from the data
// of a StreamRecord (checking every length) and writes itself back; the base
// class checks that the bytes written match the declared size, which
// catches most writer mistakes at once.
class Record {
public:
    virtual ~Record() = default;
    virtual uint16_t sid() const = 0;
    virtual qsizetype dataSize() const = 0;
    virtual void writeData(ByteWriter& out) const = 0;
    // One line of fields for the record dumper.
    virtual QString describe() const = 0;

    QByteArray serialize() const;
    // Straight into the stream when the record fits into one.
    void write(RecordWriter& out) const;
};

// The common shape of the subclasses: sid constant and a reader from a record.
template <typename Derived, uint16_t Sid>
class RecordOf : public Record {
public:
    static constexpr uint16_t kSid = Sid;
    uint16_t sid() const override { return Sid; }

    // Borrowed: the bytes the record keeps point into `r`'s data.
    static Derived read(const StreamRecord& r, ByteReader::Bytes bytes = ByteReader::Bytes::Copied) {
        ByteReader in(r.data, Derived::kName, bytes);
        Derived d;
        d.readData(in);
        return d;
    }
};

} // namespace sheet::biff
