#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A scratch folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    // Absolute name of a file in the folder.
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes bytes into a file of the folder, creating its folders; returns its name.
    QString write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
};

} // namespace testing_support
