#pragma once

#include "platform/sheet/biff/book/BiffBook.h"
#include "platform/sheet/biff/ptg/FormulaPrinter.h"
#include "platform/sheet/biff/record/ExternSheetRecord.h"
#include "platform/sheet/biff/record/NameRecord.h"
#include "platform/sheet/biff/record/SupBookRecord.h"

#include <QStringList>

namespace sheet::biff {

// The names a book's formulas refer to by number: sheets through the
// EXTERNSHEET table, defined names, and external and add-in names.
class BookNames : public FormulaNames {
public:
    explicit BookNames(const BiffBook& book);

    QString sheetRef(uint16_t index) const override;
    QString definedName(int index) const override;
    QString externalName(uint16_t sheetRef, int index) const override;

    const QList<NameRecord>& names() const { return names_; }
    const QStringList& sheetNames() const { return sheetNames_; }

    // A sheet name as formulas write it: quoted when it is not a plain word.
    static QString quoteSheet(const QString& name);

private:
    QStringList sheetNames_;
    QList<NameRecord> names_;
    QList<ExternSheetRecord::Entry> externSheets_;
    QList<SupBookRecord> supBooks_;
    QList<QStringList> externNames_;  // per SUPBOOK
};

} // namespace sheet::biff
