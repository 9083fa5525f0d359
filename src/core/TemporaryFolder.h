#pragma once

#include <QString>

struct Paths;

// Where the working copy of the open project is made. By default it lives
// under the program folder, which an installation shared by several users
// does not let them write; each user's working copy then goes to a folder
// of the user's own.

// The user's own temporary folder, with trailing slash:
// $XDG_CACHE_HOME/kerbo/tmp/ (by default ~/.cache/kerbo/tmp/).
QString UserTemporaryFolder();

// Whether a new file can be made in folder (tried with a real file, so that
// permissions, access lists and read-only mounts all count).
bool CanCreateFilesIn(const QString& folder);

// Makes the temporary folder and the working copy usable: TEMPPath is
// created (one level) when missing, and when it cannot be created or
// written it becomes fallbackFolder (created with its parents); TEMPDB moves
// into fallbackFolder, keeping its file name, when its own folder cannot be
// written or the file exists and cannot be replaced. Returns whether
// anything moved to fallbackFolder. Nothing is reported here: a fallback
// that cannot be written either shows when the working copy is made.
bool UseWritableTemporaryFolder(Paths& paths, const QString& fallbackFolder);

// The advice given when the working copy cannot be made in folder: which
// folder, and the config.ini keys that set it.
QString TemporaryFolderAdvice(const QString& folder);
