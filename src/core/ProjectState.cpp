#include "core/ProjectState.h"

QString CurrentProjectFile;
bool ProjectModified = false;
