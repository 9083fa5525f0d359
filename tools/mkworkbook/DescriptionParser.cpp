/*
 * Turns a description file into a WorkbookSource. readDescriptionLines supplies the split lines,
 * and Parser sends each one by its first field to a directive handler or, when that field is a
 * cell reference, to onCell. The handlers append sheets, cells, blocks and tables to wb_, and most
 * lines act on the most recent sheet, so a sheet line must come before them. After the last line,
 * finish lays out the price and lookup tables as cells, turns absent-if texts into formulas,
 * replaces {id.field} placeholders with cell references and checks the functions called. taken_
 * records every occupied cell of each sheet, so no cell can be given twice, whether by a line or
 * by a laid-out table.
 */
#include "DescriptionParser.h"

#include "CellReference.h"
#include "DescriptionError.h"
#include "DescriptionLines.h"
#include "FormulaCheck.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <functional>

namespace mkworkbook {

namespace {

// Matches {id.field}, with the id in the characters newTableId allows and the field in lower-case
// letters only. So {T1.From} is left unmatched and is later refused as a stray brace.
const QString kPlaceholderPattern = QStringLiteral("\\{([A-Za-z0-9_]+)\\.([a-z]+)\\}");

// The text written into the source column of table rows for each origin. The empty return is
// reached only for a value outside the three enumerators.
QString originText(Origin origin)
{
    switch (origin) {
    case Origin::Public:
        return QStringLiteral("МРР-3.2.79.02-14");
    case Origin::Sample:
        return QStringLiteral("образец, заменяется при установке");
    case Origin::Assumption:
        return QStringLiteral("допущение: продолжение опубликованной таблицы");
    }
    return {};
}

// Makes a formula string literal by doubling inner quotes: a"b becomes "a""b".
QString quoted(const QString& text)
{
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Holds the workbook being built and the lookup state beside it. One instance parses one file,
// since parse moves wb_ out.
class Parser {
public:
    // Lines are handled in file order, and the checks rely on it: a range needs its prices line
    // above it, an item needs its lookup, and every cell, column, style, print, block and table
    // line needs a sheet.
    WorkbookSource parse(const QString& fileName)
    {
        for (const DescriptionLine& line : readDescriptionLines(fileName))
            handle(line);
        finish();
        return std::move(wb_);
    }

private:
    using Handler = void (Parser::*)(const DescriptionLine&);

    // Directive names are tried before cell references, so a first field such as item is always a
    // directive. Anything else must parse as a cell, or the line is refused.
    void handle(const DescriptionLine& line)
    {
        static const QHash<QString, Handler> directives = {
            {QStringLiteral("workbook"), &Parser::onWorkbook}, {QStringLiteral("option"), &Parser::onOption},
            {QStringLiteral("sheet"), &Parser::onSheet},       {QStringLiteral("column"), &Parser::onColumn},
            {QStringLiteral("block"), &Parser::onBlock},       {QStringLiteral("prices"), &Parser::onPrices},
            {QStringLiteral("range"), &Parser::onRange},       {QStringLiteral("lookup"), &Parser::onLookup},
            {QStringLiteral("item"), &Parser::onItem},         {QStringLiteral("style"), &Parser::onStyle},
            {QStringLiteral("print"), &Parser::onPrint},
        };
        const auto it = directives.find(line.fields.front());
        if (it != directives.end()) {
            (this->*it.value())(line);
            return;
        }
        CellPosition position;
        if (!parseCellReference(line.fields.front(), position))
            throw DescriptionError(line.where, QStringLiteral("unknown line: ") + line.fields.front());
        onCell(line, position);
    }

    // The count includes the directive name, but the message counts only the fields after it:
    // expectFields(line, 3) on a four-field line reports "takes 2 fields, not 3".
    static void expectFields(const DescriptionLine& line, qsizetype count)
    {
        if (line.fields.size() != count)
            throw DescriptionError(line.where, QStringLiteral("%1 takes %2 fields, not %3")
                                                   .arg(line.fields.front())
                                                   .arg(count - 1)
                                                   .arg(line.fields.size() - 1));
    }

    static double number(const QString& text, const QString& where)
    {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            throw DescriptionError(where, QStringLiteral("not a number: ") + text);
        return value;
    }

    // Used for chapters and 1-based row numbers, so zero and negatives are refused.
    static int wholeNumber(const QString& text, const QString& where)
    {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < 1)
            throw DescriptionError(where, QStringLiteral("not a positive whole number: ") + text);
        return value;
    }

    static CellPosition anchor(const QString& text, const QString& where)
    {
        CellPosition position;
        if (!parseCellReference(text, position))
            throw DescriptionError(where, QStringLiteral("not a cell: ") + text);
        return position;
    }

    // Matching is exact and case-sensitive, so Public is refused.
    static Origin origin(const QString& text, const QString& where)
    {
        if (text == QLatin1String("public"))
            return Origin::Public;
        if (text == QLatin1String("sample"))
            return Origin::Sample;
        if (text == QLatin1String("assumption"))
            return Origin::Assumption;
        throw DescriptionError(where, QStringLiteral("origin is public, sample or assumption, not ") + text);
    }

    // The index of the last sheet line seen; every line after it, up to the next sheet line,
    // belongs to that sheet.
    int currentSheet(const QString& where) const
    {
        if (wb_.sheets.empty())
            throw DescriptionError(where, QStringLiteral("no sheet started"));
        return int(wb_.sheets.size()) - 1;
    }

    void onWorkbook(const DescriptionLine& line)
    {
        expectFields(line, 2);
        wb_.title = line.fields[1];
    }

    // absent-rows is the only option. Turning it on enables the absent-if wrapping and block
    // marking done in finish.
    void onOption(const DescriptionLine& line)
    {
        expectFields(line, 3);
        if (line.fields[1] != QLatin1String("absent-rows"))
            throw DescriptionError(line.where, QStringLiteral("unknown option: ") + line.fields[1]);
        if (line.fields[2] != QLatin1String("on") && line.fields[2] != QLatin1String("off"))
            throw DescriptionError(line.where, QStringLiteral("absent-rows is on or off"));
        wb_.absentRows = line.fields[2] == QLatin1String("on");
    }

    // Sheet names must be unique and non-empty. taken_ grows alongside sheets, so its index always
    // matches the sheet index.
    void onSheet(const DescriptionLine& line)
    {
        expectFields(line, 2);
        for (const SheetSource& sheet : wb_.sheets)
            if (sheet.name == line.fields[1])
                throw DescriptionError(line.where, QStringLiteral("a second sheet named ") + line.fields[1]);
        if (line.fields[1].isEmpty())
            throw DescriptionError(line.where, QStringLiteral("a sheet needs a name"));
        wb_.sheets.push_back({line.fields[1], {}, {}, {}, {}});
        taken_.emplace_back();
    }

    // A width may be followed only by the word hidden. With more than three fields, exactly four
    // are required, so a fifth field is refused. The letter gets 1 appended so the cell parser
    // yields its column; B becomes B1.
    void onColumn(const DescriptionLine& line)
    {
        expectFields(line, line.fields.size() > 3 ? 4 : 3);
        const int sheet = currentSheet(line.where);
        const CellPosition position = anchor(line.fields[1] + QStringLiteral("1"), line.where);
        const double width = number(line.fields[2], line.where);
        if (width <= 0 || width > 255)
            throw DescriptionError(line.where, QStringLiteral("a column width lies between 0 and 255"));
        bool hidden = false;
        if (line.fields.size() > 3) {
            if (line.fields[3] != QLatin1String("hidden"))
                throw DescriptionError(line.where, QStringLiteral("a column is only hidden: ") + line.fields[3]);
            hidden = true;
        }
        wb_.sheets[size_t(sheet)].columns.push_back({position.column, width, hidden});
    }

    // A range without a colon names one cell, because front and back of the split are then the
    // same. Looks are blank-separated and must be known; of them, applyLooks acts on bold, title
    // and wrap.
    void onStyle(const DescriptionLine& line)
    {
        expectFields(line, 3);
        const int sheet = currentSheet(line.where);
        const QStringList corners = line.fields[1].split(u':');
        const CellPosition first = anchor(corners.front(), line.where);
        const CellPosition last = anchor(corners.back(), line.where);
        static const QStringList known = {QStringLiteral("bold"), QStringLiteral("title"), QStringLiteral("wrap"),
                                          QStringLiteral("money"), QStringLiteral("coefficient")};
        const QStringList looks = line.fields[2].split(u' ', Qt::SkipEmptyParts);
        for (const QString& look : looks)
            if (!known.contains(look))
                throw DescriptionError(line.where, QStringLiteral("unknown style: ") + look);
        wb_.sheets[size_t(sheet)].styles.push_back({first.row, last.row, first.column, last.column, looks});
    }

    // The first check turns a line with no setting into the usual field-count error before
    // fields[1] is read; each setting then checks its own count. Margins replace any given before,
    // in left, right, top, bottom order. title-row is stored 0-based, so title-row | 3 gives 2.
    void onPrint(const DescriptionLine& line)
    {
        if (line.fields.size() < 2)
            expectFields(line, 2);
        PrintSetup& print = wb_.sheets[size_t(currentSheet(line.where))].print;
        const QString& what = line.fields[1];
        if (what == QLatin1String("a4-fit-width")) {
            expectFields(line, 2);
            print.a4FitWidth = true;
        } else if (what == QLatin1String("margins")) {
            expectFields(line, 6);
            print.margins.clear();
            for (int i = 2; i < 6; ++i)
                print.margins.push_back(number(line.fields[i], line.where));
        } else if (what == QLatin1String("title-row")) {
            expectFields(line, 3);
            print.titleRow = int(number(line.fields[2], line.where)) - 1;
        } else if (what == QLatin1String("header") || what == QLatin1String("footer")) {
            expectFields(line, 3);
            (what == QLatin1String("header") ? print.header : print.footer) = line.fields[2];
        } else {
            throw DescriptionError(line.where, QStringLiteral("unknown print setting: ") + what);
        }
    }

    // Rows are given 1-based and stored 0-based, so block | 3 | 10 | 12 covers rows 9 to 11.
    // Chapters are unique, and two blocks on one sheet may not share a row; rows 9 to 11 and 11 to
    // 14 overlap at 11.
    void onBlock(const DescriptionLine& line)
    {
        expectFields(line, 4);
        const ChapterBlock block{wholeNumber(line.fields[1], line.where), currentSheet(line.where),
                                 wholeNumber(line.fields[2], line.where) - 1,
                                 wholeNumber(line.fields[3], line.where) - 1};
        if (block.lastRow < block.firstRow)
            throw DescriptionError(line.where, QStringLiteral("a block ends before it begins"));
        for (const ChapterBlock& other : wb_.blocks) {
            if (other.chapter == block.chapter)
                throw DescriptionError(line.where, QStringLiteral("a second block of chapter %1").arg(block.chapter));
            if (other.sheet == block.sheet && other.firstRow <= block.lastRow && block.firstRow <= other.lastRow)
                throw DescriptionError(line.where, QStringLiteral("overlaps the block of chapter %1").arg(other.chapter));
        }
        wb_.blocks.push_back(block);
    }

    // The anchor is the table's top-left cell. Ranges arrive later through onRange, and the cells
    // are written only in layOutTables.
    void onPrices(const DescriptionLine& line)
    {
        expectFields(line, 6);
        newTableId(line.fields[1], line.where);
        const CellPosition at = anchor(line.fields[2], line.where);
        wb_.prices.push_back({line.fields[1], line.fields[3], line.fields[4], line.fields[5],
                              currentSheet(line.where), at.row, at.column, {}});
    }

    // Ranges must join end to end in the order given, for example 0 to 100, then 100 to 500, then
    // 500 with "-" as an open end. Any range after an open one is refused here because its
    // predecessor has no end, so only the last range can be open. The word fixed leaves b empty.
    void onRange(const DescriptionLine& line)
    {
        expectFields(line, 7);
        PriceTable& table = priceTable(line.fields[1], line.where);
        PriceRange range;
        range.from = number(line.fields[2], line.where);
        if (line.fields[3] != QLatin1String("-"))
            range.to = number(line.fields[3], line.where);
        range.a = number(line.fields[4], line.where);
        if (line.fields[5] != QLatin1String("fixed"))
            range.b = number(line.fields[5], line.where);
        range.origin = origin(line.fields[6], line.where);
        if (range.to && *range.to <= range.from)
            throw DescriptionError(line.where, QStringLiteral("a range ends before it begins"));
        if (!table.ranges.empty()) {
            const PriceRange& last = table.ranges.back();
            if (!last.to || *last.to != range.from)
                throw DescriptionError(line.where, QStringLiteral("a range must begin where the one before ends"));
        }
        table.ranges.push_back(range);
    }

    // The id comes from the same set as price-table ids, so a lookup and a price table never share
    // an id, and their placeholder names stay distinct.
    void onLookup(const DescriptionLine& line)
    {
        expectFields(line, 4);
        newTableId(line.fields[1], line.where);
        const CellPosition at = anchor(line.fields[2], line.where);
        wb_.lookups.push_back({line.fields[1], line.fields[3], currentSheet(line.where), at.row, at.column, {}});
    }

    // Finds the lookup with that id wherever it was declared. Keys are compared exactly, so only a
    // key repeated character for character is refused.
    void onItem(const DescriptionLine& line)
    {
        expectFields(line, 5);
        LookupTable* table = nullptr;
        for (LookupTable& t : wb_.lookups)
            if (t.id == line.fields[1])
                table = &t;
        if (!table)
            throw DescriptionError(line.where, QStringLiteral("no lookup ") + line.fields[1]);
        for (const LookupItem& item : table->items)
            if (item.key == line.fields[2])
                throw DescriptionError(line.where, QStringLiteral("a second item ") + quoted(line.fields[2]));
        table->items.push_back(
            {line.fields[2], number(line.fields[3], line.where), origin(line.fields[4], line.where)});
    }

    // Fields after the value are attributes. absent-if is allowed only on a text cell in column B
    // (column index 1), the column that markEmptyBlockRows fills. The cell is then placed on the
    // current sheet through the clash check.
    void onCell(const DescriptionLine& line, const CellPosition& position)
    {
        if (line.fields.size() < 3)
            throw DescriptionError(line.where, QStringLiteral("a cell takes a kind and a value"));
        CellSource cell;
        cell.row = position.row;
        cell.column = position.column;
        cell.where = line.where;
        const QString& kind = line.fields[1];
        const QString& value = line.fields[2];
        if (kind == QLatin1String("text")) {
            cell.kind = CellKind::Text;
            cell.text = value;
        } else if (kind == QLatin1String("input-text")) {
            cell.kind = CellKind::InputText;
            cell.text = value;
        } else if (kind == QLatin1String("number") || kind == QLatin1String("input")) {
            cell.kind = kind == QLatin1String("number") ? CellKind::Number : CellKind::Input;
            cell.number = number(value, line.where);
        } else if (kind == QLatin1String("formula")) {
            if (!value.startsWith(u'=') || value.size() < 2)
                throw DescriptionError(line.where, QStringLiteral("a formula begins with ="));
            cell.kind = CellKind::Formula;
            cell.text = value;
        } else {
            throw DescriptionError(line.where, QStringLiteral("unknown cell kind: ") + kind);
        }
        for (qsizetype i = 3; i < line.fields.size(); ++i)
            attribute(cell, line.fields[i], line.where);
        if (!cell.absentIf.isEmpty() && (cell.kind != CellKind::Text || cell.column != 1))
            throw DescriptionError(line.where, QStringLiteral("absent-if belongs to a text in column B"));
        addCell(currentSheet(line.where), std::move(cell));
    }

    // A field without a colon, or with nothing after it, is refused. The name before the colon
    // must be format or absent-if, and a repeated name overrides the earlier value.
    static void attribute(CellSource& cell, const QString& field, const QString& where)
    {
        const qsizetype colon = field.indexOf(u':');
        const QString name = field.left(colon).trimmed();
        const QString value = field.mid(colon + 1).trimmed();
        if (colon < 0 || value.isEmpty())
            throw DescriptionError(where, QStringLiteral("an attribute reads name: value"));
        if (name == QLatin1String("format"))
            cell.format = value;
        else if (name == QLatin1String("absent-if"))
            cell.absentIf = value;
        else
            throw DescriptionError(where, QStringLiteral("unknown attribute: ") + name);
    }

    // The key keeps the row above the low 16 bits and the column below them, so row 4, column 1
    // gives 262145. The error names the place where the cell was first given.
    void addCell(int sheet, CellSource cell)
    {
        const qint64 key = (qint64(cell.row) << 16) | cell.column;
        auto& taken = taken_[size_t(sheet)];
        const auto it = taken.find(key);
        if (it != taken.end())
            throw DescriptionError(cell.where, cellName(cell.row, cell.column) +
                                                   QStringLiteral(" is already given at ") + it.value());
        taken.insert(key, cell.where);
        wb_.sheets[size_t(sheet)].cells.push_back(std::move(cell));
    }

    // Ids may use only letters, digits and _, the characters kPlaceholderPattern accepts. One set
    // serves both prices and lookups.
    void newTableId(const QString& id, const QString& where)
    {
        static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]+$"));
        if (!valid.match(id).hasMatch())
            throw DescriptionError(where, QStringLiteral("a table id is made of letters, digits and _"));
        if (tableIds_.contains(id))
            throw DescriptionError(where, QStringLiteral("a second table ") + id);
        tableIds_.insert(id);
    }

