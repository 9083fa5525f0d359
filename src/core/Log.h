#pragma once

#include <QString>

// Appends a line to the main window's hidden log list. Nothing happens before
// the main window exists.
void AddLogLine(const QString& text);
