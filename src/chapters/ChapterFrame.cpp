#include "chapters/ChapterFrame.h"

#include "chapters/RowCheckBox.h"
#include "chapters/SectionHint.h"
#include "chapters/THintForm.h"
#include "chapters/VariantNumber.h"
#include "core/RecalcTabs.h"
#include "core/TDM.h"
#include "platform/db/FieldType.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <optional>

using chapters::ChapterEntry;
using chapters::EntryKind;
using chapters::FactorWrite;
using chapters::Placement;
using chapters::SelectorKind;
using chapters::SelectorWrite;

namespace {

// Reference texts of the layout pass; the panels' widths depend on them and
// on the measuring font only.
const QString kBasisReference = QStringLiteral("#Таблица 3, прим. 3#");
const QString kParameterReference =
    QStringLiteral("##Таблица 3, прим. 3## ##Таблица 3, прим. 3## ##Таблица 3, прим. 3##");

constexpr int kMargin = 4;     // between a panel's edge and its rows
constexpr int kTop = 6;        // above the first row
constexpr int kRowGap = 2;     // between two rows
constexpr int kIndent = 20;    // indented rows
constexpr int kTextPad = 2;    // above a row's text
constexpr int kInlineGap = 4;  // between an inline selector and its row's text
constexpr int kLeadingGap = 10;
constexpr int kNarrowestPanel = 360;

QFont measuringFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    return font;
}

// The frame's own target: the calculation workbook of the data module, whose
// factor writes the calculation lock suppresses.
class CalculationCells : public ChapterCells {
public:
    void WriteChCell(bool Ch, const QString& place, double ifTrue, double ifFalse) override
    {
        DM->WriteChCell(Ch, place, ifTrue, ifFalse);
    }
    sheet::Sheet& firstSheet() override { return DM->XLSCalculator.sheet(0); }
    void recalculateAfterSelector() override { DM->XLSCalculator.recalculate(); }
};

ChapterFrame::ListEditor& listEditor()
{
    static ChapterFrame::ListEditor editor;
    return editor;
}

// A list that takes typed texts shows the start of a long item, not its end.
void showTextStart(widgets::DBComboBox& list)
{
    if (QLineEdit* edit = list.comboBox()->lineEdit(); edit && !edit->hasFocus())
        edit->home(false);
}

bool coversItsRow(Placement placement)
{
    return placement == Placement::TopOnly || placement == Placement::Designed;
}

bool textFollowsSelector(Placement placement)
{
    return placement == Placement::Inline || placement == Placement::Margin;
}

} // namespace

ChapterFrame::ChapterFrame(int number, QWidget* parent)
    : QFrame(parent)
    , RzTabControl(new QWidget(this))
    , TitleBar(new QTabBar(RzTabControl))
    , PanelOsnovanij(new QFrame(RzTabControl))
    , PanelParametrov(new QFrame(RzTabControl))
    , table_(chapters::chapterTable(number))
{
    setObjectName(QStringLiteral("FrmTab%1").arg(number));
    RzTabControl->setObjectName(QStringLiteral("RzTabControl%1").arg(number));
    RzTabControl->setAutoFillBackground(true);
    TitleBar->setObjectName(QStringLiteral("TitleBar"));
    TitleBar->addTab(table_.title);
    TitleBar->setExpanding(false);
    TitleBar->setDrawBase(true);
    PanelOsnovanij->setObjectName(QStringLiteral("PanelOsnovanij"));
    PanelParametrov->setObjectName(QStringLiteral("PanelParametrov"));
    PanelOsnovanij->setFrameShape(QFrame::StyledPanel);
    PanelParametrov->setFrameShape(QFrame::StyledPanel);
    if (!table_.subtitle.isEmpty()) {
        Panel1 = new QLabel(table_.subtitle, RzTabControl);
        Panel1->setObjectName(QStringLiteral("Panel1"));
        Panel1->setFrameShape(QFrame::StyledPanel);
    }
    for (QObject* clickable : {static_cast<QObject*>(TitleBar), static_cast<QObject*>(RzTabControl),
                               static_cast<QObject*>(PanelParametrov)})
        clickable->installEventFilter(this);
    build();
}

