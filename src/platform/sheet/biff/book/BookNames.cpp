/*
 * Turns the numbers a formula stores into the text it shows. The constructor walks the globals
 * once, collecting the sheet names, the NAME records, the EXTERNSHEET entries and each SUPBOOK
 * with the EXTERNNAME records that follow it. The three lookups then index those lists, and they
 * fall back to #REF or #NAME? when a number is out of range.
 */
#include "platform/sheet/biff/book/BookNames.h"

#include "platform/sheet/biff/record/ExternNameRecord.h"

#include <QRegularExpression>

namespace sheet::biff {

BookNames::BookNames(const BiffBook& book) {
    for (const BiffSheet& s : book.sheets) sheetNames_ << s.name;
    for (const StreamRecord& r : book.globals) {
        switch (r.sid) {
        case NameRecord::kSid: names_.append(NameRecord::read(r)); break;
        // A later EXTERNSHEET record replaces the entries of an earlier one.
        case ExternSheetRecord::kSid: externSheets_ = ExternSheetRecord::read(r).entries; break;
        case SupBookRecord::kSid:
            supBooks_.append(SupBookRecord::read(r));
            // Each SUPBOOK opens its own list, so EXTERNNAME records attach to the SUPBOOK read
            // before them; one seen before any SUPBOOK is dropped.
            externNames_.append(QStringList());
            break;
        case ExternNameRecord::kSid:
            if (!externNames_.isEmpty()) externNames_.last() << ExternNameRecord::read(r).name;
            break;
        default: break;
        }
    }
}

QString BookNames::quoteSheet(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    static const QRegularExpression cellLike(QStringLiteral("^[A-Za-z]{1,3}[0-9]+$"));
    // For example, Sheet1 stays as it is; AB12 looks like a cell reference and becomes 'AB12';
    // O'Neil becomes 'O''Neil', with its quote doubled.
    if (plain.match(name).hasMatch() && !cellLike.match(name).hasMatch()) return name;
    return QLatin1Char('\'') + QString(name).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
}

QString BookNames::sheetRef(uint16_t index) const {
    if (index >= externSheets_.size()) return QStringLiteral("#REF");
    const ExternSheetRecord::Entry& e = externSheets_[index];
    const SupBookRecord* book = e.supBook < supBooks_.size() ? &supBooks_[e.supBook] : nullptr;
    const QStringList& names = (book && book->kind == SupBookRecord::Kind::External) ? book->sheetNames : sheetNames_;
    auto sheet = [&](int i) { return i >= 0 && i < names.size() ? names[i] : QStringLiteral("#REF"); };
    QString text = sheet(e.firstSheet);
    if (e.lastSheet != e.firstSheet) text += QLatin1Char(':') + sheet(e.lastSheet);
    // A range such as Sheet1:My Sheet is quoted as a whole, giving 'Sheet1:My Sheet', when either
    // end needs quotes.
    if (e.lastSheet != e.firstSheet) {
        const bool quote = quoteSheet(sheet(e.firstSheet)) != sheet(e.firstSheet) || quoteSheet(sheet(e.lastSheet)) != sheet(e.lastSheet);
        text = quote ? QLatin1Char('\'') + text.replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'') : text;
    } else {
        text = quoteSheet(text);
    }
    // An external book is shown by its SUPBOOK index, so the second SUPBOOK gives a prefix like
    // [1]Data.
    if (book && book->kind == SupBookRecord::Kind::External) text = QStringLiteral("[%1]").arg(e.supBook) + text;
    return text;
}

QString BookNames::definedName(int index) const {
    // Indexes count from 1: index 1 is the first NAME record, and 0 or anything past the last
    // gives #NAME?.
    if (index < 1 || index > names_.size()) return QStringLiteral("#NAME?");
    return names_[index - 1].displayName();
}

QString BookNames::externalName(uint16_t sheetRef, int index) const {
    if (sheetRef >= externSheets_.size()) return QStringLiteral("#NAME?");
    const uint16_t book = externSheets_[sheetRef].supBook;
    if (book >= externNames_.size() || index < 1 || index > externNames_[book].size()) return QStringLiteral("#NAME?");
    return externNames_[book][index - 1];
}

} // namespace sheet::biff
