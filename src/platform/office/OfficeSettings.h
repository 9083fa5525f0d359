#pragma once

#include <QString>

namespace office {

// Where our own office comes from. One profile and one pipe name per user and
// profile, so that we never talk to (or terminate) an office the user opened
// or one that serves another profile.
struct OfficeSettings {
    QString program;     // the soffice launcher
    QString profileDir;  // the office's own user installation folder
    QString pipeName;    // the accept pipe's name
    bool headless = true; // no display: documents can never be shown
    // Every wait on the office is bounded; when a limit passes, the office
    // is ended, or the user asked first (see Office).
    int startTimeoutMs = 60000; // a new office's first answer
    int probeTimeoutMs = 10000; // a running office's answer to a probe, a connection or the end
    int callTimeoutMs = 30000;  // each call of a request (a load, a replacement)
};

// The settings of this user: the installed office, a profile under the
// user's data folder, a pipe named after the user and the profile, headless
// when the process has no display (no DISPLAY / WAYLAND_DISPLAY, or the
// offscreen platform).
OfficeSettings defaultOfficeSettings();

// True when this process has no display to show an office window on.
bool displayLess();

} // namespace office
