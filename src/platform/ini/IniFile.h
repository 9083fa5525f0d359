#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace ini {

// A settings file of sections in square brackets and key=value lines.
//
// Sections and keys match without regard to case (Cyrillic included). Every
// read takes an explicit default. Every write goes to the file at once, in
// UTF-8, replacing it atomically; comments, blank lines and lines that are
// not key=value are kept. A file that is not valid UTF-8 is read as
// Windows-1251. Reads see writes made through other objects on the same
// file, as the file is re-read when it changed on disk.
//
// Booleans are stored as integers (0 false, anything else true); floating
// point numbers go through the process-wide number format in force at the
// moment of the call, and a number that does not parse reads as the default.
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
    // The section names in file order.
    QStringList readSections() const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

private:
    struct Line {
        QString text;     // the line as it stands in the file
        QString section;  // for a section header: its name
        QString key;      // for a key line: its key, trimmed
        QString value;    // for a key line: its value, trimmed
        enum Kind { Other, Header, Entry } kind = Other;
    };

    void reloadIfChanged() const;
    void save();
    // Index of the header of a section, or -1.
    int findSection(const QString& section) const;
    // Index of a key line inside the section starting at header, or -1.
    int findKey(int header, const QString& key) const;
    // One past the last line of the section starting at header.
    int sectionEnd(int header) const;

    QString fileName_;
    mutable std::vector<Line> lines_;
    mutable QDateTime loadedTime_;
    mutable qint64 loadedSize_ = -1;
    mutable bool loaded_ = false;
};

// Raised when a settings file cannot be written.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes bytes as UTF-8 when they are valid UTF-8 (a BOM is dropped),
// otherwise as Windows-1251.
QString decodeText(const QByteArray& bytes);

} // namespace ini
