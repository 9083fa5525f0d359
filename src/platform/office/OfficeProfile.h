#pragma once

#include <QString>

namespace office {

// Settings our office profile must hold before the office starts (it reads
// them only then): the formats its Save dialog proposes for a new document,
// Excel 97 for spreadsheets and Word 97 for word-processor documents (HTML
// documents keep HTML), as Excel and Word propose for a document made from
// a template. The office keeps no format of an untitled document's own: it
// proposes its module's default.
//
// Writes them into the profile's user settings (user/registrymodifications.xcu),
// made when missing; other settings in it are kept. A file that is no
// settings file is left to the office. Call only while no office runs on the
// profile: a running office writes the file over when it ends.
void setProfileDefaults(const QString& profileDir);

} // namespace office
