/*
 * Implements the window that both the customers and the contractors reference books use;
 * everything that differs comes from the ReferenceBookKind in kind_, whose function pointers give
 * the reference query, its data source, the defaults query and the project query. A list of names
 * on the left and a record card on the right (tabbed pages for customers, caption rows for
 * contractors) share one data source. "Выбрать" copies the current record into the defaults or the
 * project according to SELECTDEF, and "Закрыть" posts a pending edit; both then run SaveConf and
 * accept. The top row searches, moves records and switches between manual and name order.
 */
#include "refbooks/TReferenceBook.h"

#include "core/MessageBoxes.h"
#include "core/ProjectState.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/RecordWatch.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBMemo.h"
#include "refbooks/CardCaptions.h"
#include "refbooks/TAGENTS_Form.h"
#include "refbooks/TFIRMS_Form.h"
#include "refbooks/TitleStrip.h"
#include "core/TUSER_DATA.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSizeGrip>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

TAGENTS_Form* AGENTS_Form = nullptr;
TFIRMS_Form* FIRMS_Form = nullptr;

namespace {

// Floor for both the minimum size and the initial size that the kind gives.
const QSize kMinimumSize(737, 395);
// Background of the key edit, and of the caption edit that has the focus while the strip is shown.
const QColor kKeyColour(255, 237, 210);

// Clears the flag however the command ends.
class SkippingSaveQuestion {
public:
    // Sets SkipSaveQuestion for the lifetime of the object and clears it in the destructor, so an
    // exception from the command still clears it; copying is deleted so only one scope owns the
    // flag.
    SkippingSaveQuestion() { SkipSaveQuestion = true; }
    ~SkippingSaveQuestion() { SkipSaveQuestion = false; }
    SkippingSaveQuestion(const SkippingSaveQuestion&) = delete;
    SkippingSaveQuestion& operator=(const SkippingSaveQuestion&) = delete;
};

// The customer card's first page: groups of captioned fields in two
// columns under the full name.
struct CardField {
    // Entries with the same group title share one group box, created at the first entry of that
    // title in its column; column 0 is the left one, 1 the right.
    const char* group; // nullptr: the line above the columns
    int column;
    const char* caption;
    const char* field;
};

// Table order is layout order: fields appear in this order within their group, and groups in the
// order they first appear in their column. The first "Банк:" entry has an empty caption, so its
// edit stands without a label.
const CardField kCustomerMain[] = {
    {nullptr, 0, "Полное наименование", "Полное наименование"},
    {"Реквизиты заказчика", 0, "Юридический адрес", "ЮрАдрес"},
    {"Реквизиты заказчика", 0, "Фактический адрес", "ФактАдрес"},
    {"Реквизиты заказчика", 0, "Телефон", "Телефон"},
    {"Реквизиты заказчика", 0, "факс", "Факс"},
    {"Реквизиты заказчика", 0, "ИНН", "ИНН"},
    {"Реквизиты заказчика", 0, "КПП", "КПП"},
    {"Руководитель", 1, "Должность", "РукДолжность"},
    {"Руководитель", 1, "ФИО", "РукФИО"},
    {"Банк:", 1, "", "Банк"},
    {"Банк:", 1, "Р/сч", "БанкРсч"},
    {"Банк:", 1, "Кор.сч.", "БанкКорСч"},
    {"Банк:", 1, "БИК", "БанкБик"},
};

widgets::DBEdit* boundEdit(db::DataSource& source, const QString& field, QWidget* parent)
{
    auto* edit = new widgets::DBEdit(parent);
    // Object name is "DB_" plus the field name, e.g. "DB_Info3" for the value of the third caption
    // row.
    edit->setObjectName(QStringLiteral("DB_") + field);
    edit->setDataSource(&source);
    edit->setDataField(field);
    return edit;
}

QToolButton* toolButton(const char* name, Qt::ArrowType arrow, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setArrowType(arrow);
    button->setToolTip(hint);
    return button;
}

// Black text is forced along with the background so the text stays readable on the fixed key
// colour or on the button colour whatever the style.
void setBase(QLineEdit* edit, const QColor& colour)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
}

} // namespace

