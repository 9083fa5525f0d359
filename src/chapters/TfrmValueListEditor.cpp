/*
 * Edits a list selector's items as rows of a two-column in-memory table, with the description as
 * text and the value as money, shown in a grid. The constructor registers a callback with
 * ChapterFrame that attaches a selector through setListSource, centres the dialog and runs it
 * modally; the destructor clears that callback. The row buttons change only rows_. btnCloseClick
 * copies the rows back into the selector, then SaveList writes the selector's own lists into
 * strres.ini, so the file holds what the selector holds after ОК. Отмена rejects the dialog and
 * writes nothing.
 */
#include "chapters/TfrmValueListEditor.h"

#include "chapters/ChapterFrame.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "platform/format/NumberText.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/MemTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmValueListEditor* frmValueListEditor = nullptr;

namespace {

// Column indices, in the order the two columns are given to MemTableModel in the constructor.
constexpr int kStrKey = 0;
constexpr int kValue = 1;
// The layout file's reader looks at no entry above this.
constexpr int kLayoutEntries = 100;

// Creates a named tool button with a style icon and a tooltip. Append and delete later switch
// theirs to text-only.
QToolButton* button(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    return b;
}

// A null value cell gives an empty key, which SaveList turns into a removed K entry. Any other
// value is formatted by floatToStr.
QString valueText(const QVariant& value)
{
    return value.isNull() ? QString() : format::floatToStr(value.toDouble());
}

} // namespace

