/*
 * Builds the book to be written from a workbook and the book it came from, reusing the source's
 * bytes wherever the model left them unchanged. write() lays out the sheets, builds one
 * FormulaContext over the new sheet order, then runs CellWriter and the row, column and view
 * writers for each workbook sheet. Function names, options, new styles and the sheet reference
 * table are stored after all cells, because encoding formulas can add function names and
 * EXTERNSHEET entries. CellWriter merges the model's cells with the source sheet's cells in key
 * order, keeping the stored tokens of formulas that match and putting back formulas the model held
 * only as their values.
 */
#include "platform/sheet/biff/convert/ModelWriter.h"

#include "platform/sheet/biff/book/BookNames.h"
#include "platform/sheet/biff/book/NewWorkbook.h"
#include "platform/sheet/biff/convert/BuiltInFormats.h"
#include "platform/sheet/biff/convert/ModelMapping.h"
#include "platform/sheet/biff/convert/TokensFromTree.h"
#include "platform/sheet/biff/convert/TreeFromTokens.h"
#include "platform/sheet/biff/ptg/FormulaTokens.h"
#include "platform/sheet/biff/record/ColInfoRecord.h"
#include "platform/sheet/biff/record/DimensionsRecord.h"
#include "platform/sheet/biff/record/FormatRecord.h"
#include "platform/sheet/biff/record/XfRecord.h"

namespace sheet::biff {
namespace {

// Cells: the workbook's content, with the source's bytes where nothing changed.
class CellWriter {
public:
    explicit CellWriter(FormulaContext& context) : context_(context) {}

    // `source` is null for a sheet new in the workbook; `read` is null unless the reader's formula
    // serials still describe this source sheet.
    void write(const Sheet& from, const BiffSheet* source, BiffSheet& to, const std::unordered_map<uint32_t, std::uint64_t>* read) {
        read_ = read;
        to.cells.clear();
        // The source's count plus a little room is the guess at the new count.
        if (source) to.cells.reserve(source->cells.size() + 16);
        QList<ArrayRecord> arrays;
        QList<StreamRecord> tables;
        // The source's cells are walked along with the sheet's, both in key order.
        SortedTable<CellKey, BiffCell>::const_iterator next;
        if (source) next = source->cells.begin();
        from.forEachCell([&](CellAddress at, const Cell& cell) {
            const BiffCell* old = nullptr;
            if (source) {
                const CellKey key = cellKey(at.row, at.col);
                // A merge walk: `next` only moves forward, and when the source cell taken last
                // already sits at or past the wanted key, the walk restarts from lower_bound.
                if (next != source->cells.begin() && std::prev(next)->first >= key) next = source->cells.lower_bound(key);
                while (next != source->cells.end() && next->first < key) ++next;
                // A match is taken and stepped past, so each source cell pairs with at most one
                // model cell.
                if (next != source->cells.end() && next->first == key) old = &(next++)->second;
            }
            BiffCell c = cellOf(cell, old, at);
            // The model's XF wins, even over a source cell returned whole.
            c.xf = cell.xf();
            // Only a formula whose stored tokens were kept brings its array or table record; a
            // formula encoded anew leaves them behind.
            if (old && c.type == BiffCell::Type::Formula && c.formula == old->formula) {
                // An array or table formula kept from the source brings its record along.
                for (const ArrayRecord& a : source->arrays)
                    if (a.range.firstRow == at.row && a.range.firstCol == at.col) arrays.append(a);
                for (const StreamRecord& t : source->tables)
                    if (CellKey(t.offset) == cellKey(at.row, at.col)) tables.append(t);
            }
            // Cells come row by row, column by column: in key order.
            to.cells.put(cellKey(at.row, at.col), std::move(c));
        });
        // The source's array and table lists are replaced, so records of cells that no longer hold
        // their formula go.
        to.arrays = arrays;
        to.tables = tables;
    }

private:
    // Formula cells stay formulas; other cells may turn back into the source's formula when the
    // model holds only its saved value.
    BiffCell cellOf(const Cell& cell, const BiffCell* old, CellAddress at) {
        const Value& v = cell.value();
        BiffCell c;
        if (cell.hasFormula()) {
            c.type = BiffCell::Type::Formula;
            c.result = resultOf(v, c.resultText);
            // Stored tokens and flags are reused when the reader's formula is still the cell's
            // own, or when the stored tokens decode to the same tree; otherwise the tree is
            // encoded anew, which can add EXTERNSHEET entries or function names through the
            // context.
            if (old && old->type == BiffCell::Type::Formula && (readUnchanged(cell, at) || sameFormula(*old, *cell.formula(), at))) {
                c.formula = old->formula;
                c.formulaFlags = old->formulaFlags;
            } else {
                c.formula = encodeFormula(tokensFromTree(*cell.formula(), context_));
            }
            return c;
        }
        // A formula the workbook could not hold, still showing its saved value.
        if (old && old->type == BiffCell::Type::Formula && v == valueOf(old->result, old->resultText) && !convertible(*old, at))
            return *old;
        switch (v.type()) {
        case ValueType::Empty: break;
        case ValueType::Number: c = BiffCell::makeNumber(v.number()); break;
        case ValueType::Text:
            // Longer text is refused rather than cut.
            if (v.text().size() > kMaxTextLength)
                throw BiffError(BiffError::Kind::Unsupported,
                                QStringLiteral("The text in %1 is longer than an Excel 97 cell holds (%2 characters).")
                                    .arg(toA1(at)).arg(kMaxTextLength));
            c = BiffCell::makeText(v.text());
            // Unchanged text keeps the source's text entry as it was stored.
            if (old && old->type == BiffCell::Type::Text && old->text.text == v.text()) c.text = old->text;
            break;
        case ValueType::Boolean:
            c.type = BiffCell::Type::Bool;
            c.code = v.boolean() ? 1 : 0;
            break;
        case ValueType::Error:
            c.type = BiffCell::Type::Error;
            c.code = uint8_t(v.error());
            break;
        }
        return c;
    }

