/*
 * Reads and writes card captions in the ini file under paths().BasesPath, keyed "Edit" plus the
 * line number. Each call builds its own ini::IniFile, so nothing is held between calls.
 */
#include "refbooks/CardCaptions.h"

#include "core/Paths.h"
#include "platform/ini/IniFile.h"

namespace cardcaptions {

QString fileName()
{
    return paths().BasesPath + QStringLiteral("infostr.ini");
}

QString key(int line)
{
    return QStringLiteral("Edit%1").arg(line);
}

QString read(const QString& section, int line, const QString& defaultValue)
{
    return ini::IniFile(fileName()).readString(section, key(line), defaultValue);
}

void write(const QString& section, int first, const QStringList& captions)
{
    ini::IniFile file(fileName());
    // Captions go to consecutive keys: first 1 with three captions writes Edit1, Edit2 and Edit3.
    for (int i = 0; i < captions.size(); ++i)
        file.writeString(section, key(first + i), captions.at(i));
}

} // namespace cardcaptions
