/*
 * Implements Excel-shaped automation objects over a LibreOffice Calc document reached through UNO.
 * Each Workbook wraps an OfficeDocument and sits in its application's Books list. Worksheet, Range
 * and PageSetup hold a shared SheetHandle with the sheet, its model and the document's open flag,
 * so each call can first check that the workbook is still open. Office calls run inside unoCall
 * with a message naming what failed. Replace uses the office only to find cells and then rewrites
 * each cell itself, so text is stored as text, numbers as values and formulas edited in their
 * text.
 */
#include "platform/office/ExcelApplication.h"

#include "platform/office/FormulaText.h"
#include "platform/office/Office.h"
#include "OfficeDocument.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/util/XReplaceDescriptor.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/util/XSearchable.hpp>

#include <vector>

namespace office {

// A handle is built fresh for each worksheet lookup and shared by everything made from that
// Worksheet. The open flag is the document's own shared pointer, so it turns false for every
// handle once the document closes.
struct SheetHandle {
    Reference<css::sheet::XSpreadsheet> sheet;
    Reference<css::frame::XModel> model;
    std::shared_ptr<const bool> open;

    // A closed document's objects answer with empty references, not errors.
    const SheetHandle& check() const
    {
        if (!*open)
            throw OfficeError(QStringLiteral("The workbook is closed"));
        return *this;
    }
};

struct Workbook::Impl {
    std::unique_ptr<OfficeDocument> document;
};

// The list holds every workbook ever added, closed ones included; count and activeWorkbook skip
// those whose document is no longer open.
struct ExcelApplication::Books {
    std::vector<std::unique_ptr<Workbook>> list;
};

namespace {

Reference<css::table::XCell> cellAt(const SheetHandle& handle, int row, int column)
{
    // Row and column are 0-based here, and the office takes them in column, row order. The error
    // message adds one to report them as Excel does.
    Reference<css::table::XCell> cell = handle.check().sheet->getCellByPosition(column, row);
    if (!cell.is())
        throw OfficeError(QStringLiteral("No cell at row %1, column %2").arg(row + 1).arg(column + 1));
    return cell;
}

Reference<css::beans::XPropertySet> rowProperties(const SheetHandle& handle, int row)
{
    Reference<css::table::XColumnRowRange> range(handle.check().sheet, UNO_QUERY_THROW);
    // The row index is 0-based; the row's properties, such as IsVisible, come from the sheet's row
    // collection.
    return Reference<css::beans::XPropertySet>(range->getRows()->getByIndex(row), UNO_QUERY_THROW);
}

// The page style a sheet prints with: where Calc keeps its page setup.
Reference<css::beans::XPropertySet> pageStyle(const SheetHandle& handle)
{
    const Reference<css::beans::XPropertySet> sheet(handle.check().sheet, UNO_QUERY_THROW);
    // The sheet only names its page style; the settings live on the style in the model's
    // PageStyles family, which every sheet naming that style shares.
    const rtl::OUString styleName = getProperty<rtl::OUString>(sheet, "PageStyle");
    Reference<css::style::XStyleFamiliesSupplier> families(handle.model, UNO_QUERY_THROW);
    Reference<css::container::XNameAccess> pageStyles(
        families->getStyleFamilies()->getByName(rtl::OUString::createFromAscii("PageStyles")), UNO_QUERY_THROW);
    return Reference<css::beans::XPropertySet>(pageStyles->getByName(styleName), UNO_QUERY_THROW);
}

// The office's folder settings; "Work" is where its file dialogs open.
Reference<css::beans::XPropertySet> pathSettings(const Reference<css::uno::XComponentContext>& context)
{
    return Reference<css::beans::XPropertySet>(
        context->getServiceManager()->createInstanceWithContext(rtl::OUString::createFromAscii("com.sun.star.util.PathSettings"),
                                                                context),
        UNO_QUERY_THROW);
}

css::lang::Locale unoLocale(const QLocale& locale)
{
    // A QLocale name such as "ru_RU" splits into language and country; a name without an
    // underscore leaves the country empty.
    const QStringList parts = locale.name().split(u'_');
    return css::lang::Locale(toOUString(parts.value(0)), toOUString(parts.value(1)), rtl::OUString());
}

// Where a cell holding only a key becomes a number: its format, unless it
// marks the cell as text; the general format gives way to the replacement's.
class NumberCells {
public:
    NumberCells(const SheetHandle& handle, const Replacement& replacement)
        : replacement_(replacement)
    {
        Reference<css::util::XNumberFormatsSupplier> supplier(handle.model, UNO_QUERY_THROW);
        // The format list belongs to the document, so format keys read from cells can be looked up
        // in it.
        formats_ = supplier->getNumberFormats();
        types_.set(formats_, UNO_QUERY_THROW);
    }

