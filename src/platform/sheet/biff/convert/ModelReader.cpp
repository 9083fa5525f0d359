/*
 * Fills a workbook from a read book in a fixed order: the styles' number formats and the
 * calculation options from the globals, one model sheet per book sheet with a cell table, the
 * defined names, then each sheet's cells and layout. One FormulaContext, built from the book's
 * sheet references and names, serves the names and every cell's formula. CellReader decodes each
 * formula cell and, when asked, records the cell's formula serial under its key, so the writer can
 * later tell which formulas were never replaced. The returned list maps each model sheet to its
 * book sheet.
 */
#include "platform/sheet/biff/convert/ModelReader.h"

#include "platform/sheet/biff/book/BookNames.h"
#include "platform/sheet/biff/convert/BuiltInFormats.h"
#include "platform/sheet/biff/convert/ModelMapping.h"
#include "platform/sheet/biff/convert/TreeFromTokens.h"
#include "platform/sheet/biff/ptg/FormulaTokens.h"
#include "platform/sheet/biff/ptg/FunctionCatalogue.h"
#include "platform/sheet/biff/record/ColInfoRecord.h"
#include "platform/sheet/biff/record/DimensionsRecord.h"
#include "platform/sheet/biff/record/FormatRecord.h"
#include "platform/sheet/biff/record/XfRecord.h"
#include "platform/sheet/formula/FormulaError.h"
#include "platform/sheet/model/SheetError.h"

#include <QHash>

#include <algorithm>

namespace sheet::biff {
namespace {

// The style index is the XF's position among the global XF records; its code comes from a FORMAT
// record with that index, else from the built-in table, else General.
void readStyles(const BiffBook& book, StyleTable& styles) {
    QHash<uint16_t, QString> codes;
    for (const FormatRecord& f : book.findAllGlobal<FormatRecord>()) codes.insert(f.index, f.code);
    // Many XFs share a format: each code is parsed once.
    QHash<uint16_t, NumberFormat> parsed;
    uint16_t index = 0;
    for (const XfRecord& xf : book.findAllGlobal<XfRecord>()) {
        const uint16_t f = xf.numberFormat();
        auto it = parsed.constFind(f);
        if (it == parsed.constEnd()) {
            const auto code = codes.constFind(f);
            // A FORMAT record wins over a built-in code of the same index.
            it = parsed.insert(f, NumberFormat(code != codes.constEnd() ? *code
                                                                         : BuiltInFormats::code(f).value_or(QStringLiteral("General"))));
        }
        styles.setFormat(index++, *it);
    }
}

class CellReader {
public:
    CellReader(FormulaContext& context, Diagnostics& diagnostics) : context_(context), diagnostics_(diagnostics) {}

    // `formulas` may be null; when given it gets one entry per formula cell that decodes into a
    // formula, keyed as the book keys cells.
    void read(const BiffSheet& from, Sheet& to, std::unordered_map<uint32_t, std::uint64_t>* formulas) {
        formulas_ = formulas;
        if (formulas_) {
            // One table of the right size, instead of rehashing as it fills.
            formulas_->reserve(size_t(std::count_if(from.cells.begin(), from.cells.end(), [](const auto& entry) {
                return entry.second.type == BiffCell::Type::Formula;
            })));
        }
        for (const auto& [key, c] : from.cells) {
            const CellAddress at{keyCol(key), keyRow(key)};
            switch (c.type) {
            case BiffCell::Type::Blank: to.setValue(at, Value(), c.xf); break;
            case BiffCell::Type::Number: to.setValue(at, Value::fromNumber(c.number), c.xf); break;
            case BiffCell::Type::Text: to.setValue(at, Value::fromText(c.text.text), c.xf); break;
            // Any nonzero code reads as true.
            case BiffCell::Type::Bool: to.setValue(at, Value::fromBoolean(c.code != 0), c.xf); break;
            case BiffCell::Type::Error:
                // An error code the model does not know becomes #N/A.
                to.setValue(at, Value::fromError(errorFromCode(c.code).value_or(ErrorCode::NA)), c.xf);
                break;
            case BiffCell::Type::Formula:
                // formula() sets the cell itself, also when it falls back to the value, so the XF
                // is set after it in every case.
                formula(c, at, to);
                to.setXf(at, c.xf);
                break;
            }
        }
    }

private:
    // The saved result is decoded before the try so that each fallback has it; a formula kept as
    // its value gets no serial, so the writer compares it anew.
    void formula(const BiffCell& c, CellAddress at, Sheet& to) {
        const Value cached = valueOf(c.result, c.resultText);
        try {
            to.setFormula(at, treeFromFormula(c.formula, context_, at.row, at.col), cached);
            if (formulas_) formulas_->emplace(cellKey(at.row, at.col), to.cell(at)->formulaSerial());
        } catch (const BiffError& e) {
            // An Unsupported formula is kept as its value without a warning, since the writer
            // restores it while the value stands; every other decoding failure warns.
            if (e.kind() != BiffError::Kind::Unsupported)
                diagnostics_.warn(QStringLiteral("The formula in %1 of sheet \"%2\" is kept as its value: %3")
                                      .arg(toA1(at), to.name(), e.message()));
            to.setValue(at, cached);
        } catch (const formula::FormulaError& e) {
            diagnostics_.warn(QStringLiteral("The formula in %1 of sheet \"%2\" is kept as its value: %3")
                                  .arg(toA1(at), to.name(), QString::fromUtf8(e.what())));
            to.setValue(at, cached);
        }
    }