ChapterFrame::~ChapterFrame()
{
    // Controls going away (the focus leaving one) reach no handler of this
    // half-destroyed frame.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void ChapterFrame::setListEditor(ListEditor editor)
{
    listEditor() = std::move(editor);
}

void ChapterFrame::build()
{
    std::vector<std::pair<const ChapterEntry*, QWidget*>> selectors;
    for (const ChapterEntry& e : table_.entries) {
        switch (e.kind) {
        case EntryKind::Factor:
            rows_.push_back({&e, buildFactor(e), nullptr});
            break;
        case EntryKind::Caption:
            rows_.push_back({&e, buildCaption(e), nullptr});
            break;
        case EntryKind::Selector:
            selectors.emplace_back(&e, buildSelector(e));
            break;
        case EntryKind::Base:
            break;
        }
    }
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.entry->screen < b.entry->screen; });
    for (Row& row : rows_) {
        const int k = row.widget->objectName().section(QStringLiteral("_Ch"), 1).toInt();
        row.basisLine = buildBasisLine(k);
        for (const auto& [entry, selector] : selectors) {
            if (entry->captionRow == row.entry->control) {
                row.selectorEntry = entry;
                row.selector = selector;
                selector->raise();
                // A check box hidden under its selector: Tab passes it by.
                if (coversItsRow(entry->placement))
                    row.widget->setFocusPolicy(Qt::NoFocus);
            }
        }
    }
}

QWidget* ChapterFrame::buildFactor(const ChapterEntry& e)
{
    auto* box = new RowCheckBox(PanelParametrov);
    box->setObjectName(e.control);
    box->setText(e.control);
    box->setDataSource(&DM->ChapterData(number()));
    box->setDataField(e.field);
    offerHintMenu(box);
    if (e.appliesOnClick)
        connect(box, &widgets::DBCheckBox::checkClick, this, [this, box] { factorClicked(*box); });
    return box;
}

QWidget* ChapterFrame::buildCaption(const ChapterEntry& e)
{
    auto* label = new QLabel(QStringLiteral(" ") + e.control, PanelParametrov);
    label->setObjectName(e.control);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* ChapterFrame::buildBasisLine(int row)
{
    auto* line = new QLabel(QStringLiteral(" ") + chapters::basisLineName(number(), row), PanelOsnovanij);
    line->setObjectName(chapters::basisLineName(number(), row));
    line->setCursor(Qt::PointingHandCursor);
    line->installEventFilter(this);
    return line;
}

QWidget* ChapterFrame::buildSelector(const ChapterEntry& e)
{
    QWidget* selector = e.selector == SelectorKind::NumberEdit ? buildNumberEdit(e) : buildList(e);
    selector->setObjectName(e.control);
    return selector;
}

QWidget* ChapterFrame::buildList(const ChapterEntry& e)
{
    auto* list = new widgets::DBComboBox(PanelParametrov);
    // Placeholders until the layout file gives the lists.
    QStringList items;
    if (e.selector == SelectorKind::Val15List)
        items = {QStringLiteral("90"), QStringLiteral("75"), QStringLiteral("60"),
                 QStringLiteral("40"), QStringLiteral("25"), QStringLiteral("0")};
    else if (e.selector != SelectorKind::TypeList)
        items = {QStringLiteral("1,15"), QStringLiteral("1,2"), QStringLiteral("1,3"), QStringLiteral("1")};
    list->setLists(items, items);
    list->setLimitToList(e.selector != SelectorKind::TypeList);
    list->setDataSource(&DM->ChapterData(number()));
    list->setDataField(e.field);
    // Its size hint follows its items: a list is at least as wide as the
    // widest of them needs (see selectorWidth).
    list->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (e.selector == SelectorKind::Val15List) {
        list->editButtons()->add(widgets::EditButtons::Ellipsis);
        connect(list->editButtons(), &widgets::EditButtons::clicked, this, [list] {
            if (listEditor())
                listEditor()(*list);
        });
    }
    connect(list, &widgets::DBComboBox::changed, this, [this, &e, list] {
        showTextStart(*list);
        selectorChanged(e, list);
    });
    if (e.appliesOnCloseUp)
        connect(list, &widgets::DBComboBox::closeUp, this, [this, list] { ApplySettings(list); });
    // Keys act as Enter: the arrow keys and Delete do not change the choice;
    // typed characters still search the list.
    for (auto signal : {&widgets::ControlEvents::keyDown, &widgets::ControlEvents::keyUp})
        connect(list->events(), signal, this, [](int& key, Qt::KeyboardModifiers) { key = Qt::Key_Return; });
    return list;
}

QWidget* ChapterFrame::buildNumberEdit(const ChapterEntry& e)
{
    auto* edit = new widgets::DBNumberEdit(PanelParametrov);
    edit->setDisplayFormat(e.displayFormat);
    edit->setDecimalPlaces(e.decimals);
    if (e.maximum > 0)
        edit->setMaxValue(e.maximum);
    edit->setAlignment(Qt::AlignCenter);
    edit->editButtons()->add(widgets::EditButtons::DropDown);
    edit->setDataSource(&DM->ChapterData(number()));
    edit->setDataField(e.field);
    connect(edit, &widgets::DBNumberEdit::changed, this, [this, &e, edit] { selectorChanged(e, edit); });
    return edit;
}

void ChapterFrame::offerHintMenu(QWidget* control)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& pos) { emit hintMenuRequested(control, control->mapToGlobal(pos)); });
}

