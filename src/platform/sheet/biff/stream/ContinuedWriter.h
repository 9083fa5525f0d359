#pragma once

#include "platform/sheet/biff/stream/ByteWriter.h"
#include "platform/sheet/biff/stream/StreamRecord.h"

#include <QList>

namespace sheet::biff {

// Builds the parts of a record that may continue, splitting strings the way
// Excel does: a string header is never split, rich-text runs stay whole, and
// characters that run into a new part get a flags byte there.
class ContinuedWriter {
public:
    ByteWriter& out() { return w_; }
    qsizetype room() const { return kMaxRecordData - (w_.size() - partStart_); }
    void need(qsizetype n) {
        if (room() < n) newPart();
    }
    void newPart() {
        parts_.append(int(w_.size() - partStart_));
        partStart_ = w_.size();
    }
    qsizetype partCount() const { return parts_.size(); }
    qsizetype offsetInPart() const { return w_.size() - partStart_; }

    void chars(const QString& s, bool wide) {
        qsizetype i = 0;
        while (i < s.size()) {
            const qsizetype n = std::min<qsizetype>(s.size() - i, room() / (wide ? 2 : 1));
            if (n == 0) {
                newPart();
                w_.u8(wide ? 1 : 0);
                continue;
            }
            w_.chars(s.mid(i, n), wide);
            i += n;
        }
    }
    // Bytes in units that are never split between parts.
    void bytes(const QByteArray& b, qsizetype unit) {
        for (qsizetype i = 0; i < b.size(); i += unit) {
            need(unit);
            w_.bytes(b.mid(i, unit));
        }
    }
    QList<int> finish() {
        QList<int> out = parts_;
        out.append(int(w_.size() - partStart_));
        return out;
    }

private:
    ByteWriter w_;
    qsizetype partStart_ = 0;
    QList<int> parts_;
};


} // namespace sheet::biff
