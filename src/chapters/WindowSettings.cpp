/*
 * Reads and writes window geometry and the notes font in config.ini, opening a fresh IniFile on
 * every call so nothing is cached between calls. The placement functions store the outer frame
 * under WndPos as <prefix>_height, _width, _top and _left. The size functions use the same width
 * and height keys but take the window's inner size.
 */
#include "chapters/WindowSettings.h"

#include "core/Paths.h"
#include "platform/ini/IniFile.h"

#include <QFontComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>

namespace {

const QString kFontSection = QStringLiteral("NotesFont");
const QString kPositionSection = QStringLiteral("WndPos");

ini::IniFile configFile()
{
    return ini::IniFile(configIniPath());
}

QString key(const QString& prefix, const char* name)
{
    // Joins the prefix and the name with an underscore. For example, prefix "Hint" and "top" give
    // "Hint_top".
    return prefix + QLatin1Char('_') + QLatin1String(name);
}

} // namespace

void RestoreWindowPlacement(QWidget& window, const QString& prefix)
{
    const ini::IniFile config = configFile();
    const int height = config.readInteger(kPositionSection, key(prefix, "height"), 300);
    const int width = config.readInteger(kPositionSection, key(prefix, "width"), 300);
    // The stored size is the outer frame's; the window is sized inside it.
    const QSize decoration = window.frameGeometry().size() - window.size();
    window.resize(width - decoration.width(), height - decoration.height());
    // Uses the primary screen when the window has not yet been assigned to a screen.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // The default position centres the stored size on the whole screen geometry. For example, a
    // screen 1080 high and a height of 300 give a top of 390.
    const int top = config.readInteger(kPositionSection, key(prefix, "top"), area.height() / 2 - height / 2);
    const int left = config.readInteger(kPositionSection, key(prefix, "left"), area.width() / 2 - width / 2);
    window.move(left, top);
}

void StoreWindowPlacement(const QWidget& window, const QString& prefix)
{
    ini::IniFile config = configFile();
    // Stores the frame rectangle, which includes the title bar and borders, to match the
    // subtraction in RestoreWindowPlacement.
    const QRect outer = window.frameGeometry();
    config.writeInteger(kPositionSection, key(prefix, "height"), outer.height());
    config.writeInteger(kPositionSection, key(prefix, "width"), outer.width());
    config.writeInteger(kPositionSection, key(prefix, "top"), outer.top());
    config.writeInteger(kPositionSection, key(prefix, "left"), outer.left());
}

void RestoreWindowSize(QWidget& window, const QString& prefix, QSize fallback)
{
    const ini::IniFile config = configFile();
    window.resize(config.readInteger(kPositionSection, key(prefix, "width"), fallback.width()),
                  config.readInteger(kPositionSection, key(prefix, "height"), fallback.height()));
}

void StoreWindowSize(const QWidget& window, const QString& prefix)
{
    ini::IniFile config = configFile();
    // Stores the inner size, which RestoreWindowSize passes straight to resize.
    config.writeInteger(kPositionSection, key(prefix, "width"), window.width());
    config.writeInteger(kPositionSection, key(prefix, "height"), window.height());
}

void LoadNotesFont(QFontComboBox& family, QSpinBox& size)
{
    const ini::IniFile config = configFile();
    // A stored family name is wrapped in a QFont. Arial is used when no name is stored.
    family.setCurrentFont(QFont(config.readString(kFontSection, QStringLiteral("Name"), QStringLiteral("Arial"))));
    size.setValue(config.readInteger(kFontSection, QStringLiteral("Size"), 10));
}

void SaveNotesFont(const QFontComboBox& family, const QSpinBox& size)
{
    ini::IniFile config = configFile();
    config.writeString(kFontSection, QStringLiteral("Name"), family.currentFont().family());
    config.writeFloat(kFontSection, QStringLiteral("Size"), size.value());
}

void ApplyNotesFont(QPlainTextEdit& text, const QFontComboBox& family, const QSpinBox& size)
{
    QFont font = text.font();
    font.setFamily(family.currentFont().family());
    if (size.value() > 0)
        font.setPointSize(size.value());
    text.setFont(font);
}
