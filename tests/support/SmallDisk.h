#pragma once

#include "support/TempDir.h"

#include <QString>

namespace testing_support {

// A file system of a few hundred kilobytes (tmpfs) mounted on a scratch
// folder, for the tests of a full disk. Only the superuser may mount one:
// mounted() tells whether it is there, and why not when it is not.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = 512 * 1024);
    // Unmounts (lazily: a file still open there does not keep it).
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const QString& whyNot() const { return whyNot_; }
    QString path() const { return folder_.path(); }
    QString file(const QString& name) const { return folder_.file(name); }

    // Takes every free byte with one file, so that the next write that needs
    // room fails with "no space left on device".
    void fill() const;
    // Mounts it again read-only, files and all.
    bool makeReadOnly() const;

private:
    TempDir folder_;
    bool mounted_ = false;
    QString whyNot_;
};

} // namespace testing_support
