#pragma once

#include <QString>

#include <functional>

// Appends a line to the program's log (the main window's hidden log list).
// Nothing happens before a sink is installed.
void AddLogLine(const QString& text);

// Installs where the log lines go (the main window, while it exists); an
// empty function removes it.
void SetLogSink(std::function<void(const QString&)> sink);
