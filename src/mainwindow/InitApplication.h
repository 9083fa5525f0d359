#pragma once

#include "core/Configuration.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

// Raised when the program cannot start; its text is shown before the program
// ends (an empty text: the failure has been reported already).
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The environment set-up, run once after every window exists: month names,
// program folder and configuration, temporary folder and the claim on the
// working copy (see WorkingCopyClaim.h), connection template,
// skin, the reference databases, the VAT list, the locked chapter panels,
// and the first project: the file named by the first argument when it
// exists, otherwise a new project. programFolder is the folder of the
// program file; arguments are the command-line arguments after the program.
// Throws StartupError when the program cannot go on (also when another
// running copy holds the working copy).
void InitApplication(const QString& programFolder, const QStringList& arguments);
