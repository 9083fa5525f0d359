/*
 * Opens an .xls workbook for viewing. load reads the file into fresh workbook and file objects and
 * turns any failure into a LoadError, which carries a Russian message for the user and the file
 * layer's own text. The new objects replace the current ones only after reading succeeds. It then
 * reads cell styles and uses the file's BOUNDSHEET and WINDOW1 records to decide which sheets are
 * hidden and which tab was active, matching the file's sheet order to the workbook's indices by
 * name. Sheet layouts are built on first request and cached in layouts_, which load resets to one
 * empty slot per sheet.
 */
#include "Document.h"

#include "platform/sheet/biff/BiffError.h"
#include "platform/sheet/biff/stream/ByteReader.h"

#include <QFileInfo>

#include <algorithm>
#include <new>

namespace lisdor {
namespace {

constexpr std::uint16_t kWindow1Sid = 0x003D;
constexpr std::uint16_t kBoundSheetSid = 0x0085;

// Maps each BiffError kind to a LoadError kind and message. Io errors name the full path, the
// others only the file name, and the password text depends on whether a password was given at all.
LoadError errorOf(const sheet::biff::BiffError& e, const QString& path, bool withPassword)
{
    const QString name = QFileInfo(path).fileName();
    using K = sheet::biff::BiffError::Kind;
    switch (e.kind()) {
    case K::Io:
        return {LoadError::Kind::Unreadable, QStringLiteral("Не удаётся прочитать файл «%1».").arg(path), e.message()};
    case K::NotExcel97:
        return {LoadError::Kind::NotWorkbook,
                QStringLiteral("Файл «%1» не является книгой Excel 97–2003 (.xls).").arg(name), e.message()};
    case K::WrongPassword:
        return {LoadError::Kind::Password,
                withPassword ? QStringLiteral("Пароль книги «%1» не подходит.").arg(name)
                             : QStringLiteral("Книга «%1» защищена паролем.").arg(name),
                e.message()};
    case K::Unsupported:
        return {LoadError::Kind::Unsupported,
                QStringLiteral("Книга «%1» сохранена способом, который программа не поддерживает.").arg(name),
                e.message()};
    case K::Damaged:
        // Damaged leaves the switch to share the fallback message below, which also covers any
        // kind value not listed.
        break;
    }
    return {LoadError::Kind::Damaged, QStringLiteral("Файл «%1» повреждён, книгу нельзя показать.").arg(name),
            e.message()};
}

struct BoundSheet {
    QString name;
    // The raw visibility byte of the record; zero counts as visible.
    int visibility = 0;
};

// The file's sheets in their order, charts and macro sheets included.
std::vector<BoundSheet> boundSheets(const sheet::biff::XlsFile& file)
{
    // Each record skips four bytes, takes the visibility byte, ignores the next byte, then reads
    // the name.
    std::vector<BoundSheet> out;
    for (const QByteArray& r : file.globalRecords(kBoundSheetSid)) {
        try {
            sheet::biff::ByteReader in(r, "BOUNDSHEET");
            in.skip(4);
            BoundSheet s;
            s.visibility = in.u8();
            in.u8();
            s.name = in.shortString();
            out.push_back(s);
        } catch (const std::exception&) {
            // An unreadable record still adds an empty entry, so later sheets keep the same
            // positions as the file's tab numbers that WINDOW1 uses.
            out.push_back(BoundSheet{});
        }
    }
    return out;
}

// The tab that was active (WINDOW1 counts every kind of sheet).
int activeSheetOf(const sheet::biff::XlsFile& file, const std::vector<BoundSheet>& sheets,
                  const sheet::Workbook& workbook)
{
    // The first WINDOW1 record that parses decides; records too short to reach the tab field are
    // skipped.
    for (const QByteArray& r : file.globalRecords(kWindow1Sid)) {
        try {
            sheet::biff::ByteReader in(r, "WINDOW1");
            in.skip(10);
            const size_t tab = in.u16();
            // The tab indexes the file's full sheet list and is turned into a workbook index
            // through the sheet's name. A tab past the end, or a name the workbook lacks (a
            // negative index), gives 0. For example, tab 2 of Chart1, Data, Totals gives the
            // workbook index of Totals.
            return tab < sheets.size() ? std::max(0, workbook.sheetIndex(sheets[tab].name)) : 0;
        } catch (const std::exception&) {
        }
    }
    return 0;
}

// The sheets the file hides, by the workbook's index; one stays visible.
std::vector<bool> hiddenSheets(const std::vector<BoundSheet>& sheets, const sheet::Workbook& workbook)
{
    // The vector is sized by the workbook's sheets, not the file's. File sheets whose name the
    // workbook does not know are ignored.
    std::vector<bool> hidden(size_t(workbook.sheetCount()), false);
    for (const BoundSheet& s : sheets) {
        const int index = workbook.sheetIndex(s.name);
        if (index >= 0)
            hidden[size_t(index)] = s.visibility != 0;
    }
    // If every sheet is hidden, the first one is shown anyway so that a tab remains. An empty
    // vector is left as it is.
    if (!hidden.empty() && std::find(hidden.begin(), hidden.end(), false) == hidden.end())
        hidden.front() = false;
    return hidden;
}

} // namespace

Document::Document()
    : workbook_(std::make_unique<sheet::Workbook>())
    , file_(std::make_unique<sheet::biff::XlsFile>())
{
}

Document::~Document() = default;

void Document::load(const QString& path, const QString& password)
{
    // Reading goes into locals, so a failure leaves the current workbook, file, path and other
    // members untouched.
    auto workbook = std::make_unique<sheet::Workbook>();
    auto file = std::make_unique<sheet::biff::XlsFile>();
    const QString name = QFileInfo(path).fileName();
    try {
        file->load(path, password, *workbook);
    } catch (const sheet::biff::BiffError& e) {
        // The password only changes the wording of a WrongPassword message.
        throw errorOf(e, path, !password.isEmpty());
    } catch (const std::bad_alloc&) {
        // An allocation failure, for example from sizes read out of a damaged file, is reported as
        // a damaged file instead of escaping.
        throw LoadError{LoadError::Kind::Damaged, QStringLiteral("Файл «%1» слишком велик или повреждён.").arg(name),
                        QStringLiteral("out of memory")};
    } catch (const std::exception& e) {
        throw LoadError{LoadError::Kind::Damaged, QStringLiteral("Файл «%1» повреждён, книгу нельзя показать.").arg(name),
                        QString::fromUtf8(e.what())};
    }
    // A workbook without sheets is rejected before any member changes. This guarantees that
    // hidden_ and activeSheet_ below have at least one entry to index.
    if (workbook->sheetCount() == 0)
        throw LoadError{LoadError::Kind::Damaged, QStringLiteral("В книге «%1» нет листов с ячейками.").arg(name), {}};

    styles_ = CellStyles();
    styles_.read(*file);
    const std::vector<BoundSheet> sheets = boundSheets(*file);
    hidden_ = hiddenSheets(sheets, *workbook);
    activeSheet_ = activeSheetOf(*file, sheets, *workbook);
    if (hidden_[size_t(activeSheet_)])
        activeSheet_ = int(std::find(hidden_.begin(), hidden_.end(), false) - hidden_.begin());
    workbook_ = std::move(workbook);
    file_ = std::move(file);
    // Layouts cached for the previous workbook are dropped.
    layouts_.assign(size_t(workbook_->sheetCount()), std::nullopt);
    path_ = path;
    loaded_ = true;
}

const SheetLayout& Document::layout(int sheet) const
{
    // at() rejects an out-of-range sheet by throwing. The layout is built once per sheet and then
    // reused; layouts_ is mutable so a const method can fill it.
    std::optional<SheetLayout>& slot = layouts_.at(size_t(sheet));
    if (!slot) {
        slot.emplace();
        slot->build(workbook_->sheet(sheet), *file_, sheet, styles_);
    }
    return *slot;
}

PageSetup Document::pageSetup(int sheet) const
{
    // The page setup is read from the file again on every call, not cached.
    return PageSetup::read(*workbook_, *file_, sheet);
}

QString Document::text(int sheet, int col, int row) const
{
    return workbook_->sheet(sheet).text(col, row);
}

} // namespace lisdor
