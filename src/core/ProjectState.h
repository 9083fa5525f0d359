#pragma once

#include <QString>

// The open project: its file (empty for a new, unsaved project) and whether it
// has edits that are not saved.
extern QString CurrentProjectFile;
extern bool ProjectModified;

// A party chosen from a reference book since the project was begun, opened
// or saved. The choice is not an edit of the project (ProjectModified stays
// as it was), but leaving the project without a save still asks.
extern bool ProjectPartyChosen;
