#pragma once

#include "platform/sheet/biff/record/Record.h"

namespace sheet::biff {

// A name in another workbook or an add-in function, as NameX tokens refer to
// it. Only the name is read; the record is always kept as it was.
class ExternNameRecord {
public:
    static constexpr uint16_t kSid = 0x0023;
    static constexpr const char* kName = "EXTERNNAME";
    QString name;

    static ExternNameRecord read(const StreamRecord& r) {
        ByteReader in(r.data, kName);
        ExternNameRecord e;
        in.u16();   // flags
        in.skip(4); // sheet index or reserved
        e.name = in.shortString();
        return e;
    }
};

} // namespace sheet::biff
