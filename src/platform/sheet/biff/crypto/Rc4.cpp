#include "platform/sheet/biff/crypto/Rc4.h"

#include <utility>

namespace sheet::biff {

Rc4::Rc4(const QByteArray& key) {
    for (uint32_t k = 0; k < 256; ++k) s_[k] = k;
    uint8_t j = 0;
    for (int k = 0; k < 256; ++k) {
        j = uint8_t(j + s_[k] + uint8_t(key[k % key.size()]));
        std::swap(s_[k], s_[j]);
    }
}


} // namespace sheet::biff
