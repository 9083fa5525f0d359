#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// Runs LibreOffice Calc headless (through libreoffice.py, one session for
// all files) and returns what it shows of each workbook: per sheet its name,
// its cells ("row,col" -> string, value, formula) and its hidden rows.
// A file LibreOffice cannot load gives an object with "error".
struct LibreOfficeFile {
    QString path;
    QString password;
};

QList<QJsonObject> libreOfficeDump(const QList<LibreOfficeFile>& files);