    // Finds a table declared by an earlier prices line, so a range line cannot come before its
    // table.
    PriceTable& priceTable(const QString& id, const QString& where)
    {
        for (PriceTable& table : wb_.prices)
            if (table.id == id)
                return table;
        throw DescriptionError(where, QStringLiteral("no price table ") + id);
    }

    // Column of cells from first to last row, as an absolute reference.
    struct Area {
        int sheet;
        int firstRow;
        int lastRow;
        int column;
    };

    // A repeated name would overwrite, but table ids are unique, so each name is set once.
    void reference(const QString& name, const Area& area)
    {
        references_.insert(name, area);
    }

    // Each price table writes its title at the anchor, a six-column header on the next row and one
    // row per range below. For anchor B5 with three ranges, that gives the title in B5, the header
    // in B6:G6 and the ranges in sheet rows 7 to 9. from, to, a and b then name rows 7 to 9 of
    // their columns, min names the first from cell and max the last to cell. Lookups follow the
    // same shape with three columns and the names key and value. Every cell goes through addCell,
    // so a table laid over a described cell is an error.
    void layOutTables()
    {
        for (const PriceTable& t : wb_.prices) {
            const QString where = QStringLiteral("table ") + t.id;
            if (t.ranges.empty())
                throw DescriptionError(where, QStringLiteral("has no ranges"));
            const int first = t.row + 2;
            const int last = first + int(t.ranges.size()) - 1;
            text(t.sheet, t.row, t.column, t.title + QStringLiteral(" (X — ") + t.quantity + u')', where);
            const QStringList header = {QStringLiteral("X свыше"), QStringLiteral("X до"), QStringLiteral("a, руб."),
                                        QStringLiteral("b, ") + t.unit, QStringLiteral("Источник"),
                                        QStringLiteral("Примечание")};
            for (int i = 0; i < header.size(); ++i)
                text(t.sheet, t.row + 1, t.column + i, header[i], where);
            for (size_t i = 0; i < t.ranges.size(); ++i) {
                const PriceRange& r = t.ranges[i];
                const int row = first + int(i);
                value(t.sheet, row, t.column, r.from, where);
                if (r.to)
                    value(t.sheet, row, t.column + 1, *r.to, where);
                else if (i + 1 < t.ranges.size())
                    throw DescriptionError(where, QStringLiteral("only the last range may be open"));
                value(t.sheet, row, t.column + 2, r.a, where);
                // A fixed price still writes 0 in the b column and adds a note two columns to the
                // right.
                value(t.sheet, row, t.column + 3, r.b.value_or(0), where);
                text(t.sheet, row, t.column + 4, originText(r.origin), where);
                if (!r.b)
                    text(t.sheet, row, t.column + 5, QStringLiteral("цена фиксированная"), where);
            }
            const QString id = t.id + u'.';
            reference(id + QStringLiteral("from"), {t.sheet, first, last, t.column});
            reference(id + QStringLiteral("to"), {t.sheet, first, last, t.column + 1});
            reference(id + QStringLiteral("a"), {t.sheet, first, last, t.column + 2});
            reference(id + QStringLiteral("b"), {t.sheet, first, last, t.column + 3});
            reference(id + QStringLiteral("min"), {t.sheet, first, first, t.column});
            reference(id + QStringLiteral("max"), {t.sheet, last, last, t.column + 1});
        }
        for (const LookupTable& t : wb_.lookups) {
            const QString where = QStringLiteral("lookup ") + t.id;
            if (t.items.empty())
                throw DescriptionError(where, QStringLiteral("has no items"));
            text(t.sheet, t.row, t.column, t.title, where);
            const QStringList header = {QStringLiteral("Значение"), QStringLiteral("Коэффициент"),
                                        QStringLiteral("Источник")};
            for (int i = 0; i < header.size(); ++i)
                text(t.sheet, t.row + 1, t.column + i, header[i], where);
            const int first = t.row + 2;
            for (size_t i = 0; i < t.items.size(); ++i) {
                text(t.sheet, first + int(i), t.column, t.items[i].key, where);
                value(t.sheet, first + int(i), t.column + 1, t.items[i].value, where);
                text(t.sheet, first + int(i), t.column + 2, originText(t.items[i].origin), where);
            }
            const int last = first + int(t.items.size()) - 1;
            reference(t.id + QStringLiteral(".key"), {t.sheet, first, last, t.column});
            reference(t.id + QStringLiteral(".value"), {t.sheet, first, last, t.column + 1});
        }
    }

