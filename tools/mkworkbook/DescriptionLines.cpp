/*
 * Reads a workbook description into lines of fields. readInto walks a file line by line, skips
 * blank lines and lines starting with #, and tags each line with its file name and line number. It
 * inlines include lines in place by recursing. splitDescriptionFields cuts each line at '|' and
 * allows quoted fields.
 */
#include "DescriptionLines.h"

#include "DescriptionError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mkworkbook {

namespace {

void readInto(const QString& fileName, QStringList& openFiles, std::vector<DescriptionLine>& lines)
{
    // Using the absolute path means the same file reached through different relative names is
    // recognised as one.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // openFiles holds the chain of files being read, so only an include cycle is an error;
    // including one file twice in a row is allowed.
    if (openFiles.contains(path))
        throw DescriptionError(path, QStringLiteral("included again from within itself"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DescriptionError(path, QStringLiteral("cannot be read"));
    openFiles << path;
    // Splitting only on '\n' leaves any '\r' at the end of a line, which trimmed() removes.
    const QStringList text = QString::fromUtf8(file.readAll()).split(u'\n');
    const QString name = QFileInfo(path).fileName();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString line = text[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString where = name + u':' + QString::number(i + 1);
        DescriptionLine parsed{splitDescriptionFields(line, where), where};
        // front() always exists, because splitting returns at least one field.
        if (parsed.fields.front() == QLatin1String("include")) {
            if (parsed.fields.size() != 2 || parsed.fields[1].isEmpty())
                throw DescriptionError(where, QStringLiteral("include takes one file name"));
            // An included path is taken relative to the including file's folder, not the working
            // directory.
            readInto(QFileInfo(path).dir().filePath(parsed.fields[1]), openFiles, lines);
            continue;
        }
        lines.push_back(std::move(parsed));
    }
    // Popping this file lets later lines, or other files, include it again.
    openFiles.removeLast();
}

} // namespace

QStringList splitDescriptionFields(const QString& line, const QString& where)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        while (i < n && line[i].isSpace())
            ++i;
        QString field;
        // Inside quotes, '|' is an ordinary character and two quotes stand for one. For example,
        // "a""b" gives a"b.
        if (i < n && line[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += line[i++];
            }
            if (!closed)
                throw DescriptionError(where, QStringLiteral("a quoted field is not closed"));
            while (i < n && line[i].isSpace())
                ++i;
            // Only spaces may follow the closing quote before the separator or the end of the
            // line.
            if (i < n && line[i] != u'|')
                throw DescriptionError(where, QStringLiteral("text after a quoted field"));
        } else {
            const qsizetype start = i;
            while (i < n && line[i] != u'|')
                ++i;
            // Unquoted fields are trimmed. For example, a | b | gives a, b and an empty last
            // field.
            field = line.mid(start, i - start).trimmed();
        }
        fields << field;
        if (i >= n)
            break;
        ++i; // the separator
    }
    return fields;
}

std::vector<DescriptionLine> readDescriptionLines(const QString& fileName)
{
    std::vector<DescriptionLine> lines;
    QStringList openFiles;
    readInto(fileName, openFiles, lines);
    return lines;
}

} // namespace mkworkbook
