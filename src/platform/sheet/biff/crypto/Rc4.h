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
        i_ = (i_ + 1) & 0xFF;
        const uint32_t si = s_[i_];
        j_ = (j_ + si) & 0xFF;
        const uint32_t sj = s_[j_];
        s_[i_] = sj;
        s_[j_] = si;
        return uint8_t(s_[(si + sj) & 0xFF]);
    }
    void skip(qsizetype n) {
        while (n-- > 0) next();
    }
    // XORs the key stream into `bytes` (encrypts and decrypts alike).
    void apply(char* bytes, qsizetype n) {
        // Words, not bytes, for the state: a byte store followed by a load
        // of the same word stalls.
        uint32_t* s = s_.data();
        uint32_t i = i_, j = j_;
        auto* b = reinterpret_cast<unsigned char*>(bytes);
        for (qsizetype k = 0; k < n; ++k) {
            i = (i + 1) & 0xFF;
            const uint32_t si = s[i];
            j = (j + si) & 0xFF;
            const uint32_t sj = s[j];
            s[i] = sj;
            s[j] = si;
            b[k] = uint8_t(b[k] ^ s[(si + sj) & 0xFF]);
        }
        i_ = i;
        j_ = j;
    }
    QByteArray apply(QByteArray bytes) {
        apply(bytes.data(), bytes.size());
        return bytes;
    }

private:
    std::array<uint32_t, 256> s_{};
    uint32_t i_ = 0, j_ = 0;
};

} // namespace sheet::biff
