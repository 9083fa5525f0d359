#include "platform/sheet/biff/crypto/StreamCipher.h"

#include "platform/sheet/biff/crypto/Rc4.h"
#include "platform/sheet/biff/stream/StreamRecord.h"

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

// The key stream positioned by stream offset.
class KeyStream {
public:
    explicit KeyStream(const EncryptionKey& key) : key_(key) {}

    // XORs the key stream at stream offsets offset.. into `bytes`, a block's
    // run at a time; the stream restarts with a new key at each block.
    void apply(char* bytes, qsizetype offset, qsizetype n) {
        while (n > 0) {
            const auto block = uint32_t(offset / EncryptionKey::kBlockSize);
            if (!rc4_ || block != block_ || offset < pos_) {
                rc4_.emplace(key_.blockKey(block));
                block_ = block;
                pos_ = qsizetype(block) * EncryptionKey::kBlockSize;
            }
            rc4_->skip(offset - pos_);
            const qsizetype run = std::min(n, qsizetype(block + 1) * EncryptionKey::kBlockSize - offset);
            rc4_->apply(bytes, run);
            pos_ = offset + run;
            offset += run;
            bytes += run;
            n -= run;
        }
    }

private:
    const EncryptionKey& key_;
    std::optional<Rc4> rc4_;
    uint32_t block_ = 0;
    qsizetype pos_ = 0;
};

} // namespace

void applyStreamCipher(QByteArray& stream, const EncryptionKey& key) {
    KeyStream keys(key);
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
        if (!neverEncrypted(sid)) keys.apply(data + body, body, n);
        at += 4 + size;
    }
}

} // namespace sheet::biff
