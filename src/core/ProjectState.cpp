/*
 * Defines the open project's shared state, starting unsaved and unmodified.
 */
#include "core/ProjectState.h"

QString CurrentProjectFile;
bool ProjectModified = false;
bool ProjectPartyChosen = false;
