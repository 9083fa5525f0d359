#pragma once

#include <QLocale>

// Makes Qt's own texts (standard buttons "Да", "Нет", "Отмена", the file
// dialogs) speak the program's language: installs Qt's translations for
// locale from Qt's translations folder into the application. Call once,
// after the application object exists. Returns whether they were found
// (without them Qt speaks English and the program still works).
bool InstallQtTranslations(const QLocale& locale = QLocale(QLocale::Russian, QLocale::Russia));
