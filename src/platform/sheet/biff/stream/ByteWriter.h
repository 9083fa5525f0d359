#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

namespace sheet::biff {

// A little-endian append buffer.
class ByteWriter {
public:
    qsizetype size() const { return bytes_.size(); }
    const QByteArray& bytes() const { return bytes_; }
    QByteArray take() { return std::move(bytes_); }

    // Room for n more bytes without reallocation.
    void reserve(qsizetype n) { bytes_.reserve(bytes_.size() + n); }

    void u8(uint8_t v) { bytes_.append(char(v)); }
    void u16(uint16_t v) {
        const char b[2] = {char(v & 0xFF), char(v >> 8)};
        bytes_.append(b, 2);
    }
    void u32(uint32_t v) {
        const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
        bytes_.append(b, 4);
    }
    void i16(int16_t v) { u16(uint16_t(v)); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        for (int i = 0; i < 8; ++i) b[i] = char(uint8_t(bits >> (8 * i)));
        bytes_.append(b, 8);
    }
    void bytes(const QByteArray& b) { bytes_.append(b); }
    void zeros(qsizetype n) { bytes_.append(n, '\0'); }
    // Overwrites 16 or 32 bits at an earlier position (sizes and offsets known later).
    void patch16(qsizetype at, uint16_t v) { bytes_[at] = char(v & 0xFF); bytes_[at + 1] = char(v >> 8); }
    void patch32(qsizetype at, uint32_t v) { patch16(at, v & 0xFFFF); patch16(at + 2, v >> 16); }

    // True when every character fits into 8 bits (the "compressed" form).
    static bool fitsLatin1(const QString& s) {
        for (QChar c : s)
            if (c.unicode() > 0xFF) return false;
        return true;
    }
    void chars(const QString& s, bool wide) {
        const qsizetype at = bytes_.size();
        bytes_.resize(at + s.size() * (wide ? 2 : 1));
        char* out = bytes_.data() + at;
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
    QByteArray bytes_;
};

} // namespace sheet::biff
