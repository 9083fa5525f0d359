#include "platform/sheet/biff/stream/ContinuedReader.h"

namespace sheet::biff {

qsizetype ContinuedReader::nextBoundary() const {
    for (int b : boundaries_)
        if (b > in_.pos()) return b;
    return in_.size();
}

QString ContinuedReader::chars(qsizetype count, bool wide) {
    // Most strings lie within one part: read them in one go.
    if (count > 0 && count * (wide ? 2 : 1) <= nextBoundary() - in_.pos() && !boundaries_.contains(int(in_.pos())))
        return in_.chars(count, wide);
    QString out;
    out.reserve(count);
    while (count > 0) {
        // Characters that go on in the next part: that part starts with their width.
        if (boundaries_.contains(int(in_.pos()))) wide = in_.u8() & 1;
        const qsizetype n = std::min(count, (nextBoundary() - in_.pos()) / (wide ? 2 : 1));
        if (n == 0) throw BiffError::damaged(QStringLiteral("a string runs past the end of its record"));
        out += in_.chars(n, wide);
        count -= n;
    }
    return out;
}

ContinuedReader::String ContinuedReader::richString() {
    String s;
    const uint16_t count = in_.u16();
    const uint8_t flags = in_.u8();
    const uint16_t runs = (flags & 0x08) ? in_.u16() : 0;
    const int32_t phonetic = (flags & 0x04) ? in_.i32() : 0;
    s.text = chars(count, flags & 0x01);
    // (Most strings have neither.)
    if (runs) s.runs = in_.bytes(qsizetype(runs) * 4);
    if (phonetic) s.phonetic = in_.bytes(phonetic);
    return s;
}

} // namespace sheet::biff
