/*
 * Writes the default Save formats for spreadsheets and text documents into the profile's user
 * settings file. Each run first removes any earlier item for the same module, then inserts fresh
 * items just before the closing root tag. Repeated runs therefore keep one item per module and
 * leave the other settings as they were.
 */
#include "platform/office/OfficeProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace office {

namespace {

struct SaveFormat {
    const char* module;
    const char* filter;
};

// Each pair becomes one item that names a module's factory and the filter its Save dialog
// proposes.
constexpr SaveFormat kSaveFormats[] = {
    {"com.sun.star.sheet.SpreadsheetDocument", "MS Excel 97"},
    {"com.sun.star.text.TextDocument", "MS Word 97"},
};

const char kEmptySettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "</oor:items>\n";

const char kEnd[] = "</oor:items>";

QString factoryPath(const QString& module)
{
    return QStringLiteral("/org.openoffice.Setup/Office/Factories/org.openoffice.Setup:Factory['%1']").arg(module);
}

QString saveFormatItem(const SaveFormat& format)
{
    return QStringLiteral("<item oor:path=\"%1\"><prop oor:name=\"ooSetupFactoryDefaultFilter\" oor:op=\"fuse\">"
                          "<value>%2</value></prop></item>\n")
        .arg(factoryPath(QString::fromLatin1(format.module)), QString::fromLatin1(format.filter));
}

// An earlier item for the same setting (the office writes the quotes of the
// path as they are or as &apos;).
QRegularExpression earlierItem(const SaveFormat& format)
{
    QString path = QRegularExpression::escape(factoryPath(QString::fromLatin1(format.module)));
    // escape() writes each quote as \', and the alternation lets an item written with &apos; match
    // as well.
    path.replace(QStringLiteral("\\'"), QStringLiteral("(?:'|&apos;)"));
    // The lazy .*? stops at the item's first closing tag, so neighbouring items survive the
    // removal.
    return QRegularExpression(QStringLiteral("<item oor:path=\"%1\"><prop oor:name=\"ooSetupFactoryDefaultFilter\"[^>]*>.*?</item>\\n?")
                                  .arg(path));
}

} // namespace

void setProfileDefaults(const QString& profileDir)
{
    const QString fileName = profileDir + QStringLiteral("/user/registrymodifications.xcu");
    QString text = QString::fromLatin1(kEmptySettings);
    QFile existing(fileName);
    if (existing.exists()) {
        // An existing file that cannot be read is left alone rather than replaced by empty
        // settings.
        if (!existing.open(QIODevice::ReadOnly))
            return;
        text = QString::fromUtf8(existing.readAll());
        existing.close();
    }
    // Text without the closing root tag is no settings file this code can extend, so it is not
    // touched.
    if (text.lastIndexOf(QLatin1String(kEnd)) < 0)
        return;
    for (const SaveFormat& format : kSaveFormats)
        text.remove(earlierItem(format));
    QString items;
    for (const SaveFormat& format : kSaveFormats)
        items += saveFormatItem(format);
    text.insert(text.lastIndexOf(QLatin1String(kEnd)), items);

    // Without the settings the office merely proposes its own formats.
    if (!QDir().mkpath(QFileInfo(fileName).path()))
        return;
    // QSaveFile writes beside the file and replaces it only on commit, so a failed write leaves
    // the old settings in place.
    QSaveFile out(fileName);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(text.toUtf8());
        out.commit();
    }
}

} // namespace office
