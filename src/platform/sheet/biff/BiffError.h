#pragma once

#include <QString>

#include <stdexcept>

namespace sheet::biff {

// The one error type of the Excel 97 file layer. Its message is meant for the
// user as it stands; `kind` lets callers tell a password problem from a bad file.
class BiffError : public std::runtime_error {
public:
    enum class Kind {
        Io,             // the file cannot be opened, read or written
        NotExcel97,     // a readable file of another kind (older BIFF, .xlsx, text ...)
        Damaged,        // an Excel 97 file whose content is broken or truncated
        WrongPassword,  // encrypted, and the password given (or none) does not open it
        Unsupported,    // an Excel 97 feature this reader does not handle (e.g. XOR obfuscation)
    };

    BiffError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), kind_(kind) {}

    Kind kind() const { return kind_; }
    QString message() const { return QString::fromStdString(what()); }

    static BiffError damaged(const QString& detail) {
        return BiffError(Kind::Damaged, QStringLiteral("The Excel workbook is damaged: %1").arg(detail));
    }

private:
    Kind kind_;
};

} // namespace sheet::biff
