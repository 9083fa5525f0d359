#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace ini {

// A settings file of sections in square brackets and key=value lines.
//
// Sections and keys match without regard to case (Cyrillic included). Every
// read takes an explicit default. Every write goes to the file at once,
// replacing it atomically: the lines written are UTF-8, and every other line
// is kept byte for byte (comments, blank lines, lines in another encoding).
// Each line is decoded on its own: UTF-8 when it is valid UTF-8, otherwise
// Windows-1251, so a file edited in both encodings reads whole. Reads see
// writes made through other objects or programs on the same file: each call
// looks at the file on disk once (one stat: device, inode, size, change and
// modification times) and re-reads it when it changed, or when it was read
// within a second of its last change (a same-size rewrite inside one tick of
// the file system's clock would leave its times as they were); bytes read
// again unchanged are not parsed again.
//
// Booleans are stored as integers (0 false, anything else true); floating
// point numbers are written in the process-wide number format in force at the
// moment of the call and read with either decimal separator (the file may
// come from another desktop); a number that does not parse reads as the
// default.
//
// A missing or unreadable file reads as empty. A write that cannot be done
// throws ini::WriteError. Not thread-safe.
class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return fileName_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    double readFloat(const QString& section, const QString& key, double defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeFloat(const QString& section, const QString& key, double value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // The keys of a section in file order.
    QStringList readSection(const QString& section) const;
    // The key=value entries of a section in file order, each value as
    // readString gives it; empty for a missing section. One look at the file
    // for the whole section, where reading key by key looks once a key.
    std::vector<std::pair<QString, QString>> readSectionValues(const QString& section) const;
    // The section names in file order.
    QStringList readSections() const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

private:
    struct Line {
        QString text;     // the line as it stands in the file, decoded
        QByteArray raw;   // the bytes read for it, without the line end
        QByteArray eol;   // its line end ("\n", "\r\n", none at the file's end)
        bool asRead = false; // unchanged since read: written back as raw
        QString section;  // for a section header: its name
        QString key;      // for a key line: its key, trimmed
        QString value;    // for a key line: its value, trimmed
        enum Kind { Other, Header, Entry } kind = Other;
    };

    // What identifies one state of the file on disk.
    struct Stamp {
        bool exists = false;
        qint64 device = 0;
        qint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    Stamp stamp() const;

    void reloadIfChanged() const;
    void save();
    // Index of the header of a section, or -1.
    int findSection(const QString& section) const;
    // Index of a key line inside the section starting at header, or -1.
    int findKey(int header, const QString& key) const;
    // One past the last line of the section starting at header.
    int sectionEnd(int header) const;

    QString fileName_;
    QByteArray nativeName_;
    mutable std::vector<Line> lines_;
    mutable Stamp loadedStamp_;
    mutable QByteArray loadedBytes_; // the file as last read or written
    mutable bool loaded_ = false;
    mutable bool trusted_ = false; // the stamp alone tells whether the file changed
    mutable QByteArray bom_;       // the byte order mark the file began with
    mutable QByteArray lineEnd_;   // the line end for lines written
};

// Raised when a settings file cannot be written.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes text line by line: a line that is valid UTF-8 as UTF-8, any other
// as Windows-1251 (a leading BOM is dropped). Every settings and list file is
// read through it.
QString decodeText(const QByteArray& bytes);
// One line (no line end) the same way.
QString decodeLine(const QByteArray& bytes);

} // namespace ini
