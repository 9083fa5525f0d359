#pragma once

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

namespace office {

// The spreadsheet members that the template filler uses, shaped like Excel's
// automation model over our own LibreOffice Calc.
//
//   ExcelApplication excel;                    // throws OfficeStartError
//   excel.setVisible(false);
//   Workbook& book = excel.workbooks().add(templateFile);
//   Worksheet sheet = book.worksheets(1);
//   excel.setDisplayAlerts(false);
//   excel.setDefaultFilePath(reportsFolder);
//   excel.cells().replace(key, value, XlPart, XlByRows, false);
//   sheet.rows(5).entireRow().setHidden(true);
//   sheet.pageSetup().setCenterHorizontally(true);
//   excel.setCalculation(XlCalculationAutomatic);
//   excel.setVisible(true);                     // the workbook is the user's now
//
// Members with no twin in LibreOffice are accepted and do nothing:
// UserControl, ScreenUpdating, EnableSound, Interactive, EnableEvents (and
// DisplayAlerts: the office raises no alerts for these calls).
// Workbooks added through an application are closed when it is destroyed,
// unless they were shown to the user (Visible true with a display); without a
// display Visible does nothing. Worksheets, ranges and page setups are valid
// while their workbook is open; a call after it closed throws OfficeError.
// Every member throws OfficeError when the office fails; use from one thread.

enum XlLookAt { XlWhole = 1, XlPart = 2 };
enum XlSearchOrder { XlByRows = 1, XlByColumns = 2 };
enum XlCalculation { XlCalculationManual = -4135, XlCalculationAutomatic = -4105, XlCalculationSemiautomatic = 2 };

struct SheetHandle;

// What Replace puts in place of a key. Excel enters a replaced cell again as
// if typed, and makes a number of what reads as one; here the caller says
// which values are numbers (an account number that reads as one stays text).
struct Replacement {
    Replacement(QString replacementText = {}) : text(std::move(replacementText)) {}
    Replacement(QString replacementText, double value, QString format = {}, QLocale locale = QLocale::c())
        : text(std::move(replacementText)), number(value), numberFormat(std::move(format)), formatLocale(std::move(locale))
    {
    }
    // Put in place of the key wherever it stands: in a longer text, in a
    // formula, or as the whole cell when there is no number.
    QString text;
    // A cell holding nothing but the key becomes this number, unless the
    // cell is formatted as text.
    std::optional<double> number;
    // The number format such a cell takes when its own is the general one,
    // in Excel's notation ("0.00", "0.0%"), shown with the separators of
    // formatLocale; empty: the cell keeps its format.
    QString numberFormat;
    QLocale formatLocale;
};

class Range {
public:
    // The rows the range spans, whole.
    Range entireRow() const;
    void setHidden(bool hidden);
    bool hidden() const;
    // Replaces What in every cell of the range, as Excel's Replace does:
    // LookAt XlPart matches any part of a cell, XlWhole the whole cell;
    // MatchCase false matches any letter case. The replacement's text is
    // written as text; when the cell's new content begins with an apostrophe,
    // Excel's text marker, the cell shows it without the apostrophe. A
    // replacement with a number gives a number cell where the key was the
    // whole cell (see Replacement). In a formula the key is replaced in its
    // text (replaceInFormula: inside a string literal the formula stays valid
    // for any value). Returns the number of cells changed.
    int replace(const QString& what, const Replacement& replacement, int lookAt, int searchOrder, bool matchCase);

private:
    friend class Worksheet;
    friend class ExcelApplication;
    Range(std::shared_ptr<SheetHandle> sheet, int firstRow, int lastRow);
    std::shared_ptr<SheetHandle> sheet_;
    int firstRow_; // 0-based; -1 for all cells
    int lastRow_;
};

class PageSetup {
public:
    void setCenterHorizontally(bool centre);
    bool centerHorizontally() const;

private:
    friend class Worksheet;
    explicit PageSetup(std::shared_ptr<SheetHandle> sheet) : sheet_(std::move(sheet)) {}
    std::shared_ptr<SheetHandle> sheet_;
};

class Worksheet {
public:
    // Row n, 1-based as in Excel.
    Range rows(int n) const;
    Range cells() const;
    PageSetup pageSetup() const;

    // For tests: a cell's shown text, formula (the office's notation) and
    // value (1-based row and column), and whether it holds text (not a
    // number or formula).
    QString cellText(int row, int column) const;
    QString cellFormula(int row, int column) const;
    double cellValue(int row, int column) const;
    bool cellIsText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);

private:
    friend class Workbook;
    friend class ExcelApplication;
    explicit Worksheet(std::shared_ptr<SheetHandle> sheet) : sheet_(std::move(sheet)) {}
    std::shared_ptr<SheetHandle> sheet_;
};

class Workbook {
public:
    ~Workbook();
    // Worksheet i, 1-based as in Excel.
    Worksheet worksheets(int index) const;
    Worksheet activeSheet() const;
    bool automaticCalculation() const;
    // The format the office's Save dialog proposes for the workbook.
    QString saveFormat() const;
    void close();
    // Writes a copy of the workbook in Excel 97 format; the workbook stays
    // as it is, untitled and unsaved.
    void saveCopyAs(const QString& fileName);

    struct Impl;

private:
    friend class ExcelApplication;
    friend class Workbooks;
    explicit Workbook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class ExcelApplication;

class Workbooks {
public:
    // A new, untitled workbook from the template; the template is not
    // changed. It becomes the active workbook.
    Workbook& add(const QString& templateFile);
    int count() const;

private:
    friend class ExcelApplication;
    explicit Workbooks(ExcelApplication& excel) : excel_(excel) {}
    ExcelApplication& excel_;
};

class ExcelApplication {
public:
    // Starts or reuses our office. Throws OfficeStartError.
    ExcelApplication();
    ~ExcelApplication();
    ExcelApplication(const ExcelApplication&) = delete;
    ExcelApplication& operator=(const ExcelApplication&) = delete;

    void setVisible(bool visible);
    bool visible() const { return visible_; }
    Workbooks& workbooks() { return workbooks_; }
    // All cells of the active workbook's active sheet.
    Range cells();
    void setDisplayAlerts(bool alerts) { displayAlerts_ = alerts; }
    // The office's work folder: where its Save dialog opens.
    void setDefaultFilePath(const QString& folder);
    QString defaultFilePath() const;
    // The active workbook's automatic calculation switch.
    void setCalculation(int mode);

    // No twin in LibreOffice: accepted, nothing happens.
    void setUserControl(bool) {}
    void setScreenUpdating(bool) {}
    void setEnableSound(bool) {}
    void setInteractive(bool) {}
    void setEnableEvents(bool) {}

    Workbook& activeWorkbook();

private:
    friend class Workbooks;
    struct Books;
    std::unique_ptr<Books> books_;
    Workbooks workbooks_{*this};
    bool visible_ = false;
    bool displayAlerts_ = true;
};

} // namespace office
