/*
 * Builds and runs the default-settings tool window. Its panel of data-aware controls is bound to
 * the defaults record (DM->DEFData) and to the DEF_ sources of USER_DATA, and two folder edits are
 * bound to no field. The ellipsis buttons open a reference book with SELECTDEF set or a folder
 * dialog, each run modally through execOver so the focus comes back here. "Ok" commits the typed
 * values, posts the defaults record, emits vatListChanged and stores the folders that exist in
 * config.ini; reject cancels the record instead. The apply button copies the letter text and the
 * inflation coefficient from the defaults record into the current project record.
 */
#include "refbooks/TConfigForm.h"

#include "core/Paths.h"
#include "core/ProjectValues.h"
#include "core/TDM.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include "refbooks/TAGENTS_Form.h"
#include "refbooks/TFIRMS_Form.h"
#include "core/TUSER_DATA.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// The one instance the rest of the program reaches; this file only defines the pointer, as null.
TConfigForm* ConfigForm = nullptr;

namespace {

// Creates a T with the given parent and object name, and binds it to source and field only when
// source is non-null; with a null source the field name is never read, which is why the folder
// edits pass nullptr for both.
template <typename T>
T* bound(const char* name, db::DataSource* source, const char* field, QWidget* parent)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromUtf8(name));
    if (source) {
        control->setDataSource(source);
        control->setDataField(QString::fromUtf8(field));
    }
    return control;
}

// A read-only edit with a single ellipsis button: its value changes only through that button's
// handler, which is how both the default party edits and the folder edits are built.
widgets::DBEdit* pickerEdit(const char* name, db::DataSource* source, const char* field, QWidget* parent)
{
    auto* edit = bound<widgets::DBEdit>(name, source, field, parent);
    edit->setReadOnly(true);
    edit->editButtons()->add(widgets::EditButtons::Ellipsis);
    return edit;
}

// Word wrap lets long captions break onto more lines within their grid cells instead of widening
// the window.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// An empty text is refused before QFileInfo is asked, so "Ok" never stores an empty path; a path
// naming a file is refused too, since isDir is false for it.
bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

