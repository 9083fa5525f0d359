/*
 * The modal hint window behind the global HintForm. The constructor builds the title label, font
 * boxes, read-only text and buttons, and links their signals. A show started by code loads the
 * saved font and window placement. Every way of closing passes through done, which stores the
 * placement. Only the close button saves the font and writes the text into the hints table's
 * current record before accepting. Escape and reject store nothing.
 */
#include "chapters/THintForm.h"

#include "chapters/WindowSettings.h"
#include "core/TUSER_DATA.h"
#include "platform/db/Query.h"
#include "platform/widgets/KeepNormalState.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Null until created elsewhere. SectionHint dereferences it without a check.
THintForm* HintForm = nullptr;

namespace {

const QString kPlacementPrefix = QStringLiteral("HintWnd");

} // namespace

// Customize with only a title hint asks for a title bar without a close button. The window stays
// above others.
THintForm::THintForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , HLabel(new QLabel(this))
    , SelFont(new QFontComboBox(this))
    , SelSize(new QSpinBox(this))
    , HintMemo(new QPlainTextEdit(this))
    , BTN_Close(new QPushButton(QStringLiteral("Закрыть"), this))
    , ChkEdit(new QCheckBox(QStringLiteral("  Редактировать"), this))
{
    setObjectName(QStringLiteral("HintForm"));
    setWindowTitle(QStringLiteral("Справка по разделам"));
    HLabel->setObjectName(QStringLiteral("HLabel"));
    SelFont->setObjectName(QStringLiteral("SelFont"));
    SelSize->setObjectName(QStringLiteral("SelSize"));
    HintMemo->setObjectName(QStringLiteral("HintMemo"));
    BTN_Close->setObjectName(QStringLiteral("BTN_Close"));
    ChkEdit->setObjectName(QStringLiteral("ChkEdit"));

    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(12);
    HLabel->setFont(title);
    HLabel->setAlignment(Qt::AlignCenter);
    HLabel->setWordWrap(true);
    // Font sizes run from 1 to 100.
    SelSize->setRange(1, 100);
    SelSize->setSingleStep(1);
    HintMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text stays read-only until ChkEdit is ticked.
    HintMemo->setReadOnly(true);
    // Tab moves on to the window's controls, also while the text is edited.
    HintMemo->setTabChangesFocus(true);
    QPalette cream = HintMemo->palette();
    cream.setColor(QPalette::Base, QColor(255, 251, 234));
    HintMemo->setPalette(cream);
    // Watched for Escape by eventFilter.
    HintMemo->installEventFilter(this);
    // With auto-default off, Enter does not press Close, so it cannot store the text by accident.
    BTN_Close->setAutoDefault(false);

    // The boxes stay at the top, the buttons at the bottom corners, and the
    // text takes the rest of the window as it is resized.
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(SelFont, 1);
    fontRow->addWidget(SelSize);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ChkEdit);
    buttons->addStretch(1);
    buttons->addWidget(BTN_Close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(HLabel);
    layout->addLayout(fontRow);
    layout->addWidget(HintMemo, 1);
    layout->addLayout(buttons);
    setTabOrder(ChkEdit, BTN_Close); // as they stand, left to right

    connect(SelFont, &QFontComboBox::currentFontChanged, this, &THintForm::SelFontChange);
    // Both a new font and a new size apply the font to the text.
    connect(SelSize, &QSpinBox::valueChanged, this, &THintForm::SelFontChange);
    connect(ChkEdit, &QCheckBox::toggled, this, &THintForm::ChkEditClick);
    connect(BTN_Close, &QPushButton::clicked, this, &THintForm::BTN_CloseClick);
    widgets::keepNormalState(this);
}

void THintForm::LoadFontSettings()
{
    LoadNotesFont(*SelFont, *SelSize);
    // The loaded font is applied here even when loading set the boxes to values they already had
    // and no change signal fired.
    SelFontChange();
}

void THintForm::SaveFontSettings()
{
    SaveNotesFont(*SelFont, *SelSize);
}

void THintForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows started by code reload the font and placement. A show the window system starts,
    // such as a restore, does not.
    if (!event->spontaneous())
        FormShow();
}

void THintForm::FormShow()
{
    LoadFontSettings();
    RestoreWindowPlacement(*this, kPlacementPrefix);
    // In the text, as the notepad: typing must not rename the font.
    HintMemo->setFocus(Qt::OtherFocusReason);
}

void THintForm::done(int result)
{
    // The placement is stored before the base class hides the window, on accept and reject alike.
    FormClose();
    QDialog::done(result);
}

void THintForm::FormClose()
{
    StoreWindowPlacement(*this, kPlacementPrefix);
}

void THintForm::BTN_CloseClick()
{
    // The font is saved first. If the post throws, the font stays saved and accept is not reached,
    // so the window stays open.
    SaveFontSettings();
    db::Query& hints = USER_DATA->HINTS;
    // edit() is called only when the table is not already editing, as it may be after LocateHint
    // appended a record.
    if (!hints.isEditing())
        hints.edit();
    hints.fieldByName(QStringLiteral("Description")).setAsString(HintMemo->toPlainText());
    hints.post();
    accept();
}

void THintForm::ChkEditClick()
{
    // Unticking makes the text read-only again. What was typed stays in the window until it is
    // closed.
    HintMemo->setReadOnly(!ChkEdit->isChecked());
}

void THintForm::SelFontChange()
{
    ApplyNotesFont(*HintMemo, *SelFont, *SelSize);
}

bool THintForm::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the text closes without storing (the dialog's own Escape does the same).
    if (watched == HintMemo && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isVisible())
        reject();
    // The key event is not consumed; it still goes on to the text.
    return QDialog::eventFilter(watched, event);
}
