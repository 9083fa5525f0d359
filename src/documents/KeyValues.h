#pragma once

#include "core/Money.h"
#include "documents/KeySources.h"
#include "documents/TemplateKeys.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// The values of the template keys for one fill, in the filler's order, under
// the vocabulary's conditions and forms. QtCore only.
namespace documents {

// One step of a fill: replace every occurrence of key by the replacement,
// then (Excel) hide a row.
struct FillStep {
    const TemplateKey* row = nullptr;
    int captionIndex = 0;         // I of a caption row (1 to 40 or 1 to 9), else 0
    QString key;                  // the text to find; empty for a step that only hides a row
    QString text;                 // the replacement text
    std::optional<double> number; // Excel: a cell holding only the key becomes this number
    QString numberFormat;         // Excel: the format that shows it as the text ("0.00", "0.0%")
    QString wholeCellFormula;     // workbook: a cell holding only the key takes this formula text
    int hideRow = 0;              // Excel: then hide this row (1-based) of the first worksheet
};

// The steps of one fill by the filler, in its order, every value read and
// formatted now. Keys left as typed make no step. The comma-separator
// action of the Excel filler and the workbook happens here, at its place in
// the order (the process-wide "." becomes "," and stays). The dash sums are
// formatted together, run by run, with "-" as the decimal separator, which is put back
// on every path. Errors of the sources (a missing field) leave through it.
std::vector<FillStep> BuildFillSteps(Filler filler, const KeySources& sources);

// The amounts formatted "0.00" with "-" as the process-wide decimal
// separator, one after the other, the separator put back however this
// returns, also when format throws.
QStringList DashSumTexts(std::span<const Money> amounts,
                         const std::function<QString(Money)>& format = [](Money m) { return m.format(QStringLiteral("0.00")); });

// The number a value text of the process-wide number format reads as, and
// the number format ("0.00", "0.0%", Excel's notation) that shows it as the
// same text: "11269,46" is 11269.46 in "0.00", "12,5%" is 0.125 in "0.0%".
// Nothing for a text that is no plain number.
struct ShownNumber {
    double value;
    QString format;
};
std::optional<ShownNumber> NumberShownAs(const QString& text);

// The value forms, for the fillers and the tests.
QString PlainSumText(Filler filler, Money amount); // Word: general form; others: "0.00"
QString DateText(Form form, const QDate& date);     // Date1 to Year; empty for an invalid date

} // namespace documents