    // Places a text through the same clash check used for described cells. The kind is left as
    // CellSource initialises it.
    void text(int sheet, int row, int column, const QString& content, const QString& where)
    {
        CellSource cell;
        cell.row = row;
        cell.column = column;
        cell.text = content;
        cell.where = where;
        addCell(sheet, std::move(cell));
    }

    void value(int sheet, int row, int column, double number, const QString& where)
    {
        CellSource cell;
        cell.row = row;
        cell.column = column;
        cell.kind = CellKind::Number;
        cell.number = number;
        cell.where = where;
        addCell(sheet, std::move(cell));
    }

    // The sheet name is added only for an area on another sheet, quoted and with its quotes
    // doubled, so It's becomes 'It''s'!. A single-row area gives one cell; otherwise it gives
    // first:last.
    QString referenceText(const Area& area, int fromSheet) const
    {
        QString text;
        if (area.sheet != fromSheet)
            text = u'\'' + QString(wb_.sheets[size_t(area.sheet)].name).replace(u'\'', QStringLiteral("''")) +
                   QStringLiteral("'!");
        text += absoluteCellName(area.firstRow, area.column);
        if (area.lastRow != area.firstRow)
            text += u':' + absoluteCellName(area.lastRow, area.column);
        return text;
    }

    // Copies the text between matches and replaces each placeholder with its reference; an unknown
    // name throws. Any brace left afterwards, as from {T1.A} or a lone }, is refused, so a formula
    // cannot otherwise contain braces.
    QString resolve(const QString& formula, int sheet, const QString& where) const
    {
        static const QRegularExpression placeholder(kPlaceholderPattern);
        QString result;
        qsizetype done = 0;
        for (auto it = placeholder.globalMatch(formula); it.hasNext();) {
            const auto m = it.next();
            const QString name = m.captured(1) + u'.' + m.captured(2);
            const auto found = references_.find(name);
            if (found == references_.end())
                throw DescriptionError(where, QStringLiteral("no table column {") + name + u'}');
            result += formula.mid(done, m.capturedStart() - done) + referenceText(found.value(), sheet);
            done = m.capturedEnd();
        }
        result += formula.mid(done);
        if (result.contains(u'{') || result.contains(u'}'))
            throw DescriptionError(where, QStringLiteral("a brace that names no table column"));
        return result;
    }

