#pragma once

#include <QVariant>

#include <optional>

// A control's value as a number: a number, or a text read with the
// process-wide number format; nothing for anything else (null, empty, a text
// that is no number).
std::optional<double> VariantNumber(const QVariant& value);
