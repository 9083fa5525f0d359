#pragma once

#include <QString>

namespace shell {

// The desktop's default application for a MIME type, from the XDG MIME
// associations (mimeapps.list in the configuration and data folders, then
// the legacy defaults.list, and without a default the applications that
// declare the type in mimeinfo.cache), read only: the "Exec" command of the
// first listed desktop file that exists and is not hidden. Where no list
// names one (a desktop without mimeinfo.cache), the application whose
// desktop file declares the type, as xdg-mime finds it. Empty when none does.
QString defaultApplicationCommand(const QString& mimeType);

// The MIME type of a file name by its extension ("application/vnd.ms-excel"
// for ".xls"); empty when the extension is unknown.
QString mimeTypeOfName(const QString& fileName);

} // namespace shell
