/*
 * Holds the one process-wide Paths and fills it from the PATHS and Editor sections of config.ini.
 * A path setting absent from the file becomes the program folder plus a fixed tail, and a present
 * one is taken as written, with backslashes turned to slashes. The projects and reports folders
 * fall back to their defaults when the configured value names no existing folder.
 */
#include "core/Paths.h"

#include "core/TemporaryFolder.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>

Paths& paths()
{
    static Paths instance;
    return instance;
}

QString configIniPath()
{
    return paths().AppPath + QStringLiteral("config.ini");
}

namespace {

// A path setting: the program folder + default when absent, the configured
// text as written otherwise (with Windows separators turned around).
QString readPath(const ini::IniFile& config, const QString& key, const QString& appPath, const QString& defaultTail)
{
    // The default joins AppPath as it stands: with AppPath "/opt/k/" and tail "DB/", an absent key
    // gives "/opt/k/DB/".
    QString value = config.readString(config::kPathsSection, key, appPath + defaultTail);
    value.replace(u'\\', u'/');
    return value;
}

bool folderExists(const QString& path)
{
    // An empty path counts as no folder, so it gets the default too.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

void readConfiguredPaths(const ini::IniFile& config, Paths& p)
{
    // AppPath must already be set, since every default is built on it.
    const QString& app = p.AppPath;
    p.BasesPath = readPath(config, QStringLiteral("BasesPath"), app, QStringLiteral("DB/"));
    p.CoreDatabaseFile = readPath(config, QStringLiteral("CorePath"), app, QStringLiteral("DB/core.mdb"));
    p.AgentsDatabaseFile = readPath(config, config::kAgentsKey, app, QStringLiteral("DB/agents.mdb"));
    p.HintsDatabaseFile = readPath(config, config::kHintsKey, app, QStringLiteral("DB/hints.mdb"));
    p.TemplateDatabaseFile = readPath(config, config::kTemplateKey, app, QStringLiteral("DB/dummy.mdb"));
    p.TEMPPath = readPath(config, QStringLiteral("TEMPPath"), app, QStringLiteral("DB/tmp/"));
    p.TEMPDB = readPath(config, QStringLiteral("TEMPDB"), app, QStringLiteral("DB/tmp/tmpbase.mdb"));
    // A program folder the user cannot write keeps the working copy in the
    // user's own folder.
    UseWritableTemporaryFolder(p, UserTemporaryFolder());

    p.NormsFolder = readPath(config, QStringLiteral("Нормативы"), app, QStringLiteral("Нормативы/"));
    p.Templates = readPath(config, QStringLiteral("Templates"), app, QStringLiteral("Шаблоны документов/"));
    p.Documents = readPath(config, QStringLiteral("Documents"), app, QStringLiteral("Проекты"));
    p.Reports = readPath(config, QStringLiteral("Reports"), app, QStringLiteral("Сметы"));
    if (!folderExists(p.Documents))
        p.Documents = app + QStringLiteral("Проекты");
    if (!folderExists(p.Reports))
        p.Reports = app + QStringLiteral("Сметы");

    // The editor password has a built-in default when the Editor key is absent.
    p.EditorPassword = config.readString(QStringLiteral("Editor"), QStringLiteral("password"), QStringLiteral("908172"));
    p.SkinFolder = readPath(config, QStringLiteral("skin"), app, QStringLiteral("skin/"));
}
