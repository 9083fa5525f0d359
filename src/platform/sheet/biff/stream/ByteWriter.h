#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sheet::biff {

// A little-endian append buffer: its own, or the end of another array
// (a record written straight into its stream).
class ByteWriter {
public:
    ByteWriter() : buf_(&own_) {}
    explicit ByteWriter(QByteArray& appendTo) : buf_(&appendTo), start_(appendTo.size()), end_(start_) {}
    ~ByteWriter() { finish(); }
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    // The bytes written by this writer.
    qsizetype size() const { return end_ - start_; }
    const QByteArray& bytes() {
        finish();
        return own_;
    }
    QByteArray take() {
        finish();
        return std::move(own_);
    }
    // Room for n more bytes without reallocation.
    void reserve(qsizetype n) {
        if (end_ + n > buf_->size()) buf_->resize(end_ + n);
    }
    // Cuts the array to what was written (writing may have grown it ahead).
    void finish() {
        if (buf_->size() != end_) buf_->resize(end_);
    }

    void u8(uint8_t v) { *grow(1) = char(v); }
    void u16(uint16_t v) {
        char* p = grow(2);
        p[0] = char(v & 0xFF);
        p[1] = char(v >> 8);
    }
    void u32(uint32_t v) {
        char* p = grow(4);
        for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
    }
    void i16(int16_t v) { u16(uint16_t(v)); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        char* p = grow(8);
        for (int i = 0; i < 8; ++i) p[i] = char(uint8_t(bits >> (8 * i)));
    }
    void bytes(const QByteArray& b) {
        if (!b.isEmpty()) std::memcpy(grow(b.size()), b.constData(), size_t(b.size()));
    }
    void zeros(qsizetype n) {
        if (n > 0) std::memset(grow(n), 0, size_t(n));
    }
    // Overwrites 16 or 32 bits at an earlier position (sizes and offsets known later).
    void patch16(qsizetype at, uint16_t v) {
        char* p = buf_->data() + start_ + at;
        p[0] = char(v & 0xFF);
        p[1] = char(v >> 8);
    }
    void patch32(qsizetype at, uint32_t v) { patch16(at, v & 0xFFFF); patch16(at + 2, v >> 16); }

    // True when every character fits into 8 bits (the "compressed" form).
    static bool fitsLatin1(const QString& s) {
        for (QChar c : s)
            if (c.unicode() > 0xFF) return false;
        return true;
    }
    void chars(const QString& s, bool wide) {
        char* out = grow(s.size() * (wide ? 2 : 1));
        for (QChar c : s) {
            const char16_t u = c.unicode();
            *out++ = char(u & 0xFF);
            if (wide) *out++ = char(u >> 8);
        }
    }
    void shortString(const QString& s) {
        const bool wide = !fitsLatin1(s);
        u8(uint8_t(s.size()));
        u8(wide ? 1 : 0);
        chars(s, wide);
    }
    void longString(const QString& s) {
        const bool wide = !fitsLatin1(s);
        u16(uint16_t(s.size()));
        u8(wide ? 1 : 0);
        chars(s, wide);
    }

private:
    // The array is grown ahead, geometrically, and cut to size by finish().
    char* grow(qsizetype n) {
        if (end_ + n > buf_->size()) buf_->resize(std::max(end_ + n, 2 * buf_->size() + 64));
        char* p = buf_->data() + end_;
        end_ += n;
        return p;
    }

    QByteArray own_;
    QByteArray* buf_;
    qsizetype start_ = 0;
    qsizetype end_ = 0;
};

} // namespace sheet::biff
