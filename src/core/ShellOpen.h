#pragma once

#include <QString>

class QWidget;

// Opens a file, folder or address with the desktop's handler, or starts a
// program (the parameters are passed to it). Does not wait for what it
// starts. verb and show are accepted for the callers' sake: the desktop has
// one way of opening. An empty file name is an internal error
// (std::logic_error); a failure raises shell::ShellError with the system's
// text.
void ShellOpen(QWidget* owner, const QString& verb, const QString& file, const QString& parameters = {},
               const QString& directory = {}, int show = 1);
