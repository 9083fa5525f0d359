#pragma once

#include "platform/sheet/model/Value.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace sheet {

// A number format code as Excel 97 stores it ("General", "0.00",
// "#,##0.00", "0%", "dd.mm.yyyy", "@", "0.00;[Red]-0.00", "0.00\" руб.\"")
// and the cell text it makes of a value: what a user sees in the cell.
//
// Codes are in the invariant (en-US) syntax of the file: "." marks the
// decimals and "," the thousands; the text shown uses the process-wide
// separators and month names of format::settings(). Sections are
// positive;negative;zero;text. Colours ([Red]) and locale tags ([$-419])
// are skipped; a currency tag [$р.-419] shows its symbol. Conditions
// ([<100]) select sections as in Excel.
//
// General shows at most 11 characters as Excel does in a standard column:
// 0.333333333, 1234567890, 1.23457E+11, 1.2346E-05.
//
// Any code is accepted; what cannot be understood is shown as literal text.
class NumberFormat {
public:
    explicit NumberFormat(const QString& code = QStringLiteral("General"));
    ~NumberFormat();
    NumberFormat(const NumberFormat&);
    NumberFormat& operator=(const NumberFormat&);

    const QString& code() const { return code_; }
    bool isGeneral() const { return general_; }
    // The format shows dates or times (its first section has date or time codes).
    bool isDateTime() const;

    // The cell text of a value: numbers by the code, texts through the text
    // section (or as they are), TRUE/FALSE, error texts, "" for empty.
    QString format(const Value& value, bool date1904 = false) const;
    QString formatNumber(double value, bool date1904 = false) const;

    // The number as the cell shows it, for "precision as displayed": rounded
    // half away from zero to the shown decimals (percent and thousands
    // scaling included, scientific codes to their significant digits).
    // General, date, time and text formats keep the value.
    double roundAsDisplayed(double value) const { return general_ ? value : roundShown(value); }

private:
    double roundShown(double value) const;

    struct Parsed;
    QString code_;
    std::shared_ptr<const Parsed> parsed_;
    bool general_ = true;
};

} // namespace sheet
