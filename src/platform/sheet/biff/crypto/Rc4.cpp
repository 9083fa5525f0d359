/*
 * Implements RC4 as a key schedule plus a byte generator, either one at a time or as Rc4::kLanes
 * generators stepped in lockstep. The constructor permutes s_ from the key. keyStream and
 * keyStreams copy i_ and j_ into locals for their loops and store them back at the end, so a later
 * call continues the same key stream. apply XORs that stream into data through xorBytes.
 */
#include "platform/sheet/biff/crypto/Rc4.h"

#include <algorithm>

namespace sheet::biff {

Rc4::Rc4(const QByteArray& key) {
    for (uint32_t k = 0; k < 256; ++k) s_[k] = k;
    // The key repeated over the 256 steps, so the schedule reads it without a wrap test.
    static const unsigned char kNoKey = 0;  // an empty key counts as one zero byte
    const auto* bytes = key.isEmpty() ? &kNoKey : reinterpret_cast<const unsigned char*>(key.constData());
    const qsizetype n = key.isEmpty() ? 1 : key.size();
    std::array<unsigned char, 256> repeated;
    // With a 5-byte key the copies start at 0, 5, …, 255, and the last one takes min(5, 1) = 1
    // byte, so exactly 256 entries are filled.
    for (qsizetype at = 0; at < 256; at += n) std::copy_n(bytes, std::min<qsizetype>(n, 256 - at), repeated.data() + at);
    uint32_t* s = s_.data();
    uint32_t j = 0;
    for (uint32_t k = 0; k < 256; ++k) {
        const uint32_t sk = s[k];
        j = (j + sk + repeated[k]) & 0xFF;
        s[k] = s[j];
        s[j] = sk;
    }
}

namespace {

// One step of the generator on local copies of its state.
inline unsigned char step(uint32_t* s, uint32_t i, uint32_t& j) {
    const uint32_t si = s[i];
    j = (j + si) & 0xFF;
    const uint32_t sj = s[j];
    s[i] = sj;
    s[j] = si;
    return uint8_t(s[(si + sj) & 0xFF]);
}

} // namespace

void Rc4::keyStream(unsigned char* out, qsizetype n) {
    uint32_t* s = s_.data();
    uint32_t i = i_, j = j_;
    for (qsizetype k = 0; k < n; ++k) {
        i = (i + 1) & 0xFF;
        out[k] = step(s, i, j);
    }
    i_ = i;
    j_ = j;
}

// Each lane needs its own generator and an output of at least n bytes; lane l's bytes equal what
// generators[l]->keyStream(outs[l], n) would give.
void Rc4::keyStreams(Rc4* const* generators, unsigned char* const* outs, qsizetype n) {
    uint32_t* s[kLanes];
    uint32_t i[kLanes], j[kLanes];
    unsigned char* out[kLanes];
    for (int l = 0; l < kLanes; ++l) {
        s[l] = generators[l]->s_.data();
        i[l] = generators[l]->i_;
        j[l] = generators[l]->j_;
        out[l] = outs[l];
    }
    for (qsizetype k = 0; k < n; ++k)
#pragma GCC unroll 8  // the lanes' state in registers
        for (int l = 0; l < kLanes; ++l) {
            i[l] = (i[l] + 1) & 0xFF;
            out[l][k] = step(s[l], i[l], j[l]);
        }
    for (int l = 0; l < kLanes; ++l) {
        generators[l]->i_ = i[l];
        generators[l]->j_ = j[l];
    }
}

// Works in runs of at most 1024 key bytes from a stack buffer; because i_ and j_ carry over, one
// message split across calls gives the same bytes as a single call.
void Rc4::apply(char* bytes, qsizetype n) {
    unsigned char keys[1024];
    while (n > 0) {
        const qsizetype run = std::min<qsizetype>(n, sizeof keys);
        keyStream(keys, run);
        xorBytes(bytes, keys, run);
        bytes += run;
        n -= run;
    }
}

} // namespace sheet::biff
