#pragma once

#include "platform/sheet/model/Value.h"

#include <QColor>
#include <QString>

#include <optional>

namespace lisdor {

// The colour a number format gives a value ("#,##0.00;[Red]-#,##0.00" shows
// negative numbers red): the [Red], [Blue] ... or [ColorN] tag of the
// section that formats the value. Nothing when the section has none.
std::optional<QColor> formatColor(const QString& code, const sheet::Value& value);

} // namespace lisdor