TReferenceBook::TReferenceBook(const ReferenceBookKind& kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , kind_(kind)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.windowText);
    setMinimumSize(kMinimumSize);
    // expandedTo takes the larger value of each dimension: a kind size of 640×300 gives 737×395,
    // while 800×500 stays as it is.
    resize(kind.clientSize.expandedTo(kMinimumSize));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(4);
    Label1 = new TitleStrip(kind.title, kind.titleColour, this);
    outer->addWidget(Label1);
    outer->addWidget(buildTopRow());

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    AGENTSGrid = new widgets::DBGrid(splitter);
    AGENTSGrid->setObjectName(QStringLiteral("AGENTSGrid"));
    // The grid and every card edit are bound to the same source, so moving in the list changes the
    // record the card shows.
    AGENTSGrid->setDataSource(&kind.source());
    // A single column: the name field under the heading "Краткое наименование", stretched to the
    // grid's width.
    AGENTSGrid->setColumns({{kind.nameField, QStringLiteral("Краткое наименование"), QString()}});
    AGENTSGrid->horizontalHeader()->setStretchLastSection(true);
    AGENTSGrid->verticalHeader()->setDefaultSectionSize(20);
    AGENTSGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    GridPopup = new QMenu(this);
    GridPopup->setObjectName(QStringLiteral("GridPopup"));
    MnuAdd = GridPopup->addAction(QStringLiteral("Добавить"));
    MnuAdd->setObjectName(QStringLiteral("MnuAdd"));
    MnuDelete = GridPopup->addAction(QStringLiteral("Удалить"));
    MnuDelete->setObjectName(QStringLiteral("MnuDelete"));
    splitter->addWidget(AGENTSGrid);
    // The card is built before cardFields_ is filled: findChildren collects every DBEdit and
    // DBMemo in it, including the caption rows' values, but not the plain QLineEdit captions.
    QWidget* card = kind.pagedCard ? buildCustomerCard() : buildContractorCard();
    splitter->addWidget(card);
    // Typing into the card of an empty book would start a record with no
    // name and no RecNum; "Добавить" is the way to a new record.
    for (QWidget* field : card->findChildren<widgets::DBEdit*>())
        cardFields_ << field;
    for (QWidget* field : card->findChildren<widgets::DBMemo*>())
        cardFields_ << field;
    // The watch is given the book's data source and calls lockCardWhileEmpty through its callback.
    emptyBookWatch_ = std::make_unique<db::RecordWatch>([this] { lockCardWhileEmpty(); });
    emptyBookWatch_->setDataSource(&kind.source());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    // Starts at 230 and 610 pixels; the 1:3 stretch factors share later resizing of the window.
    splitter->setSizes({230, 610});
    outer->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 0, 0);
    bottom->addStretch(1);
    BTN_Select = new QPushButton(QStringLiteral("Выбрать"), this);
    BTN_Select->setObjectName(QStringLiteral("BTN_Select"));
    BTN_Close = new QPushButton(QStringLiteral("Закрыть"), this);
    BTN_Close->setObjectName(QStringLiteral("BTN_Close"));
    for (QPushButton* button : {BTN_Select, BTN_Close}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(100);
        bottom->addWidget(button);
    }
    // A size grip, since the frameless window has no border to drag.
    bottom->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    outer->addLayout(bottom);

    connect(BTN_Select, &QPushButton::clicked, this, &TReferenceBook::BTN_SelectClick);
    connect(BTN_Close, &QPushButton::clicked, this, &TReferenceBook::BTN_CloseClick);
    // The menu items are enabled from the current state just before the menu appears at the click
    // point, mapped from the grid's viewport.
    connect(AGENTSGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        GridPopupPopup();
        GridPopup->popup(AGENTSGrid->viewport()->mapToGlobal(at));
    });
    connect(MnuAdd, &QAction::triggered, this, &TReferenceBook::MnuAddClick);
    connect(MnuDelete, &QAction::triggered, this, &TReferenceBook::MnuDeleteClick);
    connect(Locator, &QLineEdit::textEdited, this, &TReferenceBook::LocatorChange);
    connect(BTN_Sort, &QToolButton::clicked, this, &TReferenceBook::BTN_SortClick);
    connect(Rm_Up, &QToolButton::clicked, this, &TReferenceBook::Rm_UpClick);
    connect(Rm_Down, &QToolButton::clicked, this, &TReferenceBook::Rm_DownClick);
    // This filter selects the search text on focus; the caption edits get theirs in
    // buildCaptionRows.
    Locator->installEventFilter(this);
}