widgets::DBCheckBox* ChapterFrame::factorBox(const QString& name) const
{
    return PanelParametrov->findChild<widgets::DBCheckBox*>(name);
}

const ChapterEntry* ChapterFrame::entryOf(const QObject* control) const
{
    if (!control)
        return nullptr;
    for (const ChapterEntry& e : table_.entries)
        if (e.kind != EntryKind::Base && e.control == control->objectName())
            return &e;
    return nullptr;
}

// ---- the apply

void ChapterFrame::factorClicked(widgets::DBCheckBox& box)
{
    ApplySettings(&box);
}

void ChapterFrame::beforeWrite(QObject*)
{
}

void ChapterFrame::ApplySettings(QObject* Sender)
{
    beforeWrite(Sender);
    postPendingQuantity();
    CalculationCells calculation;
    WriteEntries(calculation);
    recalculateWorkbook();
    RecalcTabs(0, false);
}

void ChapterFrame::postPendingQuantity()
{
    // A quantity still being typed in the main window counts in this apply.
    db::Query& quantities = DM->FieldVal;
    if (quantities.state() != db::State::Edit)
        return;
    if (!table_.continuesAfterFailedQuantityPost) {
        quantities.post();
        return;
    }
    try {
        quantities.post();
    } catch (...) {
        // These chapters write their factors all the same.
    }
}

void ChapterFrame::recalculateWorkbook()
{
    DM->XLSCalculator.recalculate();
}

void ChapterFrame::WriteEntries(ChapterCells& target) const
{
    for (const ChapterEntry& e : table_.entries)
        writeEntry(target, e);
}

void ChapterFrame::writeEntry(ChapterCells& target, const ChapterEntry& e) const
{
    switch (e.kind) {
    case EntryKind::Factor:
        writeFactor(target, e);
        break;
    case EntryKind::Base:
        target.WriteChCell(true, e.cell, e.on, e.on);
        break;
    case EntryKind::Selector:
        if (e.zeroFirstInReport && target.zeroesBeforeValue())
            target.firstSheet().setNumber(e.cell, 0);
        writeSelector(target, e);
        if (e.recalculateAfter)
            target.recalculateAfterSelector();
        break;
    case EntryKind::Caption:
        break;
    }
}

void ChapterFrame::writeFactor(ChapterCells& target, const ChapterEntry& e) const
{
    const widgets::DBCheckBox* box = factorBox(e.control);
    const bool ticked = box && box->isChecked();
    switch (e.write) {
    case FactorWrite::OnOrOne:
        if (!e.suppressedBy.isEmpty() && factorBox(e.suppressedBy)->isChecked())
            target.WriteChCell(true, e.cell, 1, 1);
        else
            target.WriteChCell(ticked, e.cell, e.on, 1);
        break;
    case FactorWrite::WhenTicked:
        if (ticked)
            target.WriteChCell(true, e.cell, e.on, 1);
        break;
    case FactorWrite::Never:
        break;
    }
}

QVariant ChapterFrame::selectorValue(const ChapterEntry& e) const
{
    if (auto* list = PanelParametrov->findChild<widgets::DBComboBox*>(e.control)) {
        // A bound list's value is its field's.
        if (const db::Field* field = list->field())
            return field->value();
        return list->value();
    }
    if (auto* edit = PanelParametrov->findChild<widgets::DBNumberEdit*>(e.control))
        return edit->value();
    return QVariant();
}

void ChapterFrame::writeSelector(ChapterCells& target, const ChapterEntry& e) const
{
    const QVariant value = selectorValue(e);
    if (e.selectorWrite == SelectorWrite::Label) {
        writeLabel(target, e, value);
        return;
    }
    // An empty selector, or a value that is no number, leaves its cell.
    std::optional<double> number = VariantNumber(value);
    if (!number)
        return;
    if (e.selectorWrite == SelectorWrite::Hundredth)
        *number /= 100;
    try {
        target.firstSheet().setNumber(e.cell, *number);
    } catch (const std::exception&) {
        // A cell that cannot be set is skipped like a value that cannot be read.
    }
}

