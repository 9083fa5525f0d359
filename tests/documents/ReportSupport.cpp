#include "ReportSupport.h"

#include "core/Paths.h"
#include "core/RecalcTabs.h"
#include "core/TDM.h"
#include "documents/TxlsReportII.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cmath>

namespace {

void setAndPost(db::Query& query, const QString& field, const QVariant& value)
{
    query.edit();
    query.fieldByName(field).setValue(value);
    // Some fields post through their own reactions.
    if (query.state() == db::State::Edit)
        query.post();
}

QString viewerArgumentsFile()
{
    return paths().AppPath + QStringLiteral("lisdor.args");
}

} // namespace

void setChapter(int n, bool on, const QVariant& quantity)
{
    setAndPost(DM->TCh, QStringLiteral("En%1").arg(n), on);
    setAndPost(DM->FieldVal, QStringLiteral("FieldVal%1").arg(n), quantity);
}

void setProjectField(const QString& field, const QVariant& value)
{
    setAndPost(DM->P, field, value);
}

void setCustomerName(const QString& name)
{
    setAndPost(DM->PA, QStringLiteral("Полное наименование"), name);
}

void setContractorName(const QString& name)
{
    setAndPost(DM->FA, QStringLiteral("Name"), name);
}

std::unique_ptr<TxlsReportII> filledWriter(bool keys)
{
    RecalcTabs(0, true);
    auto writer = std::make_unique<TxlsReportII>();
    if (!writer->LoadTemplate(paths().BasesPath + QStringLiteral("new.xls")))
        qWarning("the template did not load: %s", qPrintable(writer->lastError()));
    writer->fillTemplate_with_MainTables();
    if (keys)
        writer->fillTemplate_with_Keys();
    return writer;
}

FakeDesktop::FakeDesktop()
{
    // One empty desktop for the whole process: the MIME database watches it.
    static const testing_support::TempDir xdg;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME"})
        qputenv(name, xdg.path().toUtf8());
    QFile::link(QStringLiteral("/usr/share/mime"), xdg.file(QStringLiteral("mime")));
    qputenv("XDG_DATA_DIRS", xdg.path().toUtf8());
    const QString viewer = paths().AppPath + QStringLiteral("lisdor");
    QFile file(viewer);
    if (file.open(QIODevice::WriteOnly))
        file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/lisdor.args.tmp\"\n"
                   "mv \"$(dirname \"$0\")/lisdor.args.tmp\" \"$(dirname \"$0\")/lisdor.args\"\n");
    file.close();
    QFile::setPermissions(viewer, QFile::permissions(viewer) | QFileDevice::ExeOwner);
}

QByteArray FakeDesktop::viewerArguments() const
{
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(viewerArgumentsFile()) && clock.elapsed() < 10000)
        QThread::msleep(20);
    QFile file(viewerArgumentsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void FakeDesktop::forgetViewer() const
{
    QFile::remove(viewerArgumentsFile());
}

qint64 kopecks(Money money)
{
    return std::llround(static_cast<double>(money.count()) / 100.0);
}

qint64 kopecks(double value)
{
    return std::llround(value * 100.0);
}
