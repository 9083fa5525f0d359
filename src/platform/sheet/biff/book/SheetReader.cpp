/*
 * Splits a sheet's records into the ones kept as read and a cell table taken apart into rows and
 * cells. SheetReader::read walks the records once. It sends each cell-table record at the sheet's
 * own level to CellTableReader and keeps the others in before or after, depending on whether the
 * table has started. Shared formulas are expanded into each cell only after all records are read,
 * once every SHRFMLA record is known.
 */
#include "platform/sheet/biff/book/SheetReader.h"

#include "platform/sheet/biff/book/CellRecordIds.h"
#include "platform/sheet/biff/ptg/FormulaTokens.h"
#include "platform/sheet/biff/record/BofRecord.h"
#include "platform/sheet/biff/record/DbCellRecord.h"
#include "platform/sheet/biff/record/DimensionsRecord.h"
#include "platform/sheet/biff/record/Window2Record.h"
#include "platform/sheet/biff/record/FixedCellRecord.h"
#include "platform/sheet/biff/record/LabelRecord.h"
#include "platform/sheet/biff/record/MultipleCellRecord.h"
#include "platform/sheet/biff/record/SharedFormulaRecord.h"
#include "platform/sheet/biff/record/StringRecord.h"

#include <algorithm>
#include <array>

namespace sheet::biff {
namespace {

// Keys hold 256 columns per row, so a column past 255 would land in the next row: column 256 of
// row 0 would get the key of row 1, column 0.
constexpr int kMaxCol = 255;

class CellTableReader {
public:
    CellTableReader(BiffSheet& sheet, const SharedStringTable& strings, Diagnostics& diagnostics)
        : sheet_(sheet), strings_(strings), diagnostics_(diagnostics) {}

    void add(const StreamRecord& r) {
        switch (r.sid) {
        case RowRecord::kSid: {
            const RowRecord row = RowRecord::read(r);
            sheet_.rows.put(row.row, row);
            return;
        }
        // DBCELL holds offsets into the old stream, and the writer makes new ones.
        case DbCellRecord::kSid: return;  // rewritten
        case BlankRecord::kSid: {
            const auto b = BlankRecord::read(r);
            cell(b.cell.row, b.cell.col, b.cell.xf);
            return;
        }
        case NumberRecord::kSid: {
            const auto n = NumberRecord::read(r);
            setNumber(cell(n.cell.row, n.cell.col, n.cell.xf), n.value.number);
            return;
        }
        case RkRecord::kSid: {
            const auto n = RkRecord::read(r);
            setNumber(cell(n.cell.row, n.cell.col, n.cell.xf), Rk::decode(n.value.rk));
            return;
        }
        case BoolErrRecord::kSid: {
            const auto b = BoolErrRecord::read(r);
            BiffCell& c = cell(b.cell.row, b.cell.col, b.cell.xf);
            c.type = b.value.isError ? BiffCell::Type::Error : BiffCell::Type::Bool;
            c.code = b.value.value;
            return;
        }
        case LabelSstRecord::kSid: {
            const auto l = LabelSstRecord::read(r);
            // An index past the table would make the lookup below read out of range, so the file
            // is rejected as damaged.
            if (l.value.index >= uint32_t(strings_.size()))
                throw BiffError::damaged(QStringLiteral("a cell refers to a missing shared string"));
            BiffCell& c = cell(l.cell.row, l.cell.col, l.cell.xf);
            c.type = BiffCell::Type::Text;
            // Most shared strings have no runs or phonetic data: a fresh
            // cell has none either, so only the text is copied then.
            const SharedStringTable::String& s = strings_.at(l.value.index);
            c.text.text = s.text;
            if (!s.runs.isNull()) c.text.runs = s.runs;
            if (!s.phonetic.isNull()) c.text.phonetic = s.phonetic;
            return;
        }
        case LabelRecord::kSid:
        case LabelRecord::kRichSid: {
            auto l = LabelRecord::read(r);
            BiffCell& c = cell(l.cell.row, l.cell.col, l.cell.xf);
            c.type = BiffCell::Type::Text;
            c.text.text = std::move(l.text);
            c.text.runs = std::move(l.runs);
            return;
        }
        case MulRkRecord::kSid: {
            const auto m = MulRkRecord::read(r);
            // MULRK and MULBLANK cover consecutive columns from firstCol, one entry each; three
            // entries starting at column 2 fill columns 2, 3 and 4.
            for (qsizetype i = 0; i < m.entries.size(); ++i)
                setNumber(cell(m.row, m.firstCol + int(i), m.entries[i].xf), Rk::decode(m.entries[i].rk));
            return;
        }
        case MulBlankRecord::kSid: {
            const auto m = MulBlankRecord::read(r);
            for (qsizetype i = 0; i < m.entries.size(); ++i) cell(m.row, m.firstCol + int(i), m.entries[i].xf);
            return;
        }
        case FormulaRecord::kSid: {
            // The formula's bytes point into the stream, unless the record was
            // joined from CONTINUE parts and so holds bytes of its own.
            auto f = FormulaRecord::read(r, r.pieces.isEmpty() ? ByteReader::Bytes::Borrowed : ByteReader::Bytes::Copied);
            BiffCell& c = cell(f.cell.row, f.cell.col, f.cell.xf);
            c.type = BiffCell::Type::Formula;
            c.formula = std::move(f.formula);
            c.result = f.result;
            c.formulaFlags = f.flags;
            // A text result is taken from the STRING record that follows, matched to this cell
            // through lastFormula_.
            pendingString_ = f.result.kind == FormulaResult::Text;
            lastFormula_ = cellKey(f.cell.row, f.cell.col);
            return;
        }
        case StringRecord::kSid:
            // A STRING record with no text-result formula before it is ignored. The flag is
            // cleared either way, so a second STRING cannot overwrite the text.
            if (pendingString_)
                if (BiffCell* c = sheet_.cell(keyRow(lastFormula_), keyCol(lastFormula_))) c->resultText = StringRecord::read(r).text;
            pendingString_ = false;
            return;
        case SharedFormulaRecord::kSid: shared_.append(SharedFormulaRecord::read(r)); return;
        case ArrayRecord::kSid: sheet_.arrays.append(ArrayRecord::read(r)); return;
        case cellsid::kTable: {
            StreamRecord t = r;
            // The formula read last before the TABLE record is taken as its anchor.
            t.offset = lastFormula_;  // the anchor cell, for the writer
            sheet_.tables.append(t);
            return;
        }
        default: return;
        }
    }

