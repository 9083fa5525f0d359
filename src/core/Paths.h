#pragma once

#include <QString>

namespace ini {
class IniFile;
}

// The folders and files of the installation, read from config.ini at start-up
// and shared by every part of the program. Folder values that the settings
// give "with trailing slash" are used as configured: nothing is appended or
// prepended to a configured value.
struct Paths {
    QString AppPath;              // the program folder, with trailing slash
    QString BasesPath;            // bases folder, with trailing slash
    QString CoreDatabaseFile;
    QString AgentsDatabaseFile;
    QString HintsDatabaseFile;
    QString TemplateDatabaseFile; // the empty project
    QString TEMPPath;             // temporary folder, with trailing slash
    QString TEMPDB;               // working copy of the open project
    QString NormsFolder;          // reference documents ("Нормативы")
    QString Templates;            // document templates
    QString Documents;            // projects, without trailing slash
    QString Reports;              // Excel documents
    QString SkinFolder;
    QString EditorPassword;
    QString ConnectionTemplate;   // first line of connection.str
};

// The process-wide values.
Paths& paths();

// The settings file, config.ini in the program folder.
QString configIniPath();

// The keys of config.ini.
namespace config {
inline const QString kPathsSection = QStringLiteral("PATHS");
inline const QString kAgentsKey = QStringLiteral("AgentsPath");
inline const QString kHintsKey = QStringLiteral("HintsPath");
inline const QString kTemplateKey = QStringLiteral("TemplatePath");
} // namespace config

// Reads the PATHS and Editor values of config.ini into paths, in the order
// of the start-up: bases folder, databases, temporary folder (created, one
// level, when missing) and working copy (both in the user's own folder when
// the configured ones cannot be written), reference documents, templates, the
// projects and reports folders (each falling back to its default under the
// program folder when it does not exist), the editor password and the skin
// folder. Backslashes of a configured value become slashes.
void readConfiguredPaths(const ini::IniFile& config, Paths& paths);
