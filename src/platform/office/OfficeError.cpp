/*
 * Builds the office layer's error, keeping the message as a QString beside the UTF-8 what().
 */
#include "platform/office/OfficeError.h"

namespace office {

OfficeError::OfficeError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

} // namespace office
