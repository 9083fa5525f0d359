#pragma once

#include "core/EstimateCalculation.h"

#include <QDate>
#include <QString>

#include <functional>

namespace db {
class Query;
}

namespace documents {

// What the key values are made of, read at the moment of a fill. The
// queries are positioned on their one record; they are read, never moved or
// changed. Nothing here is owned.
struct KeySources {
    db::Query* project = nullptr;    // the project record (DM->P)
    db::Query* customer = nullptr;   // the project's customer (DM->PA)
    db::Query* contractor = nullptr; // the project's contractor (DM->FA)
    QString customerFieldText;       // the text the main window's customer field shows
    EstimateFigures figures;         // the stored figures of the last calculation
    QDate today;
    QString captionsFile;            // "infostr.ini" in the bases folder
};

// The text of the main window's customer field, through a reader that the
// main window installs at its creation (the documents do not know the
// window). Without one, or after it is removed (an empty function), the
// field reads as empty: no customer.
void InstallCustomerFieldText(std::function<QString()> reader);
QString CustomerFieldText();

// The sources of the running program: the data module's project queries,
// the installed customer field, the stored figures, today's date and the
// captions file of the bases folder.
KeySources CurrentKeySources();

} // namespace documents
