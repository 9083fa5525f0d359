#include "core/DatabaseErrors.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/TDM.h"
#include "core/TUSER_DATA.h"
#include "platform/db/Error.h"

#include <QFileInfo>

namespace {

void openAttached(db::Connection& connection, const QString& file, bool refreshControlsOnce)
{
    connection.close();
    connection.setConnectionString(db::Connection::connectionString(paths().ConnectionTemplate, file));
    for (db::Query* query : connection.queries()) {
        if (!refreshControlsOnce) {
            query->open();
            continue;
        }
        query->disableControls();
        try {
            query->open();
        } catch (...) {
            query->enableControls();
            throw;
        }
        query->enableControls();
    }
}

} // namespace

namespace {

// Connects a reference base; a missing or unusable file is reported (the
// message names it, and says why) and leaves the connection closed.
bool connectReference(db::Connection& connection, const QString& file, const QString& what)
{
    const QString failure = QStringLiteral("Невозможно подключить %1, файл %2").arg(what, file);
    if (!QFileInfo::exists(file)) {
        ShowError(failure + QStringLiteral(" отсутствует!"));
        return false;
    }
    try {
        openAttached(connection, file, false);
    } catch (const db::Error& error) {
        connection.close();
        ShowError(failure + QStringLiteral(": ") + DescribeDatabaseError(error));
        return false;
    }
    return true;
}

} // namespace

void ConnectReferenceDatabases()
{
    const Paths& p = paths();
    // Without the core there are no project defaults: the start-up ends.
    if (!connectReference(DM->CORE, p.CoreDatabaseFile, QStringLiteral("ядро")))
        return;
    // The customers and the hints are optional, and independent of each other.
    const QString referenceBooks = QStringLiteral("справочники");
    connectReference(USER_DATA->CORE, p.AgentsDatabaseFile, referenceBooks);
    connectReference(USER_DATA->HINTS_CONNECTION, p.HintsDatabaseFile, referenceBooks);
}

void OpenProjectDatabase(const QString& fileName)
{
    if (!QFileInfo::exists(fileName)) {
        ShowError(QStringLiteral("Невозможно подключить базу, файл отсутствует!"));
        return;
    }
    openAttached(DM->WORK, fileName, true);
}