    // False for a cell formatted as text, which stays text as typed input would.
    bool write(const Reference<css::table::XCell>& cell)
    {
        const Reference<css::beans::XPropertySet> properties(cell, UNO_QUERY_THROW);
        // The cell's format key is looked up in the document's list to learn the format's type and
        // locale.
        const sal_Int32 key = getProperty<sal_Int32>(properties, "NumberFormat");
        const Reference<css::beans::XPropertySet> format = formats_->getByKey(key);
        // Type is a set of bits, so a text format is recognised by its TEXT bit alone.
        if (getProperty<sal_Int16>(format, "Type") & css::util::NumberFormat::TEXT)
            return false;
        cell->setValue(*replacement_.number);
        // Only a cell whose key is the standard format for its format's locale takes the
        // replacement's format. For example, a cell already formatted "0.00" keeps that format,
        // while a general cell gets numberFormat.
        if (!replacement_.numberFormat.isEmpty()
            && types_->getStandardIndex(getProperty<css::lang::Locale>(format, "Locale")) == key)
            setProperty(properties, "NumberFormat", ownFormat());
        return true;
    }

private:
    sal_Int32 ownFormat()
    {
        if (!ownFormat_) {
            // The format string is read in en-US notation and converted to formatLocale, so its
            // separators follow that locale. It is added once, on the first cell that needs it,
            // and its key is reused for the rest.
            ownFormat_ = formats_->addNewConverted(toOUString(replacement_.numberFormat),
                                                   css::lang::Locale(rtl::OUString::createFromAscii("en"),
                                                                     rtl::OUString::createFromAscii("US"), rtl::OUString()),
                                                   unoLocale(replacement_.formatLocale));
        }
        return *ownFormat_;
    }

