/*
 * Gathers what a sheet says about printing from two places. The workbook's built-in, sheet-scoped
 * names Print_Area and Print_Titles give the area and the repeated rows. The sheet's raw HEADER,
 * FOOTER, margin and SETUP records give the text, margins, paper and orientation. A record that
 * fails to parse is skipped, and fixed defaults fill anything missing. headerText separately
 * expands Excel's header codes into left, centre and right text for one page.
 */
#include "PageSetup.h"

#include "platform/format/DateText.h"
#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/biff/stream/ByteReader.h"
#include "platform/sheet/model/Workbook.h"

#include <QDate>
#include <QTime>

namespace lisdor {
namespace {

constexpr std::uint16_t kHeaderSid = 0x0014;
constexpr std::uint16_t kFooterSid = 0x0015;
constexpr std::uint16_t kLeftMarginSid = 0x0026;
constexpr std::uint16_t kRightMarginSid = 0x0027;
constexpr std::uint16_t kTopMarginSid = 0x0028;
constexpr std::uint16_t kBottomMarginSid = 0x0029;
constexpr std::uint16_t kSetupSid = 0x00A1;
constexpr double kMillimetresPerInch = 25.4;

// The first reference of a name's formula (a union lists several).
const sheet::formula::Node* firstReference(const sheet::formula::Node& node, bool wholeRows)
{
    // The search is depth-first and checks a node before its children. With wholeRows it accepts
    // only references that span whole rows, so a Print_Titles union of columns and rows yields the
    // rows part.
    if (node.kind == sheet::formula::NodeKind::Reference && (!wholeRows || node.ref.wholeRows))
        return &node;
    for (const sheet::formula::Node& child : node.children)
        if (const auto* found = firstReference(child, wholeRows))
            return found;
    return nullptr;
}

// Only built-in names scoped to this sheet match, compared case-insensitively; the first in the
// workbook's order wins.
const sheet::DefinedName* builtIn(const sheet::Workbook& workbook, int sheet, QStringView name)
{
    for (const sheet::DefinedName& n : workbook.names())
        if (n.builtIn && n.scopeSheet == sheet && n.name.compare(name, Qt::CaseInsensitive) == 0)
            return &n;
    return nullptr;
}

// The first record of the kind decides. An empty record means no text, and a record whose string
// fails to parse is skipped for the next one.
QString textRecord(const sheet::biff::XlsFile& file, int sheet, std::uint16_t sid)
{
    for (const QByteArray& r : file.sheetRecords(sheet, sid)) {
        if (r.isEmpty())
            return {};
        try {
            sheet::biff::ByteReader in(r, "HEADER");
            return in.longString();
        } catch (const std::exception&) {
        }
    }
    return {};
}

// The first record holding at least 0 and under 10 inches wins, converted to millimetres: 0.5 inch
// gives 12.7. Values outside that range fall through to the next record and then to the default.
std::optional<double> marginRecord(const sheet::biff::XlsFile& file, int sheet, std::uint16_t sid)
{
    for (const QByteArray& r : file.sheetRecords(sheet, sid)) {
        try {
            sheet::biff::ByteReader in(r, "MARGIN");
            const double inches = in.f64();
            if (inches >= 0 && inches < 10)
                return inches * kMillimetresPerInch;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

QPageLayout pageOf(const sheet::biff::XlsFile& file, int sheet)
{
    // Starts at A4 portrait. Every SETUP record that parses overrides these, so the last one wins.
    QPageSize size(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    for (const QByteArray& r : file.sheetRecords(sheet, kSetupSid)) {
        try {
            sheet::biff::ByteReader in(r, "SETUP");
            const int paper = in.u16();
            in.skip(8); // scale, first page number, fit width and height
            const std::uint16_t flags = in.u16();
            if (!(flags & 0x0004)) { // the printer settings are valid
                // Only paper code 1 switches to Letter; any other code keeps the size as it was.
                if (paper == 1)
                    size = QPageSize(QPageSize::Letter);
                // The 0x0002 flag set means portrait and clear means landscape.
                orientation = (flags & 0x0002) ? QPageLayout::Portrait : QPageLayout::Landscape;
            }
        } catch (const std::exception&) {
        }
    }
    // Excel's default margins: 0.75" at the sides, 1" at the top and bottom.
    const QMarginsF margins(marginRecord(file, sheet, kLeftMarginSid).value_or(19.05),
                            marginRecord(file, sheet, kTopMarginSid).value_or(25.4),
                            marginRecord(file, sheet, kRightMarginSid).value_or(19.05),
                            marginRecord(file, sheet, kBottomMarginSid).value_or(25.4));
    // All four margins and the page use millimetres, matching the inch conversion in marginRecord.
    return QPageLayout(size, orientation, margins, QPageLayout::Millimeter);
}

} // namespace

PageSetup PageSetup::read(const sheet::Workbook& workbook, const sheet::biff::XlsFile& file, int sheet)
{
    PageSetup s;
    if (const auto* name = builtIn(workbook, sheet, u"Print_Area"))
        if (const auto* ref = firstReference(name->formula, false)) {
            // Normalising puts the top-left corner first even if the name stores the range
            // reversed. A range with an invalid corner leaves no area.
            const sheet::CellRange r = sheet::CellRange{{ref->ref.first.col, ref->ref.first.row},
                                                        {ref->ref.last.col, ref->ref.last.row}}.normalized();
            if (r.first.isValid() && r.last.isValid())
                s.area = r;
        }
    // Only a whole-row reference counts, so a Print_Titles that repeats columns alone gives no
    // title rows.
    if (const auto* name = builtIn(workbook, sheet, u"Print_Titles"))
        if (const auto* ref = firstReference(name->formula, true))
            s.titleRows = std::pair{std::min(ref->ref.first.row, ref->ref.last.row),
                                    std::max(ref->ref.first.row, ref->ref.last.row)};
    s.page = pageOf(file, sheet);
    s.header = textRecord(file, sheet, kHeaderSid);
    s.footer = textRecord(file, sheet, kFooterSid);
    return s;
}

// Walks the codes once with a pointer to the part being filled; text before any &L, &C or &R goes
// to the centre. The character after "&" is read case-insensitively, unknown codes are dropped,
// and a lone "&" at the very end is kept as text. For example, "&LPage &P of &N" on page 2 of 5
// gives the left part "Page 2 of 5".
HeaderText headerText(const QString& codes, const HeaderFields& fields)
{
    HeaderText out;
    QString* part = &out.center;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QChar c = codes[i];
        if (c != u'&' || i + 1 >= codes.size()) {
            part->append(c);
            continue;
        }
        const QChar code = codes[++i].toUpper();
        if (code == u'L')
            part = &out.left;
        else if (code == u'C')
            part = &out.center;
        else if (code == u'R')
            part = &out.right;
        else if (code == u'P')
            part->append(QString::number(fields.page));
        else if (code == u'N')
            part->append(QString::number(fields.pages));
        else if (code == u'A')
            part->append(fields.sheet);
        else if (code == u'F')
            part->append(fields.file);
        else if (code == u'D')
            part->append(format::dateToStr(QDate::currentDate()));
        else if (code == u'T')
            part->append(QTime::currentTime().toString(QStringLiteral("HH:mm")));
        else if (code == u'&')
            part->append(u'&');
        else if (code == u'"') { // a font: &"Arial,Bold"
            // Skips the font name up to its closing quote; without one, the rest of the codes are
            // consumed.
            while (i + 1 < codes.size() && codes[++i] != u'"') {
            }
        } else if (code.isDigit()) { // a font size: &12
            // Consumes every digit of the size, so "&12Title" leaves only "Title".
            while (i + 1 < codes.size() && codes[i + 1].isDigit())
                ++i;
        }
    }
    return out;
}

} // namespace lisdor