    // The order matters. Tables are laid out first, so references_ is filled before resolve runs
    // and their cells are taken before blocks are marked. absent-if wrapping comes before resolve,
    // so placeholders in the condition are replaced too. The absent texts are added only after the
    // loop, because addCell pushes onto the cells vector being iterated.
    void finish()
    {
        if (wb_.sheets.empty())
            throw DescriptionError({}, QStringLiteral("the description has no sheet"));
        layOutTables();
        for (size_t s = 0; s < wb_.sheets.size(); ++s) {
            for (CellSource& cell : wb_.sheets[s].cells) {
                // With condition B3=0 and text Roof, the cell becomes
                // =IF(B3=0,"<kAbsentText>","Roof") as a formula, and it is then resolved and
                // checked like any other.
                if (wb_.absentRows && !cell.absentIf.isEmpty()) {
                    cell.text = QStringLiteral("=IF(%1,%2,%3)").arg(cell.absentIf, quoted(kAbsentText), quoted(cell.text));
                    cell.kind = CellKind::Formula;
                }
                if (cell.kind != CellKind::Formula)
                    continue;
                cell.text = resolve(cell.text, int(s), cell.where);
                // Calls are checked after resolving, so a sheet name brought in by a reference
                // sits inside quotes and is not taken for a call. Names are already upper-case
                // from calledFunctions.
                for (const QString& name : calledFunctions(cell.text))
                    if (!allowedFunctions().contains(name))
                        throw DescriptionError(cell.where, QStringLiteral("the function %1 is not available").arg(name));
            }
        }
        if (wb_.absentRows)
            markEmptyBlockRows();
    }

