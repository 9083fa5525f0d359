#pragma once

#include "platform/shell/ShellExecute.h"

#include <QString>

class QWidget;

// Opens a file, folder or address with the desktop's handler, or starts a
// program (the parameters are passed to it). Does not wait for what it
// starts, only (a few seconds at most) for the desktop to take the request.
// verb and show are accepted for the callers' sake: the desktop has one way
// of opening. An empty file name is an internal error (std::logic_error).
// Every failure raises shell::ShellError, whose text names the file and says
// why in the user's words, and whose reason() tells a missing file, a kind
// of file that no program opens (Reason::NoHandler), a program that cannot
// start and a program that failed apart. Callers let it reach the
// application's error box, or catch it to offer another way.
void ShellOpen(QWidget* owner, const QString& verb, const QString& file, const QString& parameters = {},
               const QString& directory = {}, int show = 1);
