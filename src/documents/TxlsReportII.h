#pragma once

#include "core/EstimateCalculation.h"
#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/model/Workbook.h"

#include <QObject>
#include <QString>

class QWidget;

namespace db {
class Query;
}

// The estimate workbook of one report: the estimate template "new.xls"
// loaded with its password, filled with the open project's chapters and
// particulars, rows hidden, recalculated, written as an Excel 97 file and
// opened for the user. Created by the report command with the main window
// as owner and freed at its end. Every operation works on the first sheet.
//
// Cells are addressed by A1 reference ("D14") or by 0-based column and row
// (column 1 is B, row 12 is sheet row 13).
class TxlsReportII : public QObject {
    Q_OBJECT
public:
    explicit TxlsReportII(QObject* AOwner = nullptr);
    ~TxlsReportII() override;

    // The path last given to LoadTemplate.
    QString templateFile;
    // The workbook being produced.
    sheet::Workbook xlsWriter;

    // Reads the template with the workbook password; false (and an empty
    // workbook) when it is missing, has another password or cannot be
    // read. Shows nothing; lastError() says why.
    bool LoadTemplate(const QString& fileName);

    // Recalculates and writes the workbook as an Excel 97 file, through a
    // temporary file beside it that replaces the target only when complete;
    // then, with OpenWithExcel, opens it: with the desktop application
    // associated with its type, or else with the companion viewer "lisdor"
    // of the program folder. False when nothing was written (lastError()
    // says why); a failure to open is raised as shell::ShellError.
    bool SaveResults(const QString& fileName, bool OpenWithExcel);

    // The command of the desktop application associated with the file's
    // type ("libreoffice --calc %U"), or empty when there is none. Reads the
    // desktop's MIME associations only.
    static QString GetAssociation(const QString& DocFileName);

    // Hides each row from startRow to endRow (0-based, both included) whose
    // cell in checkColumn reads key exactly (a formula by its result); with
    // an empty key, whose cell's number is 0. Never shows a row.
    void Hide_NullRows(const QString& key, int checkColumn, int startRow, int endRow);
    // Gives the rows whose texts wrap onto several lines (the object, its
    // address, long captions) the heights those lines need, written into the
    // file: spreadsheet programs do not fit rows when they load a workbook.
    // Needs a GUI application (fonts are measured).
    void FitRowHeights();
    // Chapter 1 to 9: its quantity cell becomes 0 and its block of rows is
    // hidden. Any other index does nothing.
    void HideInactiveTable(int index);
    // Writes ifTrue when Ch is set, otherwise ifFalse, into the cell.
    void WriteChCell(bool Ch, const QString& place, double ifTrue, double ifFalse);

    // The nine chapters as the open project has them (see EstimateFilling.cpp).
    void fillTemplate_with_MainTables();
    // The estimate's particulars in place of the template keys.
    void fillTemplate_with_Keys();

    // The figures of the calculation in place of the template's arithmetic:
    // each chapter's base price and cost cells and the cells of the sum, the
    // amount after the coefficient, VAT and the total take the figure as a
    // number. The window evaluates upward and rounds in steps, which no
    // formula of the template reproduces for every project; written in, the
    // workbook shows the window's figures, which the documents filled from
    // templates show too, and a base price equal to its chapter's total
    // prints as that total does.
    void fillTemplate_with_Figures(const EstimateFigures& figures);

    // Replaces one key in the sheet, in at most 250 search hits; a cell
    // holding only "#НДС%" or "#ДОГ.КОЭФФ" becomes a number formula.
    void ReplaceKeyInSheet(sheet::Sheet& sheet, const QString& key, const QString& value);

    // Why the last load or save failed.
    const QString& lastError() const { return lastError_; }

    // The workbook password of the estimate template.
    static inline const QString kTemplatePassword = QStringLiteral("908172");
    // Search hits that one key replacement takes at most.
    static constexpr int kMaxKeyHits = 250;

private:
    sheet::Sheet& first() { return xlsWriter.sheet(0); }
    sheet::biff::XlsFile file_;
    QString lastError_;
};
