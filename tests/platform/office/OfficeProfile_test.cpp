/*
 * Checks that setProfileDefaults sets the default save filter of the spreadsheet and text modules
 * in a profile's user/registrymodifications.xcu. A fresh profile gets a file with just those two
 * values. A used one keeps every other item and ends with one value for each of ours even after
 * repeated calls. A file that does not parse is left as it was. The helpers write raw bytes and
 * read the result back as path and property pairs.
 */
#include "platform/office/OfficeProfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>

using office::setProfileDefaults;

namespace {

// The opening of a settings file as the office writes it: the XML declaration and the root element
// with the namespaces its items use.
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";

QString settingsFile(const QTemporaryDir& profile)
{
    return profile.filePath(QStringLiteral("user/registrymodifications.xcu"));
}

void write(const QString& file, const QByteArray& bytes)
{
    // The parent folders are made first, since a fresh temporary profile has no user folder; a
    // failed ASSERT returns from this helper only.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

QByteArray read(const QString& file)
{
    QFile in(file);
    // A missing file reads as an empty array.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Each item's path and property, mapped to its value(s) in file order; the
// file must be well-formed XML.
std::multimap<QString, QString> items(const QString& file)
{
    // Each value is keyed by the path of the last item opened and the name of the last property
    // opened. The multimap keeps repeats, so a doubled setting shows in count(). The reader
    // resolves &apos;, so both ways of quoting a path give one key.
    std::multimap<QString, QString> result;
    QXmlStreamReader xml(read(file));
    QString path;
    QString name;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("item"))
            path = xml.attributes().value(QStringLiteral("oor:path")).toString();
        else if (xml.isStartElement() && xml.name() == QLatin1String("prop"))
            name = xml.attributes().value(QStringLiteral("oor:name")).toString();
        else if (xml.isStartElement() && xml.name() == QLatin1String("value"))
            result.emplace(path + QLatin1Char('/') + name, xml.readElementText());
    }
    // A malformed result fails the calling test here, alongside whatever entries were read before
    // the error.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return result;
}

QString defaultFilter(const char* module)
{
    // Builds the key exactly as items() forms it: the item path, a slash, then the property name.
    return QStringLiteral("/org.openoffice.Setup/Office/Factories/org.openoffice.Setup:Factory['%1']/ooSetupFactoryDefaultFilter")
        .arg(QLatin1String(module));
}

const QString kCalc = defaultFilter("com.sun.star.sheet.SpreadsheetDocument");
const QString kWriter = defaultFilter("com.sun.star.text.TextDocument");

} // namespace

TEST(OfficeProfile, AFreshProfileGetsTheSaveFormats)
{
    QTemporaryDir profile;
    setProfileDefaults(profile.path());
    const auto settings = items(settingsFile(profile));
    // Two entries only: a fresh profile gets nothing besides the two filters.
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings.find(kCalc)->second, QStringLiteral("MS Excel 97"));
    EXPECT_EQ(settings.find(kWriter)->second, QStringLiteral("MS Word 97"));
}

// The office's own settings stay; an earlier value of ours (in either way
// the office writes the path's quotes) is replaced, not repeated.
TEST(OfficeProfile, AnUsedProfileKeepsItsSettingsAndGetsOursOnce)
{
    QTemporaryDir profile;
    // Five items in all, with the two filters quoted differently, the second one through &apos;
    // entities.
    const QByteArray used = QByteArray(kHeader) +
        "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"FirstRun\" oor:op=\"fuse\"><value>false</value></prop></item>\n"
        "<item oor:path=\"/org.openoffice.Setup/Office/Factories/org.openoffice.Setup:Factory['com.sun.star.sheet.SpreadsheetDocument']\">"
        "<prop oor:name=\"ooSetupFactoryDefaultFilter\" oor:op=\"fuse\"><value>calc8</value></prop></item>\n"
        "<item oor:path=\"/org.openoffice.Setup/Office/Factories/org.openoffice.Setup:Factory[&apos;com.sun.star.text.TextDocument&apos;]\">"
        "<prop oor:name=\"ooSetupFactoryDefaultFilter\" oor:op=\"fuse\"><value>writer8</value></prop></item>\n"
        "<item oor:path=\"/org.openoffice.Setup/Office/Factories/org.openoffice.Setup:Factory['com.sun.star.text.WebDocument']\">"
        "<prop oor:name=\"ooSetupFactoryDefaultFilter\" oor:op=\"fuse\"><value>HTML</value></prop></item>\n"
        "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooLocale\" oor:op=\"fuse\"><value>ru</value></prop></item>\n"
        "</oor:items>\n";
    write(settingsFile(profile), used);
    setProfileDefaults(profile.path());
    // A second call shows that setting the defaults again adds no duplicate.
    setProfileDefaults(profile.path());
    const auto settings = items(settingsFile(profile));
    EXPECT_EQ(settings.size(), 5u);
    EXPECT_EQ(settings.count(kCalc), 1u);
    EXPECT_EQ(settings.find(kCalc)->second, QStringLiteral("MS Excel 97"));
    EXPECT_EQ(settings.count(kWriter), 1u);
    EXPECT_EQ(settings.find(kWriter)->second, QStringLiteral("MS Word 97"));
    // The web document filter stays: only the two modules' values change.
    EXPECT_EQ(settings.find(defaultFilter("com.sun.star.text.WebDocument"))->second, QStringLiteral("HTML"));
    EXPECT_EQ(settings.find(QStringLiteral("/org.openoffice.Setup/L10N/ooLocale"))->second, QStringLiteral("ru"));
    EXPECT_EQ(settings.find(QStringLiteral("/org.openoffice.Office.Common/Misc/FirstRun"))->second, QStringLiteral("false"));
}

TEST(OfficeProfile, AFileThatIsNoSettingsFileIsLeftToTheOffice)
{
    QTemporaryDir profile;
    write(settingsFile(profile), "<?xml version=\"1.0\"?>\n<oor:items>\n<item");
    setProfileDefaults(profile.path());
    // The truncated file stays byte for byte, so it is neither rewritten nor replaced.
    EXPECT_EQ(read(settingsFile(profile)), QByteArray("<?xml version=\"1.0\"?>\n<oor:items>\n<item"));
}
