/*
 * Wraps one estimate workbook: LoadTemplate reads the password-protected template through file_
 * into xlsWriter. The fill and hide methods then edit sheet 0, and SaveResults recalculates,
 * writes through a temporary file and may open the result. A successful load guarantees at least
 * one sheet, which first() relies on. Each load and save clears lastError_ before setting it
 * again.
 */
#include "documents/TxlsReportII.h"

#include "core/ChapterTables.h"
#include "core/Paths.h"
#include "core/ShellOpen.h"
#include "platform/sheet/look/FittedRowHeights.h"
#include "platform/shell/MimeAssociation.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

TxlsReportII::TxlsReportII(QObject* AOwner)
    : QObject(AOwner)
{
    file_.setKeepMacros(true);
}

TxlsReportII::~TxlsReportII()
{
    xlsWriter.clear();
}

bool TxlsReportII::LoadTemplate(const QString& fileName)
{
    templateFile = fileName;
    lastError_.clear();
    bool loaded = false;
    try {
        // The check gives a missing file a plain message of its own, rather than whatever the
        // loader would raise.
        if (!QFileInfo::exists(templateFile))
            throw std::runtime_error(QStringLiteral("%1: no such file").arg(templateFile).toStdString());
        file_.load(templateFile, kTemplatePassword, xlsWriter);
        // A workbook without sheets counts as a failure, since every editing method works on sheet
        // 0.
        loaded = xlsWriter.sheetCount() > 0;
        if (!loaded)
            lastError_ = QStringLiteral("%1: the workbook has no sheet").arg(templateFile);
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
    // Any failure clears both the workbook and file_, so no part of a half-read template stays
    // behind.
    if (!loaded) {
        xlsWriter.clear();
        file_.clear();
    }
    sheet::WorkbookOptions options = xlsWriter.options();
    options.calcMode = sheet::CalcMode::Automatic;
    xlsWriter.setOptions(options);
    return loaded;
}

bool TxlsReportII::SaveResults(const QString& fileName, bool OpenWithExcel)
{
    lastError_.clear();
    bool written = false;
    try {
        sheet::WorkbookOptions options = xlsWriter.options();
        options.calcMode = sheet::CalcMode::Automatic;
        xlsWriter.setOptions(options);
        xlsWriter.recalculate();
        // The template's password guards the template only: the estimate is
        // the user's document, to be opened, printed and sent without it.
        const QByteArray bytes = file_.saveBytes(xlsWriter);
        // Written beside the target and renamed over it when complete: a
        // failed write leaves no half-written workbook under the name.
        QTemporaryFile part(QFileInfo(fileName).absolutePath() + QStringLiteral("/.kerbo-XXXXXX.part"));
        // On a short write or a failed flush, part still auto-removes, so the temporary file is
        // deleted when part goes out of scope.
        if (!part.open() || part.write(bytes) != bytes.size() || !part.flush()) {
            lastError_ = QStringLiteral("%1: %2").arg(fileName, part.errorString());
        } else if (!part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther)
                   || ::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0) {
            // Covers a failed permission change or rename. Before the rename the target keeps its
            // old content, if it had any.
            lastError_ = QStringLiteral("%1: %2").arg(fileName, QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            // After the rename the data lives under fileName, so the temporary object must not try
            // to remove it.
            part.setAutoRemove(false);
            written = true;
        }
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
    // Only a file that was actually written is opened, and only when OpenWithExcel asks for it.
    if (!OpenWithExcel || !written)
        return written;
    // The cast gives null when the owner is not a widget.
    auto* owner = qobject_cast<QWidget*>(parent());
    if (!GetAssociation(fileName).isEmpty())
        ShellOpen(owner, QStringLiteral("open"), fileName, {}, {}, 3);
    else
        ShellOpen(owner, QStringLiteral("open"), paths().AppPath + QStringLiteral("lisdor"),
                  u'"' + fileName + u'"', {}, 3);
    return written;
}

QString TxlsReportII::GetAssociation(const QString& DocFileName)
{
    return shell::defaultApplicationCommand(shell::mimeTypeOfName(DocFileName));
}

void TxlsReportII::Hide_NullRows(const QString& key, int checkColumn, int startRow, int endRow)
{
    sheet::Sheet& s = first();
    for (int row = startRow; row <= endRow; ++row) {
        // With an empty key the cell's numeric value decides; otherwise the cell's text must equal
        // key exactly.
        const bool hide = key.isEmpty() ? s.number(checkColumn, row) == 0 : s.text(checkColumn, row) == key;
        if (hide)
            s.setRowHidden(row);
    }
}

void TxlsReportII::FitRowHeights()
{
    sheet::look::WriteFittedRowHeights(first(), file_, 0);
}

void TxlsReportII::HideInactiveTable(int index)
{
    // Only chapters 1 to 9 reach chapterTable.
    if (index < 1 || index > 9)
        return;
    const chapters::Chapter& chapter = chapters::chapterTable(index);
    sheet::Sheet& s = first();
    s.setNumber(chapter.quantityCell, 0);
    // The chapter table's rows are 1-based while setRowHidden takes 0-based rows, hence the
    // subtraction. A first row of 20, for example, hides 0-based row 19.
    for (int row = chapter.firstRow; row <= chapter.lastRow; ++row)
        s.setRowHidden(row - 1);
}

void TxlsReportII::WriteChCell(bool Ch, const QString& place, double ifTrue, double ifFalse)
{
    first().setNumber(place, Ch ? ifTrue : ifFalse);
}
