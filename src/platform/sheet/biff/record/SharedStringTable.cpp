/*
 * Reads the shared string table, deduplicates strings added later, and writes the table back in
 * parts with an EXTSST index after it. The lookup maps are built on the first add(), not on read.
 * write() lays the strings out through ContinuedWriter and notes where every perBucket-th string
 * starts within its part. After the SST is written, it turns those notes into stream offsets.
 */
#include "platform/sheet/biff/record/SharedStringTable.h"

#include "platform/sheet/biff/stream/ByteWriter.h"
#include "platform/sheet/biff/stream/ContinuedWriter.h"

namespace sheet::biff {

SharedStringTable SharedStringTable::read(const StreamRecord& sst) {
    ContinuedReader in(sst, "SST");
    SharedStringTable t;
    t.total_ = in.raw().u32();
    const uint32_t unique = in.raw().u32();
    // Every string takes at least 3 bytes: a count beyond that is a lie.
    if (unique > uint32_t(sst.data.size() / 3))
        throw BiffError::damaged(QStringLiteral("the shared string table counts more strings than it holds"));
    t.strings_.reserve(unique);
    for (uint32_t i = 0; i < unique; ++i) t.strings_.append(in.richString());
    t.indexed_ = false;
    return t;
}

uint32_t SharedStringTable::add(const String& s) {
    if (!indexed_) {
        for (qsizetype i = 0; i < strings_.size(); ++i) index(strings_[i].text, uint32_t(i));
        indexed_ = true;
    }
    ++total_;
    auto same = [&](uint32_t i) { return strings_[i].runs == s.runs && strings_[i].phonetic == s.phonetic; };
    // A string matches only when its text, runs and phonetic block are all equal. The first string
    // with that text is tried before the others.
    if (const auto first = firstByText_.constFind(s.text); first != firstByText_.cend()) {
        if (same(*first)) return *first;
        for (auto it = moreByText_.constFind(s.text); it != moreByText_.cend() && it.key() == s.text; ++it)
            if (same(*it)) return *it;
    }
    const auto i = uint32_t(strings_.size());
    strings_.append(s);
    index(s.text, i);
    return i;
}

void SharedStringTable::index(const QString& text, uint32_t i) {
    if (firstByText_.contains(text))
        moreByText_.insert(text, i);
    else
        firstByText_.insert(text, i);
}

void SharedStringTable::write(RecordWriter& out) const {
    ContinuedWriter w;
    w.out().u32(total_);
    w.out().u32(uint32_t(strings_.size()));
    // Each bucket holds at least 8 strings. 500 strings give 500 / 128 + 1 = 4, which is raised to
    // 8, and 2000 strings give 16.
    const qsizetype perBucket = std::max<qsizetype>(8, strings_.size() / 128 + 1);
    struct Bucket {
        qsizetype part, offsetInPart;
    };
    QList<Bucket> buckets;
    for (qsizetype i = 0; i < strings_.size(); ++i) {
        const String& s = strings_[i];
        const bool wide = !ByteWriter::fitsLatin1(s.text);
        const qsizetype header = 3 + (s.runs.isEmpty() ? 0 : 2) + (s.phonetic.isEmpty() ? 0 : 4);
        // Room is requested before the bucket position is noted, so the position is taken after
        // any new part this call opens.
        w.need(header + (s.text.isEmpty() ? 0 : (wide ? 2 : 1)));
        if (i % perBucket == 0) buckets.append({w.partCount(), w.offsetInPart()});
        w.out().u16(uint16_t(s.text.size()));
        w.out().u8(uint8_t((wide ? 0x01 : 0) | (s.phonetic.isEmpty() ? 0 : 0x04) | (s.runs.isEmpty() ? 0 : 0x08)));
        // Each rich-text run takes 4 bytes, hence the division.
        if (!s.runs.isEmpty()) w.out().u16(uint16_t(s.runs.size() / 4));
        if (!s.phonetic.isEmpty()) w.out().u32(uint32_t(s.phonetic.size()));
        w.chars(s.text, wide);
        w.bytes(s.runs, 4);
        w.bytes(s.phonetic, 1);  // (byte by byte: a phonetic block may split anywhere)
    }
    const QList<int> parts = w.finish();
    const qsizetype start = out.pos();
    out.write(kSid, w.out().bytes(), parts);

    // EXTSST: where every `perBucket`-th string starts, in the stream and in its part.
    QList<qsizetype> partPos;
    qsizetype at = start;
    // Each part sits behind its own 4-byte header, so part p starts 4 + size bytes after part p -
    // 1.
    for (int p : parts) {
        partPos.append(at);
        at += 4 + p;
    }
    ByteWriter ext;
    ext.u16(uint16_t(perBucket));
    for (const Bucket& b : buckets) {
        // A part at stream offset 1000 with the string 8 bytes in gives 1012 here and 12 on the
        // next line.
        ext.u32(uint32_t(partPos[b.part] + 4 + b.offsetInPart));
        ext.u16(uint16_t(4 + b.offsetInPart));
        ext.u16(0);
    }
    out.write(kExtSstSid, ext.bytes());
}

} // namespace sheet::biff
