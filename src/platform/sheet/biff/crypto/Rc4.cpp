#include "platform/sheet/biff/crypto/Rc4.h"

#include <utility>

namespace sheet::biff {

Rc4::Rc4(const QByteArray& key) {
    for (int k = 0; k < 256; ++k) s_[k] = uint8_t(k);
    uint8_t j = 0;
    for (int k = 0; k < 256; ++k) {
        j = uint8_t(j + s_[k] + uint8_t(key[k % key.size()]));
        std::swap(s_[k], s_[j]);
    }
}

uint8_t Rc4::next() {
    i_ = uint8_t(i_ + 1);
    j_ = uint8_t(j_ + s_[i_]);
    std::swap(s_[i_], s_[j_]);
    return s_[uint8_t(s_[i_] + s_[j_])];
}

} // namespace sheet::biff
