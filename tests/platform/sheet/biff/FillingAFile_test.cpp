// A password-protected workbook filled the way a report fills a template:
// cells set by reference and by index, formula texts in local notation, keys
// found row by row, rows hidden by the shown text of their cells, the view
// moved, and everything back from the file written with the password.

#include "../FormatScope.h"

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/biff/book/BookReader.h"
#include "platform/sheet/biff/record/SelectionRecord.h"
#include "platform/sheet/biff/record/Window2Record.h"
#include "platform/sheet/formula/Parser.h"
#include "platform/sheet/search/TextSearch.h"

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::biff;

namespace {

const QString kPassword = QStringLiteral("908172");
const QString kAbsent = QString::fromUtf8("Отсутствует");

// The template: two priced rows, one of them to be dropped, and keys in texts.
QByteArray templateFile() {
    Workbook wb;
    Sheet& s = wb.addSheet(QString::fromUtf8("Смета"));
    s.setText(QStringLiteral("A1"), QString::fromUtf8("Смета №#НОМЕР, rate #Rate%"));
    s.setText(QStringLiteral("C2"), QStringLiteral("#rate%"));
    for (int r = 3; r <= 4; ++r) {
        s.setNumber(3, r, 10);
        s.setFormula(1, r, QStringLiteral("IF(D%1>0,\"Есть\",\"%2\")").arg(r + 1).arg(kAbsent), formula::Notation::Invariant);
        s.setFormula(5, r, QStringLiteral("ROUND(D%1*E%1*(1+$C$2),2)").arg(r + 1), formula::Notation::Invariant);
    }
    s.setNumberFormat({5, 3}, QStringLiteral("#,##0.00"));
    wb.recalculate();
    return XlsFile().saveBytes(wb, kPassword);
}

} // namespace

TEST(FillingAFile, WhatAReportDoesComesBackFromTheFile) {
    FormatScope comma(u',', u' ');
    Workbook wb;
    XlsFile file;
    file.setKeepMacros(true);
    file.loadBytes(templateFile(), kPassword, wb);
    Sheet& s = wb.sheet(0);

    // Numbers and texts by reference and by index; formula texts in the
    // process-wide notation, "%" the percent operator.
    s.setNumber(QStringLiteral("D4"), 2.5);
    s.setNumber(3, 4, 0);
    s.setValue(QStringLiteral("E4"), Value::fromNumber(1.2));
    s.setFormula(4, 4, QStringLiteral("1,5"));
    TextSearch search(s, QStringLiteral("#RATE%"));
    std::vector<CellAddress> hits;
    while (const auto at = search.next()) {
        hits.push_back(*at);
        if (s.text(at->col, at->row).size() == 6)
            s.setFormula(at->col, at->row, QStringLiteral("20%"));
        else
            s.setText(at->col, at->row, s.text(at->col, at->row).replace(QStringLiteral("#Rate%"), QStringLiteral("20%")));
    }
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], (CellAddress{0, 0}));
    EXPECT_EQ(hits[1], (CellAddress{2, 1}));
    EXPECT_FALSE(TextSearch(s, QString::fromUtf8("№#номер")).next()) << "Cyrillic letters compare exactly";
    wb.recalculate();

    // A formula's result read as text, as its number format shows it.
    EXPECT_EQ(s.text(5, 3), QString::fromUtf8("3,60"));
    EXPECT_EQ(s.text(1, 4), kAbsent);
    EXPECT_EQ(s.number(5, 4), 0);
    for (int r = 0; r < 10; ++r)
        if (s.text(1, r) == kAbsent) s.setRowHidden(r);

    ViewSettings& v = s.view();
    v.activeCell = {1, 1};
    v.currentRange = sheet::CellRange{{1, 1}, {1, 1}};
    v.selection = {v.currentRange};
    v.firstVisibleRow = v.paneFirstVisibleRow = 1;
    v.firstVisibleCol = v.paneFirstVisibleCol = 1;
    const QByteArray written = file.saveBytes(wb, kPassword);

    Diagnostics d;
    const BiffBook book = BookReader::read(written, kPassword, d);
    const auto window = book.sheets[0].find<Window2Record>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->topRow, 1);
    EXPECT_EQ(window->leftCol, 1);
    const QList<SelectionRecord> selections = book.sheets[0].findAll<SelectionRecord>();
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0].activeRow, 1);
    EXPECT_EQ(selections[0].activeCol, 1);
    ASSERT_EQ(selections[0].ranges.size(), 1);
    EXPECT_EQ(selections[0].ranges[0].firstRow, 1);
    EXPECT_EQ(selections[0].ranges[0].lastCol, 1);

    Workbook back;
    XlsFile().loadBytes(written, kPassword, back);
    const Sheet& b = back.sheet(0);
    EXPECT_EQ(b.view(), v);
    EXPECT_FALSE(b.isRowHidden(3));
    EXPECT_TRUE(b.isRowHidden(4));
    EXPECT_EQ(b.number(2, 1), 0.2);
    EXPECT_EQ(b.cell(2, 1)->formulaText(), QStringLiteral("=20%"));
    EXPECT_EQ(b.number(4, 4), 1.5);
    EXPECT_EQ(b.text(0, 0), QString::fromUtf8("Смета №#НОМЕР, rate 20%"));
    EXPECT_EQ(b.number(5, 3), 3.6);
}
