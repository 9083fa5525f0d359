#pragma once

#include <QString>

namespace shell {
class SharedFileClaim;
}

// The working copy of the open project (TEMPDB) is one file for every copy of
// the program started from one program folder, whoever starts it and from
// whatever session (or one per user, see TemporaryFolder.h): two running
// copies on it would each save the other's project. So the copy that uses it
// holds a claim on it for its whole life (shell::SharedFileClaim), and no
// other copy uses it meanwhile.

// This process's claim on the working copy.
shell::SharedFileClaim& WorkingCopyClaim();

// Claims workingCopy through claim (see shell::SharedFileClaim::tryClaim):
// false when another running copy holds it. A working copy whose folder
// takes no files can be neither claimed nor made, and counts as claimed: the
// failure to make it is told, with its advice, when a project is put there.
// Throws std::runtime_error, in Russian, when the claim cannot be made for
// another cause.
bool ClaimWorkingCopy(shell::SharedFileClaim& claim, const QString& workingCopy);

// The working copy that the configuration of programFolder gives (TEMPDB, or
// the user's own folder when that one cannot be written), found as the
// start-up finds it, without setting the process-wide paths.
QString ConfiguredWorkingCopy(const QString& programFolder);

// What a copy says, and does not start, when another running copy holds the
// working copy: the program folder and the working copy, and the project it
// did not open (none: empty).
QString WorkingCopyTakenMessage(const QString& programFolder, const QString& workingCopy, const QString& project);
