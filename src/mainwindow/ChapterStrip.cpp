/*
 * Builds the main window's chapter strip: a frame holding a grid of the nine chapter rows, which
 * scrolls sideways, and a totals grid beside it. Each row comes from its kRows entry through
 * addChapterRow, which binds the row's switch and quantity to the data module and stores the row's
 * widgets in the form's arrays at index n - 1. The exclusive button group must exist before the
 * rows are added, because every chapter button joins it under its chapter number. The totals grid
 * copies the rows grid's margins, its heading row and its row heights, so that its lines stand
 * level with the chapter rows.
 */
#include "mainwindow/ChapterStrip.h"

#include "core/ProjectValues.h"
#include "core/TDM.h"
#include "mainwindow/TMainForm.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/OneWayScrollArea.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// How a chapter's quantity is entered; makeQuantity picks the control and its format from this.
enum class QuantityKind {
    Area,  // a number with two decimals and a drop-down calculator
    Count, // a whole number with up and down buttons
    Pumps, // a list of 0 to 4
};

// The quantity's range is the chapter's QuantityRange.
struct ChapterRow {
    // The chapter button's text.
    const char* caption;
    QuantityKind kind;
    // Text placed after the quantity in the row's last column; nullptr for a row with no label.
    const char* label;
    // The quantity's tooltip; nullptr leaves it with none.
    const char* hint;
};

// Chapter n is entry n - 1.
const std::array<ChapterRow, 9> kRows = {{
    {"ПС", QuantityKind::Area, nullptr, nullptr},
    {"СОУЭ", QuantityKind::Area, nullptr, nullptr},
    {"УОС", QuantityKind::Area, nullptr, nullptr},
    {"МПТ", QuantityKind::Count, "◄ Количество защищаемых направлений",
     "Количество защищаемых направлений (помещений)"},
    {"СВПТ", QuantityKind::Area, nullptr, nullptr},
    {"Насосы", QuantityKind::Pumps, "◄ Количество групп пожарных насосов",
     "Количество групп пожарных насосов, дозаторов "},
    {"СДУ", QuantityKind::Area, nullptr, nullptr},
    {"Периметр", QuantityKind::Area, "◄ Протяженность периметра в километрах", nullptr},
    {"ДВПТ", QuantityKind::Area, nullptr, nullptr},
}};

// Top to bottom: the area column under its heading, then the column of
// chapters whose quantity is explained by a label.
const std::array<int, 6> kLeftColumn = {1, 2, 7, 3, 5, 9};
// With kLeftColumn, this names each chapter 1 to 9 exactly once. Its three chapters take grid rows
// 1 to 3, level with the first three rows of the left column.
const std::array<int, 3> kRightColumn = {6, 4, 8};

// Shared by the quantities, the chapter buttons, the totals' controls and the totals grid's
// minimum row height, which keeps both grids level.
constexpr int kRowHeight = 22;
// The height of the strip with no sideways scroll bar showing.
constexpr int kStripHeight = 181;
constexpr int kQuantityWidth = 120;

