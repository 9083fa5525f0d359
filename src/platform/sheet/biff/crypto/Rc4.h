#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace sheet::biff {

// The RC4 stream cipher: a key schedule and a byte generator.
class Rc4 {
public:
    explicit Rc4(const QByteArray& key);
    uint8_t next();
    void skip(qsizetype n) {
        while (n-- > 0) next();
    }
    // XORs the key stream into `bytes` (encrypts and decrypts alike).
    void apply(char* bytes, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i) bytes[i] = char(uint8_t(bytes[i]) ^ next());
    }
    QByteArray apply(QByteArray bytes) {
        apply(bytes.data(), bytes.size());
        return bytes;
    }

private:
    std::array<uint8_t, 256> s_{};
    uint8_t i_ = 0, j_ = 0;
};

} // namespace sheet::biff