QWidget* TReferenceBook::buildTopRow()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("SearchPanel"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 0, 6, 0);
    line->setSpacing(4);
    auto* search = new QLabel(QStringLiteral("ПОИСК"), row);
    QFont bold = search->font();
    bold.setBold(true);
    search->setFont(bold);
    Locator = new QLineEdit(QStringLiteral("введите краткое наименование"), row);
    Locator->setObjectName(QStringLiteral("Locator"));
    // Wide enough for the hint text it starts with, plus 16 pixels.
    Locator->setMinimumWidth(Locator->fontMetrics().horizontalAdvance(Locator->text()) + 16);
    Rm_Up = toolButton("Rm_Up", Qt::UpArrow, QStringLiteral("Переместить вверх"), row);
    Rm_Down = toolButton("Rm_Down", Qt::DownArrow, QStringLiteral("Переместить вниз"), row);
    BTN_Sort = new QToolButton(row);
    BTN_Sort->setObjectName(QStringLiteral("BTN_Sort"));
    BTN_Sort->setText(QStringLiteral("А…Я"));
    BTN_Sort->setToolTip(QStringLiteral("Сортировать по наименованию"));
    // Checkable: its checked state is the order that BTN_SortClick applies.
    BTN_Sort->setCheckable(true);
    line->addWidget(search);
    line->addWidget(Locator);
    line->addWidget(Rm_Up);
    line->addWidget(Rm_Down);
    line->addWidget(BTN_Sort);
    line->addSpacing(12);
    // Only kinds with keyStrip create the strip; for the others Bevel3, Bevel4, KeyEdit and
    // BTN_CopyKey are never built here, which setKeyStripVisible allows for.
    if (kind_.keyStrip)
        line->addWidget(buildKeyStrip(row), 1);
    else
        line->addStretch(1);
    return row;
}

QWidget* TReferenceBook::buildKeyStrip(QWidget* parent)
{
    auto* strip = new QWidget(parent);
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(0, 0, 0, 0);
    Bevel3 = new QFrame(strip);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    Bevel4 = new QFrame(strip);
    Bevel4->setObjectName(QStringLiteral("Bevel4"));
    KeyEdit = new QLineEdit(Bevel3);
    KeyEdit->setObjectName(QStringLiteral("KeyEdit"));
    KeyEdit->setReadOnly(true);
    // Neither the key edit nor the copy button takes focus, so clicking the button leaves the
    // focus in the caption edit; a FocusOut there would hide the strip and clear focusedCaption_
    // before the copy ran.
    KeyEdit->setFocusPolicy(Qt::NoFocus);
    setBase(KeyEdit, kKeyColour);
    BTN_CopyKey = new QPushButton(QStringLiteral("Копировать ключ"), Bevel4);
    BTN_CopyKey->setObjectName(QStringLiteral("BTN_CopyKey"));
    BTN_CopyKey->setFlat(true);
    BTN_CopyKey->setFocusPolicy(Qt::NoFocus);
    for (auto [bevel, inner] : {std::pair<QFrame*, QWidget*>{Bevel3, KeyEdit}, {Bevel4, BTN_CopyKey}}) {
        bevel->setFrameShape(QFrame::Box);
        bevel->setFrameShadow(QFrame::Sunken);
        auto* box = new QHBoxLayout(bevel);
        box->setContentsMargins(2, 2, 2, 2);
        box->addWidget(inner);
    }
    line->addWidget(Bevel3, 1);
    line->addWidget(Bevel4);
    connect(BTN_CopyKey, &QPushButton::clicked, this, &TReferenceBook::BTN_CopyKeyClick);
    // Hidden until a caption edit takes the focus.
    setKeyStripVisible(false);
    return strip;
}

