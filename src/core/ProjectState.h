#pragma once

#include <QString>

// The open project: its file (empty for a new, unsaved project) and whether it
// has edits that are not saved.
extern QString CurrentProjectFile;
extern bool ProjectModified;
