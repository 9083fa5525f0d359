/*
 * Reads and edits an INI-style file line by line, keeping each line's raw bytes so lines not
 * written go back unchanged in their own encoding. Every public read and write first calls
 * reloadIfChanged, which parses the file again only when its stat stamp or bytes changed. Each
 * write edits lines_ and saves the whole file through QSaveFile. Lines are decoded one at a time,
 * as UTF-8 when valid and as Windows-1251 otherwise. Section and key names compare without regard
 * to case.
 */
#include "platform/ini/IniFile.h"

#include "platform/format/NumberText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <stdexcept>

#include <sys/stat.h>
#include <time.h>

namespace ini {

namespace {

// Windows-1251, bytes 0x80 to 0xFF.
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Each byte gives exactly one character, so this decoding never fails.
QString decodeCp1251(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += b < 0x80 ? QChar(b) : QChar(kCp1251High[b - 0x80]);
    }
    return out;
}

qint64 nanoseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 nanosecondsNow()
{
    timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

// A file changed this recently may change again without its times moving.
constexpr qint64 kRecentNs = 1'000'000'000;

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Windows profile files drop one pair of matching quotes around a value.
QString unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

// Stateless, so each line is judged alone: a line with any invalid UTF-8 is read whole as
// Windows-1251, and one file may mix both.
QString decodeLine(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp1251(bytes);
}

QString decodeText(const QByteArray& bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringList lines;
    for (const QByteArray& line : data.split('\n'))
        lines << decodeLine(line);
    return lines.join(u'\n');
}

IniFile::IniFile(QString fileName)
    : fileName_(std::move(fileName))
    , nativeName_(QFile::encodeName(fileName_))
{
}

IniFile::Stamp IniFile::stamp() const
{
    struct stat st {};
    if (::stat(nativeName_.constData(), &st) != 0)
        return Stamp{};
    return Stamp{true,
                 qint64(st.st_dev),
                 qint64(st.st_ino),
                 qint64(st.st_size),
                 nanoseconds(st.st_mtim),
                 nanoseconds(st.st_ctim)};
}

// Returns early only when loaded, trusted and the stamp is unchanged. Otherwise the file is read,
// and any content other than the bytes last held, an empty or unreadable file included, is parsed
// afresh.
void IniFile::reloadIfChanged() const
{
    const Stamp now = stamp();
    if (loaded_ && trusted_ && now == loadedStamp_)
        return;
    // A change within the clock's tick after this read could keep the
    // file's times; such a recent file is read again next time.
    trusted_ = !now.exists || std::max(now.modifiedNs, now.changedNs) < nanosecondsNow() - kRecentNs;
    loadedStamp_ = now;
    QByteArray data;
    QFile file(fileName_);
    if (now.exists && file.open(QIODevice::ReadOnly))
        data = file.readAll();
    // The same bytes as last time: the lines held stand (they may hold
    // writes of this object that a fresh parse would read otherwise).
    if (loaded_ && data == loadedBytes_)
        return;
    lines_.clear();
    bom_.clear();
    lineEnd_ = "\n";
    loaded_ = true;
    loadedBytes_ = data;
    if (data.startsWith("\xEF\xBB\xBF")) {
        bom_ = data.left(3);
        data.remove(0, 3);
    }
    // A final newline leaves an empty last row, dropped and remembered; a '\r' on the first row
    // makes new lines CRLF.
    QList<QByteArray> rows = data.split('\n');
    const bool endsWithLineEnd = !rows.isEmpty() && rows.back().isEmpty();
    if (endsWithLineEnd)
        rows.removeLast();
    if (!rows.isEmpty() && rows.front().endsWith('\r'))
        lineEnd_ = "\r\n";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QByteArray bytes = rows[i];
        Line line;
        line.asRead = true;
        // Each line keeps its own end, with a '\r' moved into it, so save writes CRLF and LF lines
        // back as they came.
        line.eol = i + 1 < rows.size() || endsWithLineEnd ? QByteArray("\n") : QByteArray();
        if (bytes.endsWith('\r')) {
            bytes.chop(1);
            line.eol.prepend('\r');
        }
        line.raw = bytes;
        const QString row = decodeLine(bytes);
        line.text = row;
        const QString trimmed = row.trimmed();
        // A header's name is the trimmed text between '[' and the first ']'. An entry splits at
        // the first '=', so "a = b=c" has key "a" and value "b=c". Comments and blanks are kept as
        // they are.
        if (trimmed.startsWith(u'[') && trimmed.contains(u']')) {
            line.kind = Line::Header;
            line.section = trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
        } else if (!trimmed.startsWith(u';') && trimmed.contains(u'=')) {
            const int eq = trimmed.indexOf(u'=');
            line.kind = Line::Entry;
            line.key = trimmed.left(eq).trimmed();
            line.value = trimmed.mid(eq + 1).trimmed();
        }
        lines_.push_back(std::move(line));
    }
}

void IniFile::save()
{
    // Lines read and not changed go back as they came, in their own
    // encoding; only the lines written are UTF-8.
    QByteArray bytes = bom_;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        bytes += line.asRead ? line.raw : line.text.toUtf8();
        const bool last = i + 1 == lines_.size();
        // A line with no end gets lineEnd_ unless it is last, as when lines were added after a
        // last line without newline.
        bytes += last || !line.eol.isEmpty() ? line.eol : lineEnd_;
    }
    // QSaveFile replaces the file only on commit, so a failed write keeps the old file and throws
    // WriteError.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        throw WriteError(QStringLiteral("Невозможно записать файл %1: %2").arg(fileName_, file.errorString()).toStdString());
    // The lines held are what was just written (a new file, by its inode).
    loadedStamp_ = stamp();
    loadedBytes_ = bytes;
    trusted_ = true;
}