    // A stored formula that cannot be decoded gives no tree.
    std::optional<formula::Node> treeOf(const BiffCell& old, CellAddress at) {
        try {
            return treeFromFormula(old.formula, context_, at.row, at.col);
        } catch (const BiffError&) {
            return std::nullopt;
        }
    }
    // A stored formula that cannot be decoded never counts as the same.
    bool sameFormula(const BiffCell& old, const formula::Node& tree, CellAddress at) {
        const auto oldTree = treeOf(old, at);
        return oldTree && *oldTree == tree;
    }
    // Whether the reader could have made this stored formula a model formula; if not, the model
    // holds only its saved value.
    bool convertible(const BiffCell& old, CellAddress at) { return treeOf(old, at).has_value(); }
    // The formula the reader made of the stored one, never set anew.
    bool readUnchanged(const Cell& cell, CellAddress at) const {
        // Without the reader's serials nothing counts as unchanged, and sameFormula decides.
        if (!read_) return false;
        const auto it = read_->find(cellKey(at.row, at.col));
        // A cell whose formula was set anew carries another serial.
        return it != read_->end() && it->second == cell.formulaSerial();
    }

    FormulaContext& context_;
    const std::unordered_map<uint32_t, std::uint64_t>* read_ = nullptr;
};

void writeRows(const Sheet& from, BiffSheet& to) {
    const auto& infos = from.rowInfos();
    // Every existing ROW record is rewritten: rows the model has no info for get the default, so
    // settings cleared in the model go from the file.
    for (auto& [row, rec] : to.rows) {
        const auto it = infos.find(row);
        applyRowInfo(it != infos.end() ? it->second : RowInfo{}, rec);
    }
    // Rows with info but no ROW record get a new one under their row.
    for (const auto& [row, info] : infos) {
        if (to.rows.count(row)) continue;
        RowRecord r;
        r.row = uint16_t(row);
        applyRowInfo(info, r);
        to.rows.put(row, r);
    }
}

// COLINFO records are rewritten only when the model's column list differs from the one read back
// from them, so unchanged columns keep their bytes.
void writeColumns(const Sheet& from, BiffSheet& to) {
    std::vector<ColumnInfo> old;
    qsizetype at = -1;
    for (qsizetype i = 0; i < to.before.size(); ++i)
        if (to.before[i].sid == ColInfoRecord::kSid) {
            old.push_back(columnInfoOf(ColInfoRecord::read(to.before[i])));
            if (at < 0) at = i;
        }
    if (old == from.columns()) return;
    to.before.removeIf([](const StreamRecord& r) { return r.sid == ColInfoRecord::kSid; });
    // The new records take the place of the first old one; with none they go before the last
    // DIMENSIONS record, or at the end when there is none.
    if (at < 0) {
        at = to.before.size();
        for (qsizetype i = 0; i < to.before.size(); ++i)
            if (to.before[i].sid == DimensionsRecord::kSid) at = i;
    }
    for (const ColumnInfo& c : from.columns()) {
        const QByteArray data = colInfoRecordOf(c).serialize();
        to.before.insert(at++, StreamRecord{ColInfoRecord::kSid, data, {int(data.size())}, 0});
    }
}

// Formats and cell formats for the style indices the workbook added.
void writeStyles(const StyleTable& styles, BiffBook& book) {
    QList<XfRecord> xfs = book.findAllGlobal<XfRecord>();
    // Nothing is added when the model has no more styles than the book has XFs, or when the book
    // lacks the default XF to copy. Example: 21 XFs and 23 styles give new XFs for styles 21 and
    // 22.
    if (styles.size() <= xfs.size() || xfs.size() <= StyleTable::kDefaultXf) return;
    QList<FormatRecord> formats = book.findAllGlobal<FormatRecord>();
    // New FORMAT indices start at the first custom index and past every index in use.
    uint16_t nextFormat = BuiltInFormats::kFirstCustom;
    for (const FormatRecord& f : formats) nextFormat = std::max<uint16_t>(nextFormat, f.index + 1);
    QList<StreamRecord> newFormats, newXfs;
    for (int i = int(xfs.size()); i < styles.size(); ++i) {
        const QString code = styles.formatCode(uint16_t(i));
        // A built-in code needs no record; next comes the first FORMAT with the same code,
        // including those added earlier in this loop.
        std::optional<uint16_t> index = BuiltInFormats::index(code);
        for (const FormatRecord& f : formats)
            if (!index && f.code == code) index = f.index;
        if (!index) {
            FormatRecord f;
            f.index = nextFormat++;
            f.code = code;
            formats.append(f);
            newFormats.append(StreamRecord{FormatRecord::kSid, f.serialize(), {}, 0});
            index = f.index;
        }
        // Each new XF copies the default XF with only its number format changed, appended so that
        // its position equals the style index.
        XfRecord xf = xfs[StyleTable::kDefaultXf];
        xf.setNumberFormat(*index);
        newXfs.append(StreamRecord{XfRecord::kSid, xf.serialize(), {}, 0});
    }
    // Records go after the last record of `sid`, or else before the first record of `orBefore`.
    auto insertAfterLast = [&book](uint16_t sid, uint16_t orBefore, const QList<StreamRecord>& records) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < book.globals.size(); ++i)
            if (book.globals[i].sid == sid) at = i + 1;
        if (at < 0)
            for (qsizetype i = 0; i < book.globals.size() && at < 0; ++i)
                if (book.globals[i].sid == orBefore) at = i;
        for (const StreamRecord& r : records) book.globals.insert(at++, r);
    };
    // Formats go in first; the XF position is then looked up in the grown list.
    insertAfterLast(FormatRecord::kSid, XfRecord::kSid, newFormats);
    insertAfterLast(XfRecord::kSid, 0x0293, newXfs);
}

