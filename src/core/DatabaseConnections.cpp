#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/TDM.h"
#include "core/TUSER_DATA.h"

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

void ConnectReferenceDatabases()
{
    const Paths& p = paths();
    if (!QFileInfo::exists(p.CoreDatabaseFile)) {
        ShowError(QStringLiteral("Невозможно подключить ядро, файл отсутствует!"));
        return;
    }
    openAttached(DM->CORE, p.CoreDatabaseFile, false);

    if (!QFileInfo::exists(p.AgentsDatabaseFile)) {
        ShowError(QStringLiteral("Невозможно подключить справочники, файл ") + p.AgentsDatabaseFile
                  + QStringLiteral(" отсутствует!"));
        return;
    }
    openAttached(USER_DATA->CORE, p.AgentsDatabaseFile, false);

    if (!QFileInfo::exists(p.HintsDatabaseFile)) {
        ShowError(QStringLiteral("Невозможно подключить справочники, файл отсутствует!"));
        return;
    }
    openAttached(USER_DATA->HINTS_CONNECTION, p.HintsDatabaseFile, false);
}

void OpenProjectDatabase(const QString& fileName)
{
    if (!QFileInfo::exists(fileName)) {
        ShowError(QStringLiteral("Невозможно подключить базу, файл отсутствует!"));
        return;
    }
    openAttached(DM->WORK, fileName, true);
}
