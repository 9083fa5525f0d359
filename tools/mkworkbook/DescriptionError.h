#pragma once

#include <QString>

#include <stdexcept>

namespace mkworkbook {

// A fault in a workbook description, with the file and line where it is.
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(const QString& where, const QString& message)
        : std::runtime_error((where.isEmpty() ? message : where + QStringLiteral(": ") + message).toStdString())
    {
    }
};

} // namespace mkworkbook