// NAME records for a new workbook's names; a read workbook keeps its own.
void writeNames(const Workbook& workbook, const std::vector<int>& bookOf, FormulaContext& context, BiffBook& book) {
    // All names go into the context before any is encoded, so a name may refer to one defined
    // after it.
    for (const DefinedName& d : workbook.names()) context.definedNames << d.name;
    QList<StreamRecord> records;
    for (const DefinedName& d : workbook.names()) {
        NameRecord n;
        n.flags = uint16_t((d.hidden ? NameRecord::kHidden : 0) | (d.builtIn ? NameRecord::kBuiltIn : 0));
        n.name = d.name;
        // A scope is a model sheet, mapped to its new book position and made 1-based; a global
        // name gets 0.
        n.sheet = d.scopeSheet >= 0 ? uint16_t(bookOf.at(size_t(d.scopeSheet)) + 1) : 0;
        n.formula = encodeFormula(tokensFromTree(d.formula, context, FormulaUse::Name));
        records.append(StreamRecord{NameRecord::kSid, n.serialize(), {}, 0});
    }
    // Names go before the first record with either of the two sids below, else before the globals'
    // last record.
    qsizetype at = book.globals.size() - 1;
    for (qsizetype i = 0; i < book.globals.size(); ++i)
        if (book.globals[i].sid == 0x00FC || book.globals[i].sid == 0x00EB) {
            at = i;
            break;
        }
    for (const StreamRecord& r : records) book.globals.insert(at++, r);
}

// Hidden function names for the future functions new formulas call, after
// the names there are so that those keep their numbers.
void writeFunctionNames(const QStringList& added, BiffBook& book) {
    if (added.isEmpty()) return;
    qsizetype at = -1;
    // After the last NAME record, so existing names keep their numbers; without one, before the
    // first of the three sids below.
    for (qsizetype i = 0; i < book.globals.size(); ++i)
        if (book.globals[i].sid == NameRecord::kSid) at = i + 1;
    for (qsizetype i = 0; i < book.globals.size() && at < 0; ++i)
        if (book.globals[i].sid == 0x00FC || book.globals[i].sid == 0x00EB || book.globals[i].sid == sid::kEof) at = i;
    for (const QString& name : added) {
        NameRecord n;
        n.flags = NameRecord::kHidden | NameRecord::kFunction | NameRecord::kCommand;
        n.name = name;
        n.formula.tokens = QByteArray("\x1C\x1D", 2);  // #NAME?, as Excel leaves it
        book.globals.insert(at++, StreamRecord{NameRecord::kSid, n.serialize(), {}, 0});
    }
}

} // namespace

