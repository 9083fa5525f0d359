#include "platform/sheet/biff/crypto/StreamCipher.h"

#include "platform/sheet/biff/crypto/Rc4.h"
#include "platform/sheet/biff/stream/StreamRecord.h"

#include <algorithm>
#include <memory>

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
// are generated two at a time: RC4 is a chain of dependent loads, and two
// independent chains run in about the time of one.
std::unique_ptr<unsigned char[]> keyStreamFor(const EncryptionKey& key, qsizetype size) {
    constexpr qsizetype kBlock = EncryptionKey::kBlockSize;
    auto keys = std::make_unique_for_overwrite<unsigned char[]>(size_t(size));
    unsigned char* out = keys.get();
    const auto blocks = uint32_t((size + kBlock - 1) / kBlock);
    uint32_t block = 0;
    for (; block + 1 < blocks; block += 2) {
        Rc4 a(key.blockKey(block));
        Rc4 b(key.blockKey(block + 1));
        const qsizetype at = qsizetype(block) * kBlock;
        const qsizetype second = std::min(kBlock, size - at - kBlock);
        Rc4::keyStreams(a, out + at, b, out + at + kBlock, second);
        a.keyStream(out + at + second, kBlock - second);
    }
    if (block < blocks) {
        const qsizetype at = qsizetype(block) * kBlock;
        Rc4(key.blockKey(block)).keyStream(out + at, size - at);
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
