/*
 * Adds or replaces one globals record through replaceOrInsert, positioned by beforeSid.
 */
#include "platform/sheet/biff/book/BiffBook.h"

namespace sheet::biff {

void BiffBook::putGlobal(uint16_t sid, const QByteArray& data, uint16_t beforeSid) {
    replaceOrInsert(globals, sid, data, beforeSid);
}

} // namespace sheet::biff
