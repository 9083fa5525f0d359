#include "refbooks/TNotepadForm.h"

#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/TextFile.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

TNotepadForm* NotepadForm = nullptr;

namespace {

const QString kFontSection = QStringLiteral("NotesFont");
const QString kPositionSection = QStringLiteral("WndPos");

ini::IniFile configFile()
{
    return ini::IniFile(paths().AppPath + QStringLiteral("config.ini"));
}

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
}

bool TNotepadForm::OpenFile(const QString& fileName, const QString& caption)
{
    if (isVisible() && !settleUnsavedText())
        return false;
    NoteFile = fileName;
    setWindowTitle(caption);
    hide();
    show();
    raise();
    activateWindow();
    return true;
}

void TNotepadForm::LoadFontSettings()
{
    const ini::IniFile config = configFile();
    SelFont->setCurrentFont(QFont(config.readString(kFontSection, QStringLiteral("Name"), QStringLiteral("Arial"))));
    SelSize->setValue(config.readInteger(kFontSection, QStringLiteral("Size"), 10));
    SelFontChange();
}

void TNotepadForm::SaveFontSettings()
{
    ini::IniFile config = configFile();
    config.writeString(kFontSection, QStringLiteral("Name"), SelFont->currentFont().family());
    config.writeFloat(kFontSection, QStringLiteral("Size"), SelSize->value());
}

void TNotepadForm::SelFontChange()
{
    QFont font = NPMemo->font();
    font.setFamily(SelFont->currentFont().family());
    // A size of 0 has no font: the size stays as it was.
    if (SelSize->value() > 0)
        font.setPointSize(SelSize->value());
    NPMemo->setFont(font);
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
    if (!QFileInfo::exists(NoteFile))
        ini::writeTextLines(NoteFile, {});
    NPMemo->setPlainText(ini::readTextLines(NoteFile).join(u'\n'));
    NPMemo->document()->setModified(false);

    const ini::IniFile config = configFile();
    const int height = config.readInteger(kPositionSection, QStringLiteral("NoteWnd_height"), 300);
    const int width = config.readInteger(kPositionSection, QStringLiteral("NoteWnd_width"), 300);
    const QSize decoration = frameGeometry().size() - size();
    resize(width - decoration.width(), height - decoration.height());
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    const int top = config.readInteger(kPositionSection, QStringLiteral("NoteWnd_top"), screen.height() / 2 - height / 2);
    const int left = config.readInteger(kPositionSection, QStringLiteral("NoteWnd_left"), screen.width() / 2 - width / 2);
    move(left, top);
}

void TNotepadForm::saveText()
{
    ini::writeTextLines(NoteFile, NPMemo->toPlainText().split(u'\n'));
    NPMemo->document()->setModified(false);
}

void TNotepadForm::BTN_CloseClick()
{
    SaveFontSettings();
    saveText(); // a failed write leaves through here: the window stays open
    close();
}

bool TNotepadForm::settleUnsavedText()
{
    if (!isTextModified())
        return true;
    const auto answer = QMessageBox::question(
        this, AppCaption,
        QStringLiteral("Текст файла «%1» изменён.\nСохранить изменения?").arg(QFileInfo(NoteFile).fileName()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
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

void TNotepadForm::FormClose()
{
    ini::IniFile config = configFile();
    const QRect outer = frameGeometry();
    config.writeInteger(kPositionSection, QStringLiteral("NoteWnd_height"), outer.height());
    config.writeInteger(kPositionSection, QStringLiteral("NoteWnd_width"), outer.width());
    config.writeInteger(kPositionSection, QStringLiteral("NoteWnd_top"), outer.top());
    config.writeInteger(kPositionSection, QStringLiteral("NoteWnd_left"), outer.left());
    SaveFontSettings();
}