// A tool window with only a title bar, kept above the main window; it is modeless so the main
// window stays usable beside it.
TConfigForm::TConfigForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ConfigForm"));
    setWindowTitle(QStringLiteral("Установки по умолчанию : "));
    setModal(false);
    resize(537, 393);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("bsSkinPanel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(panel);

    // The contractor edit shows "Name" and the customer edit shows the full-name field; both are
    // bound to the DEF_ sources of USER_DATA, not to the defaults record that the other controls
    // edit.
    DEFAULT_Firm = pickerEdit("DEFAULT_Firm", &USER_DATA->DEF_FData, "Name", panel);
    DEFAGENT_Edit = pickerEdit("DEFAGENT_Edit", &USER_DATA->DEF_AData, "Полное наименование", panel);
    DOC_Inflation = bound<widgets::DBNumberEdit>("DOC_Inflation", &DM->DEFData, "Действ коэфф инфляции", panel);
    DOC_Inflation->setDisplayFormat(QStringLiteral("0.00"));
    // What a new project takes from here stays within what a project may hold.
    DOC_Inflation->setRange(kCoefficientRange.least, kCoefficientRange.most);
    DOC_Post = bound<widgets::DBMemo>("DOC_Post", &DM->DEFData, "Письмо", panel);
    DOC_Post->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BTN_ApplyDOC = new QPushButton(
        QStringLiteral("Применить текст письма  и  действ. коэффициент инфляции  к текущей смете"), panel);
    BTN_ApplyDOC->setObjectName(QStringLiteral("BTN_ApplyDOC"));
    BTN_ApplyDOC->setFlat(true);
    BTN_ApplyDOC->setAutoDefault(false);
    // Made first, as it stands first: Tab reaches the switch, then its coefficient.
    DOGOVOR_KOEFF_Check = bound<widgets::DBCheckBox>("DOGOVOR_KOEFF_Check", &DM->DEFData, "Договорный коэфф вкл", panel);
    DOGOVOR_KOEFF = bound<widgets::DBNumberEdit>("DOGOVOR_KOEFF", &DM->DEFData, "Договорный коэфф", panel);
    DOGOVOR_KOEFF->setDisplayFormat(QStringLiteral("0.00"));
    DOGOVOR_KOEFF->setRange(kContractCoefficientRange.least, kContractCoefficientRange.most);
    NDSEdit = bound<widgets::DBNumberEdit>("NDSEdit", &DM->DEFData, "НДС", panel);
    NDSEdit->setRange(kVatRateRange.least, kVatRateRange.most);
    // Unbound: FormShow fills their text from paths() on each showing, and BTN_CloseClick reads it
    // back.
    PathEdit_Reports = pickerEdit("PathEdit_Reports", nullptr, nullptr, panel);
    PathEdit_Files = pickerEdit("PathEdit_Files", nullptr, nullptr, panel);
    BTN_Close1 = new QPushButton(QStringLiteral("Ok"), panel);
    BTN_Close1->setObjectName(QStringLiteral("BTN_Close1"));
    BTN_Close1->setAutoDefault(false);
    BTN_Close1->setMinimumWidth(90);

    // Three columns: captions on their own rows span all three, while mixed rows put the caption
    // in columns 0–1 and the value in column 2.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(3);
    int row = 0;
    // row is captured by reference, so each call uses two rows, caption above and control below,
    // and moves the shared counter past both.
    auto line = [&](const QString& text, QWidget* control) {
        grid->addWidget(caption(text, panel), row++, 0, 1, 3);
        grid->addWidget(control, row++, 0, 1, 3);
    };
    line(QStringLiteral("Организация - проектировщик"), DEFAULT_Firm);
    line(QStringLiteral("Заказчик"), DEFAGENT_Edit);
    grid->addWidget(caption(QStringLiteral(" Действуюший повышающий коэффициент инфляции к ценам  СБЦПР,  1999г."), panel),
                    row, 0, 1, 2);
    grid->addWidget(DOC_Inflation, row++, 2);
    line(QStringLiteral(" на основании :"), DOC_Post);
    grid->addWidget(BTN_ApplyDOC, row++, 0, 1, 3);
    grid->addWidget(caption(QStringLiteral(" Договорный повыш. коэффициент пересчета цен"), panel), row, 0);
    grid->addWidget(DOGOVOR_KOEFF_Check, row, 1, Qt::AlignRight);
    grid->addWidget(DOGOVOR_KOEFF, row++, 2);
    grid->addWidget(caption(QStringLiteral("НДС : "), panel), row, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(NDSEdit, row++, 2);
    line(QStringLiteral("Путь для сохранения отчетов Excel"), PathEdit_Reports);
    line(QStringLiteral("Путь для сохранения сметных файлов"), PathEdit_Files);
    grid->addWidget(BTN_Close1, row++, 2, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    // Column 0 takes the spare width; column 2 holds the number edits and the Ok button and is
    // kept at least as wide as the button's minimum of 90 pixels.
    grid->setColumnMinimumWidth(2, 90);
    grid->setRowStretch(grid->rowCount() - 1, 0);
    DOC_Post->setMinimumHeight(48);
    BTN_ApplyDOC->setStyleSheet(QStringLiteral("text-align: left; padding: 2px;"));

    // Each picker edit has just the one ellipsis button, so any click on its buttons runs that
    // edit's handler.
    connect(DEFAULT_Firm->editButtons(), &widgets::EditButtons::clicked, this, [this] { DEFAULT_FirmEditButtons0Click(); });
    connect(DEFAGENT_Edit->editButtons(), &widgets::EditButtons::clicked, this, [this] { DEFAGENT_EditEditButtons0Click(); });
    connect(PathEdit_Reports->editButtons(), &widgets::EditButtons::clicked, this,
            [this] { PathEdit_ReportsEditButtons0Click(); });
    connect(PathEdit_Files->editButtons(), &widgets::EditButtons::clicked, this,
            [this] { PathEdit_FilesEditButtons0Click(); });
    connect(BTN_ApplyDOC, &QPushButton::clicked, this, &TConfigForm::BTN_ApplyDOCClick);
    connect(BTN_Close1, &QPushButton::clicked, this, &TConfigForm::BTN_CloseClick);
}

// FormShow runs only for shows the program asks for; spontaneous ones from the window system, such
// as restoring from minimised, leave the folder texts and position as they are.
void TConfigForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TConfigForm::FormShow()
{
    // Reloaded on each showing, so a typed path that "Ok" refused as not an existing folder is
    // replaced by the setting in use.
    PathEdit_Files->setText(paths().Documents);
    PathEdit_Reports->setText(paths().Reports);
    // Centred on the window it was opened from (the main window).
    if (const QWidget* opener = QApplication::activeWindow(); opener && opener != this)
        move(opener->geometry().center() - rect().center());
}

// exec blocks until the child dialog closes and its result is returned unchanged; the focus is
// taken back only if this window is still shown.
int TConfigForm::execOver(QDialog& dialog)
{
    const int result = dialog.exec();
    if (isVisible())
        activateWindow();
    return result;
}

void TConfigForm::DEFAULT_FirmEditButtons0Click()
{
    // SELECTDEF set before exec makes the book's "Выбрать" copy into its defaults query instead of
    // the project (see BTN_SelectClick).
    FIRMS_Form->SELECTDEF = true;
    execOver(*FIRMS_Form);
}

void TConfigForm::DEFAGENT_EditEditButtons0Click()
{
    // As for the contractor: with SELECTDEF the customers book writes its choice into the defaults
    // query.
    AGENTS_Form->SELECTDEF = true;
    execOver(*AGENTS_Form);
}

QString TConfigForm::BrowseFolder(const QString& folder, const QString& title)
{
    // The dialog starts in folder, and its title is the caption followed by ':'.
    QFileDialog dialog(this, title + u':', folder);
    dialog.setObjectName(QStringLiteral("BrowseFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (execOver(dialog) != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string when nothing is selected, so callers see the same empty
    // result as for a cancel.
    return dialog.selectedFiles().value(0);
}

// folder refers into paths(), so a chosen folder takes effect at once even if "Ok" is never
// pressed; on cancel neither the setting nor the edit changes.
void TConfigForm::ChooseFolder(QString& folder, widgets::DBEdit* edit, const QString& title)
{
    const QString chosen = BrowseFolder(folder, title);
    if (chosen.isEmpty())
        return;
    folder = chosen;
    edit->setText(chosen);
}

void TConfigForm::PathEdit_ReportsEditButtons0Click()
{
    ChooseFolder(paths().Reports, PathEdit_Reports, QStringLiteral("Выбор папки для сохранения отчетов"));
}

void TConfigForm::PathEdit_FilesEditButtons0Click()
{
    ChooseFolder(paths().Documents, PathEdit_Files, QStringLiteral("Выбор папки для сохранения смет"));
}

void TConfigForm::BTN_ApplyDOCClick()
{
    try {
        // The project record is put into editing first; a pending edit of the defaults record is
        // then posted so the values read below are the stored ones, after which both fields are
        // copied and the project is posted. An exception from any of these steps ends the method
        // where it was raised.
        db::Query& project = DM->P;
        project.edit();
        db::Query& defaults = DM->DEFAULTS;
        if (defaults.isEditing())
            defaults.post();
        project.fieldByName(QStringLiteral("Письмо"))
            .setAsString(defaults.fieldByName(QStringLiteral("Письмо")).asString());
        project.fieldByName(QStringLiteral("Действ коэфф инфляции"))
            .setAsFloat(defaults.fieldByName(QStringLiteral("Действ коэфф инфляции")).asFloat());
        project.post();
    } catch (...) {
        // Applying is best effort: nothing is reported.
    }
}

void TConfigForm::BTN_CloseClick()
{
    // Pushes what is still being typed in the number edits and the memo into their fields, so the
    // post below stores it.
    for (widgets::DBNumberEdit* edit : {DOC_Inflation, DOGOVOR_KOEFF, NDSEdit})
        edit->commit();
    DOC_Post->commit();
    try {
        if (DM->DEFAULTS.isEditing())
            DM->DEFAULTS.post();
    } catch (...) {
        // A refused post still lets the window close.
    }
    // Emitted whether or not the post succeeded, so the VAT list is rebuilt from whatever the
    // record now holds.
    emit vatListChanged();

    // Each folder is stored, in paths() and in config.ini, only when it passes isFolder; otherwise
    // both are left as they were, though a folder chosen through an ellipsis is already in
    // paths().
    ini::IniFile config(configIniPath());
    const QString reports = PathEdit_Reports->text();
    if (isFolder(reports)) {
        paths().Reports = reports;
        config.writeString(config::kPathsSection, QStringLiteral("Reports"), reports);
    }
    const QString files = PathEdit_Files->text();
    if (isFolder(files)) {
        paths().Documents = files;
        config.writeString(config::kPathsSection, QStringLiteral("Documents"), files);
    }
    accept();
}

void TConfigForm::reject()
{
    // Only "Ok" keeps the edits: a record left in editing would show them
    // again next time, and the next "Ok" would store what was escaped.
    DM->DEFAULTS.cancel();
    QDialog::reject();
}
