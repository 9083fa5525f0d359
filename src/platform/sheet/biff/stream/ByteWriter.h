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

    void u8(uint8_t v) { bytes_.append(char(v)); }
    void u16(uint16_t v) { u8(v & 0xFF); u8(v >> 8); }
    void u32(uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    void i16(int16_t v) { u16(uint16_t(v)); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) u8(uint8_t(bits >> (8 * i)));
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
        for (QChar c : s) wide ? u16(c.unicode()) : u8(uint8_t(c.unicode()));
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
