#pragma once

#include <QString>

namespace shell {

// A folder for files that no other user may see or change, such as the
// one-copy lock and socket of the program called name ("Kerbo"): the user's
// runtime folder ($XDG_RUNTIME_DIR); without a usable one, "kerbo-<uid>" in
// the temporary folder, then "kerbo/instance" in the user's cache
// ($XDG_CACHE_HOME), each made with mode 0700 when missing. A folder is used
// only when it is a folder (not a link), belongs to this user and is closed
// to everyone else (mode 0700), so nothing another user prepared is ever
// used. Throws std::runtime_error, in Russian, naming each folder and what is
// wrong with it, when none can be used.
QString privateFolder(const QString& name);

// Why a folder cannot hold such files, in Russian; empty when it can.
QString privateFolderProblem(const QString& folder);

} // namespace shell