// One grid row per caption line, numbered from 1 (row 0 stays empty): a number label, a caption
// edit bound to no field, whose text SaveConf writes to the captions file, a spacer, and a value
// edit bound to "Info<i>". With captionLines 0 no rows are made and CaptionEdits stays empty.
QWidget* TReferenceBook::buildCaptionRows(QWidget* parent)
{
    auto* rows = new QWidget(parent);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(3);
    const QColor buttonFace = palette().color(QPalette::Button);
    for (int i = 1; i <= kind_.captionLines; ++i) {
        auto* number = new QLabel(QString::number(i), rows);
        number->setFixedWidth(20);
        number->setAlignment(Qt::AlignCenter);
        auto* caption = new QLineEdit(rows);
        caption->setObjectName(QStringLiteral("Edit%1").arg(i));
        // The button-face background sets the captions apart from the bound values; Edit1Exit
        // restores this colour.
        setBase(caption, buttonFace);
        caption->installEventFilter(this);
        CaptionEdits << caption;
        widgets::DBEdit* value = boundEdit(kind_.source(), QStringLiteral("Info%1").arg(i), rows);
        grid->addWidget(number, i, 0);
        grid->addWidget(caption, i, 1);
        grid->addItem(new QSpacerItem(6, 1), i, 2);
        grid->addWidget(value, i, 3);
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    return rows;
}

QWidget* TReferenceBook::buildCustomerCard()
{
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl"));
    db::DataSource& source = kind_.source();

    auto* main = new QWidget(pages);
    main->setObjectName(QStringLiteral("TabMain"));
    auto* page = new QGridLayout(main);
    page->setContentsMargins(4, 4, 4, 4);
    std::array<QVBoxLayout*, 2> columns{new QVBoxLayout, new QVBoxLayout};
    auto* top = new QFormLayout;
    page->addLayout(top, 0, 0, 1, 2);
    page->addLayout(columns[0], 1, 0);
    page->addLayout(columns[1], 1, 1);
    page->setColumnStretch(0, 1);
    page->setColumnStretch(1, 1);
    page->setRowStretch(2, 1);
    // Maps each group title to its form, so the later "Банк:" entries join the box made for the
    // first one.
    QHash<QString, QFormLayout*> groups;
    for (const CardField& f : kCustomerMain) {
        QFormLayout* form = top;
        if (f.group) {
            const QString title = QString::fromUtf8(f.group);
            form = groups.value(title);
            if (!form) {
                auto* box = new QGroupBox(title, main);
                form = new QFormLayout(box);
                form->setContentsMargins(4, 2, 4, 2);
                form->setVerticalSpacing(2);
                // at() throws for a column other than 0 or 1.
                columns.at(std::size_t(f.column))->addWidget(box);
                groups.insert(title, form);
            }
        }
        form->addRow(QString::fromUtf8(f.caption), boundEdit(source, QString::fromUtf8(f.field), main));
    }
    for (QVBoxLayout* c : columns)
        c->addStretch(1);
    pages->addTab(main, QStringLiteral("Заказчик"));

    auto* more = new QWidget(pages);
    more->setObjectName(QStringLiteral("TabMore"));
    auto* moreColumn = new QVBoxLayout(more);
    moreColumn->setContentsMargins(4, 4, 4, 4);
    auto* first = new QHBoxLayout;
    // A fixed caption for "Info0", read by LoadConf with "---" as its fallback; only the customer
    // card creates it, hence the null check in LoadConf.
    LI0 = new QLabel(QStringLiteral("---"), more);
    LI0->setObjectName(QStringLiteral("LI0"));
    first->addSpacing(20);
    first->addWidget(LI0, 2);
    first->addSpacing(6);
    first->addWidget(boundEdit(source, QStringLiteral("Info0"), more), 3);
    moreColumn->addLayout(first);
    moreColumn->addWidget(buildCaptionRows(more));
    moreColumn->addStretch(1);
    pages->addTab(more, QStringLiteral("Дополнительно"));

    // The third page is a memo bound to the "Дополнительно" field of the same source.
    auto* memo = new widgets::DBMemo(pages);
    memo->setObjectName(QStringLiteral("DB_Дополнительно"));
    memo->setDataSource(&source);
    memo->setDataField(QStringLiteral("Дополнительно"));
    pages->addTab(memo, QStringLiteral("Блокнот"));
    return pages;
}

QWidget* TReferenceBook::buildContractorCard()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox"));
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes from the list to the first line
    scroll->setWidget(buildCaptionRows(scroll));
    return scroll;
}

