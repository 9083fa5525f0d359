#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace sheet::biff {

// One logical record of a workbook stream: its own data and that of the
// CONTINUE records after it, joined. `pieces` keeps the size of each physical
// part, so that a record written back unchanged splits exactly as before, and
// so that readers of strings can tell where a continuation began.
struct StreamRecord {
    uint16_t sid = 0;
    QByteArray data;
    QList<int> pieces;       // sizes of the first part and each CONTINUE part; empty for a record of one part
    qsizetype offset = 0;    // stream offset of the first header

    // Data offsets at which a CONTINUE part begins.
    QList<int> continueOffsets() const {
        QList<int> out;
        int at = 0;
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) out.append(at += pieces[i]);
        return out;
    }
};

} // namespace sheet::biff

// Its members move by plain copy of their bytes: lists of records grow without a move per record.
Q_DECLARE_TYPEINFO(sheet::biff::StreamRecord, Q_RELOCATABLE_TYPE);

namespace sheet::biff {

namespace sid {
// Record ids used by more than one layer.
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kFilePass = 0x002F;
constexpr uint16_t kBoundSheet = 0x0085;
} // namespace sid

// The largest data part of one physical BIFF8 record.
constexpr int kMaxRecordData = 8224;

// Replaces the data of the first record of `sid` in `list`, or inserts a new
// record before the first record of `beforeSid` (before EOF when there is none).
inline void replaceOrInsert(QList<StreamRecord>& list, uint16_t sid, const QByteArray& data, uint16_t beforeSid) {
    for (StreamRecord& r : list)
        if (r.sid == sid) {
            r.data = data;
            r.pieces = {int(data.size())};
            return;
        }
    qsizetype at = list.size();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].sid == beforeSid || list[i].sid == sid::kEof) {
            at = i;
            break;
        }
    list.insert(at, StreamRecord{sid, data, {int(data.size())}, 0});
}

} // namespace sheet::biff
