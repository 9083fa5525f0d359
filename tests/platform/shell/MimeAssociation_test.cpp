#include "platform/shell/MimeAssociation.h"

#include "support/TempDir.h"

#include <QFile>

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
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            saved_.push_back({name, qgetenv(name)});
        qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", dir.file(QStringLiteral("etc")).toUtf8());
        qputenv("XDG_DATA_HOME", dir.file(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS", dir.file(QStringLiteral("share")).toUtf8());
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
    void application(const QString& where, const QString& id, const QString& exec, bool hidden = false) const
    {
        QByteArray text = "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=" + exec.toUtf8() + "\n";
        if (hidden)
            text += "Hidden=true\n";
        dir.write(where + QStringLiteral("/applications/") + id, text);
    }
    TempDir dir;

private:
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

} // namespace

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

TEST(MimeAssociation, TheUsersDefaultComesFirstAHiddenOneIsSkipped)
{
    ScratchDesktop desktop;
    desktop.application(QStringLiteral("share"), QStringLiteral("calc.desktop"), QStringLiteral("calc %U"));
    desktop.application(QStringLiteral("home"), QStringLiteral("gone.desktop"), QStringLiteral("gone %f"), true);
    desktop.application(QStringLiteral("share"), QStringLiteral("sheets.desktop"), QStringLiteral("sheets %f"));
    desktop.dir.write(QStringLiteral("share/applications/mimeinfo.cache"),
                      "[MIME Cache]\napplication/vnd.ms-excel=sheets.desktop;\n");
    EXPECT_EQ(shell::defaultApplicationCommand(kExcel), QStringLiteral("sheets %f")) << "any declaring application";

    desktop.dir.write(QStringLiteral("share/applications/mimeapps.list"),
                      "[Default Applications]\napplication/vnd.ms-excel=calc.desktop\n");
    EXPECT_EQ(shell::defaultApplicationCommand(kExcel), QStringLiteral("calc %U"));

    desktop.dir.write(QStringLiteral("config/mimeapps.list"),
                      "[Added Associations]\napplication/vnd.ms-excel=sheets.desktop\n"
                      "[Default Applications]\napplication/vnd.ms-excel=missing.desktop;gone.desktop;sheets.desktop;\n");
    EXPECT_EQ(shell::defaultApplicationCommand(kExcel), QStringLiteral("sheets %f"));
}
