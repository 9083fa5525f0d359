/*
 * Edits a sheet's kept records across its two lists. put first looks for the sid in before and
 * then in after, so an existing record is changed where it stands, and only a record new to the
 * sheet goes to the list the caller names.
 */
#include "platform/sheet/biff/book/BiffSheet.h"

namespace sheet::biff {

void BiffSheet::put(uint16_t sid, const QByteArray& data, bool inAfter, uint16_t beforeSid) {
    for (QList<StreamRecord>* list : {&before, &after})
        for (const StreamRecord& r : *list)
            if (r.sid == sid) {
                replaceOrInsert(*list, sid, data, beforeSid);
                return;
            }
    replaceOrInsert(inAfter ? after : before, sid, data, beforeSid);
}

void BiffSheet::removeAll(uint16_t sid) {
    for (QList<StreamRecord>* list : {&before, &after})
        list->removeIf([sid](const StreamRecord& r) { return r.sid == sid; });
}

} // namespace sheet::biff