QString text(const char* utf8)
{
    // A null entry becomes an empty string, so a row without a hint gets an empty tooltip.
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

QWidget* makeQuantity(int n, const ChapterRow& row, QWidget* parent)
{
    // Chapter 4 gives "Tab4Field"; the bound field is then "FieldVal4".
    const QString name = QStringLiteral("Tab%1Field").arg(n);
    const ValueRange range = QuantityRange(n);
    QWidget* control = nullptr;
    if (row.kind == QuantityKind::Pumps) {
        auto* pumps = new widgets::DBComboBox(parent);
        QStringList counts;
        // One entry for each whole number in the range. A range of 0 to 4 gives the five entries
        // "0" to "4", and the same list is passed as both of setLists' lists.
        for (int count = int(range.least); count <= int(range.most); ++count)
            counts << QString::number(count);
        pumps->setLists(counts, counts);
        pumps->setLimitToList(true);
        // The drop-down is as tall as the list, so every count shows without scrolling.
        pumps->comboBox()->setMaxVisibleItems(int(counts.size()));
        pumps->setDataSource(&DM->FieldValData);
        pumps->setDataField(QStringLiteral("FieldVal%1").arg(n));
        control = pumps;
    } else {
        auto* edit = new widgets::DBNumberEdit(parent);
        // Count and Area differ only in decimals, format and button; both take the chapter's range
        // and the same data field.
        if (row.kind == QuantityKind::Count) {
            edit->setDecimalPlaces(0);
            edit->setDisplayFormat(QStringLiteral("0"));
            edit->editButtons()->add(widgets::EditButtons::UpDown);
        } else {
            edit->setDecimalPlaces(2);
            edit->setDisplayFormat(QStringLiteral(",0.00"));
            edit->editButtons()->add(widgets::EditButtons::DropDown);
        }
        edit->setRange(range.least, range.most);
        edit->setDataSource(&DM->FieldValData);
        edit->setDataField(QStringLiteral("FieldVal%1").arg(n));
        control = edit;
    }
    control->setObjectName(name);
    control->setToolTip(text(row.hint));
    control->setFixedSize(kQuantityWidth, kRowHeight);
    return control;
}

// One chapter row: switch, button and quantity in three grid columns from
// firstColumn, and the row's label after them when it has one.
void addChapterRow(TMainForm& form, QGridLayout* grid, int n, int gridRow, int firstColumn)
{
    // n must be from 1 to 9. It indexes kRows and the form's ACheck, Tab and TabField arrays at n
    // - 1.
    const ChapterRow& row = kRows[n - 1];
    QWidget* parent = grid->parentWidget();
    const auto i = static_cast<std::size_t>(n - 1);

    auto* check = new widgets::DBCheckBox(parent);
    check->setObjectName(QStringLiteral("ACheck%1").arg(n));
    check->setDataSource(&DM->TChData);
    check->setDataField(QStringLiteral("En%1").arg(n));
    form.ACheck[i] = check;

    auto* button = new QPushButton(text(row.caption), parent);
    button->setObjectName(QStringLiteral("Tab%1").arg(n));
    button->setCheckable(true);
    button->setFixedHeight(kRowHeight);
    button->setMinimumWidth(90);
    // The button's id in the group is the chapter number, not the array index.
    form.TabGroup->addButton(button, n);
    form.Tab[i] = button;

    form.TabField[i] = makeQuantity(n, row, parent);

    grid->addWidget(check, gridRow, firstColumn);
    grid->addWidget(button, gridRow, firstColumn + 1);
    grid->addWidget(form.TabField[i], gridRow, firstColumn + 2);
    // The label goes in column firstColumn + 3, which is 7 for the right column. Only rows with a
    // label use that column.
    if (row.label) {
        auto* label = new QLabel(text(row.label), parent);
        label->setObjectName(QStringLiteral("Tab%1Label").arg(n));
        // On a screen too narrow to show it whole, the hint reads it whole.
        label->setToolTip(label->text());
        grid->addWidget(label, gridRow, firstColumn + 3);
    }
}

// Fills grid rows 1 to 5 of the totals grid in its columns 0 and 1. Row 0 stays for the hidden
// copy of the heading.
void addTotals(TMainForm& form, QGridLayout* grid)
{
    QWidget* parent = grid->parentWidget();

    auto* totalCaption = new QLabel(QStringLiteral("Итого с НДС"), parent);
    totalCaption->setObjectName(QStringLiteral("AllCostLabel"));
    form.AllCost = new widgets::DBNumberEdit(parent);
    form.AllCost->setObjectName(QStringLiteral("AllCost"));
    form.AllCost->setDisplayFormat(QStringLiteral(",0.00"));
    form.AllCost->setReadOnly(true);
    // The total cannot be typed. Its glyph button is only added here, and nothing is connected to
    // it.
    form.AllCost->editButtons()->add(widgets::EditButtons::Glyph, QStringLiteral("Пересчитать"));
    form.AllCost->setFixedSize(170, kRowHeight);
    QFont bold = form.AllCost->font();
    bold.setBold(true);
    form.AllCost->setFont(bold);

    form.NDSEdit = new widgets::DBComboBox(parent);
    form.NDSEdit->setObjectName(QStringLiteral("NDSEdit"));
    form.NDSEdit->setLimitToList(true);
    form.NDSEdit->setDataSource(&DM->PData);
    form.NDSEdit->setDataField(QStringLiteral("НДС"));
    form.NDSEdit->setFixedSize(80, kRowHeight);

    auto* coefficientCaption = new QLabel(QStringLiteral("Догов. коэф."), parent);
    coefficientCaption->setObjectName(QStringLiteral("DOGOVOR_KOEFFLabel"));
    form.DOGOVOR_KOEFF = new widgets::DBNumberEdit(parent);
    form.DOGOVOR_KOEFF->setObjectName(QStringLiteral("DOGOVOR_KOEFF"));
    form.DOGOVOR_KOEFF->setDecimalPlaces(4);
    form.DOGOVOR_KOEFF->setDisplayFormat(QStringLiteral("0.####"));
    // The coefficient's limits come from kContractCoefficientRange. Four decimals are kept, and
    // "0.####" hides trailing zeros.
    form.DOGOVOR_KOEFF->setRange(kContractCoefficientRange.least, kContractCoefficientRange.most);
    form.DOGOVOR_KOEFF->editButtons()->add(widgets::EditButtons::Plus);
    form.DOGOVOR_KOEFF->setDataSource(&DM->PData);
    form.DOGOVOR_KOEFF->setDataField(QStringLiteral("Договорный коэфф"));
    form.DOGOVOR_KOEFF->setFixedSize(100, kRowHeight);

    form.DOGOVOR_KOEFF_Check = new widgets::DBCheckBox(parent);
    form.DOGOVOR_KOEFF_Check->setObjectName(QStringLiteral("DOGOVOR_KOEFF_Check"));
    form.DOGOVOR_KOEFF_Check->setDataSource(&DM->PData);
    form.DOGOVOR_KOEFF_Check->setDataField(QStringLiteral("Договорный коэфф вкл"));

    grid->addWidget(totalCaption, 1, 0, 1, 2);
    grid->addWidget(form.AllCost, 2, 0, 1, 2);
    grid->addWidget(form.NDSEdit, 3, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(coefficientCaption, 4, 0, 1, 2);
    // The coefficient and its switch share row 5, while each other total spans both columns.
    grid->addWidget(form.DOGOVOR_KOEFF, 5, 0);
    grid->addWidget(form.DOGOVOR_KOEFF_Check, 5, 1);
}

// The grids of the rows and of the totals share their margins and spacing,
// so that their lines stand level.
QGridLayout* makeGrid(QWidget* parent, int leftMargin)
{
    auto* grid = new QGridLayout(parent);
    // Only the left margin differs between the two grids: 8 for the rows and 0 for the totals.
    grid->setContentsMargins(leftMargin, 4, 8, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    return grid;
}

} // namespace

void BuildChapterStrip(TMainForm& form, QWidget* parent)
{
    form.Panel2 = new QFrame(parent);
    form.Panel2->setObjectName(QStringLiteral("Panel2"));
    form.Panel2->setFrameShape(QFrame::StyledPanel);
    // Taller only by the scroll bar of the rows, while it shows.
    form.Panel2->setMinimumHeight(kStripHeight);
    form.Panel2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Must be made before the rows are added, since addChapterRow puts each chapter button into
    // it.
    form.TabGroup = new QButtonGroup(form.Panel2);
    form.TabGroup->setExclusive(true);

    // The rows scroll sideways in a narrow window; the totals beside them
    // stay in sight.
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("ChapterRows"));
    QGridLayout* grid = makeGrid(rows, 8);
    auto* heading = new QLabel(QStringLiteral("Площадь (кв.м)"), rows);
    heading->setObjectName(QStringLiteral("AreaHeading"));
    heading->setAlignment(Qt::AlignCenter);
    // Column 2 is the left column's quantity column, so the heading stands above the areas.
    grid->addWidget(heading, 0, 2);
    // Grid columns: 0-2 the area column, 3 a gap, 4-7 the labelled column
    // (its label in 7), 8 the stretch.
    for (std::size_t r = 0; r < kLeftColumn.size(); ++r)
        addChapterRow(form, grid, kLeftColumn[r], int(r) + 1, 0);
    // The right column starts at grid column 4. Its label lands in column 7.
    for (std::size_t r = 0; r < kRightColumn.size(); ++r)
        addChapterRow(form, grid, kRightColumn[r], int(r) + 1, 4);
    // Column 3 holds no widget; its minimum width alone keeps the two columns apart.
    grid->setColumnMinimumWidth(3, 24);
    grid->setColumnStretch(8, 1);
    // Row 7, below the six left rows, takes any extra height so the rows stay at the top.
    grid->setRowStretch(int(kLeftColumn.size()) + 1, 1);
    auto* rowsScroll = new widgets::OneWayScrollArea(rows, Qt::Horizontal, form.Panel2);
    rowsScroll->setObjectName(QStringLiteral("ChapterRowsScroll"));

    auto* totals = new QWidget(form.Panel2);
    totals->setObjectName(QStringLiteral("TotalsPanel"));
    QGridLayout* totalsGrid = makeGrid(totals, 0);
    // An unseen twin of the heading keeps the totals level with the rows.
    auto* headingTwin = new QLabel(heading->text(), totals);
    // A hidden label would normally give up its space. Keeping its size lets totals row 0 match
    // the heading row.
    QSizePolicy kept = headingTwin->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    headingTwin->setSizePolicy(kept);
    headingTwin->hide();
    totalsGrid->addWidget(headingTwin, 0, 0);
    // Rows 1 to 5 are at least as tall as a chapter row, so each total lines up with the chapter
    // row beside it.
    for (int r = 1; r <= 5; ++r)
        totalsGrid->setRowMinimumHeight(r, kRowHeight);
    totalsGrid->setRowStretch(6, 1);
    addTotals(form, totalsGrid);

    auto* strip = new QHBoxLayout(form.Panel2);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(8);
    // The scrolled rows take the spare width (stretch 1); the totals keep their own width.
    strip->addWidget(rowsScroll, 1, Qt::AlignTop);
    strip->addWidget(totals, 0, Qt::AlignTop);
}
