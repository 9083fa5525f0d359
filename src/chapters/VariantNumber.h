#pragma once

#include <QVariant>

#include <optional>

// A control's value as a number: a number, or a text (a list's key, from the
// layout file) read with either decimal separator; nothing for anything else
// (null, empty, a text that is no number).
std::optional<double> VariantNumber(const QVariant& value);
