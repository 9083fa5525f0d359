#pragma once

#include "platform/sheet/biff/stream/ContinuedReader.h"
#include "platform/sheet/biff/stream/RecordWriter.h"

#include <QHash>
#include <QList>

namespace sheet::biff {

// The shared string table (SST with its CONTINUE parts) and the index
// EXTSST written after it. Strings keep their rich-text runs and phonetic
// blocks as read, so cells the program did not change keep their look.
class SharedStringTable {
public:
    static constexpr uint16_t kSid = 0x00FC;
    static constexpr uint16_t kExtSstSid = 0x00FF;
    using String = ContinuedReader::String;

    static SharedStringTable read(const StreamRecord& sst);

    qsizetype size() const { return strings_.size(); }
    const String& at(qsizetype i) const { return strings_[i]; }
    // The index of a string, adding it when new. `total` counts references.
    uint32_t add(const String& s);
    uint32_t add(const QString& text) { return add(String{text, {}, {}}); }

    // Writes SST, its CONTINUE parts and EXTSST.
    void write(RecordWriter& out) const;

private:
    QList<String> strings_;
    void index(const QString& text, uint32_t i);

    // Strings by text, built by the first add() (a table read is mostly only read):
    // the first string of each text, and the rare others of the same text
    // (other rich-text runs).
    QHash<QString, uint32_t> firstByText_;
    QMultiHash<QString, uint32_t> moreByText_;
    bool indexed_ = true;
    uint32_t total_ = 0;
};

} // namespace sheet::biff
