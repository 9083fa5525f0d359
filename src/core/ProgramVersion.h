#pragma once

#include <QString>

// The program's version as major.minor.release.build, set by the build.
QString GetProgramVersion();
