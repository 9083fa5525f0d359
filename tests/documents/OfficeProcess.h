#pragma once

#include "support/TempDir.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A headless LibreOffice of the test program's own: its own profile and
// pipe, started once in a process group of its own, and ended by that
// group's id (the launcher and the office it starts) when stop() is called
// or the object goes, also after a failed test.
class OfficeProcess {
public:
    OfficeProcess();
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    bool start();
    void stop();
    pid_t pid() const { return pid_; }

    // The figures LibreOffice recalculates for the cells of a workbook's
    // first sheet (libreoffice_figures.py); an object with "error" when it
    // could not.
    QJsonObject figures(const QString& workbook, const QString& password, const QStringList& cells) const;

private:
    testing_support::TempDir profile_;
    QString pipe_;
    pid_t pid_ = 0;
};
