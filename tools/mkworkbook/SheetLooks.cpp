/*
 * Writes the workbook as an xls file with the looks and print settings that the model does not
 * carry. writeWorkbook saves the model to bytes, reads them back as BIFF records, adds two bold
 * fonts and hands their index to XfMaker. applyLooks then points cells at formats that XfMaker
 * derives on demand, and applyPrint adds page records to each sheet. The new formats are inserted
 * only after every sheet is done, because their indices are counted from the formats read when
 * XfMaker was built. The patched records are written, loaded into a fresh Workbook and saved with
 * the password.
 */
#include "SheetLooks.h"

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/biff/book/BookReader.h"
#include "platform/sheet/biff/book/BookWriter.h"
#include "platform/sheet/biff/record/FontRecord.h"
#include "platform/sheet/biff/record/XfRecord.h"
#include "platform/sheet/biff/stream/ByteWriter.h"
#include "platform/sheet/model/Workbook.h"

#include <map>

namespace mkworkbook {

namespace {

using sheet::biff::BiffBook;
using sheet::biff::BiffSheet;
using sheet::biff::arialFontData;
using sheet::biff::ByteWriter;
using sheet::biff::StreamRecord;
using sheet::biff::XfRecord;

constexpr uint16_t kFont = 0x0031;
constexpr uint16_t kDefColWidth = 0x0055;
constexpr uint16_t kWsBool = 0x0081;
constexpr uint16_t kStyle = 0x0293;

StreamRecord record(uint16_t sid, const QByteArray& data)
{
    return StreamRecord{sid, data, {int(data.size())}, 0};
}

// Adds the two bold fonts after the last font; returns the index of the
// first (the second follows it).
uint16_t addFonts(BiffBook& book)
{
    // With no font record, last stays -1 and both fonts go first. With four existing fonts, the
    // 10-point font is the fifth record, index 5, and the 12-point font follows as index 6.
    qsizetype last = -1;
    int count = 0;
    for (qsizetype i = 0; i < book.globals.size(); ++i)
        if (book.globals[i].sid == kFont) {
            last = i;
            ++count;
        }
    book.globals.insert(last + 1, record(kFont, arialFontData(10, true)));
    book.globals.insert(last + 2, record(kFont, arialFontData(12, true)));
    // Font index 4 does not exist: the fifth record is index 5.
    return uint16_t(count >= 4 ? count + 1 : count);
}

struct Looks {
    bool bold = false;
    bool title = false;
    bool wrap = false;
    bool operator<(const Looks& o) const
    {
        return std::tie(bold, title, wrap) < std::tie(o.bold, o.title, o.wrap);
    }
};

class XfMaker {
public:
    XfMaker(BiffBook& book, uint16_t boldFont)
        : book_(book)
        , boldFont_(boldFont)
    {
        for (const StreamRecord& r : book_.globals)
            if (r.sid == XfRecord::kSid)
                xfs_.append(XfRecord::read(r));
    }

    // The cell format that gives `base` these looks.
    uint16_t xfFor(uint16_t base, const Looks& looks)
    {
        // Results are cached by base format and looks, so cells sharing both share one new format.
        // An unknown base falls back to format 15. Bytes 0 and 1 take the font index, low byte
        // first, and title picks the 12-point font. The new index is the count of formats read
        // plus those already made, which matches where insert puts them.
        const auto key = std::make_pair(base, looks);
        if (const auto it = made_.find(key); it != made_.end())
            return it->second;
        XfRecord xf = xfs_.value(base, xfs_.value(15));
        QByteArray& b = xf.bytes;
        if (looks.bold || looks.title) {
            const uint16_t font = looks.title ? uint16_t(boldFont_ + 1) : boldFont_;
            b[0] = char(font & 0xFF);
            b[1] = char(font >> 8);
        }
        if (looks.wrap)
            b[6] = char((uint8_t(b[6]) & 0x07) | 0x08); // wrapped, top aligned
        b[9] = char(uint8_t(b[9]) | 0x1C);              // number, font, alignment of its own
        const uint16_t index = uint16_t(xfs_.size() + added_.size());
        added_.append(record(XfRecord::kSid, xf.serialize()));
        made_[key] = index;
        return index;
    }