    // Gives every cell of a shared formula its own tokens.
    void resolveShared() {
        // A cell whose shared formula cannot be found or decoded keeps its PtgExp token and the
        // shared flag.
        for (auto& [key, c] : sheet_.cells) {
            if (c.type != BiffCell::Type::Formula || !(c.formulaFlags & FormulaRecord::kShared)) continue;
            const int row = keyRow(key), col = keyCol(key);
            const SharedFormulaRecord* shared = sharedFor(c, row, col);
            if (!shared) {
                // A cell inside an ARRAY range is passed over without a warning, since its formula
                // is held by the ARRAY record.
                if (!isArrayCell(row, col)) diagnostics_.warn(QStringLiteral("A shared formula of sheet \"%1\" is missing.").arg(sheet_.name));
                continue;
            }
            try {
                // The shared tokens are decoded, rewritten for this cell's row and column, and
                // encoded as the cell's own. The shared formula's extra bytes are kept, and
                // clearing the flag marks the cell as standalone.
                c.formula = encodeFormula(sharedToCell(decodeFormula(shared->formula), row, col));
                c.formula.extra = shared->formula.extra;
                c.formulaFlags &= ~FormulaRecord::kShared;
            } catch (const BiffError& e) {
                diagnostics_.warn(QStringLiteral("A shared formula of sheet \"%1\" cannot be read: %2").arg(sheet_.name, e.message()));
            }
        }
    }

private:
    // A blank cell at its place in the table, for the caller to fill in.
    BiffCell& cell(int row, int col, uint16_t xf) {
        if (col > kMaxCol) throw BiffError::damaged(QStringLiteral("a cell lies beyond the last column"));
        // Only the xf is set here; the type is left to the caller, so BLANK and MULBLANK need
        // nothing more.
        BiffCell& c = sheet_.cells.emplace(cellKey(row, col));
        c.xf = xf;
        return c;
    }
    static void setNumber(BiffCell& c, double v) {
        c.type = BiffCell::Type::Number;
        c.number = v;
    }

    // The shared formula a cell's single PtgExp token points at.
    const SharedFormulaRecord* sharedFor(const BiffCell& c, int row, int col) const {
        // A PtgExp token is five bytes: the token byte, then the anchor's row and column as 16-bit
        // values.
        if (c.formula.tokens.size() != 5 || uint8_t(c.formula.tokens[0]) != uint8_t(PtgKind::Exp)) return nullptr;
        ByteReader in(c.formula.tokens);
        in.u8();
        const int anchorRow = in.u16(), anchorCol = in.u16();
        // The search first tries a range whose top-left cell is the anchor, then any range that
        // holds the anchor; either range must also hold this cell.
        for (const SharedFormulaRecord& s : shared_)
            if (s.range.firstRow == anchorRow && s.range.firstCol == anchorCol && s.range.contains(row, col)) return &s;
        for (const SharedFormulaRecord& s : shared_)
            if (s.range.contains(anchorRow, anchorCol) && s.range.contains(row, col)) return &s;
        return nullptr;
    }
    bool isArrayCell(int row, int col) const {
        for (const ArrayRecord& a : sheet_.arrays)
            if (a.range.contains(row, col)) return true;
        return false;
    }

