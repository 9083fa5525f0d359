/*
 * Describes the nine estimate chapters once, as static data. Each Chapter holds its title, its
 * quantity, base-price and cost cells, its sheet row range, and an ordered list of entries. Each
 * entry is a factor check box, a caption, a base cell or a selector, tied to a control name, a
 * field and a workbook cell. Small builders fill the common fields, and each chapterN function
 * lists its entries in screen order and then adjusts single entries. chapterTables builds the
 * vector on its first call, and chapterTable looks a chapter up by its 1-based number.
 */
#include "core/ChapterTables.h"

#include <stdexcept>

namespace chapters {

namespace {

// Builders for the rows of the tables below; each returns one entry that the
// table may adjust further.

ChapterEntry factor(int n, int screen, int k, const char* cell, double on)
{
    // For example, factor(1, 3, 3, "E33", 0.3) gives control Tab1_Ch3, field Ch3, cell E33 and
    // value 0.3.
    ChapterEntry e;
    e.kind = EntryKind::Factor;
    e.screen = screen;
    e.control = rowName(n, k);
    e.field = QStringLiteral("Ch%1").arg(k);
    e.cell = QString::fromLatin1(cell);
    e.on = on;
    return e;
}

// A factor bound to another field than its own row number.
ChapterEntry factorOn(int n, int screen, int k, int field, const char* cell, double on)
{
    ChapterEntry e = factor(n, screen, k, cell, on);
    // For example, chapter 3 row 4 bound to field 1 keeps control Tab3_Ch4 but reads field Ch1.
    e.field = QStringLiteral("Ch%1").arg(field);
    return e;
}

// A check box that lies under the first selector and writes no cell.
ChapterEntry unwritten(int n, int screen, int k)
{
    // The cell is empty and the value is 1. Because write is Never, the empty cell is not written.
    ChapterEntry e = factor(n, screen, k, "", 1);
    e.write = FactorWrite::Never;
    e.indented = true;
    return e;
}

ChapterEntry caption(int n, int screen, int k, bool indented = false)
{
    // A caption has no field and no cell; it only names the row control that selectors point to
    // through captionRow.
    ChapterEntry e;
    e.kind = EntryKind::Caption;
    e.screen = screen;
    e.control = rowName(n, k);
    e.indented = indented;
    return e;
}

ChapterEntry base(const char* cell)
{
    // A base entry sets only its cell and a value of 1. Its screen, control and field stay at
    // ChapterEntry's defaults.
    ChapterEntry e;
    e.kind = EntryKind::Base;
    e.cell = QString::fromLatin1(cell);
    e.on = 1;
    return e;
}

ChapterEntry selector(int n, int screen, int sel, SelectorKind kind, const char* field, const char* cell,
                      int captionRow, Placement placement)
{
    ChapterEntry e;
    e.kind = EntryKind::Selector;
    e.screen = screen;
    // Selector controls are numbered apart from rows. For example, n = 2 and sel = 3 give
    // Tab2_Sel3, and captionRow 12 names Tab2_Ch12.
    e.control = QStringLiteral("Tab%1_Sel%2").arg(n).arg(sel);
    e.field = QString::fromLatin1(field);
    e.cell = QString::fromLatin1(cell);
    e.selector = kind;
    e.captionRow = rowName(n, captionRow);
    e.placement = placement;
    // Frame 3 applies on every change without writing the selector first.
    const bool listWritesOnChange = n != 3;
    switch (kind) {
    case SelectorKind::Val15List:
        // A Val15 list is 330 wide on chapter 3 and 338 on every other chapter.
        e.width = n == 3 ? 330 : 338;
        e.writesOnChange = listWritesOnChange;
        e.appliesOnCloseUp = true;
        break;
    case SelectorKind::Val14List:
        e.width = 220;
        e.writesOnChange = listWritesOnChange;
        e.appliesOnCloseUp = true;
        break;
    case SelectorKind::Val13List:
        e.width = 60;
        e.selectorWrite = SelectorWrite::Unchecked;
        e.writesOnChange = listWritesOnChange;
        e.appliesOnCloseUp = true;
        break;
    // A type list keeps the default width and writesOnChange. Only its write mode and close-up
    // behaviour are set here.
    case SelectorKind::TypeList:
        e.selectorWrite = SelectorWrite::Label;
        e.appliesOnCloseUp = true;
        break;
    // A number edit is not set to apply on close-up, unlike the list kinds.
    case SelectorKind::NumberEdit:
        e.selectorWrite = SelectorWrite::Unchecked;
        e.width = 80;
        break;
    case SelectorKind::None:
        break;
    }
    return e;
}

ChapterEntry val15(int n, int screen, int sel, const char* cell, int captionRow,
                   Placement placement = Placement::Designed)
{
    // Val15 lists default to the Designed placement unless the chapter passes another.
    return selector(n, screen, sel, SelectorKind::Val15List, "Val15", cell, captionRow, placement);
}

ChapterEntry val14(int n, int screen, int sel, const char* cell, int captionRow)
{
    // Val14 lists are always placed Inline and bound to field Val14.
    return selector(n, screen, sel, SelectorKind::Val14List, "Val14", cell, captionRow, Placement::Inline);
}

ChapterEntry numberEdit(int n, int screen, int sel, const char* field, const char* cell, int captionRow,
                        const char* displayFormat, double maximum)
{
    // Stores the display format and maximum on top of the common selector fields. A maximum of 0
    // is stored as given.
    ChapterEntry e = selector(n, screen, sel, SelectorKind::NumberEdit, field, cell, captionRow, Placement::Inline);
    e.displayFormat = QString::fromLatin1(displayFormat);
    e.maximum = maximum;
    return e;
}

ChapterEntry typeList(int n, int screen, const char* field, const char* cell, QStringList labels)
{
    // A type list is always selector 1, captioned by row 1 and placed Leading, whatever screen the
    // chapter gives it.
    ChapterEntry e = selector(n, screen, 1, SelectorKind::TypeList, field, cell, 1, Placement::Leading);
    e.labels = std::move(labels);
    return e;
}

// The with overloads return a modified copy, so they can be nested to set both the write mode and
// the exclusion.
ChapterEntry with(ChapterEntry e, FactorWrite write)
{
    e.write = write;
    return e;
}

ChapterEntry with(ChapterEntry e, Exclusion exclusion)
{
    e.exclusion = exclusion;
    return e;
}

// A factor whose cell receives its own value only when an exclusive leader is off.
ChapterEntry follower(ChapterEntry e, int n, int leaderRow)
{
    // For example, in chapter 1, rows 4 and 5 follow leader Tab1_Ch3, which is written only when
    // ticked.
    e.exclusion = Exclusion::Follower;
    e.suppressedBy = rowName(n, leaderRow);
    return e;
}

Chapter header(int n, const char* title, const char* quantityCell, const char* costCell, int firstRow, int lastRow,
               int rowCount)
{
    Chapter c;
    c.number = n;
    c.title = QString::fromUtf8(title);
    c.quantityCell = QString::fromLatin1(quantityCell);
    // The base price sits in column F one row below the quantity. For example, "D14" gives "14",
    // then 15, then "F15".
    c.basePriceCell = QStringLiteral("F%1").arg(QString::fromLatin1(quantityCell).mid(1).toInt() + 1);
    c.costCell = QString::fromLatin1(costCell);
    c.firstRow = firstRow;
    c.lastRow = lastRow;
    c.rowCount = rowCount;
    return c;
}

Chapter chapter1()
{
    const int n = 1;
    // Chapter 1 uses sheet rows 13 to 48. Base E33 and factor row 3 share cell E33, and row 3
    // leads rows 4 and 5.
    Chapter c = header(n, "   Автоматическая пожарная сигнализация (АУПС)", "D14", "F48", 13, 48, 17);
    c.entries = {
        factor(n, 1, 1, "E31", 0.8),
        caption(n, 2, 2),
        val15(n, 2, 1, "E32", 2, Placement::TopOnly),
        base("E33"),
        with(with(factor(n, 3, 3, "E33", 0.3), FactorWrite::WhenTicked), Exclusion::Leader),
        follower(factor(n, 4, 4, "E34", 1.15), n, 3),
        follower(factor(n, 5, 5, "E35", 1.2), n, 3),
        factor(n, 6, 6, "E36", 1.5),
        factor(n, 7, 7, "E37", 1.3),
        factor(n, 8, 8, "E38", 1.1),
        factor(n, 9, 9, "E39", 1.2),
        factor(n, 10, 10, "E40", 1.2),
        factor(n, 11, 11, "E41", 1.3),
        factor(n, 12, 12, "E42", 1.4),
        factor(n, 13, 13, "E43", 1.3),
        factor(n, 14, 14, "E44", 1.15),
        caption(n, 15, 15),
        val14(n, 15, 2, "E45", 15),
        factor(n, 16, 16, "E46", 1.2),
        factor(n, 17, 17, "E47", 1.3),
    };
    return c;
}

Chapter chapter2()
{
    const int n = 2;
    Chapter c = header(n, "   Система оповещения  и эвакуации людей при пожаре (СОУЭ)", "D50", "F81", 49, 81, 14);
    // The type list for chapter 2 has five labels. Along with the share list, it asks for a
    // recalculation after it is applied.
    ChapterEntry type = typeList(n, 1, "Val1", "D67",
                                 {QStringLiteral("СОУЭ 1-го типа ="), QStringLiteral("СОУЭ 2-го типа ="),
                                  QStringLiteral("СОУЭ 3-го типа ="), QStringLiteral("СОУЭ 4-го типа ="),
                                  QStringLiteral("СОУЭ 5-го типа =")});
    type.recalculateAfter = true;
    ChapterEntry share = val15(n, 2, 2, "E68", 2, Placement::TopOnly);
    share.recalculateAfter = true;
    // Close-up applying is turned off here for the share and kind lists, although the builder
    // turns it on.
    share.appliesOnCloseUp = false;
    ChapterEntry kind = val14(n, 12, 3, "E78", 12);
    kind.appliesOnCloseUp = false;
    ChapterEntry percent = numberEdit(n, 8, 8, "Val2", "E74", 8, "0%", 50);
    // The percent edit shows "0%", is capped at 50 and is written in hundredths.
    percent.selectorWrite = SelectorWrite::Hundredth;
    percent.zeroFirstInReport = true;
    // Row 3 of this chapter reads field Ch2 through factorOn, while its control stays Tab2_Ch3.
    c.entries = {
        caption(n, 1, 1),
        type,
        caption(n, 2, 2, true),
        share,
        factorOn(n, 3, 3, 2, "E69", 1.3),
        factor(n, 4, 4, "E70", 1.1),
        factor(n, 5, 5, "E71", 1.2),
        factor(n, 6, 6, "E72", 1.2),
        factor(n, 7, 7, "E73", 1.3),
        caption(n, 8, 8, true),
        percent,
        factor(n, 9, 9, "E75", 1.4),
        factor(n, 10, 10, "E76", 1.3),
        factor(n, 11, 11, "E77", 1.15),
        caption(n, 12, 12, true),
        kind,
        factor(n, 13, 13, "E79", 1.2),
        factor(n, 14, 14, "E80", 1.3),
    };
    return c;
}

Chapter chapter3()
{
    const int n = 3;
    Chapter c = header(n, "   Установки охранной сигнализации (УОС)", "D83", "F112", 82, 113, 14);
    ChapterEntry lines = typeList(n, 2, "Val2", "D100",
                                  {QStringLiteral("1 рубежом защиты = "), QStringLiteral("2 рубежами защиты = "),
                                   QStringLiteral("3 рубежами защиты = ")});
    ChapterEntry share = val15(n, 3, 2, "E101", 2, Placement::TopOnly);
    // The number edit is captioned by row 3 but sits on screen 4, and its maximum is 0.
    ChapterEntry number = numberEdit(n, 4, 4, "Val1", "E102", 3, "0.########", 0);
    // A coefficient of the design brief: its fractions can be typed, as its format shows them.
    number.decimals = 8;
    // Its width of 100 overrides the builder's 80 for number edits.
    number.width = 100;
    number.selectorWrite = SelectorWrite::WhenNotEmpty;
    // Chapter 3 opens with factor row 14 on screen 1, and its other factor rows run one behind
    // their screen numbers, so screen 5 holds row 4.
    c.entries = {
        factor(n, 1, 14, "E99", 0.8),
        caption(n, 2, 1),
        lines,
        caption(n, 3, 2, true),
        share,
        caption(n, 4, 3, true),
        number,
        factorOn(n, 5, 4, 1, "E103", 1.1),
        factor(n, 6, 5, "E104", 1.2),
        factor(n, 7, 6, "E105", 1.2),
        factor(n, 8, 7, "E106", 1.3),
        factor(n, 9, 8, "E107", 1.4),
        factor(n, 10, 9, "E108", 1.3),
        factor(n, 11, 10, "E109", 1.15),
        caption(n, 12, 11, true),
        val14(n, 12, 3, "E110", 11),
        factor(n, 13, 12, "E111", 1.2),
        factor(n, 14, 13, "E112", 1.3),
    };
    return c;
}

Chapter chapter4()
{
    const int n = 4;
    Chapter c = header(n, "   Автоматические установки пожаротушения (АУПТ)", "D115", "F137", 114, 137, 14);
    c.subtitle = QStringLiteral("    газовые, порошковые, аэрозольные и другие модульные и импульсного действия");
    // Chapters 4, 6 and 8 set continuesAfterFailedQuantityPost. Chapter 4 also has a subtitle
    // line.
    c.continuesAfterFailedQuantityPost = true;
    c.entries = {
        factor(n, 1, 1, "E123", 0.6),
        unwritten(n, 2, 2),
        val15(n, 2, 1, "E124", 2),
        factor(n, 3, 3, "E125", 1.3),
        factor(n, 4, 4, "E126", 1.4),
        factor(n, 5, 5, "E127", 1.1),
        factor(n, 6, 6, "E128", 1.2),
        factor(n, 7, 7, "E129", 1.2),
        factor(n, 8, 8, "E130", 1.3),
        factor(n, 9, 9, "E131", 1.4),
        factor(n, 10, 10, "E132", 1.3),
        factor(n, 11, 11, "E133", 1.15),
        caption(n, 12, 12),
        val14(n, 12, 2, "E134", 12),
        factor(n, 13, 13, "E135", 1.2),
        factor(n, 14, 14, "E136", 1.3),
    };
    return c;
}

Chapter chapter5()
{
    const int n = 5;
    Chapter c = header(n, "   Спринклерные установки водяного пожаротушения (СВПТ)", "D139", "F175", 138, 175, 15);
    // Chapter 5 opens with an unwritten check box under its Val15 selector, which is captioned by
    // that same row 1.
    c.entries = {
        unwritten(n, 1, 1),
        val15(n, 1, 1, "E160", 1),
        factor(n, 2, 2, "E161", 1.3),
        factor(n, 3, 3, "E162", 1.1),
        factor(n, 4, 4, "E163", 1.19),
        factor(n, 5, 5, "E164", 1.3),
        factor(n, 6, 6, "E165", 1.15),
        factor(n, 7, 7, "E166", 1.2),
        factor(n, 8, 8, "E167", 1.2),
        factor(n, 9, 9, "E168", 1.3),
        factor(n, 10, 10, "E169", 1.4),
        factor(n, 11, 11, "E170", 1.3),
        factor(n, 12, 12, "E171", 1.15),
        caption(n, 13, 13),
        val14(n, 13, 2, "E172", 13),
        factor(n, 14, 14, "E173", 1.2),
        factor(n, 15, 15, "E174", 1.3),
    };
    return c;
}

Chapter chapter6()
{
    const int n = 6;
    // Chapter 6 uses sheet rows 218 to 235, placed after chapter 9's rows 176 to 217. Its Val13
    // selector takes the builder's width of 60 and the Unchecked write mode.
    Chapter c = header(n, "   Насосные станции пожаротушения (НСП)", "D219", "F235", 218, 235, 14);
    c.continuesAfterFailedQuantityPost = true;
    c.entries = {
        unwritten(n, 1, 1),
        val15(n, 1, 1, "E221", 1),
        factor(n, 2, 2, "E222", 1.1),
        factor(n, 3, 3, "E223", 1.2),
        factor(n, 4, 4, "E224", 1.4),
        factor(n, 5, 5, "E225", 1.1),
        caption(n, 6, 6),
        selector(n, 6, 3, SelectorKind::Val13List, "Val13", "E226", 6, Placement::Inline),
        factor(n, 7, 7, "E227", 1.2),
        factor(n, 8, 8, "E228", 1.3),
        factor(n, 9, 9, "E229", 1.4),
        factor(n, 10, 10, "E230", 1.3),
        factor(n, 11, 11, "E231", 1.15),
        caption(n, 12, 12),
        val14(n, 12, 2, "E232", 12),
        factor(n, 13, 13, "E233", 1.2),
        factor(n, 14, 14, "E234", 1.3),
    };
    return c;
}

Chapter chapter7()
{
    const int n = 7;
    Chapter c = header(n, "   Система дымоудаления ( СДУ )", "D237", "F266", 236, 266, 12);
    // Chapter 7 follows the same pattern as chapter 5: an unwritten row 1 under the Val15
    // selector, and a Val14 selector captioned by row 10.
    c.entries = {
        unwritten(n, 1, 1),
        val15(n, 1, 1, "E254", 1),
        factor(n, 2, 2, "E255", 0.7),
        factor(n, 3, 3, "E256", 1.1),
        factor(n, 4, 4, "E257", 1.2),
        factor(n, 5, 5, "E258", 1.2),
        factor(n, 6, 6, "E259", 1.3),
        factor(n, 7, 7, "E260", 1.4),
        factor(n, 8, 8, "E261", 1.3),
        factor(n, 9, 9, "E262", 1.15),
        caption(n, 10, 10),
        val14(n, 10, 2, "E263", 10),
        factor(n, 11, 11, "E264", 1.2),
        factor(n, 12, 12, "E265", 1.3),
    };
    return c;
}

Chapter chapter8()
{
    const int n = 8;
    Chapter c = header(n, "   Системы периметральной охранной сигнализации (СПОС)", "D268", "F296", 267, 296, 13);
    c.continuesAfterFailedQuantityPost = true;
    // Chapter 8's length edit keeps 2 decimals, sits in the margin and is set to write on every
    // change, which the number-edit builder does not set.
    ChapterEntry length = numberEdit(n, 5, 3, "Val13", "E288", 5, "0.##", 50);
    length.decimals = 2;
    length.placement = Placement::Margin;
    length.zeroFirstInReport = true;
    length.writesOnChange = true;
    ChapterEntry sel2 = val14(n, 12, 2, "E294", 12);
    sel2.placement = Placement::Margin;
    // Rows 2 to 4 are options that share cell E287 with the base: row 2 never writes, while rows 3
    // and 4 write only when ticked. Rows 6 and 7 form a pair on E289, and row 11 reads field Ch12.
    c.entries = {
        caption(n, 1, 1),
        val15(n, 1, 1, "E286", 1),
        base("E287"),
        with(with(factor(n, 2, 2, "E287", 1), FactorWrite::Never), Exclusion::Option),
        with(with(factor(n, 3, 3, "E287", 1.5), FactorWrite::WhenTicked), Exclusion::Option),
        with(with(factor(n, 4, 4, "E287", 1.7), FactorWrite::WhenTicked), Exclusion::Option),
        caption(n, 5, 5),
        length,
        with(factor(n, 6, 6, "E289", 1.3), Exclusion::Pair),
        with(with(factor(n, 7, 7, "E289", 1.6), FactorWrite::WhenTicked), Exclusion::Pair),
        factor(n, 8, 8, "E290", 1.2),
        factor(n, 9, 9, "E291", 1.3),
        factor(n, 10, 10, "E292", 1.4),
        factorOn(n, 11, 11, 12, "E293", 1.15),
        caption(n, 12, 12),
        sel2,
        factor(n, 13, 13, "E295", 1.3),
    };
    return c;
}

Chapter chapter9()
{
    const int n = 9;
    // Chapter 9 uses sheet rows 176 to 217, which lie between chapter 5's rows and chapter 6's.
    Chapter c = header(n, "   Дренчерные установки водяного пожаротушения (ДВПТ)", "D177", "F217", 176, 217, 16);
    ChapterEntry underSelector = unwritten(n, 1, 1);
    // Only this unwritten row turns off appliesOnClick.
    underSelector.appliesOnClick = false;
    c.entries = {
        underSelector,
        val15(n, 1, 1, "E201", 1),
        factor(n, 2, 2, "E202", 0.7),
        factor(n, 3, 3, "E203", 1.3),
        factor(n, 4, 4, "E204", 1.19),
        factor(n, 5, 5, "E205", 1.16),
        factor(n, 6, 6, "E206", 1.15),
        factor(n, 7, 7, "E207", 1.14),
        factor(n, 8, 8, "E208", 1.2),
        factor(n, 9, 9, "E209", 1.2),
        factor(n, 10, 10, "E210", 1.3),
        factor(n, 11, 11, "E211", 1.4),
        factor(n, 12, 12, "E212", 1.3),
        factor(n, 13, 13, "E213", 1.15),
        caption(n, 14, 14),
        val14(n, 14, 2, "E214", 14),
        factor(n, 15, 15, "E215", 1.2),
        factor(n, 16, 16, "E216", 1.3),
    };
    return c;
}

} // namespace

const std::vector<Chapter>& chapterTables()
{
    // Built once, on the first call, as a function-local static in chapter order, so chapter n
    // sits at index n - 1.
    static const std::vector<Chapter> tables = {chapter1(), chapter2(), chapter3(), chapter4(), chapter5(),
                                                chapter6(), chapter7(), chapter8(), chapter9()};
    return tables;
}

const Chapter& chapterTable(int number)
{
    // Numbers outside 1 to 9 throw std::out_of_range instead of indexing past the vector.
    if (number < 1 || number > 9)
        throw std::out_of_range("no chapter " + std::to_string(number));
    return chapterTables()[static_cast<size_t>(number - 1)];
}

QString rowName(int chapter, int row)
{
    // For example, rowName(2, 12) gives "Tab2_Ch12".
    return QStringLiteral("Tab%1_Ch%2").arg(chapter).arg(row);
}

QString basisLineName(int chapter, int row)
{
    // For example, basisLineName(3, 5) gives "Tab3_txt5".
    return QStringLiteral("Tab%1_txt%2").arg(chapter).arg(row);
}

} // namespace chapters