    // Puts the new formats right after the last existing one, in the order they were made. With no
    // format record, they go after the first global record.
    void insert()
    {
        qsizetype last = 0;
        for (qsizetype i = 0; i < book_.globals.size(); ++i)
            if (book_.globals[i].sid == XfRecord::kSid)
                last = i;
        for (qsizetype i = 0; i < added_.size(); ++i)
            book_.globals.insert(last + 1 + i, added_[i]);
    }

private:
    BiffBook& book_;
    uint16_t boldFont_;
    QList<XfRecord> xfs_;
    QList<StreamRecord> added_;
    std::map<std::pair<uint16_t, Looks>, uint16_t> made_;
};

// Looks from all ranges are merged per cell first, so each cell gets a single format derived from
// its own base format. Positions with no cell record are skipped, and money and coefficient play
// no part here.
void applyLooks(const SheetSource& described, BiffSheet& sheet, XfMaker& xfs)
{
    // The last range naming a cell adds to what earlier ones gave.
    std::map<std::pair<int, int>, Looks> looksOf;
    for (const StyleRange& range : described.styles) {
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            for (int col = range.firstColumn; col <= range.lastColumn; ++col) {
                if (!sheet.cell(row, col))
                    continue;
                Looks& looks = looksOf[{row, col}];
                looks.bold = looks.bold || range.looks.contains(QStringLiteral("bold"));
                looks.title = looks.title || range.looks.contains(QStringLiteral("title"));
                looks.wrap = looks.wrap || range.looks.contains(QStringLiteral("wrap"));
            }
        }
    }
    for (const auto& [at, looks] : looksOf) {
        if (!looks.bold && !looks.title && !looks.wrap)
            continue;
        sheet::biff::BiffCell* cell = sheet.cell(at.first, at.second);
        cell->xf = xfs.xfFor(cell->xf, looks);
    }
}

QByteArray u16(uint16_t v)
{
    ByteWriter w;
    w.u16(v);
    return w.take();
}

QByteArray f64(double v)
{
    ByteWriter w;
    w.f64(v);
    return w.take();
}

QByteArray headerText(const QString& text)
{
    ByteWriter w;
    if (!text.isEmpty())
        w.longString(text);
    return w.take();
}

// A4 portrait, one page wide and as many pages long as it takes.
QByteArray a4Setup()
{
    ByteWriter w;
    w.u16(9);      // A4
    w.u16(100);    // scale (the fitting decides)
    w.u16(1);      // first page number
    w.u16(1);      // one page wide
    w.u16(0);      // any number of pages long
    w.u16(0x0002); // portrait; paper and orientation valid
    w.u16(600);
    w.u16(600);
    w.f64(0.3);    // header margin, inches
    w.f64(0.3);    // footer margin
    w.u16(1);      // copies
    return w.take();
}

// Margins are given in cm and written in inches, so 2 cm becomes about 0.787. Fitting sets a flag
// in each two-byte WsBool record and adds the A4 page setup after the margins.
void applyPrint(const PrintSetup& print, BiffSheet& sheet)
{
    const auto put = [&sheet](uint16_t sid, const QByteArray& data) { sheet.put(sid, data, false, kDefColWidth); };
    if (!print.header.isEmpty())
        put(0x0014, headerText(print.header));
    if (!print.footer.isEmpty())
        put(0x0015, headerText(print.footer));
    if (print.a4FitWidth) {
        put(0x0083, u16(1)); // centred on the page
        for (StreamRecord& r : sheet.before)
            if (r.sid == kWsBool && r.data.size() == 2)
                r.data[1] = char(uint8_t(r.data[1]) | 0x01); // fit to pages
    }
    if (print.margins.size() == 4) {
        const uint16_t sids[] = {0x0026, 0x0027, 0x0028, 0x0029};
        for (int i = 0; i < 4; ++i)
            put(sids[i], f64(print.margins[size_t(i)] / 2.54));
    }
    if (print.a4FitWidth)
        put(0x00A1, a4Setup());
}

} // namespace

// Sheets are matched by position, up to the shorter of the two lists.
void writeWorkbook(const WorkbookSource& source, const sheet::Workbook& workbook, const QString& fileName,
                   const QString& password)
{
    sheet::biff::Diagnostics diagnostics;
    BiffBook book = sheet::biff::BookReader::read(sheet::biff::XlsFile().saveBytes(workbook), QString(), diagnostics);
    XfMaker xfs(book, addFonts(book));
    for (std::size_t i = 0; i < source.sheets.size() && i < book.sheets.size(); ++i) {
        applyLooks(source.sheets[i], book.sheets[i], xfs);
        applyPrint(source.sheets[i].print, book.sheets[i]);
    }
    xfs.insert();
    // Read back and written with the password; the records stay as made.
    sheet::Workbook back;
    sheet::biff::XlsFile file;
    file.loadBytes(sheet::biff::BookWriter::write(book), QString(), back);
    file.save(back, fileName, password);
}

} // namespace mkworkbook
