#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <cstring>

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
    // Writes the next n bytes of the key stream to `out`.
    void keyStream(unsigned char* out, qsizetype n);
    // The same for kLanes generators at once: their steps interleave, so one's
    // chain of dependent loads runs while another's waits.
    static constexpr int kLanes = 2;  // four measured no faster
    static void keyStreams(Rc4* const* generators, unsigned char* const* outs, qsizetype n);
    // XORs the key stream into `bytes` (encrypts and decrypts alike).
    void apply(char* bytes, qsizetype n);
    QByteArray apply(QByteArray bytes) {
        apply(bytes.data(), bytes.size());
        return bytes;
    }

private:
    // Words, not bytes, for the state: a byte store followed by a load of
    // the same word stalls.
    std::array<uint32_t, 256> s_;
    uint32_t i_ = 0, j_ = 0;
};

// XORs `keys` into `bytes` (n of each).
inline void xorBytes(char* bytes, const unsigned char* keys, qsizetype n) {
    qsizetype k = 0;
    for (; k + 8 <= n; k += 8) {
        uint64_t b, key;
        std::memcpy(&b, bytes + k, 8);
        std::memcpy(&key, keys + k, 8);
        b ^= key;
        std::memcpy(bytes + k, &b, 8);
    }
    for (; k < n; ++k) bytes[k] = char(bytes[k] ^ keys[k]);
}

} // namespace sheet::biff
