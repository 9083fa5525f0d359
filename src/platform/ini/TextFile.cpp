/*
 * Reads and writes whole text files as lists of lines: reading decodes the bytes through
 * decodeText and turns CR LF into LF before splitting, and writing emits UTF-8 through QSaveFile
 * so a failed write leaves the old file in place.
 */
#include "platform/ini/TextFile.h"

#include "platform/ini/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace ini {

QStringList readTextLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReadError(QStringLiteral("Невозможно прочитать файл %1: %2").arg(fileName, file.errorString()).toStdString());
    QString text = decodeText(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // An empty file gives no lines, where splitting an empty text would give one empty line.
    if (text.isEmpty())
        return {};
    // One final line break is dropped first, so "a\nb\n" gives two lines, not three.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

void writeTextLines(const QString& fileName, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        throw WriteError(QStringLiteral("Невозможно записать файл %1: %2").arg(fileName, file.errorString()).toStdString());
}

} // namespace ini