TReferenceBook::~TReferenceBook() = default;

// The card fields are disabled only while the query is open and has no records; a closed query
// leaves them enabled.
void TReferenceBook::lockCardWhileEmpty()
{
    const db::Query& reference = kind_.reference();
    const bool empty = reference.isActive() && reference.isEmpty();
    for (QWidget* field : std::as_const(cardFields_))
        field->setEnabled(!empty);
}

void TReferenceBook::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Centred on the window's screen, or on the primary screen when it has none.
void TReferenceBook::FormShow()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    db::Query& reference = kind_.reference();
    // For kinds that follow the project, the list moves to the record whose name matches the
    // project's party; this is skipped when the project or the book is closed or empty, or the
    // name is empty.
    if (kind_.followsProject) {
        db::Query& project = kind_.project();
        const QString name = project.isActive() && !project.isEmpty()
            ? project.fieldByName(kind_.nameField).asString() : QString();
        // Case-sensitive, unlike the search box.
        if (!name.isEmpty() && reference.isActive() && !reference.isEmpty())
            reference.locate(kind_.nameField, name, {false, true});
    }
    // Run last, so the captions are refreshed on every showing.
    LoadConf();
}

// Row i gets line i of the captions file, or the kind's default: with numberedDefault and
// "#СТРОКА", row 3 gets "#СТРОКА3".
void TReferenceBook::LoadConf()
{
    if (LI0)
        LI0->setText(cardcaptions::read(kind_.captionSection, 0, QStringLiteral("---")));
    for (int i = 1; i <= CaptionEdits.size(); ++i)
        CaptionEdits[i - 1]->setText(cardcaptions::read(kind_.captionSection, i, kind_.defaultCaption(i)));
}

void TReferenceBook::SaveConf()
{
    db::Query& reference = kind_.reference();
    db::Query& defaults = kind_.defaults();
    const int row = reference.recNo();
    reference.first();
    // 0 is used as the ID when the defaults query is closed or empty.
    const qint64 id = defaults.isActive() && !defaults.isEmpty() ? defaults.fieldByName(QStringLiteral("ID")).asInteger() : 0;
    if (!reference.isEmpty() && defaults.isActive() && reference.locate(QStringLiteral("ID"), id))
        copyCurrentInto(defaults);
    try {
        reference.setRecNo(row);
    } catch (...) {
        // The list may have no such row any more.
    }
    // Reopening re-reads the defaults after the post in copyCurrentInto.
    defaults.close();
    defaults.open();
    QStringList captions;
    for (const QLineEdit* edit : CaptionEdits)
        captions << edit->text();
    cardcaptions::write(kind_.captionSection, 1, captions);
}

