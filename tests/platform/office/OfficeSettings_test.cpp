#include "platform/office/OfficeSettings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <string>

#include <unistd.h>

namespace {

// One desktop session: its data folder and its display.
struct Session {
    const char* dataHome;
    const char* display; // nullptr: no display
};

// Sets the session's environment for one call and puts the old one back.
std::string pipeNameIn(const Session& session)
{
    const char* names[] = {"XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    QByteArray saved[4];
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        had[i] = qEnvironmentVariableIsSet(names[i]);
        saved[i] = qgetenv(names[i]);
    }
    qputenv("XDG_DATA_HOME", session.dataHome);
    if (session.display)
        qputenv("DISPLAY", session.display);
    else
        qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    const QString name = office::defaultOfficeSettings().pipeName;
    for (int i = 0; i < 4; ++i) {
        if (had[i])
            qputenv(names[i], saved[i]);
        else
            qunsetenv(names[i]);
    }
    return name.toStdString();
}

} // namespace

TEST(OfficeSettingsTest, ThePipeIsTheProfilesOwnAndStaysTheSameForIt)
{
    const Session home1{"/tmp/kerbo-a/.local/share", ":1"};
    const std::string name = pipeNameIn(home1);
    EXPECT_EQ(name.rfind("kerbo-office-" + std::to_string(::getuid()), 0), 0u) << name;
    // The next run of the same session finds the office it left.
    EXPECT_EQ(pipeNameIn(home1), name);

    // Another profile of the same user must not reach this office: its
    // documents would open in another session's office and screen.
    EXPECT_NE(pipeNameIn({"/tmp/kerbo-b/.local/share", ":1"}), name);
    EXPECT_NE(pipeNameIn({"/tmp/kerbo-b/.local/share", ":2"}), pipeNameIn({"/tmp/kerbo-c/.local/share", ":2"}));
}
