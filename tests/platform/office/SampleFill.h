#pragma once

#include <QString>

#include <utility>
#include <vector>

// The replacements of one full fill of the sample templates, in the fillers'
// order, with a contractor, a customer and a contract number set: 145 for the
// word processor, 143 for the spreadsheet. Keys and values are realistic; the
// caption keys are built from the installed card captions file, as in a fresh
// installation.
std::vector<std::pair<QString, QString>> wordFill();
std::vector<std::pair<QString, QString>> excelFill();