    BiffSheet& sheet_;
    const SharedStringTable& strings_;
    Diagnostics& diagnostics_;
    QList<SharedFormulaRecord> shared_;
    bool pendingString_ = false;  // the last formula's text result follows in a STRING record
    CellKey lastFormula_ = 0;
};

// Room for the rows DIMENSIONS spans, or at most one a record (a damaged
// DIMENSIONS is rewritten anyway, so it is not read here).
void reserveRows(BiffSheet& sheet, const StreamRecord& dimensions, qsizetype records) {
    if (dimensions.data.size() < 12) return;
    const DimensionsRecord d = DimensionsRecord::read(dimensions);
    // For rows 0 to 1000 with 50 records left, room is made for 50 rows, because a sheet cannot
    // hold more ROW records than it has records.
    if (d.endRow > d.firstRow) sheet.rows.reserve(size_t(std::min<qsizetype>(d.endRow - d.firstRow, records)));
}

} // namespace

namespace {

// Which sids belong to a cell table, looked up once a record.
constexpr uint16_t kCellTableSids[] = {
    RowRecord::kSid,      DbCellRecord::kSid,      BlankRecord::kSid,         NumberRecord::kSid,
    RkRecord::kSid,       BoolErrRecord::kSid,     LabelSstRecord::kSid,      LabelRecord::kSid,
    LabelRecord::kRichSid, MulRkRecord::kSid,      MulBlankRecord::kSid,      FormulaRecord::kSid,
    StringRecord::kSid,   SharedFormulaRecord::kSid, ArrayRecord::kSid,       cellsid::kTable};
// The lookup is a table of booleans as long as the largest cell sid plus one; larger sids fail the
// bounds test in isCellTableSid.
constexpr uint16_t kCellTableSidEnd = std::ranges::max(kCellTableSids) + 1;
constexpr auto kIsCellTableSid = [] {
    std::array<bool, kCellTableSidEnd> is{};
    for (const uint16_t sid : kCellTableSids) is[sid] = true;
    return is;
}();

inline bool isCellTableSid(uint16_t sid) { return sid < kCellTableSidEnd && kIsCellTableSid[sid]; }

} // namespace

bool isCellTableRecord(uint16_t sid) { return isCellTableSid(sid); }

BiffSheet SheetReader::read(const BoundSheetRecord& entry, RecordReader::Cursor records, const SharedStringTable& strings,
                            Diagnostics& diagnostics) {
    BiffSheet sheet;
    sheet.name = entry.name;
    sheet.visibility = entry.visibility;
    sheet.kind = entry.kind;
    StreamRecord r;
    // The cursor starts at the BOUNDSHEET offset, so the first record there must be the sheet's
    // BOF.
    if (!records.next(r) || r.sid != sid::kBof)
        throw BiffError::damaged(QStringLiteral("sheet \"%1\" does not begin with BOF").arg(entry.name));
    const BofRecord bof = BofRecord::read(r);
    if (bof.version != BofRecord::kBiff8)
        throw BiffError::damaged(QStringLiteral("sheet \"%1\" has another BIFF version").arg(entry.name));
    sheet.hasCellTable = bof.type == BofRecord::Worksheet;
    // keep moves r into a list; records.next assigns r again before its next use.
    auto keep = [&r](QList<StreamRecord>& list) { list.append(std::move(r)); };
    if (!sheet.hasCellTable) {
        sheet.before.reserve(records.count());
        // The BOF already held in r is kept first, hence the do ... while.
        do keep(sheet.before);
        while (records.next(r));
        return sheet;
    }
    CellTableReader table(sheet, strings, diagnostics);
    sheet.cells.reserve(size_t(records.count()));  // about one cell a record
    enum { Before, Table, After } phase = Before;
    // depth is 1 inside the sheet's own BOF ... EOF and 2 or more inside an embedded chart, whose
    // records are never taken as cell records.
    int depth = 0;  // inside an embedded chart's BOF ... EOF
    do {
        const uint16_t id = r.sid;
        if (id == sid::kBof) ++depth;
        const bool cellRecord = depth == 1 && isCellTableSid(id);
        if (cellRecord) {
            table.add(r);
            if (phase == Before) phase = Table;
        } else {
            // The first non-cell record after the table ends it. Cell records seen later at depth
            // 1 still go to the table, while everything else goes to after.
            if (phase == Table) phase = After;
            if (phase == Before && id == DimensionsRecord::kSid) reserveRows(sheet, r, records.count());
            keep(phase == Before ? sheet.before : sheet.after);
        }
        if (id == sid::kEof) --depth;
    } while (records.next(r));
    // For example, BOF, INDEX, DIMENSIONS, WINDOW2, EOF is split after DIMENSIONS, leaving WINDOW2
    // and EOF in after. With no DIMENSIONS the split falls at a WINDOW2; with neither, only the
    // last record moves.
    if (phase == Before) {
        // No cell table: it belongs right after DIMENSIONS (or before the window settings).
        qsizetype split = sheet.before.size() - 1;
        for (qsizetype i = 0; i < sheet.before.size(); ++i) {
            if (sheet.before[i].sid == DimensionsRecord::kSid) {
                split = i + 1;
                break;
            }
            if (sheet.before[i].sid == Window2Record::kSid) split = std::min(split, i);
        }
        while (sheet.before.size() > split) sheet.after.prepend(sheet.before.takeLast());
    }
    // Shared formulas are resolved only now, once every SHRFMLA and ARRAY record of the sheet is
    // known.
    table.resolveShared();
    return sheet;
}

} // namespace sheet::biff
