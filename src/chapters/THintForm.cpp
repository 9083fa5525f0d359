#include "chapters/THintForm.h"

#include "core/Paths.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "core/TUSER_DATA.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

THintForm* HintForm = nullptr;

namespace {

const QString kFontSection = QStringLiteral("NotesFont");
const QString kPositionSection = QStringLiteral("WndPos");

ini::IniFile configFile()
{
    return ini::IniFile(paths().AppPath + QStringLiteral("config.ini"));
}

} // namespace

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
    SelSize->setRange(1, 100);
    SelSize->setSingleStep(1);
    HintMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HintMemo->setReadOnly(true);
    QPalette cream = HintMemo->palette();
    cream.setColor(QPalette::Base, QColor(255, 251, 234));
    HintMemo->setPalette(cream);
    HintMemo->installEventFilter(this);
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

    connect(SelFont, &QFontComboBox::currentFontChanged, this, &THintForm::SelFontChange);
    connect(SelSize, &QSpinBox::valueChanged, this, &THintForm::SelFontChange);
    connect(ChkEdit, &QCheckBox::toggled, this, &THintForm::ChkEditClick);
    connect(BTN_Close, &QPushButton::clicked, this, &THintForm::BTN_CloseClick);
}

void THintForm::LoadFontSettings()
{
    const ini::IniFile config = configFile();
    SelFont->setCurrentFont(QFont(config.readString(kFontSection, QStringLiteral("Name"), QStringLiteral("Arial"))));
    SelSize->setValue(config.readInteger(kFontSection, QStringLiteral("Size"), 10));
    SelFontChange();
}

void THintForm::SaveFontSettings()
{
    ini::IniFile config = configFile();
    config.writeString(kFontSection, QStringLiteral("Name"), SelFont->currentFont().family());
    config.writeFloat(kFontSection, QStringLiteral("Size"), SelSize->value());
}

void THintForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void THintForm::FormShow()
{
    LoadFontSettings();
    const ini::IniFile config = configFile();
    const int height = config.readInteger(kPositionSection, QStringLiteral("HintWnd_height"), 300);
    const int width = config.readInteger(kPositionSection, QStringLiteral("HintWnd_width"), 300);
    const QSize decoration = frameGeometry().size() - size();
    resize(width - decoration.width(), height - decoration.height());
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    const int top = config.readInteger(kPositionSection, QStringLiteral("HintWnd_top"), screen.height() / 2 - height / 2);
    const int left = config.readInteger(kPositionSection, QStringLiteral("HintWnd_left"), screen.width() / 2 - width / 2);
    move(left, top);
}

void THintForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void THintForm::FormClose()
{
    ini::IniFile config = configFile();
    const QRect outer = frameGeometry();
    config.writeInteger(kPositionSection, QStringLiteral("HintWnd_height"), outer.height());
    config.writeInteger(kPositionSection, QStringLiteral("HintWnd_width"), outer.width());
    config.writeInteger(kPositionSection, QStringLiteral("HintWnd_top"), outer.top());
    config.writeInteger(kPositionSection, QStringLiteral("HintWnd_left"), outer.left());
}

void THintForm::BTN_CloseClick()
{
    SaveFontSettings();
    db::Query& hints = USER_DATA->HINTS;
    if (!hints.isEditing())
        hints.edit();
    hints.fieldByName(QStringLiteral("Description")).setAsString(HintMemo->toPlainText());
    hints.post();
    accept();
}

void THintForm::ChkEditClick()
{
    HintMemo->setReadOnly(!ChkEdit->isChecked());
}

void THintForm::SelFontChange()
{
    QFont font = HintMemo->font();
    font.setFamily(SelFont->currentFont().family());
    font.setPointSize(SelSize->value());
    HintMemo->setFont(font);
}

bool THintForm::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the text closes without storing (the dialog's own Escape does the same).
    if (watched == HintMemo && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isVisible())
        reject();
    return QDialog::eventFilter(watched, event);
}
