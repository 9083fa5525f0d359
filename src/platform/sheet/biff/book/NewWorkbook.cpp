/*
 * Builds, record by record, the globals of a new workbook and the records around a new sheet's
 * cell table. Several records are left empty or at their defaults: BOUNDSHEET, SST, TABID, INDEX
 * and DIMENSIONS. The writers fill or rewrite these from the book's contents.
 */
#include "platform/sheet/biff/book/NewWorkbook.h"

#include "platform/sheet/biff/record/BofRecord.h"
#include "platform/sheet/biff/record/DimensionsRecord.h"
#include "platform/sheet/biff/record/FontRecord.h"
#include "platform/sheet/biff/record/IndexRecord.h"
#include "platform/sheet/biff/record/ValueRecord.h"
#include "platform/sheet/biff/record/Window2Record.h"
#include "platform/sheet/biff/record/XfRecord.h"

namespace sheet::biff {
namespace {

StreamRecord rec(uint16_t sid, const QByteArray& data = {}) { return StreamRecord{sid, data, {int(data.size())}, 0}; }
StreamRecord rec(const Record& r) { return rec(r.sid(), r.serialize()); }
QByteArray u16(uint16_t v) {
    ByteWriter w;
    w.u16(v);
    return w.take();
}
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

BofRecord bof(uint16_t type) {
    BofRecord b;
    b.type = type;
    return b;
}

// Style formats 0..14 and the default cell format 15: font 0, general
// number format, bottom aligned, automatic colours.
QByteArray xf(bool style) {
    return style ? hex("0000 0000 F5FF 20 00 00 00 00000000 00000000 C020")
                 : hex("0000 0000 0100 20 00 00 00 00000000 00000000 C020");
}

QByteArray window1() { return hex("68010E01DC37BE21380000000000010058 02"); }

QByteArray styleNormal() { return hex("0080 00FF"); }

} // namespace

void NewWorkbook::initSheet(BiffSheet& sheet, bool first) {
    // DIMENSIONS ends the list, so the cell table is written right after it, followed by the
    // window record and EOF.
    sheet.before = {rec(bof(BofRecord::Worksheet)), rec(IndexRecord{}), rec(CalcModeRecord(1)), rec(CalcCountRecord(100)),
                    rec(RefModeRecord(1)), rec(IterationRecord(0)), rec(DeltaRecord(0.001)),
                    rec(0x005F, u16(1)),            // SAVERECALC
                    rec(0x0225, hex("0000FF00")),   // DEFAULTROWHEIGHT
                    rec(0x0081, u16(0x04C1)),       // WSBOOL
                    rec(0x0055, u16(8)),            // DEFCOLWIDTH
                    rec(DimensionsRecord{})};
    Window2Record window;
    // Only the first sheet is selected and active.
    if (first) window.flags |= Window2Record::kSelected | Window2Record::kActive;
    sheet.after = {rec(window), rec(sid::kEof)};
}

BiffBook NewWorkbook::globalsFor(const BiffBook& book) {
    // The copy keeps the book's sheets and container; only its globals are replaced.
    BiffBook out = book;
    QList<StreamRecord>& g = out.globals;
    g = {rec(bof(BofRecord::Globals)), rec(0x00E1, u16(1200)), rec(0x00C1, u16(0)), rec(0x00E2),
         rec(CodePageRecord(1200)), rec(0x0161, u16(0)), rec(0x013D), rec(0x009C, u16(14)),
         rec(0x0019, u16(0)), rec(0x0012, u16(0)), rec(0x0013, u16(0)), rec(0x003D, window1()),
         rec(0x0040, u16(0)), rec(0x008D, u16(0)), rec(DateModeRecord(0)), rec(PrecisionRecord(1)),
         rec(0x00DA, u16(0))};
    // Font index 4 does not exist in the file format: five records make indexes 0..3 and 5.
    for (int i = 0; i < 5; ++i) g.append(rec(0x0031, arialFontData(10, false)));
    // Fifteen style formats come first and then the cell format, so the cell format gets index 15,
    // the xf that BiffCell uses by default.
    for (int i = 0; i < 15; ++i) g.append(rec(XfRecord::kSid, xf(true)));
    g.append(rec(XfRecord::kSid, xf(false)));
    g.append(rec(0x0293, styleNormal()));
    // This empty BOUNDSHEET and the empty SST below are placeholders. BookWriter writes the real
    // sheet entries and shared strings in their place, and it fills the empty TABID above with one
    // id per sheet.
    g.append(rec(sid::kBoundSheet));  // where the sheets are listed
    g.append(rec(0x008C, hex("07000700")));  // COUNTRY
    g.append(rec(SharedStringTable::kSid));
    g.append(rec(sid::kEof));
    for (size_t i = 0; i < out.sheets.size(); ++i)
        if (out.sheets[i].hasCellTable && out.sheets[i].before.isEmpty()) initSheet(out.sheets[i], i == 0);
    return out;
}

} // namespace sheet::biff
