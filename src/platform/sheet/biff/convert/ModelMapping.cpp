/*
 * Maps a BIFF book's records to the spreadsheet model and back: row and column settings, sheet
 * visibility, the view held in WINDOW2, PANE and SELECTION, book-wide calculation options and
 * formula cached results. The readers take fields from records found in a sheet or among the
 * global records, and keep defaults when a record is absent. The apply functions that take a sheet
 * or book rewrite records in its kept lists. applyVisibility and applyView first compare against
 * what the records already give, and leave them untouched when nothing changed.
 */
#include "platform/sheet/biff/convert/ModelMapping.h"

#include "platform/sheet/biff/record/BofRecord.h"
#include "platform/sheet/biff/record/IndexRecord.h"
#include "platform/sheet/biff/record/PaneRecord.h"
#include "platform/sheet/biff/record/SelectionRecord.h"
#include "platform/sheet/biff/record/ValueRecord.h"
#include "platform/sheet/biff/record/Window2Record.h"

namespace sheet::biff {
namespace {

// The low three bits of a ROW record's flags hold the outline level, so a level of 9 is stored as
// 1.
constexpr uint16_t kOutlineMask = 0x0007;
constexpr uint16_t kCollapsed = 0x0010;
// Used as the active pane when a sheet has no PANE record, both when reading and when writing a
// view.
constexpr uint8_t kTopLeftPane = 3;

// Converts between the two range types field by field. Toward BIFF, rows and columns are narrowed
// to 16 bits.
sheet::CellRange rangeOf(const biff::CellRange& r) {
    return sheet::CellRange{{r.firstCol, r.firstRow}, {r.lastCol, r.lastRow}};
}
biff::CellRange rangeOf(const sheet::CellRange& r) {
    return biff::CellRange{uint16_t(r.first.row), uint16_t(r.last.row), uint16_t(r.first.col), uint16_t(r.last.col)};
}

// A kept record with the same id has its data replaced as a single piece. Otherwise the new record
// goes in at index 1, or at 2 when index 1 holds INDEX, or at 0 when nothing is kept.
template <typename T>
void putSheetRecord(BiffSheet& sheet, const T& record) {
    // Calculation records sit after BOF and INDEX.
    for (StreamRecord& r : sheet.before)
        if (r.sid == T::kSid) {
            r.data = record.serialize();
            r.pieces = {int(r.data.size())};
            return;
        }
    qsizetype at = sheet.before.isEmpty() ? 0 : 1;
    if (at < sheet.before.size() && sheet.before[at].sid == IndexRecord::kSid) ++at;
    const QByteArray data = record.serialize();
    sheet.before.insert(at, StreamRecord{T::kSid, data, {int(data.size())}, 0});
}

} // namespace

RowInfo rowInfoOf(const RowRecord& r) {
    RowInfo info;
    info.hidden = r.hidden();
    info.height = r.height;
    info.customHeight = r.flags & RowRecord::kCustomHeight;
    // Only a row with its format flag set has an XF, taken from the low 12 bits of xfAndMore.
    if (r.flags & RowRecord::kHasFormat) info.xf = uint16_t(r.xfAndMore & 0x0FFF);
    info.outlineLevel = uint8_t(r.flags & kOutlineMask);
    info.collapsed = r.flags & kCollapsed;
    return info;
}

void applyRowInfo(const RowInfo& info, RowRecord& r) {
    r.setHidden(info.hidden);
    // A height of 0 keeps the record's own height.
    if (info.height != 0) r.height = info.height;
    r.flags = info.customHeight ? (r.flags | RowRecord::kCustomHeight) : (r.flags & ~RowRecord::kCustomHeight);
    if (info.xf) {
        r.flags |= RowRecord::kHasFormat;
        // The top four bits of xfAndMore are kept as they are.
        r.xfAndMore = uint16_t((r.xfAndMore & 0xF000) | (*info.xf & 0x0FFF));
    } else {
        r.flags &= ~RowRecord::kHasFormat;
    }
    r.flags = uint16_t((r.flags & ~kOutlineMask) | (info.outlineLevel & kOutlineMask));
    r.flags = info.collapsed ? (r.flags | kCollapsed) : (r.flags & ~kCollapsed);
}

ColumnInfo columnInfoOf(const ColInfoRecord& r) {
    ColumnInfo c;
    c.firstCol = r.firstCol;
    // lastCol is capped at kMaxColumns - 1, so columns past the model's last are cut off.
    c.lastCol = std::min<int>(r.lastCol, kMaxColumns - 1);
    c.width = r.width;
    c.xf = r.xf;
    // Flag bits: bit 0 is hidden, bits 8 to 10 are the outline level and 0x1000 is collapsed.
    // colInfoRecordOf packs them the same way.
    c.hidden = r.flags & 0x0001;
    c.outlineLevel = uint8_t((r.flags >> 8) & 0x07);
    c.collapsed = r.flags & 0x1000;
    return c;
}

ColInfoRecord colInfoRecordOf(const ColumnInfo& c) {
    ColInfoRecord r;
    r.firstCol = uint16_t(c.firstCol);
    r.lastCol = uint16_t(c.lastCol);
    r.width = c.width;
    r.xf = c.xf;
    r.flags = uint16_t((c.hidden ? 0x0001 : 0) | ((c.outlineLevel & 0x07) << 8) | (c.collapsed ? 0x1000 : 0));
    return r;
}

SheetVisibility visibilityOf(const BiffSheet& sheet) {
    switch (sheet.visibility) {
    case 0: return SheetVisibility::Visible;
    case 2: return SheetVisibility::VeryHidden;
    // Any value other than 0 and 2 reads as hidden.
    default: return SheetVisibility::Hidden;
    }
}

void applyVisibility(SheetVisibility visibility, BiffSheet& sheet) {
    if (visibility == visibilityOf(sheet)) return;
    sheet.visibility = uint8_t(visibility);
    if (visibility == SheetVisibility::Visible) return;
    // A hidden sheet is neither a selected tab nor the one shown.
    if (std::optional<Window2Record> window = sheet.find<Window2Record>();
        window && (window->flags & (Window2Record::kSelected | Window2Record::kActive))) {
        window->flags &= uint16_t(~(Window2Record::kSelected | Window2Record::kActive));
        sheet.put(Window2Record::kSid, window->serialize(), true, sid::kEof);
    }
}

// Without WINDOW2 the view keeps its defaults. Only selections for the active pane are read. If
// several match, their ranges add up and the last one sets the active cell. currentRange is taken
// only when activeRange indexes an existing range.
ViewSettings viewOf(const BiffSheet& sheet) {
    ViewSettings v;
    const auto window = sheet.find<Window2Record>();
    if (window) {
        v.firstVisibleRow = window->topRow;
        v.firstVisibleCol = window->leftCol;
        v.frozen = window->flags & Window2Record::kFrozen;
    }
    // Without a split the sheet's window is its only pane.
    v.paneFirstVisibleRow = v.firstVisibleRow;
    v.paneFirstVisibleCol = v.firstVisibleCol;
    uint8_t activePane = kTopLeftPane;
    if (const auto pane = sheet.find<PaneRecord>()) {
        v.splitCol = pane->x;
        v.splitRow = pane->y;
        v.paneFirstVisibleRow = pane->topRow;
        v.paneFirstVisibleCol = pane->leftCol;
        activePane = pane->activePane;
    }
    for (const SelectionRecord& s : sheet.findAll<SelectionRecord>()) {
        if (s.pane != activePane) continue;
        v.activeCell = CellAddress{s.activeCol, s.activeRow};
        for (const biff::CellRange& r : s.ranges) v.selection.push_back(rangeOf(r));
        if (s.activeRange < s.ranges.size()) v.currentRange = rangeOf(s.ranges[s.activeRange]);
    }
    return v;
}

void applyView(const ViewSettings& view, BiffSheet& sheet) {
    if (view == viewOf(sheet)) return;  // unchanged: keep the records as they are
    Window2Record window = sheet.find<Window2Record>().value_or(Window2Record{});
    window.topRow = uint16_t(view.firstVisibleRow);
    window.leftCol = uint16_t(view.firstVisibleCol);
    window.flags = view.frozen ? (window.flags | Window2Record::kFrozen) : (window.flags & ~Window2Record::kFrozen);
    sheet.put(Window2Record::kSid, window.serialize(), true, sid::kEof);

    uint8_t activePane = kTopLeftPane;
    // Any split keeps or creates a PANE record. With no split, PANE is removed and the selection
    // stays on the top-left pane value.
    if (view.splitRow > 0 || view.splitCol > 0) {
        PaneRecord pane = sheet.find<PaneRecord>().value_or(PaneRecord{});
        pane.x = uint16_t(view.splitCol);
        pane.y = uint16_t(view.splitRow);
        pane.topRow = uint16_t(view.paneFirstVisibleRow);
        pane.leftCol = uint16_t(view.paneFirstVisibleCol);
        // The pane with the cursor: lower right (0), upper right (1) or lower left (2).
        pane.activePane = view.splitRow > 0 ? (view.splitCol > 0 ? 0 : 2) : 1;
        activePane = pane.activePane;
        sheet.put(PaneRecord::kSid, pane.serialize(), true, SelectionRecord::kSid);
    } else {
        sheet.removeAll(PaneRecord::kSid);
    }
    std::vector<sheet::CellRange> ranges = view.selection;
    // Ranges come from the view's selection, else from its current range when set, else a single
    // cell at the active cell. The active range is the first one that contains the active cell, or
    // 0 when none does.
    if (ranges.empty() && view.currentRange != sheet::CellRange{}) ranges.push_back(view.currentRange);
    SelectionRecord selection;
    selection.pane = activePane;
    selection.activeRow = uint16_t(view.activeCell.row);
    selection.activeCol = uint16_t(view.activeCell.col);
    selection.ranges.clear();
    for (const sheet::CellRange& r : ranges) selection.ranges.append(rangeOf(r.normalized()));
    if (selection.ranges.isEmpty())
        selection.ranges.append(biff::CellRange{selection.activeRow, selection.activeRow, selection.activeCol, selection.activeCol});
    selection.activeRange = 0;
    for (qsizetype i = 0; i < selection.ranges.size(); ++i)
        if (selection.ranges[i].contains(selection.activeRow, selection.activeCol)) {
            selection.activeRange = uint16_t(i);
            break;
        }
    // One selection for the active pane replaces those of the file.
    qsizetype at = -1;
    // The first kept SELECTION's index marks where the new one goes. No record before it is
    // removed, so the index still holds after removeAll.
    for (qsizetype i = 0; i < sheet.after.size(); ++i)
        if (sheet.after[i].sid == SelectionRecord::kSid) {
            if (at < 0) at = i;
        }
    sheet.removeAll(SelectionRecord::kSid);
    const QByteArray data = selection.serialize();
    if (at < 0) {
        sheet.put(SelectionRecord::kSid, data, true, sid::kEof);
        // put() inserts before EOF; a selection belongs right after WINDOW2 and PANE.
        qsizetype from = -1, to = 0;
        for (qsizetype i = 0; i < sheet.after.size(); ++i) {
            if (sheet.after[i].sid == SelectionRecord::kSid) from = i;
            if (sheet.after[i].sid == Window2Record::kSid || sheet.after[i].sid == PaneRecord::kSid) to = i + 1;
        }
        // The new record moves to just after the last WINDOW2 or PANE when it sits past it. With
        // neither present, it moves to the front of after.
        if (from > to) sheet.after.move(from, to);
    } else {
        sheet.after.insert(at, StreamRecord{SelectionRecord::kSid, data, {int(data.size())}, 0});
    }
}

// A precision value of 0 means precision as displayed, and a date mode of 1 means the 1904 system.
// Calculation options are read from the first sheet with a cell table only. A CalcMode of 0 is
// manual, -1 is automatic except tables, and anything else is automatic.
WorkbookOptions optionsOf(const BiffBook& book) {
    WorkbookOptions o;
    if (const auto p = book.findGlobal<PrecisionRecord>()) o.precisionAsDisplayed = p->value == 0;
    if (const auto d = book.findGlobal<DateModeRecord>()) o.dateSystem1904 = d->value == 1;
    for (const BiffSheet& s : book.sheets) {
        if (!s.hasCellTable) continue;
        if (const auto m = s.find<CalcModeRecord>())
            o.calcMode = m->value == 0 ? CalcMode::Manual : m->value == -1 ? CalcMode::AutomaticExceptTables : CalcMode::Automatic;
        if (const auto i = s.find<IterationRecord>()) o.iterationEnabled = i->value != 0;
        if (const auto c = s.find<CalcCountRecord>()) o.maxIterations = c->value;
        if (const auto d = s.find<DeltaRecord>()) o.maxChange = d->value;
        break;
    }
    return o;
}

// Every sheet with a cell table gets the same four calculation records. Iteration counts are
// clamped to 0..32767, so 50000 becomes 32767.
void applyOptions(const WorkbookOptions& o, BiffBook& book) {
    book.putGlobal(PrecisionRecord::kSid, PrecisionRecord(o.precisionAsDisplayed ? 0 : 1).serialize(), 0x00DA);
    book.putGlobal(DateModeRecord::kSid, DateModeRecord(o.dateSystem1904 ? 1 : 0).serialize(), PrecisionRecord::kSid);
    const int16_t mode = o.calcMode == CalcMode::Manual ? 0 : o.calcMode == CalcMode::AutomaticExceptTables ? -1 : 1;
    for (BiffSheet& s : book.sheets) {
        if (!s.hasCellTable) continue;
        // Inserted in reverse, each after BOF and INDEX, so they end up in file order.
        putSheetRecord(s, DeltaRecord(o.maxChange));
        putSheetRecord(s, IterationRecord(o.iterationEnabled ? 1 : 0));
        putSheetRecord(s, CalcCountRecord(uint16_t(std::clamp(o.maxIterations, 0, 32767))));
        putSheetRecord(s, CalcModeRecord(mode));
    }
}

Value valueOf(const FormulaResult& result, const QString& text) {
    switch (result.kind) {
    case FormulaResult::Number: return Value::fromNumber(result.number);
    case FormulaResult::Text: return Value::fromText(text);
    case FormulaResult::EmptyText: return Value::fromText(QString());
    case FormulaResult::Bool: return Value::fromBoolean(result.code != 0);
    // An error code with no model error becomes ErrorCode::NA.
    case FormulaResult::Error: return Value::fromError(errorFromCode(result.code).value_or(ErrorCode::NA));
    }
    // A result kind outside the switch yields an empty value.
    return {};
}

// text is cleared first and filled only for non-empty text results. Number and Empty keep the
// result's default kind, with Empty cached as 0. Empty text gets the EmptyText kind and carries no
// text. Longer text is cut to kMaxTextLength characters.
FormulaResult resultOf(const Value& value, QString& text) {
    FormulaResult r;
    text.clear();
    switch (value.type()) {
    case ValueType::Number: r.number = value.number(); break;
    case ValueType::Empty: r.number = 0; break;
    case ValueType::Text:
        r.kind = value.text().isEmpty() ? FormulaResult::EmptyText : FormulaResult::Text;
        text = value.text().left(kMaxTextLength);  // as Excel would show it
        break;
    case ValueType::Boolean:
        r.kind = FormulaResult::Bool;
        r.code = value.boolean() ? 1 : 0;
        break;
    case ValueType::Error:
        r.kind = FormulaResult::Error;
        r.code = uint8_t(value.error());
        break;
    }
    return r;
}

} // namespace sheet::biff
