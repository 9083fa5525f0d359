#pragma once

#include "platform/sheet/biff/stream/StreamRecord.h"

#include <QString>

namespace sheet::biff {

// The one table of record ids: each id's name and, for the records this
// layer has a class for, the reader that dumps its fields.
class RecordCatalogue {
public:
    // "NUMBER", "0x1234" for an id not in the table.
    static QString name(uint16_t sid);
    // The fields of a record with a class, empty otherwise. Throws BiffError
    // when the record is malformed.
    static QString describe(const StreamRecord& r);
    // True when the id has a class that reads it.
    static bool known(uint16_t sid);
};

} // namespace sheet::biff
