#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace format {

// Formats by a classic date pattern (see Settings) with the process-wide
// names and separators: "dd.mm.yy hh-nn-ss", "DD MMMM YYYY", "dd/mm/yyyy".
// Letters are matched without regard to case.
QString formatDateTime(const QString& pattern, const QDateTime& value);
QString formatDate(const QString& pattern, const QDate& value);

// The short date form of the settings.
QString dateToStr(const QDate& value);

// Reads a date in the order of the short date form, with the date separator
// (or any of "./-" and blanks). Two-digit years fall within 50 years of today.
// Nothing for an impossible date.
std::optional<QDate> strToDate(const QString& text);

} // namespace format
