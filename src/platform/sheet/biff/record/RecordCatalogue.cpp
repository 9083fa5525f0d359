/*
 * Maps record ids to names and, for records that have a class, to a function that reads the record
 * and returns its describe() text. The fixed array kRecords is turned once into a hash from id to
 * entry, and name(), describe() and known() all look ids up there. Ids that only need a name share
 * describeNothing. known() relies on that shared function to tell them from records with a class,
 * so a new class must be listed through entry<>() to count as known.
 */
#include "platform/sheet/biff/record/RecordCatalogue.h"

#include "platform/sheet/biff/record/ArrayRecord.h"
#include "platform/sheet/biff/record/BofRecord.h"
#include "platform/sheet/biff/record/BoundSheetRecord.h"
#include "platform/sheet/biff/record/ColInfoRecord.h"
#include "platform/sheet/biff/record/DbCellRecord.h"
#include "platform/sheet/biff/record/DimensionsRecord.h"
#include "platform/sheet/biff/record/FixedCellRecord.h"
#include "platform/sheet/biff/record/FormatRecord.h"
#include "platform/sheet/biff/record/FormulaRecord.h"
#include "platform/sheet/biff/record/IndexRecord.h"
#include "platform/sheet/biff/record/LabelRecord.h"
#include "platform/sheet/biff/record/MultipleCellRecord.h"
#include "platform/sheet/biff/record/PaneRecord.h"
#include "platform/sheet/biff/record/RowRecord.h"
#include "platform/sheet/biff/record/SelectionRecord.h"
#include "platform/sheet/biff/record/SharedFormulaRecord.h"
#include "platform/sheet/biff/record/StringRecord.h"
#include "platform/sheet/biff/record/ValueRecord.h"
#include "platform/sheet/biff/record/Window2Record.h"
#include "platform/sheet/biff/record/XfRecord.h"

#include <QHash>