    // Looks for column B (index 1) in taken_, which holds both described cells and laid-out
    // tables, so a row that already has anything in B is left alone.
    void markEmptyBlockRows()
    {
        for (const ChapterBlock& block : wb_.blocks) {
            for (int row = block.firstRow; row <= block.lastRow; ++row) {
                if (!taken_[size_t(block.sheet)].contains((qint64(row) << 16) | 1))
                    text(block.sheet, row, 1, kAbsentText, QStringLiteral("block %1").arg(block.chapter));
            }
        }
    }

    WorkbookSource wb_;
    std::vector<QHash<qint64, QString>> taken_; // per sheet: cell -> where it was given
    QSet<QString> tableIds_;
    QHash<QString, Area> references_; // "T1.from" -> the cells it names
};

} // namespace

// Searches the sheet's cells one by one. A bad sheet index, an unparsable reference or an empty
// position gives nullptr. The pointer stays valid only until that sheet's cells change.
const CellSource* WorkbookSource::cell(int sheet, const QString& reference) const
{
    CellPosition position;
    if (sheet < 0 || size_t(sheet) >= sheets.size() || !parseCellReference(reference, position))
        return nullptr;
    for (const CellSource& c : sheets[size_t(sheet)].cells)
        if (c.row == position.row && c.column == position.column)
            return &c;
    return nullptr;
}

// A fresh Parser is made for each call, since parse moves the built workbook out of it.
WorkbookSource parseWorkbookDescription(const QString& fileName)
{
    return Parser().parse(fileName);
}

} // namespace mkworkbook
