#pragma once

#include <QString>

#include <stdexcept>

namespace office {

// Every failure of the office layer: a call the office refused, a document it
// could not load, a lost connection. UNO exceptions never leave the layer.
class OfficeError : public std::runtime_error {
public:
    explicit OfficeError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

// The office could not be started or reached at all (not installed, a program
// that exits at once, no answer on its pipe).
class OfficeStartError : public OfficeError {
public:
    using OfficeError::OfficeError;
};

// The office is lost to the request: it went away, or we ended it or stopped
// waiting on it.
class OfficeGoneError : public OfficeError {
public:
    using OfficeError::OfficeError;
};

// The office did not answer within its time limit, so we ended it.
class OfficeTimeoutError : public OfficeGoneError {
public:
    using OfficeGoneError::OfficeGoneError;
};

// The office did not answer within its time limit but may hold the user's
// documents: we stopped waiting on it and left it running.
class OfficeLeftRunningError : public OfficeGoneError {
public:
    using OfficeGoneError::OfficeGoneError;
};

// The user cancelled a request (OfficeTask::cancel): nothing to report.
class OfficeCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

} // namespace office