    FormulaContext& context_;
    Diagnostics& diagnostics_;
    std::unordered_map<uint32_t, std::uint64_t>* formulas_ = nullptr;
};

void readLayout(const BiffSheet& from, Sheet& to) {
    // Rows whose info is the default get no entry, so only ROW records carrying something become
    // model rows.
    for (const auto& [row, rec] : from.rows) {
        const RowInfo info = rowInfoOf(rec);
        if (!info.isDefault()) to.setRowInfo(row, info);
    }
    // Column infos keep the order of the COLINFO records in the stream.
    for (const StreamRecord& r : from.before)
        if (r.sid == ColInfoRecord::kSid) to.columns().push_back(columnInfoOf(ColInfoRecord::read(r)));
    to.view() = viewOf(from);
    to.setVisibility(visibilityOf(from));
}

void readNames(const BookNames& names, FormulaContext& context, const std::vector<int>& modelOf, Workbook& workbook,
               Diagnostics& diagnostics) {
    // The sheet field is a 1-based book sheet index, 0 for a global name.
    for (const NameRecord& n : names.names()) {
        if (n.formula.tokens.isEmpty()) continue;
        if (!FunctionCatalogue::futureCall(n.displayName()).isEmpty()) continue;  // the callee of future-function calls
        DefinedName d;
        d.name = n.displayName();
        d.hidden = n.flags & NameRecord::kHidden;
        d.builtIn = n.flags & NameRecord::kBuiltIn;
        // Example: sheet 3 maps through modelOf[2]; a book sheet without a model sheet, or one
        // past the list, gives -1, and the next line drops the name.
        d.scopeSheet = n.sheet > 0 && size_t(n.sheet - 1) < modelOf.size() ? modelOf[n.sheet - 1] : -1;
        if (n.sheet > 0 && d.scopeSheet < 0) continue;  // local to a chart or macro sheet
        try {
            // A name has no cell of its own, so relative parts are taken from row 0, column 0.
            d.formula = treeFromFormula(n.formula, context, 0, 0);
            workbook.setName(std::move(d));
        } catch (const BiffError& e) {
            diagnostics.warn(QStringLiteral("The name \"%1\" is kept in the file only: %2").arg(n.displayName(), e.message()));
        }
    }
}

// Room for the sheet's cells before they are set, from the file's used range
// (DIMENSIONS) and its last cell. Each row then gets the used range's width
// at once, unless that comes to more than eight slots a cell (a sheet with
// a few wide rows among many narrow ones): its rows grow as cells come.
void reserveCells(const BiffSheet& from, Sheet& to) {
    if (from.cells.empty()) return;
    // Keys run row by row, so the last key holds the highest row: a last cell in row 999 gives
    // 1000 rows.
    const int rows = keyRow(from.cells.rbegin()->first) + 1;
    int cols = 0;
    try {
        if (const auto dimensions = from.find<DimensionsRecord>()) cols = dimensions->endCol;
    } catch (const BiffError&) {
        // a short DIMENSIONS record: no hint, the cells are read all the same
    }
    // Example: 1000 rows by 200 columns is 200000 slots; with 500 cells the limit is 4000, so cols
    // drops to 0 and only rows are reserved.
    if (double(rows) * cols > 8.0 * double(from.cells.size())) cols = 0;
    to.reserve(rows, cols);
}

} // namespace

std::vector<int> ModelReader::read(const BiffBook& book, Workbook& workbook, Diagnostics& diagnostics, ReadFormulas* formulas) {
    // One map per book sheet, also for sheets that get no model sheet, so the writer can index it
    // by book position.
    if (formulas) formulas->assign(book.sheets.size(), {});
    // The reader only adds, so whatever the workbook held goes first.
    workbook.clear();
    readStyles(book, workbook.styles());
    workbook.setOptions(optionsOf(book));

    std::vector<int> bookOf;                          // model sheet -> book sheet
    std::vector<int> modelOf(book.sheets.size(), -1); // book sheet -> model sheet
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        // Sheets without a cell table stay in the book only, with -1 in modelOf.
        if (!book.sheets[i].hasCellTable) continue;
        try {
            workbook.addSheet(book.sheets[i].name);
        } catch (const SheetError& e) {
            throw BiffError::damaged(QStringLiteral("sheet \"%1\": %2").arg(book.sheets[i].name, QString::fromUtf8(e.what())));
        }
        modelOf[i] = int(bookOf.size());
        bookOf.push_back(int(i));
    }

    const BookNames names(book);
    SheetRefTable refs(book);
    FormulaContext context{refs, names.sheetNames(), {}, {}};
    // Every NAME record goes into the context in record order, also those readNames skips, so the
    // list lines up with the NAME records.
    for (const NameRecord& n : names.names()) context.definedNames << n.displayName();
    context.externalName = [&names](uint16_t sheetRef, int index) { return names.externalName(sheetRef, index); };
    readNames(names, context, modelOf, workbook, diagnostics);

    CellReader cells(context, diagnostics);
    // Sheets are filled in model order; reserveCells has to run before the cells it makes room
    // for.
    for (size_t m = 0; m < bookOf.size(); ++m) {
        const BiffSheet& from = book.sheets[size_t(bookOf[m])];
        Sheet& to = workbook.sheet(int(m));
        reserveCells(from, to);
        cells.read(from, to, formulas ? &(*formulas)[size_t(bookOf[m])] : nullptr);
        readLayout(from, to);
    }
    return bookOf;
}

} // namespace sheet::biff