void ChapterFrame::writeLabel(ChapterCells& target, const ChapterEntry& e, const QVariant& value) const
{
    QString label = e.labels.value(0);
    if (db::isNumber(value) || value.typeId() == QMetaType::QString) {
        const auto* list = PanelParametrov->findChild<widgets::DBComboBox*>(e.control);
        const int position = list ? list->itemIndex() : -1;
        if (position >= 0 && position < e.labels.size())
            label = e.labels.at(position);
    }
    target.firstSheet().setText(e.cell, label);
}

void ChapterFrame::selectorChanged(const ChapterEntry& e, QObject* selector)
{
    if (e.writesOnChange) {
        CalculationCells calculation;
        writeSelector(calculation, e);
    }
    ApplySettings(selector);
}

// ---- layout

QString ChapterFrame::parameterReferenceText() const
{
    return kParameterReference;
}

QString ChapterFrame::leadingText(const ChapterEntry& selector) const
{
    const auto* row = PanelParametrov->findChild<QLabel*>(selector.captionRow);
    return row ? row->text() : QString();
}

void ChapterFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    FrameResize();
}

void ChapterFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Captions may have changed since the last pass (the layout file).
    FrameResize();
}

void ChapterFrame::FrameResize()
{
    const QFontMetrics measure(measuringFont());
    const int basisWidth = measure.horizontalAdvance(kBasisReference);
    const int available = std::max(kNarrowestPanel, width() - basisWidth);
    // Rows wrap at the panel's edge; a frame narrower than the panel cuts
    // the panel, not the rows.
    const int parameterWidth = std::min(available, measure.horizontalAdvance(parameterReferenceText()));
    // Rows that would run past the bottom take the frame's whole width, so
    // that fewer of them wrap.
    int bottom = placeAll(basisWidth, parameterWidth);
    if (bottom > PanelParametrov->height() && available > parameterWidth)
        bottom = placeAll(basisWidth, available);
    // The host gives the frame room for every row, or lets it scroll.
    const int contentHeight = PanelParametrov->y() + bottom + kMargin;
    if (contentHeight != contentHeight_) {
        contentHeight_ = contentHeight;
        updateGeometry();
    }
}

QSize ChapterFrame::minimumSizeHint() const
{
    // Narrower, the parameter panel would be cut.
    const int least = QFontMetrics(measuringFont()).horizontalAdvance(kBasisReference) + kNarrowestPanel;
    return QSize(least, contentHeight_);
}

int ChapterFrame::placeAll(int basisWidth, int parameterWidth)
{
    placeChrome(basisWidth, parameterWidth);
    int top = kTop;
    for (Row& row : rows_)
        placeRow(row, top, parameterWidth);
    return top;
}

void ChapterFrame::placeChrome(int basisWidth, int parameterWidth)
{
    RzTabControl->setGeometry(rect());
    const int barHeight = TitleBar->sizeHint().height();
    TitleBar->setGeometry(0, 0, width(), barHeight);
    int top = barHeight;
    if (Panel1) {
        const int height = Panel1->sizeHint().height() + 2;
        Panel1->setGeometry(0, top, basisWidth + parameterWidth, height);
        top += height;
    }
    const int height = std::max(0, this->height() - top);
    PanelOsnovanij->setGeometry(0, top, basisWidth, height);
    PanelParametrov->setGeometry(basisWidth, top, parameterWidth, height);
}

void ChapterFrame::placeRow(Row& row, int& top, int panelWidth)
{
    const ChapterEntry& e = *row.entry;
    const int left = kMargin + (e.indented ? kIndent : 0);
    const int width = std::max(1, panelWidth - left - kMargin);
    const int lineHeight = row.widget->fontMetrics().height();
    auto* label = qobject_cast<QLabel*>(row.widget);

    int height = row.widget->heightForWidth(width);
    int textTop = kTextPad;
    if (row.selector) {
        const Placement placement = row.selectorEntry->placement;
        const int selectorHeight = row.selector->sizeHint().height();
        // A row's text stands level with the middle of its selector.
        textTop = std::max(kTextPad, (selectorHeight - lineHeight) / 2);
        const int selectorWidth = this->selectorWidth(row, left, panelWidth);
        if (coversItsRow(placement)) {
            // Hidden under its selector: the row keeps its caption for the
            // hints, but shows nothing beside the selector.
            height = selectorHeight;
            row.widget->setGeometry(left, top, selectorWidth, height);
        } else {
            int textLeft = 0;
            if (textFollowsSelector(placement))
                textLeft = selectorWidth + kInlineGap;
            if (label)
                label->setContentsMargins(textLeft, textTop, 0, 0);
            height = std::max(selectorHeight, row.widget->heightForWidth(width));
            row.widget->setGeometry(left, top, width, height);
        }
        placeSelector(row, top, selectorWidth);
    } else {
        if (label)
            label->setContentsMargins(0, kTextPad, 0, 0);
        height = row.widget->heightForWidth(width);
        row.widget->setGeometry(left, top, width, height);
    }
    const int basisWidth = std::max(1, PanelOsnovanij->width() - 2 * kMargin);
    row.basisLine->setGeometry(kMargin, top + textTop - kTextPad, basisWidth,
                               row.basisLine->sizeHint().height() + kTextPad);
    top += height + kRowGap;
}