namespace sheet::biff {
namespace {

// One catalogue row: the id, its name as a Latin-1 literal, and the function that dumps a record
// of that id.
struct Entry {
    uint16_t sid;
    const char* name;
    QString (*describe)(const StreamRecord&);
};

// T::read finds a class's own static read when it declares one, since that hides RecordOf::read.
// The parsed record is used only for its describe() text, and any error thrown while reading
// passes on to the caller.
template <typename T>
QString describeAs(const StreamRecord& r) {
    return T::read(r).describe();
}

// Builds a row from a class's kSid and kName, so the id and the name both come from the class
// itself.
template <typename T>
constexpr Entry entry() {
    return {T::kSid, T::kName, &describeAs<T>};
}

// The shared dump for ids that have only a name. known() compares against this function's address.
QString describeNothing(const StreamRecord&) { return {}; }

// Ids with a class come first through entry<>(). RSTRING reuses LabelRecord's reader under another
// id.
const Entry kRecords[] = {
    entry<BofRecord>(), entry<BoundSheetRecord>(), entry<FormatRecord>(), entry<XfRecord>(),
    entry<DimensionsRecord>(), entry<RowRecord>(), entry<IndexRecord>(), entry<DbCellRecord>(),
    entry<ColInfoRecord>(), entry<Window2Record>(), entry<SelectionRecord>(), entry<PaneRecord>(),
    entry<BlankRecord>(), entry<NumberRecord>(), entry<BoolErrRecord>(), entry<RkRecord>(), entry<LabelSstRecord>(),
    entry<MulRkRecord>(), entry<MulBlankRecord>(), entry<LabelRecord>(), entry<FormulaRecord>(),
    entry<StringRecord>(), entry<SharedFormulaRecord>(), entry<ArrayRecord>(),
    entry<CalcCountRecord>(), entry<CalcModeRecord>(), entry<PrecisionRecord>(), entry<RefModeRecord>(),
    entry<DeltaRecord>(), entry<IterationRecord>(), entry<DateModeRecord>(), entry<CodePageRecord>(),
    {LabelRecord::kRichSid, "RSTRING", &describeAs<LabelRecord>},
    {sid::kEof, "EOF", describeNothing}, {sid::kContinue, "CONTINUE", describeNothing},
    {sid::kFilePass, "FILEPASS", describeNothing}, {0x00FC, "SST", describeNothing}, {0x00FF, "EXTSST", describeNothing},
    {0x0012, "PROTECT", describeNothing}, {0x0013, "PASSWORD", describeNothing}, {0x0014, "HEADER", describeNothing},
    {0x0015, "FOOTER", describeNothing}, {0x0017, "EXTERNSHEET", describeNothing}, {0x0018, "NAME", describeNothing},
    {0x0019, "WINDOWPROTECT", describeNothing}, {0x001C, "NOTE", describeNothing}, {0x0023, "EXTERNNAME", describeNothing},
    {0x0026, "LEFTMARGIN", describeNothing}, {0x0027, "RIGHTMARGIN", describeNothing}, {0x0028, "TOPMARGIN", describeNothing},
    {0x0029, "BOTTOMMARGIN", describeNothing}, {0x002A, "PRINTHEADERS", describeNothing},
    {0x002B, "PRINTGRIDLINES", describeNothing}, {0x0031, "FONT", describeNothing}, {0x003D, "WINDOW1", describeNothing},
    {0x0040, "BACKUP", describeNothing}, {0x0055, "DEFCOLWIDTH", describeNothing}, {0x005C, "WRITEACCESS", describeNothing},
    {0x005D, "OBJ", describeNothing}, {0x005F, "SAVERECALC", describeNothing}, {0x0080, "GUTS", describeNothing},
    {0x0081, "WSBOOL", describeNothing}, {0x0082, "GRIDSET", describeNothing}, {0x0083, "HCENTER", describeNothing},
    {0x0084, "VCENTER", describeNothing}, {0x008C, "COUNTRY", describeNothing}, {0x008D, "HIDEOBJ", describeNothing},
    {0x0092, "PALETTE", describeNothing}, {0x009C, "FNGROUPCOUNT", describeNothing}, {0x00A0, "SCL", describeNothing},
    {0x00A1, "SETUP", describeNothing}, {0x00C1, "MMS", describeNothing}, {0x00D3, "OBPROJ", describeNothing},
    {0x00DA, "BOOKBOOL", describeNothing}, {0x00D7, "DBCELL", describeNothing}, {0x00E1, "INTERFACEHDR", describeNothing},
    {0x00E2, "INTERFACEEND", describeNothing}, {0x00E5, "MERGEDCELLS", describeNothing},
    {0x00EB, "MSODRAWINGGROUP", describeNothing}, {0x00EC, "MSODRAWING", describeNothing},
    {0x00ED, "MSODRAWINGSELECTION", describeNothing}, {0x013D, "TABID", describeNothing},
    {0x0160, "USESELFS", describeNothing}, {0x0161, "DSF", describeNothing}, {0x01AE, "SUPBOOK", describeNothing},
    {0x01AF, "PROT4REV", describeNothing}, {0x01B0, "CONDFMT", describeNothing}, {0x01B1, "CF", describeNothing},
    {0x01B2, "DVAL", describeNothing}, {0x01B6, "TXO", describeNothing}, {0x01B7, "REFRESHALL", describeNothing},
    {0x01B8, "HLINK", describeNothing}, {0x01BA, "CODENAME", describeNothing}, {0x01BC, "PROT4REVPASS", describeNothing},
    {0x01BE, "DV", describeNothing}, {0x01C1, "RECALCID", describeNothing}, {0x0225, "DEFAULTROWHEIGHT", describeNothing},
    {0x0236, "TABLE", describeNothing}, {0x0293, "STYLE", describeNothing}, {0x0862, "SHEETEXT", describeNothing},
    {0x0863, "BOOKEXT", describeNothing}, {0x089A, "MTRSETTINGS", describeNothing}, {0x088C, "COMPAT12", describeNothing},
    {0x0892, "STYLEEXT", describeNothing}, {0x087C, "XFCRC", describeNothing}, {0x087D, "XFEXT", describeNothing},
    {0x0867, "FEATHDR", describeNothing}, {0x0868, "FEAT", describeNothing}, {0x008B, "LH", describeNothing},
    {0x001B, "HORIZONTALPAGEBREAKS", describeNothing}, {0x001A, "VERTICALPAGEBREAKS", describeNothing},
    {0x0099, "STANDARDWIDTH", describeNothing}, {0x00BF, "TOOLBARHDR", describeNothing},
};

// The one shared hash, which every lookup below only reads.
const QHash<uint16_t, const Entry*>& table() {
    // A function-local static is initialised once, on first use, even when several threads call at
    // the same time.
    static const QHash<uint16_t, const Entry*> t = [] {
        QHash<uint16_t, const Entry*> h;
        // Pointers into kRecords stay valid for the whole program, because the array is static.
        // When an id appears twice, insert replaces the earlier pointer, so the later row wins.
        for (const Entry& e : kRecords)
            if (e.name[0]) h.insert(e.sid, &e);
        return h;
    }();
    return t;
}

} // namespace

QString RecordCatalogue::name(uint16_t sid) {
    const Entry* e = table().value(sid, nullptr);
    // Unknown ids print as four lowercase hex digits with a 0x prefix, so 0x1234 gives "0x1234".
    return e ? QString::fromLatin1(e->name) : QStringLiteral("0x%1").arg(sid, 4, 16, QLatin1Char('0'));
}

QString RecordCatalogue::describe(const StreamRecord& r) {
    // The entry is looked up by the record's own sid, and its function is given the whole
    // StreamRecord.
    const Entry* e = table().value(r.sid, nullptr);
    // An unknown id gives an empty string, and so does an id that has only a name.
    return e ? e->describe(r) : QString();
}

bool RecordCatalogue::known(uint16_t sid) {
    const Entry* e = table().value(sid, nullptr);
    // False both for unknown ids and for ids listed by name only.
    return e && e->describe != describeNothing;
}

} // namespace sheet::biff
