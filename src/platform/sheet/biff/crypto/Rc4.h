#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace sheet::biff {

// The RC4 stream cipher: a key schedule and a byte generator.
class Rc4 {
public:
    explicit Rc4(const QByteArray& key);
    uint8_t next() {
        i_ = uint8_t(i_ + 1);
        const uint8_t si = s_[i_];
        j_ = uint8_t(j_ + si);
        const uint8_t sj = s_[j_];
        s_[i_] = sj;
        s_[j_] = si;
        return s_[uint8_t(si + sj)];
    }
    void skip(qsizetype n) {
        while (n-- > 0) next();
    }
    // XORs the key stream into `bytes` (encrypts and decrypts alike).
    void apply(char* bytes, qsizetype n) {
        // On a local copy of the state, which the bytes cannot alias.
        std::array<uint8_t, 256> s = s_;
        uint8_t i = i_, j = j_;
        for (qsizetype k = 0; k < n; ++k) {
            i = uint8_t(i + 1);
            const uint8_t si = s[i];
            j = uint8_t(j + si);
            const uint8_t sj = s[j];
            s[i] = sj;
            s[j] = si;
            bytes[k] = char(uint8_t(bytes[k]) ^ s[uint8_t(si + sj)]);
        }
        s_ = s;
        i_ = i;
        j_ = j;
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
