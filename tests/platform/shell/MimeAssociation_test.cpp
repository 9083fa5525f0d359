/*
 * Tests shell::mimeTypeOfName and shell::defaultApplicationCommand on a scratch desktop. For its
 * lifetime, ScratchDesktop points the four XDG folder variables at folders of a TempDir and
 * restores them on destruction. It links the system's MIME database into the data folder, writes
 * desktop entries, and can ask xdg-mime for its own answer. Tests add desktop entries,
 * mimeinfo.cache and mimeapps.list step by step and check whose Exec line comes back.
 */
#include "platform/shell/MimeAssociation.h"

#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace {

const QString kExcel = QStringLiteral("application/vnd.ms-excel");

// The XDG folders of a scratch desktop for the life of the object; the
// system's MIME database stays visible.
class ScratchDesktop {
public:
    ScratchDesktop()
    {
        // A variable that was unset is saved as a null value, so the destructor unsets it again
        // instead of setting it empty.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            saved_.push_back({name, qgetenv(name)});
        // The user's config and data go to config and home, and the system's to etc and share.
        qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", dir.file(QStringLiteral("etc")).toUtf8());
        qputenv("XDG_DATA_HOME", dir.file(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS", dir.file(QStringLiteral("share")).toUtf8());
        // share/mime is reached through XDG_DATA_DIRS, so the type of a name still resolves on the
        // scratch desktop.
        QFile::link(QStringLiteral("/usr/share/mime"), dir.file(QStringLiteral("share/mime")));
    }
    ~ScratchDesktop()
    {
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    // where is home for the user's entries and share for the system's. An id with a slash puts the
    // entry in a sub-folder. more is appended after the generated lines, e.g. MimeType or
    // InitialPreference.
    void application(const QString& where, const QString& id, const QString& exec, bool hidden = false,
                     const QByteArray& more = {}) const
    {
        QByteArray text = "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=" + exec.toUtf8() + "\n";
        if (hidden)
            text += "Hidden=true\n";
        dir.write(where + QStringLiteral("/applications/") + id, text + more);
    }
    // What xdg-mime, the desktop's own tool, names as the type's default
    // application on this desktop (a desktop file's name, or empty).
    QString xdgMimeDefault(const QString& mimeType) const
    {
        // xdg-mime gets only PATH, a scratch HOME and the four XDG variables, so it reads nothing
        // of the real desktop.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        environment.insert(QStringLiteral("HOME"), dir.path());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        QProcess xdgMime;
        xdgMime.setProcessEnvironment(environment);
        xdgMime.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        // After 30 s a text that can name no desktop file is returned, so the comparison fails
        // visibly.
        if (!xdgMime.waitForFinished(30000))
            return QStringLiteral("(xdg-mime did not finish)");
        // trimmed drops the line end. Nothing found gives an empty string.
        return QString::fromUtf8(xdgMime.readAllStandardOutput()).trimmed();
    }
    TempDir dir;

private:
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

} // namespace

// A Cyrillic name with № still maps by its extension, and an unknown extension gives an empty
// type.
TEST(MimeAssociation, TheTypeOfAnExcelWorkbookByItsName)
{
    EXPECT_EQ(shell::mimeTypeOfName(QStringLiteral("/tmp/Смета №7.xls")), kExcel);
    EXPECT_EQ(shell::mimeTypeOfName(QStringLiteral("/tmp/file.no-such-extension")), QString());
}

TEST(MimeAssociation, NothingAssociatedGivesNoCommand)
{
    ScratchDesktop desktop;
    EXPECT_EQ(shell::defaultApplicationCommand(kExcel), QString());
    EXPECT_EQ(shell::defaultApplicationCommand(QString()), QString());
}

// First only mimeinfo.cache lists sheets. Then the system's mimeapps.list default, calc, wins over
// the cache. Finally the user's default list wins: missing.desktop has no file, gone.desktop is
// hidden, so sheets.desktop is taken.
TEST(MimeAssociation, TheUsersDefaultComesFirstAHiddenOneIsSkipped)
{
    ScratchDesktop desktop;
    desktop.application(QStringLiteral("share"), QStringLiteral("calc.desktop"), QStringLiteral("calc %U"));
    desktop.application(QStringLiteral("home"), QStringLiteral("gone.desktop"), QStringLiteral("gone %f"), true);
    desktop.application(QStringLiteral("share"), QStringLiteral("sheets.desktop"), QStringLiteral("sheets %f"));
    desktop.dir.write(QStringLiteral("share/applications/mimeinfo.cache"),
                      "[MIME Cache]\napplication/vnd.ms-excel=sheets.desktop;\n");
    // The Exec line is returned with its field code.
    EXPECT_EQ(shell::defaultApplicationCommand(kExcel), QStringLiteral("sheets %f")) << "any declaring application";

    desktop.dir.write(QStringLiteral("share/applications/mimeapps.list"),
                      "[Default Applications]\napplication/vnd.ms-excel=calc.desktop\n");
    EXPECT_EQ(shell::defaultApplicationCommand(kExcel), QStringLiteral("calc %U"));

    desktop.dir.write(QStringLiteral("config/mimeapps.list"),
                      "[Added Associations]\napplication/vnd.ms-excel=sheets.desktop\n"
                      "[Default Applications]\napplication/vnd.ms-excel=missing.desktop;gone.desktop;sheets.desktop;\n");
    EXPECT_EQ(shell::defaultApplicationCommand(kExcel), QStringLiteral("sheets %f"));
}

// A desktop without mimeinfo.cache and without a default: the application
// whose desktop file declares the type, the one xdg-mime names.
TEST(MimeAssociation, WithoutAListTheApplicationDeclaringTheTypeAsXdgMimeFindsIt)
{
    // A missing xdg-mime fails the test instead of skipping it.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) << "xdg-utils";
    const QByteArray declares = "MimeType=application/vnd.oasis.opendocument.spreadsheet;application/vnd.ms-excel;\n";
    const QByteArray other = "MimeType=text/plain;\n";
    struct App {
        const char* where;
        const char* id;
        QByteArray more;
    };
    struct Case {
        const char* what;
        std::vector<App> apps;
        const char* chosen; // the desktop file's name; nullptr: none
    };
    // Each case gets a fresh desktop. The user's entry beats the system's, a beats b by name, and
    // InitialPreference=5 beats the user's entry without one. A null chosen means both answers
    // must be empty.
    const Case cases[] = {
        {"the one that declares it", {{"share", "editor.desktop", other}, {"share", "calc.desktop", declares}}, "calc.desktop"},
        {"the user's before the system's", {{"share", "a.desktop", declares}, {"home", "z.desktop", declares}}, "z.desktop"},
        {"the first by name", {{"share", "b.desktop", declares}, {"share", "a.desktop", declares}}, "a.desktop"},
        {"the highest preference",
         {{"home", "a.desktop", declares}, {"share", "z.desktop", declares + "InitialPreference=5\n"}}, "z.desktop"},
        {"in a sub-folder", {{"share", "office/calc.desktop", declares}}, "calc.desktop"},
        {"none declares it", {{"share", "editor.desktop", other}}, nullptr},
    };
    for (const Case& c : cases) {
        ScratchDesktop desktop;
        for (const App& app : c.apps) {
            const QString id = QString::fromUtf8(app.id);
            // Exec is run-<last part of the id> %U, so the command shows which entry was chosen.
            // The sub-folder case expects run-calc.desktop.
            desktop.application(QString::fromUtf8(app.where), id, QStringLiteral("run-") + id.section(u'/', -1) + QStringLiteral(" %U"),
                                false, app.more);
        }
        const QString chosen = c.chosen ? QString::fromUtf8(c.chosen) : QString();
        EXPECT_EQ(desktop.xdgMimeDefault(kExcel), chosen) << c.what;
        EXPECT_EQ(shell::defaultApplicationCommand(kExcel), c.chosen ? QStringLiteral("run-") + chosen + QStringLiteral(" %U") : QString())
            << c.what;
    }
}

TEST(MimeAssociation, ADeletedEntryDeclaresNothingAndTheListsComeFirst)
{
    const QByteArray declares = "MimeType=application/vnd.ms-excel;\n";
    ScratchDesktop desktop;
    desktop.application(QStringLiteral("share"), QStringLiteral("calc.desktop"), QStringLiteral("calc %U"), false, declares);
    desktop.application(QStringLiteral("share"), QStringLiteral("sheets.desktop"), QStringLiteral("sheets %f"), false, declares);
    // The user deleted the system's calc entry by a hidden copy of it.
    desktop.application(QStringLiteral("home"), QStringLiteral("calc.desktop"), QStringLiteral("calc %U"), true, declares);
    EXPECT_EQ(shell::defaultApplicationCommand(kExcel), QStringLiteral("sheets %f"));
    desktop.application(QStringLiteral("share"), QStringLiteral("other.desktop"), QStringLiteral("other %f"));
    desktop.dir.write(QStringLiteral("share/applications/mimeinfo.cache"),
                      "[MIME Cache]\napplication/vnd.ms-excel=other.desktop;\n");
    // The cache names other.desktop, which declares no type, yet it wins over sheets' declaration.
    EXPECT_EQ(shell::defaultApplicationCommand(kExcel), QStringLiteral("other %f")) << "a list names it";
}