void TReferenceBook::postPendingEdit(bool alsoInserted)
{
    // Pushes an open grid cell editor into the record first; an inserted record is posted only
    // when alsoInserted is true.
    AGENTSGrid->commitEdit();
    db::Query& reference = kind_.reference();
    if (reference.state() == db::State::Edit || (alsoInserted && reference.state() == db::State::Insert))
        reference.post(); // the save question may abandon the command here
}

// Copies field by position: field i of the reference goes into field i of target. With
// fullNameRule an empty full name is taken from the name field: name "Альфа" with an empty full
// name gives target the full name "Альфа", while the reference keeps its empty one.
void TReferenceBook::copyCurrentInto(db::Query& target)
{
    db::Query& reference = kind_.reference();
    if (!target.isEditing())
        target.edit();
    for (int i = 0; i < reference.fieldCount(); ++i)
        target.field(i).setValue(reference.field(i).value());
    if (kind_.fullNameRule) {
        const QString fullName = reference.fieldByName(QStringLiteral("Полное наименование")).asString();
        target.fieldByName(QStringLiteral("Полное наименование"))
            .setAsString(fullName.isEmpty() ? reference.fieldByName(kind_.nameField).asString() : fullName);
    }
    target.post();
}

void TReferenceBook::BTN_SelectClick()
{
    db::Query& reference = kind_.reference();
    const int row = reference.recNo();
    // A pending edit or insert is posted and the query reopened to re-read it; the old row is
    // restored only if it still lies within the record count.
    if (reference.isEditing()) {
        postPendingEdit(true);
        reference.close();
        reference.open();
        if (row > 0 && row <= reference.recordCount())
            reference.setRecNo(row);
    }
    // With SELECTDEF the defaults query is written; otherwise the project query, which must be
    // open, or an error is shown and the book stays open.
    db::Query& target = SELECTDEF ? kind_.defaults() : kind_.project();
    if (!SELECTDEF && !target.isActive()) {
        ShowError(kNoProjectToChooseInto);
        return;
    }
    // Choosing is not an edit of the project; the choice is remembered
    // apart, so that leaving the project without a save still asks.
    const bool modified = ProjectModified;
    copyCurrentInto(target);
    target.close();
    target.open();
    if (!SELECTDEF) {
        ProjectModified = modified;
        ProjectPartyChosen = true;
    }
    // Runs after the copy, so for SELECTDEF the defaults just written are located by their ID and
    // copied again.
    SaveConf();
    accept();
}

void TReferenceBook::BTN_CloseClick()
{
    // Only a record in editing is posted here, not one being inserted.
    postPendingEdit(false);
    SaveConf();
    accept();
}

void TReferenceBook::GridPopupPopup()
{
    MnuAdd->setEnabled(true);
    // "Удалить" is offered only while the list has records; "Добавить" always is.
    MnuDelete->setEnabled(!kind_.reference().isEmpty());
}

void TReferenceBook::MnuAddClick()
{
    // The flag covers the append and the post below, so this post is made without the save
    // question.
    SkippingSaveQuestion skip;
    db::Query& reference = kind_.reference();
    reference.append();
    // One past the highest order number of lastRecTable, so the new record sorts last in the
    // manual order: with 12 as the highest, it gets 13.
    reference.fieldByName(QStringLiteral("RecNum")).setAsInteger(USER_DATA->GetLastRec(kind_.lastRecTable) + 1);
    reference.fieldByName(kind_.nameField).setAsString(kind_.newName);
    if (!kind_.newNameAlsoIn.isEmpty())
        reference.fieldByName(kind_.newNameAlsoIn).setAsString(kind_.newName);
    reference.post();
    // Moves to the final row, which in the manual order is the new record.
    reference.last();
}

void TReferenceBook::MnuDeleteClick()
{
    db::Query& reference = kind_.reference();
    if (!reference.isEmpty())
        reference.remove();
}