    // This is held by reference, so it is valid only while the replaceCellByCell call that builds
    // this object runs.
    const Replacement& replacement_;
    Reference<css::util::XNumberFormats> formats_;
    Reference<css::util::XNumberFormatTypes> types_;
    std::optional<sal_Int32> ownFormat_;
};

// Excel enters the replaced cell text again as if typed: a leading apostrophe
// marks text and is not shown. The office keeps it as a character, so the
// cells concerned are rewritten here one by one.
int replaceCellByCell(const Reference<css::util::XSearchable>& searchable, const Reference<css::util::XSearchDescriptor>& descriptor,
                      const SheetHandle& handle, const QString& what, const Replacement& replacement, bool whole, bool matchCase)
{
    // The matches come back as cell ranges; a missing or empty result yields 0 changed cells.
    Reference<css::sheet::XSheetCellRanges> found(searchable->findAll(descriptor), UNO_QUERY);
    if (!found.is())
        return 0;
    const QString& text = replacement.text;
    std::optional<NumberCells> numbers;
    // The format helper is built only when the replacement carries a number.
    if (replacement.number)
        numbers.emplace(handle, replacement);
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int changed = 0;
    const css::uno::Sequence<css::table::CellRangeAddress> addresses = found->getRangeAddresses();
    for (sal_Int32 i = 0; i < addresses.getLength(); ++i) {
        const css::table::CellRangeAddress& address = addresses[i];
        for (sal_Int32 row = address.StartRow; row <= address.EndRow; ++row) {
            for (sal_Int32 column = address.StartColumn; column <= address.EndColumn; ++column) {
                const Reference<css::table::XCell> cell = cellAt(handle, row, column);
                // A formula's text is rewritten through replaceInFormula with the chosen case
                // rule, and the cell is counted whether or not its text changed.
                if (cell->getType() == css::table::CellContentType_FORMULA) {
                    cell->setFormula(toOUString(replaceInFormula(toQString(cell->getFormula()), what, text, sensitivity)));
                    ++changed;
                    continue;
                }
                Reference<css::text::XText> cellText(cell, UNO_QUERY_THROW);
                const QString before = toQString(cellText->getString());
                // Only a cell whose whole shown text equals the key becomes a number: with key
                // {N}, a cell "{N}" becomes a number, but "Total {N}" gets the text. When write
                // refuses a text-formatted cell, the cell falls through to the text path.
                if (numbers && before.compare(what, sensitivity) == 0 && numbers->write(cell)) {
                    ++changed;
                    continue;
                }
                // With XlWhole the search matched whole cells, so the cell becomes the replacement
                // text outright. With XlPart each occurrence is replaced: "Sum {N}" with text "42"
                // gives "Sum 42".
                QString after = whole ? text : QString(before).replace(what, text, sensitivity);
                // Exactly one leading apostrophe is dropped as Excel's text marker, so "'007" is
                // stored as the text 007.
                if (after.startsWith(QLatin1Char('\'')))
                    after.remove(0, 1);
                cellText->setString(toOUString(after));
                ++changed;
            }
        }
    }
    return changed;
}

} // namespace

// Rows are 0-based and inclusive; firstRow -1 with lastRow -1 stands for every cell of the sheet.
Range::Range(std::shared_ptr<SheetHandle> sheet, int firstRow, int lastRow)
    : sheet_(std::move(sheet)), firstRow_(firstRow), lastRow_(lastRow)
{
}

Range Range::entireRow() const
{
    // A Range here already spans whole rows, so the range is returned as it is.
    return *this;
}

void Range::setHidden(bool hidden)
{
    unoCall(QStringLiteral("Cannot hide row %1").arg(firstRow_ + 1), [&] {
        // std::max keeps a negative first row from being used as an index. For cells(), where both
        // bounds are -1, the loop runs no times.
        for (int row = std::max(firstRow_, 0); row <= lastRow_; ++row)
            setProperty(rowProperties(*sheet_, row), "IsVisible", !hidden);
    });
}

bool Range::hidden() const
{
    return unoCall(QStringLiteral("Cannot read row %1").arg(firstRow_ + 1), [&] {
        // For cells() this reads the sheet's first row.
        return !getProperty<bool>(rowProperties(*sheet_, std::max(firstRow_, 0)), "IsVisible");
    });
}

int Range::replace(const QString& what, const Replacement& replacement, int lookAt, int searchOrder, bool matchCase)
{
    return unoCall(QStringLiteral("Cannot replace %1").arg(what), [&] {
        Reference<css::util::XReplaceable> replaceable;
        // The check comes first because both branches below use the sheet reference directly.
        sheet_->check();
        if (firstRow_ < 0) {
            replaceable.set(sheet_->sheet, UNO_QUERY_THROW);
        } else {
            Reference<css::table::XColumnRowRange> range(sheet_->sheet, UNO_QUERY_THROW);
            // Only row firstRow_ is searched; a range from rows(n) spans just that one row.
            Reference<css::table::XCellRange> rows(range->getRows()->getByIndex(firstRow_), UNO_QUERY_THROW);
            replaceable.set(rows, UNO_QUERY_THROW);
        }
        const bool whole = lookAt == XlWhole;
        Reference<css::util::XReplaceDescriptor> descriptor = replaceable->createReplaceDescriptor();
        descriptor->setSearchString(toOUString(what));
        Reference<css::beans::XPropertySet> options(descriptor, UNO_QUERY_THROW);
        // In Calc "whole words" means whole cells.
        setProperty(options, "SearchWords", whole);
        setProperty(options, "SearchCaseSensitive", matchCase);
        // Any order other than XlByColumns searches by rows.
        setProperty(options, "SearchByRow", searchOrder != XlByColumns);
        // Cell by cell also for plain text: the office's replaceAll enters the
        // new text again as typed input in its own locale, so "1,250" could
        // become 1250 and an account number a rounded number.
        return replaceCellByCell(Reference<css::util::XSearchable>(replaceable, UNO_QUERY_THROW),
                                 Reference<css::util::XSearchDescriptor>(descriptor, UNO_QUERY_THROW), *sheet_, what,
                                 replacement, whole, matchCase);
    });
}

void PageSetup::setCenterHorizontally(bool centre)
{
    // The setting goes on the shared page style, so other sheets printing with that style change
    // too.
    unoCall(QStringLiteral("Cannot set the page setup"), [&] { setProperty(pageStyle(*sheet_), "CenterHorizontally", centre); });
}

bool PageSetup::centerHorizontally() const
{
    return unoCall(QStringLiteral("Cannot read the page setup"),
                   [&] { return getProperty<bool>(pageStyle(*sheet_), "CenterHorizontally"); });
}

Range Worksheet::rows(int n) const
{
    // Numbers below 1 are refused here; a row past the sheet's end fails only when the range is
    // used.
    if (n < 1)
        throw OfficeError(QStringLiteral("No row %1").arg(n));
    return Range(sheet_, n - 1, n - 1);
}

Range Worksheet::cells() const
{
    // The -1 bounds make replace search the whole sheet.
    return Range(sheet_, -1, -1);
}

PageSetup Worksheet::pageSetup() const
{
    return PageSetup(sheet_);
}

QString Worksheet::cellText(int row, int column) const
{
    return unoCall(QStringLiteral("Cannot read a cell"), [&] {
        // Excel's 1-based row and column become cellAt's 0-based ones.
        Reference<css::text::XText> text(cellAt(*sheet_, row - 1, column - 1), UNO_QUERY_THROW);
        return toQString(text->getString());
    });
}

QString Worksheet::cellFormula(int row, int column) const
{
    return unoCall(QStringLiteral("Cannot read a cell"),
                   [&] { return toQString(cellAt(*sheet_, row - 1, column - 1)->getFormula()); });
}

double Worksheet::cellValue(int row, int column) const
{
    return unoCall(QStringLiteral("Cannot read a cell"), [&] { return cellAt(*sheet_, row - 1, column - 1)->getValue(); });
}

bool Worksheet::cellIsText(int row, int column) const
{
    return unoCall(QStringLiteral("Cannot read a cell"), [&] {
        return cellAt(*sheet_, row - 1, column - 1)->getType() == css::table::CellContentType_TEXT;
    });
}

void Worksheet::setCellText(int row, int column, const QString& value)
{
    unoCall(QStringLiteral("Cannot write a cell"), [&] {
        Reference<css::text::XText> text(cellAt(*sheet_, row - 1, column - 1), UNO_QUERY_THROW);
        // setString stores the value as text; the office does not read it as typed input, so
        // digits stay text.
        text->setString(toOUString(value));
    });
}

Workbook::Workbook(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Workbook::~Workbook() = default;

Worksheet Workbook::worksheets(int index) const
{
    return unoCall(QStringLiteral("No worksheet %1").arg(index), [&] {
        Reference<css::sheet::XSpreadsheetDocument> document(impl_->document->component(), UNO_QUERY_THROW);
        Reference<css::container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
        // The index is 1-based and checked against the sheet count, so 0, or more than the count,
        // throws.
        if (index < 1 || index > sheets->getCount())
            throw OfficeError(QStringLiteral("No worksheet %1").arg(index));
        // Each call builds a new handle, so worksheets from separate calls share only the
        // document's open flag.
        auto handle = std::make_shared<SheetHandle>();
        handle->sheet.set(sheets->getByIndex(index - 1), UNO_QUERY_THROW);
        handle->model = impl_->document->model();
        handle->open = impl_->document->openFlag();
        return Worksheet(handle);
    });
}

Worksheet Workbook::activeSheet() const
{
    return unoCall(QStringLiteral("No active worksheet"), [&] {
        const Reference<css::frame::XModel> model = impl_->document->model();
        // When the current controller is not a spreadsheet view, or there is none, the first sheet
        // stands in as the active one.
        Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY);
        if (!view.is())
            return worksheets(1);
        auto handle = std::make_shared<SheetHandle>();
        handle->sheet = view->getActiveSheet();
        handle->model = model;
        handle->open = impl_->document->openFlag();
        if (!handle->sheet.is())
            throw OfficeError(QStringLiteral("No active worksheet"));
        return Worksheet(handle);
    });
}

bool Workbook::automaticCalculation() const
{
    return unoCall(QStringLiteral("Cannot read the calculation mode"), [&] {
        Reference<css::sheet::XCalculatable> calculatable(impl_->document->component(), UNO_QUERY_THROW);
        return static_cast<bool>(calculatable->isAutomaticCalculationEnabled());
    });
}

QString Workbook::saveFormat() const
{
    return impl_->document->saveFormat();
}

void Workbook::close()
{
    impl_->document->close();
}

void Workbook::saveCopyAs(const QString& fileName)
{
    unoCall(QStringLiteral("Cannot save a copy as %1").arg(fileName), [&] {
        Reference<css::frame::XStorable> storable(impl_->document->component(), UNO_QUERY_THROW);
        css::uno::Sequence<css::beans::PropertyValue> arguments(2);
        // The "MS Excel 97" filter writes the .xls format, and Overwrite replaces an existing
        // file. storeToURL leaves the document's own location and modified state as they were.
        arguments[0] = property("FilterName", css::uno::Any(rtl::OUString::createFromAscii("MS Excel 97")));
        arguments[1] = property("Overwrite", css::uno::Any(true));
        storable->storeToURL(toOUString(fileUrl(fileName)), arguments);
    });
}

Workbook& Workbooks::add(const QString& templateFile)
{
    auto impl = std::make_unique<Workbook::Impl>();
    impl->document = std::make_unique<OfficeDocument>(templateFile, DocumentKind::Spreadsheet);
    auto& list = excel_.books_->list;
    // Workbook's constructor is private, so make_unique cannot reach it and the object is built
    // with new.
    list.push_back(std::unique_ptr<Workbook>(new Workbook(std::move(impl))));
    // A workbook added while the application is visible is shown at once; one added while hidden
    // is shown by a later setVisible(true).
    if (excel_.visible_)
        list.back()->impl_->document->show();
    // The reference stays valid as the list grows, because the vector moves only the unique_ptrs
    // and never the Workbook itself.
    return *list.back();
}

int Workbooks::count() const
{
    int open = 0;
    // Closed workbooks stay in the list but are not counted.
    for (const auto& book : excel_.books_->list)
        open += book->impl_->document->open() ? 1 : 0;
    return open;
}

ExcelApplication::ExcelApplication() : books_(std::make_unique<Books>())
{
    // The office is started before any workbook exists, so a failure to start surfaces here rather
    // than in add.
    Office::instance().ensureRunning();
}

ExcelApplication::~ExcelApplication() = default;

Workbook& ExcelApplication::activeWorkbook()
{
    // The most recently added workbook that is still open is the active one: with A and B added
    // and B closed, A is active.
    for (auto it = books_->list.rbegin(); it != books_->list.rend(); ++it)
        if ((*it)->impl_->document->open())
            return **it;
    throw OfficeError(QStringLiteral("No workbook is open"));
}

void ExcelApplication::setVisible(bool visible)
{
    visible_ = visible;
    // setVisible(false) hides nothing already shown; it only stops later additions from being
    // shown.
    if (!visible)
        return;
    for (const auto& book : books_->list)
        if (book->impl_->document->open())
            book->impl_->document->show();
}

Range ExcelApplication::cells()
{
    // When no workbook is open, activeWorkbook throws OfficeError.
    return activeWorkbook().activeSheet().cells();
}

void ExcelApplication::setDefaultFilePath(const QString& folder)
{
    const Reference<css::uno::XComponentContext> context = officeContext();
    // The office keeps the Work folder as a file URL, so the folder is converted with fileUrl here
    // and back with fromFileUrl when read.
    unoCall(QStringLiteral("Cannot set the office's work folder"),
            [&] { setProperty(pathSettings(context), "Work", toOUString(fileUrl(folder))); });
}

QString ExcelApplication::defaultFilePath() const
{
    const Reference<css::uno::XComponentContext> context = officeContext();
    return unoCall(QStringLiteral("Cannot read the office's work folder"),
                   [&] { return fromFileUrl(toQString(getProperty<rtl::OUString>(pathSettings(context), "Work"))); });
}

void ExcelApplication::setCalculation(int mode)
{
    // The active workbook is found before the office call. Only XlCalculationManual turns
    // automatic calculation off; automatic and semiautomatic both turn it on, since Calc has one
    // switch.
    Workbook& book = activeWorkbook();
    unoCall(QStringLiteral("Cannot set the calculation mode"), [&] {
        Reference<css::sheet::XCalculatable> calculatable(book.impl_->document->component(), UNO_QUERY_THROW);
        calculatable->enableAutomaticCalculation(mode != XlCalculationManual);
    });
}

} // namespace office