// Only the first header with a matching name is found; a later duplicate section is never read or
// written here.
int IniFile::findSection(const QString& section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Header && sameName(lines_[i].section, section))
            return static_cast<int>(i);
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    std::size_t i = static_cast<std::size_t>(header) + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Header)
        ++i;
    return static_cast<int>(i);
}

int IniFile::findKey(int header, const QString& key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Entry && sameName(lines_[i].key, key))
            return i;
    return -1;
}

// A found value loses one pair of matching quotes; defaultValue is returned as passed.
QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    reloadIfChanged();
    const int header = findSection(section);
    const int at = header < 0 ? -1 : findKey(header, key);
    return at < 0 ? defaultValue : unquoted(lines_[at].value);
}

// Absent and unparseable values both give defaultValue; "$10" reads 16.
int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    return format::strToIntDef(readString(section, key, QString()), defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// writeFloat writes the process-wide separator, so either one must be read.
double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const
{
    const QString text = readString(section, key, QString());
    return text.isEmpty() ? defaultValue : format::dataFileFloat(text).value_or(defaultValue);
}

// An existing key keeps its spelling and line end; a missing section is appended after a blank
// line unless the file already ends in one. Each call saves the whole file.
void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    reloadIfChanged();
    // A value on one line: a line break would split it into a stray line.
    QString flat = value;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    int header = findSection(section);
    if (header < 0) {
        if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty()) {
            Line blank;
            blank.eol = lineEnd_;
            lines_.push_back(blank);
        }
        Line head;
        head.eol = lineEnd_;
        head.kind = Line::Header;
        head.section = section;
        head.text = u'[' + section + u']';
        lines_.push_back(head);
        header = static_cast<int>(lines_.size()) - 1;
    }
    Line entry;
    entry.kind = Line::Entry;
    entry.value = flat.trimmed();
    entry.eol = lineEnd_;
    const int at = findKey(header, key);
    if (at >= 0) {
        entry.eol = lines_[at].eol;
        entry.key = lines_[at].key;
        entry.text = entry.key + u'=' + flat;
        lines_[at] = entry;
    } else {
        entry.key = key;
        entry.text = key + u'=' + flat;
        // After the section's last non-blank line, so blank separators stay between sections.
        int insertAt = sectionEnd(header);
        // For a header, an entry and a blank line, the new entry goes at header + 2, before the
        // blank.
        while (insertAt > header + 1 && lines_[insertAt - 1].text.trimmed().isEmpty())
            --insertAt;
        lines_.insert(lines_.begin() + insertAt, entry);
    }
    save();
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    writeString(section, key, format::floatToStr(value));
}

bool IniFile::sectionExists(const QString& section) const
{
    reloadIfChanged();
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    reloadIfChanged();
    const int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

QStringList IniFile::readSection(const QString& section) const
{
    reloadIfChanged();
    QStringList keys;
    const int header = findSection(section);
    if (header < 0)
        return keys;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Entry)
            keys << lines_[i].key;
    return keys;
}

std::vector<std::pair<QString, QString>> IniFile::readSectionValues(const QString& section) const
{
    reloadIfChanged();
    std::vector<std::pair<QString, QString>> entries;
    const int header = findSection(section);
    if (header < 0)
        return entries;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Entry)
            entries.emplace_back(lines_[i].key, unquoted(lines_[i].value));
    return entries;
}

QStringList IniFile::readSections() const
{
    reloadIfChanged();
    QStringList names;
    for (const Line& line : lines_)
        if (line.kind == Line::Header)
            names << line.section;
    return names;
}

// Removes everything from the header up to the next header, including trailing comments and blank
// lines.
void IniFile::eraseSection(const QString& section)
{
    reloadIfChanged();
    const int header = findSection(section);
    if (header < 0)
        return;
    lines_.erase(lines_.begin() + header, lines_.begin() + sectionEnd(header));
    save();
}

// Only the first matching entry goes; a duplicate further down becomes the one read.
void IniFile::deleteKey(const QString& section, const QString& key)
{
    reloadIfChanged();
    const int header = findSection(section);
    const int at = header < 0 ? -1 : findKey(header, key);
    if (at < 0)
        return;
    lines_.erase(lines_.begin() + at);
    save();
}

} // namespace ini
