#include "EstimateWorkbook.h"

namespace bench {

namespace {

using sheet::Sheet;
using sheet::Workbook;
using sheet::formula::Notation;

constexpr int kFactors = 15;
constexpr int kReadFactors = 5; // factors that a formula of their own reads
constexpr int kBlockRows = 33;
constexpr int kPriceRows = 20;

QString a1(const char* col, int row)
{
    return QString::fromLatin1(col) + QString::number(row);
}

} // namespace

// Nine chapter blocks of 33 rows: a quantity, a base price looked up in a
// 20-row price table by the quantity and interpolated, 15 factor cells (five
// of them read through a formula of their own), the factors' product and the
// cost: 126 formulas.
void buildEstimateWorkbook(Workbook& book)
{
    Sheet& calc = book.addSheet(QStringLiteral("Calc"));
    Sheet& prices = book.addSheet(QStringLiteral("Prices"));
    for (int r = 1; r <= kPriceRows; ++r) {
        prices.setNumber(a1("A", r), r * r * 5.0);
        for (int c = 0; c < kChapters; ++c)
            prices.setNumber(c + 1, r - 1, 1000.0 + 137.5 * c + 61.25 * r);
    }
    for (int ch = 0; ch < kChapters; ++ch) {
        const int top = 10 + ch * kBlockRows; // quantity row
        calc.setText(a1("B", top), QStringLiteral("Глава %1").arg(ch + 1));
        calc.setNumber(a1("D", top), 120.0 + ch * 37);
        // Base price: the table row at or below the quantity, interpolated to the next.
        calc.setFormula(a1("G", top), QStringLiteral("=MATCH(D%1,Prices!$A$1:$A$%2,1)").arg(top).arg(kPriceRows), Notation::Invariant);
        calc.setFormula(a1("H", top), QStringLiteral("=INDEX(Prices!$A$1:$A$%1,G%2)").arg(kPriceRows).arg(top), Notation::Invariant);
        calc.setFormula(a1("I", top), QStringLiteral("=INDEX(Prices!$A$1:$A$%1,MIN(G%2+1,%1))").arg(kPriceRows).arg(top), Notation::Invariant);
        calc.setFormula(a1("J", top), QStringLiteral("=VLOOKUP(D%1,Prices!$A$1:$J$%2,%3,TRUE)").arg(top).arg(kPriceRows).arg(ch + 2), Notation::Invariant);
        calc.setFormula(a1("K", top), QStringLiteral("=INDEX(Prices!$A$1:$J$%1,MIN(G%2+1,%1),%3)").arg(kPriceRows).arg(top).arg(ch + 2), Notation::Invariant);
        calc.setFormula(a1("L", top), QStringLiteral("=IF(I%1>H%1,J%1+(D%1-H%1)*(K%1-J%1)/(I%1-H%1),J%1)").arg(top), Notation::Invariant);
        // Factors: the cell the program writes, and a formula reading it.
        QString product = QStringLiteral("=");
        for (int f = 0; f < kFactors; ++f) {
            const int row = top + 2 + f;
            calc.setText(a1("B", row), QStringLiteral("Коэффициент %1").arg(f + 1));
            calc.setNumber(a1("E", row), 1.0);
            if (f < kReadFactors)
                calc.setFormula(a1("F", row), QStringLiteral("=IF(E%1>0,E%1,1)").arg(row), Notation::Invariant);
            product += (f ? QStringLiteral("*") : QString()) + (f < kReadFactors ? a1("F", row) : a1("E", row));
        }
        const int productRow = top + 2 + kFactors;
        calc.setFormula(a1("F", productRow), product, Notation::Invariant);
        calc.setFormula(a1("F", productRow + 1), QStringLiteral("=ROUND(L%1*F%2,2)").arg(top).arg(productRow), Notation::Invariant);
        calc.setFormula(a1("F", productRow + 2), QStringLiteral("=IF(D%1>0,F%2,0)").arg(top).arg(productRow + 1), Notation::Invariant);
        calc.setNumberFormat({5, productRow + 1}, QStringLiteral("#,##0.00"));
        calc.setNumberFormat({5, productRow + 2}, QStringLiteral("#,##0.00"));
    }
    sheet::WorkbookOptions options = book.options();
    options.precisionAsDisplayed = true;
    options.maxChange = 0.01;
    book.setOptions(options);
    book.recalculate();
}

int costRow(int ch)
{
    return 10 + ch * kBlockRows + 2 + kFactors + 2 - 1;
}

std::vector<QString> clickedCells()
{
    std::vector<QString> cells;
    for (int w = 0; w < 20; ++w)
        cells.push_back(a1("E", 10 + (w % kChapters) * kBlockRows + 2 + (w % kFactors)));
    return cells;
}

} // namespace bench
