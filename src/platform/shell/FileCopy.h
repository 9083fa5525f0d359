#pragma once

#include <QString>

#include <stdexcept>

namespace shell {

// What a name stands for on disk, links followed.
enum class FileKind { Missing, Regular, Folder, Pipe, Socket, Device };

// The kind of what fileName names. Looks, never opens: opening a named pipe
// would wait for someone to write into it.
FileKind KindOf(const QString& fileName);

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

// Copies the regular file source (or the one a link names) byte for byte
// into target. The source is looked at before it is opened, and opened
// without waiting, so that a pipe, a device, a socket or a folder raises
// NotARegularFile at once. The copy is written beside target under a
// temporary name, flushed to the disk and only then renamed over target:
// a failure leaves target as it was. A target that exists must be writable,
// and keeps its permissions; a new one gets the usual ones (0666 less the
// umask).
// Raises FileError naming the file that failed, source or target.
void CopyFile(const QString& source, const QString& target);

} // namespace shell
