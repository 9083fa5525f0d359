/*
 * Runs the notepad window: one plain-text editor, with a font box and a size box above it, editing
 * the file named by NoteFile. OpenFile sets the file and shows the window afresh; each
 * non-spontaneous show loads the font settings, the file's lines and the stored placement. Every
 * close passes through closeEvent, which lets settleUnsavedText decide whether it goes ahead and,
 * if so, stores the placement and the font. "Ок" saves first, so the question is not asked on that
 * path.
 */
#include "refbooks/TNotepadForm.h"

#include "chapters/WindowSettings.h"
#include "core/MessageBoxes.h"
#include "platform/ini/TextFile.h"
#include "platform/widgets/MessageBoxInFront.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

TNotepadForm* NotepadForm = nullptr;

namespace {

// Key prefix under which FormShow restores and FormClose stores the window placement.
const QString kPlacementPrefix = QStringLiteral("NoteWnd");

} // namespace

TNotepadForm::TNotepadForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , SelFont(new QFontComboBox(this))
    , SelSize(new QSpinBox(this))
    , NPMemo(new QPlainTextEdit(this))
    , BTN_Close(new QPushButton(QStringLiteral("Ок"), this))
{
    setObjectName(QStringLiteral("NotepadForm"));
    setWindowTitle(QStringLiteral("Блокнот"));
    resize(441, 267);
    SelFont->setObjectName(QStringLiteral("SelFont"));
    SelSize->setObjectName(QStringLiteral("SelSize"));
    NPMemo->setObjectName(QStringLiteral("NPMemo"));
    BTN_Close->setObjectName(QStringLiteral("BTN_Close"));
    SelSize->setRange(0, 100);
    SelSize->setSingleStep(1);
    NPMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    // The boxes along the top, the text below them to every side, the
    // button 4 pixels from the right and bottom edges.
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(SelFont, 1);
    fontRow->addWidget(SelSize);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(BTN_Close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(fontRow);
    layout->addWidget(NPMemo, 1);
    layout->addLayout(buttonRow);

    connect(SelFont, &QFontComboBox::currentFontChanged, this, &TNotepadForm::SelFontChange);
    connect(SelSize, &QSpinBox::valueChanged, this, &TNotepadForm::SelFontChange);
    connect(BTN_Close, &QPushButton::clicked, this, &TNotepadForm::BTN_CloseClick);
    // Escape calls close(), so it goes through closeEvent and the unsaved-text question just like
    // the window's own close button.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    // The filter on the text edit sees Ctrl+Tab before QPlainTextEdit takes Tab for itself.
    NPMemo->installEventFilter(this);
}

bool TNotepadForm::OpenFile(const QString& fileName, const QString& caption)
{
    // Only a visible window can hold unsaved text of the file shown, so the question is asked only
    // then.
    if (isVisible() && !settleUnsavedText())
        return false;
    NoteFile = fileName;
    setWindowTitle(caption);
    // hide() then show() forces a fresh showEvent so FormShow reloads even an already open window;
    // hide sends no close event, so neither the question nor FormClose runs a second time.
    hide();
    show();
    raise();
    activateWindow();
    return true;
}

void TNotepadForm::LoadFontSettings()
{
    LoadNotesFont(*SelFont, *SelSize);
    SelFontChange();
}

void TNotepadForm::SaveFontSettings()
{
    SaveNotesFont(*SelFont, *SelSize);
}

void TNotepadForm::SelFontChange()
{
    ApplyNotesFont(*NPMemo, *SelFont, *SelSize);
}

bool TNotepadForm::isTextModified() const
{
    return NPMemo->document()->isModified();
}

void TNotepadForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TNotepadForm::FormShow()
{
    LoadFontSettings();
    // A missing file is created empty first, so the read below finds a file.
    if (!QFileInfo::exists(NoteFile))
        ini::writeTextLines(NoteFile, {});
    // Lines are joined with '\n' here and split on it again when saving; the modified flag is
    // cleared so the loaded text does not itself count as a change.
    NPMemo->setPlainText(ini::readTextLines(NoteFile).join(u'\n'));
    NPMemo->document()->setModified(false);
    RestoreWindowPlacement(*this, kPlacementPrefix);
    NPMemo->setFocus(Qt::OtherFocusReason);
}

void TNotepadForm::saveText()
{
    ini::writeTextLines(NoteFile, NPMemo->toPlainText().split(u'\n'));
    // Cleared only after the write returns, so an exception from writeTextLines leaves the text
    // marked as changed.
    NPMemo->document()->setModified(false);
}

void TNotepadForm::BTN_CloseClick()
{
    SaveFontSettings();
    saveText(); // a failed write leaves through here: the window stays open
    close();
}

// Unchanged text settles at once. Yes saves, and a failed save is shown with ShowError and returns
// false so the window and its text stay; No clears the modified flag so the close that follows
// does not ask again.
bool TNotepadForm::settleUnsavedText()
{
    if (!isTextModified())
        return true;
    const QString text =
        QStringLiteral("Текст файла «%1» изменён.\nСохранить изменения?").arg(QFileInfo(NoteFile).fileName());
    QMessageBox box(QMessageBox::Question, AppCaption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    this);
    box.setDefaultButton(QMessageBox::Yes);
    const int answer = widgets::execInFront(box);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        try {
            saveText();
        } catch (const std::exception& error) {
            ShowError(QString::fromUtf8(error.what()));
            return false;
        }
    } else {
        // Dropping means only clearing the flag; the file on disk keeps its old contents.
        NPMemo->document()->setModified(false);
    }
    return true;
}

void TNotepadForm::closeEvent(QCloseEvent* event)
{
    if (!settleUnsavedText()) {
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
}

bool TNotepadForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only Ctrl with Tab or Backtab moves the focus: Ctrl+Tab goes forward, and Ctrl+Shift+Tab
    // goes backward whether it arrives as Backtab or as Tab with Shift. Plain Tab falls through to
    // the editor.
    if (watched == NPMemo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TNotepadForm::FormClose()
{
    StoreWindowPlacement(*this, kPlacementPrefix);
    // Saved here as well, so the font choice survives every kind of close; after "Ок" it is
    // therefore stored twice.
    SaveFontSettings();
}
