#pragma once

#include <QString>

// Registers the program with the user's desktop as the handler of project
// files (".kbp", type application/x-kerbo-project): the program folder's
// "kerbo.desktop", with Exec pointing at programFile, goes into the user's
// applications folder, "kerbo-mime.xml" into the user's MIME packages and
// the icons of its "icons/hicolor" (the program's "kerbo" and the project
// files' "application-x-kerbo-project") into the user's icon theme, all
// under $XDG_DATA_HOME (by default ~/.local/share). Files already up to date
// are left alone; when one changed, the desktop's databases are refreshed
// with update-mime-database, update-desktop-database and, for a theme that
// has an icon cache, gtk-update-icon-cache, where they exist. Nothing is
// reported: the program runs without the registration. Returns whether
// anything was written.
bool InstallDesktopIntegration(const QString& programFile);

// The Exec value of the desktop entry that starts programFile with one file:
// the path quoted and escaped as desktop entries require, then "%f".
QString DesktopExecValue(const QString& programFile);
