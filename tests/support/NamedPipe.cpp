/*
 * Creates a FIFO and runs a thread that tries every 5 ms, until destruction, to open it for
 * writing without blocking. Success means a reader has it open, so the thread records that; its
 * immediate close then gives that reader the end of its input.
 */
#include "NamedPipe.h"

#include <QFile>

#include <chrono>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

NamedPipe::NamedPipe(const QString& fileName)
    : fileName_(fileName)
{
    if (::mkfifo(QFile::encodeName(fileName).constData(), 0644) != 0)
        throw std::runtime_error("cannot make a named pipe");
    watcher_ = std::thread([this] { watch(); });
}

NamedPipe::~NamedPipe()
{
    stop_ = true;
    watcher_.join();
    ::unlink(QFile::encodeName(fileName_).constData());
}

void NamedPipe::watch()
{
    const QByteArray name = QFile::encodeName(fileName_);
    while (!stop_) {
        // A writer's end opens without waiting only while a reader has the pipe open.
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            opened_ = true;
            ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace testing_support
