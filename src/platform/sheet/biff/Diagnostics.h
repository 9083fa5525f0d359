#pragma once

#include <QString>
#include <QStringList>

namespace sheet::biff {

// Collects the warnings of one load or save: things that were read around
// (an unknown function, a record of the wrong size) without failing the file.
// The caller shows them once, after the operation.
class Diagnostics {
public:
    void warn(const QString& message) {
        if (messages_.size() < kMaxMessages && !messages_.contains(message))
            messages_.append(message);
    }
    const QStringList& messages() const { return messages_; }
    bool empty() const { return messages_.isEmpty(); }

private:
    // A hostile file could raise a warning per record: keep the list short.
    static constexpr int kMaxMessages = 100;
    QStringList messages_;
};

} // namespace sheet::biff
