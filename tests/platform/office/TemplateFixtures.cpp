#include "platform/office/TemplateFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <random>

namespace template_fixtures {

namespace {

const QString kSamples = QStringLiteral(KERBO_PROGRAM_DIR "/Шаблоны документов/");

QByteArray sample(const char* name)
{
    QFile in(kSamples + QString::fromUtf8(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString write(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString file = folder + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    return file;
}

// The same bytes every run.
QByteArray noise(int size)
{
    std::mt19937 random(20240305);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

} // namespace

std::vector<UnusableCase> writeUnusableTemplates(const QString& folder)
{
    using Reason = office::UnusableTemplate::Reason;
    using Kind = office::DocumentKind;
    const QByteArray invoice = sample("Счет на оплату.xls");
    const QByteArray contract = sample("Договор на проектирование.doc");
    return {
        {write(folder, QStringLiteral("empty.doc"), {}), false, Reason::Empty, Kind::Text, Kind::Other},
        {write(folder, QStringLiteral("empty.xls"), {}), true, Reason::Empty, Kind::Spreadsheet, Kind::Other},
        {write(folder, QStringLiteral("damaged.doc"), noise(5000)), false, Reason::Damaged, Kind::Text, Kind::Other},
        {write(folder, QStringLiteral("damaged.xls"), invoice.left(invoice.size() / 2)), true, Reason::Damaged, Kind::Spreadsheet, Kind::Other},
        {write(folder, QStringLiteral("обрезанный.doc"), contract.left(3000)), false, Reason::Damaged, Kind::Text, Kind::Other},
        {write(folder, QStringLiteral("upper.XLS"), invoice), false, Reason::OtherKind, Kind::Text, Kind::Spreadsheet},
        {write(folder, QStringLiteral("Договор.xls"), contract), true, Reason::OtherKind, Kind::Spreadsheet, Kind::Text},
    };
}

QByteArray digest(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

QStringList lockFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".~lock.*")}, QDir::Files | QDir::Hidden);
}

} // namespace template_fixtures