TfrmValueListEditor::TfrmValueListEditor(QWidget* parent)
    : QDialog(parent)
    , grid_(new widgets::DBGrid(this))
    , rows_(new widgets::MemTableModel(
          {{QStringLiteral("StrKey"), QStringLiteral("Описание"), widgets::MemTableModel::Kind::Text, 64, {}},
           {QStringLiteral("Value"), QStringLiteral("Значение"), widgets::MemTableModel::Kind::Money, 0,
            QStringLiteral("0.00")}},
          this))
{
    setObjectName(QStringLiteral("frmValueListEditor"));
    setWindowTitle(QStringLiteral("Выбор и редактирование списка значений"));
    resize(560, 330);

    auto* heading = new QLabel(QStringLiteral("Выбор значений"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    grid_->setObjectName(QStringLiteral("DBGridEh1"));
    grid_->setModel(rows_);
    // The description column takes all spare width, and the value column stays fixed at 100
    // pixels.
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    grid_->horizontalHeader()->resizeSection(1, 100);
    // Editing starts on a double click, on the platform edit key, or on any typed key.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);

    auto* up = button(this, "UpDown1Up", QStyle::SP_ArrowUp, QStringLiteral("Перемещение строк"));
    auto* down = button(this, "UpDown1Down", QStyle::SP_ArrowDown, QStringLiteral("Перемещение строк"));
    auto* append = button(this, "btnAppend", QStyle::SP_FileDialogNewFolder, QStringLiteral("Добавить строку"));
    append->setText(QStringLiteral("+"));
    append->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* remove = button(this, "btnDelete", QStyle::SP_TrashIcon, QStringLiteral("Удалить строку"));
    remove->setText(QStringLiteral("−"));
    remove->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("btnClose"));
    ok->setToolTip(QStringLiteral("Сохранить список и применить значение"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // With autoDefault off, pressing Enter while typing in a cell presses neither ОК nor Отмена.
    for (QPushButton* b : {ok, cancel})
        b->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    for (QToolButton* b : {up, down, append, remove})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);

    // Up passes +1, which moves the row to a lower index, so it rises on screen.
    connect(up, &QToolButton::clicked, this, [this] { UpDown1ChangingEx(+1); });
    connect(down, &QToolButton::clicked, this, [this] { UpDown1ChangingEx(-1); });
    connect(append, &QToolButton::clicked, this, &TfrmValueListEditor::btnAppendClick);
    connect(remove, &QToolButton::clicked, this, &TfrmValueListEditor::btnDeleteClick);
    connect(ok, &QPushButton::clicked, this, &TfrmValueListEditor::btnCloseClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The callback captures this. The destructor removes it, so it never runs on a deleted dialog.
    ChapterFrame::setListEditor([this](widgets::DBComboBox& selector) {
        setListSource(&selector);
        // Centred on the window the list is in (the main window).
        if (const QWidget* owner = selector.window(); owner && owner->isVisible())
            move(owner->geometry().center() - rect().center());
        // Blocks until ОК accepts or Отмена or closing rejects the dialog.
        exec();
    });
}

TfrmValueListEditor::~TfrmValueListEditor()
{
    ChapterFrame::setListEditor({});
}

int TfrmValueListEditor::currentRow() const
{
    // Gives -1 when the grid has no current index, for example after rows_ was cleared with
    // nothing selected.
    return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
}

void TfrmValueListEditor::setCurrentRow(int row)
{
    // Keeps the current column. With no current index the column is -1, which max turns into 0.
    grid_->setCurrentIndex(rows_->index(row, std::max(grid_->currentIndex().column(), 0)));
}

void TfrmValueListEditor::setListSource(widgets::DBComboBox* selector)
{
    selector_ = selector;
    // Preselects the selector's own item. When that index is -1 or out of range, the last row is
    // preselected, and an empty list leaves no current row.
    const int selected = selector->itemIndex();
    rows_->clear();
    const QStringList items = selector->items();
    const QStringList& keys = selector->keys();
    for (int i = 0; i < items.size(); ++i)
        rows_->appendRow({items.at(i), keys.value(i)}); // a key that is not a number leaves its item out
    if (selected >= 0 && selected < rows_->rowCount())
        setCurrentRow(selected);
    else if (rows_->rowCount() > 0)
        setCurrentRow(rows_->rowCount() - 1);
    // The section is named after the selector's grandparent widget. For example, a grandparent
    // named "RzTabControl3" gives "TAB3", matched case-insensitively. A selector without a parent
    // gives an empty section.
    const QWidget* container = selector->parentWidget() ? selector->parentWidget()->parentWidget() : nullptr;
    section_ = container ? container->objectName() : QString();
    section_.replace(QStringLiteral("RzTabControl"), QStringLiteral("TAB"), Qt::CaseInsensitive);
}

void TfrmValueListEditor::UpDown1ChangingEx(int direction)
{
    // With +1 the target is row - 1, and with -1 it is row + 1. For example, row 2 with +1 moves
    // to row 1, while row 0 with +1 gives -1 and nothing moves.
    const int row = currentRow();
    if (rows_->rowCount() < 2 || row < 0)
        return;
    const int to = direction > 0 ? row - 1 : row + 1;
    if (to < 0 || to >= rows_->rowCount())
        return;
    // Commits an open editor first, so its text lands in the row it was typed into before the rows
    // shift.
    grid_->commitEdit();
    if (rows_->moveRow(row, to))
        setCurrentRow(to);
}

void TfrmValueListEditor::btnAppendClick()
{
    grid_->commitEdit();
    // The new row gets placeholder text and value 0. Its description cell opens in an editor at
    // once.
    const int row = rows_->appendRow({QStringLiteral("Новый параметр"), 0.0});
    setCurrentRow(row);
    grid_->edit(rows_->index(row, kStrKey));
}

void TfrmValueListEditor::btnDeleteClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Committing first makes the question show the text just typed. A null value shows as 0.00.
    grid_->commitEdit();
    const QVariant value = rows_->value(row, kValue);
    const QString text = QStringLiteral("Удалить параметр: \n") + rows_->value(row, kStrKey).toString()
        + QStringLiteral(" : ") + format::formatFloat(QStringLiteral("0.00"), value.toDouble());
    // The row is removed only on a yes answer.
    if (AskQuestion(text) == IDYES)
        rows_->removeRows(row, 1);
}

void TfrmValueListEditor::btnCloseClick()
{
    // Commits an open editor, so a value still being typed is counted.
    grid_->commitEdit();
    if (selector_) {
        QStringList items;
        QStringList keys;
        for (int r = 0; r < rows_->rowCount(); ++r) {
            items << rows_->value(r, kStrKey).toString();
            keys << valueText(rows_->value(r, kValue));
        }
        // When there is no current row, the selector gets index -1 and a null value.
        const int row = currentRow();
        selector_->setLists(items, keys);
        selector_->setItemIndex(row);
        selector_->setValue(row >= 0 ? rows_->value(row, kValue) : QVariant());
    }
    // Runs after the selector holds the new lists, because SaveList reads them back from the
    // selector, not from rows_.
    SaveList();
    accept();
}

void TfrmValueListEditor::SaveList()
{
    // selector_ is a QPointer, so a selector destroyed while the dialog was open leaves it null
    // and nothing is written.
    if (!selector_)
        return;
    ini::IniFile file(paths().BasesPath + QStringLiteral("strres.ini"));
    const QString name = selector_->objectName();
    const QStringList items = selector_->items();
    const QStringList& keys = selector_->keys();
    // Entries are numbered from 1: name:i holds the item and name:Ki holds the key. For example, a
    // selector with 3 items writes name:1 to name:3 and name:K1 to name:K3.
    for (int i = 1; i <= items.size(); ++i) {
        file.writeString(section_, name + QStringLiteral(":%1").arg(i), items.at(i - 1));
        // keys.value gives an empty string past the end of the keys list, so an item without a key
        // takes the removal branch.
        const std::optional<double> key = format::strToFloat(keys.value(i - 1));
        // An empty key has no number: its entry goes, so the next start
        // loads the item with the empty key it has now.
        if (key)
            file.writeFloat(section_, name + QStringLiteral(":K%1").arg(i), *key);
        else if (file.valueExists(section_, name + QStringLiteral(":K%1").arg(i)))
            file.deleteKey(section_, name + QStringLiteral(":K%1").arg(i));
    }
    // A shorter list than before: the entries beyond it would come back at
    // the next start.
    for (int i = int(items.size()) + 1; i <= kLayoutEntries; ++i) {
        // Both the item and the key entry go. For example, a list cut from 5 items to 3 loses :4,
        // :5, :K4 and :K5.
        for (const QString& key : {name + QStringLiteral(":%1").arg(i), name + QStringLiteral(":K%1").arg(i)})
            if (file.valueExists(section_, key))
                file.deleteKey(section_, key);
    }
}
