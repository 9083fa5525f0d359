#pragma once

#include <QString>

#include <stdexcept>

namespace shell {

// What a name stands for on disk, links followed.
enum class FileKind { Missing, Regular, Folder, Pipe, Socket, Device };

// The kind of what fileName names. Looks, never opens: opening a named pipe
// would wait for someone to write into it.
FileKind KindOf(const QString& fileName);

// The folder on the way to fileName that this user may not enter, when that
// is why fileName cannot be looked at; empty otherwise (it can, or it is
// missing).
QString FolderWithoutAccess(const QString& fileName);

// A file operation the system refused: the file it concerned and the
// system's error number (errno); what() is the system's text for it.
class FileError : public std::runtime_error {
public:
    FileError(const QString& fileName, int errorNumber);
    const QString& fileName() const noexcept { return fileName_; }
    int errorNumber() const noexcept { return errorNumber_; }

private:
    QString fileName_;
    int errorNumber_;
};

// A name that stands for something other than a regular file where a
// regular file's bytes were to be read; nothing was read from it.
class NotARegularFile : public std::runtime_error {
public:
    NotARegularFile(const QString& fileName, FileKind kind);
    const QString& fileName() const noexcept { return fileName_; }
    FileKind kind() const noexcept { return kind_; }

private:
    QString fileName_;
    FileKind kind_;
};

// How a copy is kept out of sight until it is complete: as an unnamed file
// that gets its name only when complete, where the file system makes one
// (otherwise as Named); or under a name of its own beside the target,
// "<target>.kerbo-part-<random>", which a copy that a killed program left
// there keeps until the next copy into the same target removes it.
enum class Staging { Unnamed, Named };

// Copies the regular file source (or the one a link names) byte for byte
// into target. The source is looked at before it is opened, and opened
// without waiting, so that a pipe, a device, a socket or a folder raises
// NotARegularFile at once. The copy is made beside target (see Staging),
// flushed to the disk and only then renamed over target: a failure leaves
// target as it was, and a program killed meanwhile leaves no partial copy
// for good. A target that exists must be writable, and keeps its
// permissions; a new one gets the usual ones (0666 less the umask).
// Raises FileError naming the file that failed, source or target.
void CopyFile(const QString& source, const QString& target, Staging staging = Staging::Unnamed);

} // namespace shell
