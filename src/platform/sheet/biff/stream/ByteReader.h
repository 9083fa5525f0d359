#pragma once

#include "platform/sheet/biff/BiffError.h"

#include <QByteArray>
#include <QtEndian>
#include <QString>

#include <cstdint>
#include <cstring>

namespace sheet::biff {

// A little-endian read cursor over bytes it does not own. Every read checks
// the remaining length first and throws BiffError (Damaged) naming `what`
// instead of reading past the end.
class ByteReader {
public:
    // What bytes() and rest() hand out: copies, or views of the data read,
    // valid only while that data lives.
    enum class Bytes { Copied, Borrowed };

    ByteReader(const char* data, qsizetype size, const char* what = "record", Bytes bytes = Bytes::Copied)
        : data_(reinterpret_cast<const uint8_t*>(data)), size_(size), what_(what), bytes_(bytes) {}
    explicit ByteReader(const QByteArray& bytes, const char* what = "record", Bytes mode = Bytes::Copied)
        : ByteReader(bytes.constData(), bytes.size(), what, mode) {}

    qsizetype pos() const { return pos_; }
    qsizetype size() const { return size_; }
    qsizetype remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }

    [[gnu::always_inline]] void need(qsizetype n) const {
        if (n < 0 || n > remaining()) [[unlikely]]
            tooShort(n);
    }
    void seek(qsizetype pos) {
        if (pos < 0 || pos > size_)
            throw BiffError::damaged(QStringLiteral("%1: offset %2 out of range").arg(QString::fromLatin1(what_)).arg(pos));
        pos_ = pos;
    }
    [[gnu::always_inline]] void skip(qsizetype n) { need(n); pos_ += n; }

    [[gnu::always_inline]] uint8_t u8() { need(1); return data_[pos_++]; }
    [[gnu::always_inline]] uint16_t u16() { need(2); uint16_t v = data_[pos_] | (data_[pos_ + 1] << 8); pos_ += 2; return v; }
    [[gnu::always_inline]] uint32_t u32() {
        need(4);
        uint32_t v = uint32_t(data_[pos_]) | (uint32_t(data_[pos_ + 1]) << 8) | (uint32_t(data_[pos_ + 2]) << 16)
                     | (uint32_t(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    int16_t i16() { return int16_t(u16()); }
    int32_t i32() { return int32_t(u32()); }
    [[gnu::always_inline]] double f64() {
        need(8);
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | data_[pos_ + i];
        pos_ += 8;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    QByteArray bytes(qsizetype n) {
        need(n);
        const char* at = reinterpret_cast<const char*>(data_ + pos_);
        QByteArray out = bytes_ == Bytes::Borrowed ? QByteArray::fromRawData(at, n) : QByteArray(at, n);
        pos_ += n;
        return out;
    }
    QByteArray rest() { return bytes(remaining()); }
    const uint8_t* current() const { return data_ + pos_; }

    // Characters of a BIFF8 string body: 8-bit (Latin-1 "compressed") or UTF-16LE.
    QString chars(qsizetype count, bool wide) {
        if (wide) {
            need(count * 2);
            QString s(count, Qt::Uninitialized);
            qFromLittleEndian<char16_t>(data_ + pos_, count, s.data());
            pos_ += count * 2;
            return s;
        }
        need(count);
        QString s = QString::fromLatin1(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return s;
    }
    // ShortXLUnicodeString: 8-bit length, flags, characters.
    QString shortString() {
        uint8_t n = u8();
        return chars(n, u8() & 1);
    }
    // XLUnicodeString without rich text or phonetic parts: 16-bit length, flags, characters.
    QString longString() {
        uint16_t n = u16();
        return chars(n, u8() & 1);
    }

private:
    [[noreturn]] __attribute__((noinline, cold)) void tooShort(qsizetype n) const {
        throw BiffError::damaged(QStringLiteral("%1 is shorter than its content (%2 bytes needed at offset %3 of %4)")
                                     .arg(QString::fromLatin1(what_)).arg(n).arg(pos_).arg(size_));
    }

    const uint8_t* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
    const char* what_;
    Bytes bytes_;
};

} // namespace sheet::biff
