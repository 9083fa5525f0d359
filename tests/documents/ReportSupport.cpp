/*
 * Drives the running program's data module and a scratch desktop for the report tests. The setters
 * edit a field on one of DM's queries and post it; filledWriter brings the calculation up to date
 * before filling a TxlsReportII from "new.xls". FakeDesktop points the XDG variables at one
 * process-wide scratch folder, puts a recording xdg-open first on the PATH and writes a recording
 * "lisdor" into the program folder. Each reader polls for its argument file, and the forget calls
 * remove that file so the next wait sees only a fresh run.
 */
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

const testing_support::TempDir& scratchDesktop()
{
    // Static, so one folder lives for the whole process. A second FakeDesktop finds xdg-open
    // already there and neither rewrites it nor prepends bin to the PATH again.
    static const testing_support::TempDir xdg;
    return xdg;
}

QString openerArgumentsFile()
{
    return scratchDesktop().file(QStringLiteral("bin/xdg-open.args"));
}

// A script that writes its arguments into `record`, whole or not at all.
QByteArray recordingScript(const QString& record)
{
    // The script writes to "<record>.tmp" and then renames it, so waitAndRead, which stops as soon
    // as the name exists, never reads half a file.
    return "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record.toUtf8() + ".tmp\"\nmv \"" + record.toUtf8() + ".tmp\" \""
        + record.toUtf8() + "\"\n";
}

QByteArray waitAndRead(const QString& name, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Polls every 20 ms until the file appears or timeoutMs passes. Empty bytes mean it never
    // appeared or could not be opened.
    while (!QFile::exists(name) && clock.elapsed() < timeoutMs)
        QThread::msleep(20);
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void makeExecutable(const QString& name, const QByteArray& text)
{
    QFile file(name);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    file.close();
    // Adds owner execute to whatever permissions the file already has.
    QFile::setPermissions(name, QFile::permissions(name) | QFileDevice::ExeOwner);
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
    // The calculation is brought up to date first, so the writer fills current figures.
    RecalcTabs(0, true);
    auto writer = std::make_unique<TxlsReportII>();
    // A failed load only warns, and filling still runs on the writer.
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
    const testing_support::TempDir& xdg = scratchDesktop();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME"})
        qputenv(name, xdg.path().toUtf8());
    // Links the system MIME database into the scratch folder, since XDG_DATA_DIRS is replaced by
    // that folder on the next line.
    QFile::link(QStringLiteral("/usr/share/mime"), xdg.file(QStringLiteral("mime")));
    qputenv("XDG_DATA_DIRS", xdg.path().toUtf8());
    const QString bin = xdg.file(QStringLiteral("bin"));
    if (!QFile::exists(bin + QStringLiteral("/xdg-open"))) {
        xdg.write(QStringLiteral("bin/xdg-open"), recordingScript(openerArgumentsFile()));
        makeExecutable(bin + QStringLiteral("/xdg-open"), recordingScript(openerArgumentsFile()));
        qputenv("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
    }
    makeExecutable(paths().AppPath + QStringLiteral("lisdor"), recordingScript(viewerArgumentsFile()));
}

QByteArray FakeDesktop::viewerArguments() const
{
    return waitAndRead(viewerArgumentsFile(), 10000);
}

void FakeDesktop::forgetViewer() const
{
    QFile::remove(viewerArgumentsFile());
}

QByteArray FakeDesktop::openerArguments(int timeoutMs) const
{
    return waitAndRead(openerArgumentsFile(), timeoutMs);
}

void FakeDesktop::forgetOpener() const
{
    QFile::remove(openerArgumentsFile());
}

qint64 kopecks(Money money)
{
    // A Money count holds 10000 per rouble, so count/100 is kopecks. For example, 9999 gives
    // 99.99, which rounds to 100.
    return std::llround(static_cast<double>(money.count()) / 100.0);
}

qint64 kopecks(double value)
{
    // Scales a cell's rouble value to kopecks and rounds to the nearest; for example, 1.5 gives
    // 150.
    return std::llround(value * 100.0);
}