int ChapterFrame::leadingLeft(const Row& row, int rowLeft) const
{
    // The measured text in the measuring font, or in the row's own font when
    // that is wider, so that the selector never covers the text.
    const QString text = leadingText(*row.selectorEntry);
    const int measured = std::max(QFontMetrics(measuringFont()).horizontalAdvance(text),
                                  row.widget->fontMetrics().horizontalAdvance(text));
    return rowLeft + measured + kLeadingGap;
}

int ChapterFrame::selectorWidth(const Row& row, int rowLeft, int panelWidth) const
{
    const ChapterEntry& e = *row.selectorEntry;
    const int left = e.placement == Placement::Leading ? leadingLeft(row, rowLeft) : rowLeft;
    const int room = std::max(40, panelWidth - left - kMargin);
    if (e.width == 0)
        return room;
    // Designed for a narrower font: a list grows to show its widest item.
    int width = e.width;
    if (qobject_cast<widgets::DBComboBox*>(row.selector))
        width = std::max(width, row.selector->sizeHint().width());
    return std::min(width, room);
}

void ChapterFrame::placeSelector(const Row& row, int top, int width)
{
    const ChapterEntry& e = *row.selectorEntry;
    const QRect rowRect = row.widget->geometry();
    const int height = row.selector->sizeHint().height();
    // Level with the row; a leading selector after the row's text, every
    // other at the row's left edge.
    const int left = e.placement == Placement::Leading ? leadingLeft(row, rowRect.left()) : rowRect.left();
    row.selector->setGeometry(left, top, width, height);
    if (auto* list = qobject_cast<widgets::DBComboBox*>(row.selector)) {
        showTextStart(*list);
        // An open list is as wide as its widest item, even past its box.
        QAbstractItemView* items = list->comboBox()->view();
        items->setMinimumWidth(items->sizeHintForColumn(0) + items->verticalScrollBar()->sizeHint().width());
    }
}

// ---- clicks, hover and hints

bool ChapterFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* line = qobject_cast<QLabel*>(watched); line && line->parent() == PanelOsnovanij) {
        switch (event->type()) {
        case QEvent::Enter: {
            QFont font = line->font();
            font.setUnderline(true);
            line->setFont(font);
            break;
        }
        case QEvent::Leave: {
            QFont font = line->font();
            font.setUnderline(false);
            font.setBold(false);
            font.setItalic(false);
            font.setStrikeOut(false);
            line->setFont(font);
            break;
        }
        case QEvent::MouseButtonPress:
            return true; // the release that follows comes back to the line
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && line->rect().contains(mouse->position().toPoint()))
                basisLineClicked(*line);
            return true;
        }
        default:
            break;
        }
        return QFrame::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The tab control's own background, not a click that a panel
        // passed on (a locked parameter panel, the basis panel).
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool onTitle = watched == TitleBar
            || (watched == RzTabControl && !PanelParametrov->geometry().contains(at)
                && !PanelOsnovanij->geometry().contains(at));
        // Filters see a locked panel's clicks too: it takes none.
        if (onTitle || (watched == PanelParametrov && PanelParametrov->isEnabled()))
            focusNullFocus();
    }
    return QFrame::eventFilter(watched, event);
}

void ChapterFrame::focusNullFocus()
{
    emit focusParkRequested();
}

QString ChapterFrame::hintTitle(const QString& caption) const
{
    return caption;
}

void ChapterFrame::basisLineClicked(QLabel& line)
{
    LocateHint(HintKey(line));
    const QString rowName = ReplaceFirstIgnoringCase(line.objectName(), QStringLiteral("txt"), QStringLiteral("Ch"));
    if (const auto* row = PanelParametrov->findChild<QWidget*>(rowName))
        HintForm->HLabel->setText(ControlCaption(*row));
    HintForm->HLabel->setText(hintTitle(HintForm->HLabel->text()));
    ShowLocatedHint();
}
