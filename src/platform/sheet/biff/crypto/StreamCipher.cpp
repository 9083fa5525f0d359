#include "platform/sheet/biff/crypto/StreamCipher.h"

#include "platform/sheet/biff/crypto/Rc4.h"
#include "platform/sheet/biff/stream/StreamRecord.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace sheet::biff {
namespace {

bool neverEncrypted(uint16_t sid) {
    switch (sid) {
    case sid::kBof:
    case sid::kFilePass:
    case 0x0194:  // USREXCL
    case 0x0195:  // FILELOCK
    case 0x00E1:  // INTERFACEHDR
    case 0x0196:  // RRDINFO
    case 0x0138:  // RRDHEAD
        return true;
    default:
        return false;
    }
}

// The key stream of a whole stream of `size` bytes, by stream offset. Blocks
// are generated a few at a time: RC4 is a chain of dependent loads, and
// independent chains overlap.
std::unique_ptr<unsigned char[]> keyStreamFor(const EncryptionKey& key, qsizetype size) {
    constexpr qsizetype kBlock = EncryptionKey::kBlockSize;
    auto keys = std::make_unique_for_overwrite<unsigned char[]>(size_t(size));
    unsigned char* out = keys.get();
    const auto blocks = uint32_t((size + kBlock - 1) / kBlock);
    constexpr int kLanes = Rc4::kLanes;
    uint32_t block = 0;
    for (; block + kLanes <= blocks; block += kLanes) {
        std::optional<Rc4> lanes[kLanes];
        Rc4* generators[kLanes];
        unsigned char* outs[kLanes];
        for (int l = 0; l < kLanes; ++l) {
            generators[l] = &lanes[l].emplace(key.blockKey(block + uint32_t(l)));
            outs[l] = out + qsizetype(block + uint32_t(l)) * kBlock;
        }
        // The last block may be short: all lanes as far as it goes, the others on alone.
        const qsizetype last = std::min(kBlock, size - qsizetype(block + kLanes - 1) * kBlock);
        Rc4::keyStreams(generators, outs, last);
        for (int l = 0; l + 1 < kLanes; ++l) generators[l]->keyStream(outs[l] + last, kBlock - last);
    }
    for (; block < blocks; ++block) {
        const qsizetype at = qsizetype(block) * kBlock;
        Rc4(key.blockKey(block)).keyStream(out + at, std::min(kBlock, size - at));
    }
    return keys;
}

} // namespace

void applyStreamCipher(QByteArray& stream, const EncryptionKey& key) {
    const auto keys = keyStreamFor(key, stream.size());
    char* data = stream.data();
    qsizetype at = 0;
    while (stream.size() - at >= 4) {
        const uint16_t sid = uint8_t(data[at]) | (uint8_t(data[at + 1]) << 8);
        const qsizetype size = std::min<qsizetype>(uint8_t(data[at + 2]) | (uint8_t(data[at + 3]) << 8),
                                                   stream.size() - at - 4);
        qsizetype body = at + 4;
        qsizetype n = size;
        if (sid == sid::kBoundSheet) {
            const qsizetype plain = std::min<qsizetype>(4, n);
            body += plain;
            n -= plain;
        }
        if (!neverEncrypted(sid)) xorBytes(data + body, keys.get() + body, n);
        at += 4 + size;
    }
}

} // namespace sheet::biff
