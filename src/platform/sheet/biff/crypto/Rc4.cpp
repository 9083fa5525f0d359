#include "platform/sheet/biff/crypto/Rc4.h"

#include <utility>

namespace sheet::biff {

Rc4::Rc4(const QByteArray& key) {
    for (uint32_t k = 0; k < 256; ++k) s_[k] = k;
    static const unsigned char kNoKey = 0;  // an empty key counts as one zero byte
    const auto* bytes = key.isEmpty() ? &kNoKey : reinterpret_cast<const unsigned char*>(key.constData());
    const qsizetype n = key.isEmpty() ? 1 : key.size();
    uint8_t j = 0;
    for (qsizetype k = 0, at = 0; k < 256; ++k, at = at + 1 == n ? 0 : at + 1) {
        j = uint8_t(j + s_[k] + bytes[at]);
        std::swap(s_[k], s_[j]);
    }
}


} // namespace sheet::biff