BiffBook ModelWriter::write(const Workbook& workbook, const BiffBook& source, const std::vector<int>& bookOfIn,
                            const ReadFormulas* formulas) {
    // The globals and shared strings come from the source; a source without globals gets those of
    // a new workbook.
    BiffBook book;
    book.container = source.container;
    book.globals = source.globals;
    book.strings = source.strings;
    if (!book.hasGlobals()) book.globals = NewWorkbook::globalsFor(BiffBook{}).globals;

    // Sheets: the source's in their places, the workbook's new ones at the end.
    std::vector<int> bookOf = bookOfIn;
    // Workbook sheets beyond those read are new and get -1.
    bookOf.resize(size_t(workbook.sheetCount()), -1);
    std::vector<BiffSheet> sheets;
    std::vector<int> sourceOfNew;
    std::vector<bool> used(source.sheets.size(), false);
    // Marks the source sheets that some workbook sheet still comes from.
    for (int m = 0; m < workbook.sheetCount(); ++m)
        if (bookOf[size_t(m)] >= 0 && size_t(bookOf[size_t(m)]) < source.sheets.size()) used[size_t(bookOf[size_t(m)])] = true;
    for (size_t i = 0; i < source.sheets.size(); ++i)
        if (used[i] || !source.sheets[i].hasCellTable) {
            sheets.push_back(used[i] ? source.sheets[i].withoutCells() : source.sheets[i]);
            sourceOfNew.push_back(int(i));
        }
    for (int m = 0; m < workbook.sheetCount(); ++m) {
        // bookOf turns from a source index into a new book index: B above becomes 1, and the new
        // sheet is appended at 2.
        int& b = bookOf[size_t(m)];
        if (b >= 0 && size_t(b) < source.sheets.size() && used[size_t(b)]) {
            b = int(std::find(sourceOfNew.begin(), sourceOfNew.end(), b) - sourceOfNew.begin());
            continue;
        }
        BiffSheet s;
        // initSheet is told whether this is the book's first sheet.
        NewWorkbook::initSheet(s, sheets.empty());
        sheets.push_back(std::move(s));
        sourceOfNew.push_back(-1);
        b = int(sheets.size() - 1);
    }
    book.sheets = std::move(sheets);
    // Stored tokens count sheets by position: with a sheet of the source
    // dropped they may point elsewhere, and each formula is compared anew.
    bool sheetsInPlace = true;
    // In the example A was dropped, so the reader's serials are not used for any sheet.
    for (size_t i = 0; i < source.sheets.size(); ++i)
        if (source.sheets[i].hasCellTable && !used[i]) sheetsInPlace = false;

    const BookNames names(book);
    SheetRefTable refs(book);
    FormulaContext context{refs, {}, {}, {}};
    // Names start as the kept sheets' own, then each workbook sheet's current name replaces its
    // slot.
    for (const BiffSheet& s : book.sheets) context.sheetNames << s.name;
    for (int m = 0; m < workbook.sheetCount(); ++m) context.sheetNames[bookOf[size_t(m)]] = workbook.sheet(m).name();
    context.externalName = [&names](uint16_t sheetRef, int index) { return names.externalName(sheetRef, index); };
    // A source with NAME records keeps them untouched and only lists them; otherwise the
    // workbook's names are written.
    if (names.names().isEmpty())
        writeNames(workbook, bookOf, context, book);
    else
        for (const NameRecord& n : names.names()) context.definedNames << n.displayName();

    CellWriter cells(context);
    for (int m = 0; m < workbook.sheetCount(); ++m) {
        const Sheet& from = workbook.sheet(m);
        BiffSheet& to = book.sheets[size_t(bookOf[size_t(m)])];
        const int src = sourceOfNew[size_t(bookOf[size_t(m)])];
        // Serials are used only with sheets in place and a source sheet the reader's list covers.
        const bool known = formulas && sheetsInPlace && src >= 0 && size_t(src) < formulas->size();
        cells.write(from, src >= 0 ? &source.sheets[size_t(src)] : nullptr, to, known ? &(*formulas)[size_t(src)] : nullptr);
        to.name = from.name();
        applyVisibility(from.visibility(), to);
        writeRows(from, to);
        writeColumns(from, to);
        applyView(from.view(), to);
    }
    // After all cells, since encoding them collects the function names to add.
    writeFunctionNames(context.addedFunctionNames, book);
    applyOptions(workbook.options(), book);
    writeStyles(workbook.styles(), book);
    // Last, after every formula has been encoded, so each EXTERNSHEET entry they added gets
    // stored.
    refs.store(book);
    return book;
}

} // namespace sheet::biff
