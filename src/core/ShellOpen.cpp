/*
 * Checks the file name, then hands file, parameters and folder to shell::execute; owner, verb and
 * show are dropped.
 */
#include "core/ShellOpen.h"

#include "platform/shell/ShellExecute.h"

#include <stdexcept>

void ShellOpen(QWidget* /*owner*/, const QString& /*verb*/, const QString& file, const QString& parameters,
               const QString& directory, int /*show*/)
{
    if (file.isEmpty())
        throw std::logic_error("ShellOpen: empty file name");
    shell::execute(file, parameters, directory);
}
