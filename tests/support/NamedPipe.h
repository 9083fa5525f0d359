#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace testing_support {

// A named pipe, for code that must never open one (opening it for reading
// waits until someone writes). A watcher notices when the pipe is opened for
// reading, and then closes its own end at once, so that a reader under test
// gets an empty input and goes on instead of waiting for ever.
class NamedPipe {
public:
    // Makes the pipe under the given name.
    explicit NamedPipe(const QString& fileName);
    // Ends the watch and removes the pipe.
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const QString& fileName() const { return fileName_; }
    // Whether anyone has had the pipe open for reading.
    bool openedForReading() const { return opened_; }

private:
    void watch();

    QString fileName_;
    std::atomic<bool> opened_{false};
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

} // namespace testing_support