// textEdited fires only for the user's typing, not for setText; the search ignores case (the first
// locate option), unlike the one in FormShow.
void TReferenceBook::LocatorChange()
{
    db::Query& reference = kind_.reference();
    if (reference.isActive() && !reference.isEmpty())
        reference.locate(kind_.nameField, Locator->text(), {true, true});
}

// The query is reopened with the kind's text for the chosen order. Up and down are disabled in
// name order, where moving changes only the manual order numbers and not what the list shows.
void TReferenceBook::BTN_SortClick()
{
    const bool byName = BTN_Sort->isChecked();
    Rm_Up->setEnabled(!byName);
    Rm_Down->setEnabled(!byName);
    db::Query& reference = kind_.reference();
    reference.close();
    reference.setSql(byName ? kind_.sortByName : kind_.sortByRecNum);
    reference.open();
}

void TReferenceBook::moveRecord(int direction)
{
    // Pushes an open cell editor into the record before the move, so a half-typed name is kept.
    AGENTSGrid->commitEdit();
    SkippingSaveQuestion skip;
    USER_DATA->MoveRec(kind_.reference(), kind_.tableName, direction);
}

void TReferenceBook::Rm_UpClick()
{
    // 0 moves the record up and 1 moves it down, per MoveRec's direction argument.
    moveRecord(0);
}

void TReferenceBook::Rm_DownClick()
{
    moveRecord(1);
}

void TReferenceBook::setKeyStripVisible(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Bevel3, Bevel4, KeyEdit, BTN_CopyKey})
        if (w)
            w->setVisible(visible);
}

// Text and colour are set together: black while a caption is edited, red for the copy
// confirmation.
void TReferenceBook::setKeyText(const QString& text, const QColor& colour)
{
    KeyEdit->setText(text);
    QPalette palette = KeyEdit->palette();
    palette.setColor(QPalette::Text, colour);
    KeyEdit->setPalette(palette);
}

// Colours the focused caption with the key colour, shows the strip with the caption between '#'
// marks ("Договор" gives "#Договор#") and remembers the edit for the copy button.
void TReferenceBook::Edit1Enter(QLineEdit* edit)
{
    if (!kind_.keyStrip)
        return;
    focusedCaption_ = edit;
    setBase(edit, kKeyColour);
    setKeyStripVisible(true);
    setKeyText(u'#' + edit->text() + u'#', Qt::black);
}

void TReferenceBook::Edit1Exit(QLineEdit* edit)
{
    if (!kind_.keyStrip)
        return;
    // Restores the button colour and resets the key text to black, so a red confirmation does not
    // carry over to the next caption; focusedCaption_ is cleared only when it is this edit.
    setBase(edit, palette().color(QPalette::Button));
    setKeyText(KeyEdit->text(), Qt::black);
    setKeyStripVisible(false);
    if (focusedCaption_ == edit)
        focusedCaption_ = nullptr;
}

// Rebuilds the key from the caption's current text, which may have changed since it took the
// focus, puts it on the clipboard, then replaces it with a red confirmation.
void TReferenceBook::BTN_CopyKeyClick()
{
    if (!focusedCaption_)
        return;
    const QString caption = focusedCaption_->text();
    setKeyText(u'#' + caption + u'#', Qt::black);
    KeyEdit->selectAll();
    QGuiApplication::clipboard()->setText(KeyEdit->text());
    setKeyText(QStringLiteral("Ключ #") + caption + QStringLiteral("# скопирован."), Qt::red);
}

bool TReferenceBook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Locator && event->type() == QEvent::FocusIn) {
        // After the click that brought the focus has placed the cursor.
        QTimer::singleShot(0, Locator, &QLineEdit::selectAll);
    } else if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && CaptionEdits.contains(edit)) {
        if (event->type() == QEvent::FocusIn)
            Edit1Enter(edit);
        else if (event->type() == QEvent::FocusOut)
            Edit1Exit(edit);
    }
    // No event is consumed here: all of them pass on to QDialog::eventFilter.
    return QDialog::eventFilter(watched, event);
}
