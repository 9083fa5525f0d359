/*
 * Builds and runs the program's main window. It holds the command bar, the chapter strip with its
 * quantity fields, the docked chapter frame with the mode and report buttons beneath it, the
 * particulars panel and a hidden log list. The constructor builds the widgets through helper
 * builders, connects the strip, the particulars and the commands, and then hands callbacks to the
 * core; the destructor takes those callbacks back before any child goes. Most edits end in
 * DM->ApplyChanges or RecalcTabs, and totals come back through TDM signals into ShowTotal and
 * ShowTotalUnavailable. Closing asks about the notepad, unsaved work and exit, then closes every
 * dataset.
 */
#include "mainwindow/TMainForm.h"

#include "chapters/SectionHint.h"
#include "mainwindow/ChapterStrip.h"
#include "mainwindow/CommandBar.h"
#include "mainwindow/InitApplication.h"
#include "mainwindow/MainFormProjectView.h"
#include "core/Log.h"
#include "core/MessageBoxes.h"
#include "mainwindow/ParticularsPanel.h"
#include "mainwindow/ProgramFileDialog.h"
#include "mainwindow/ProgramTitle.h"
#include "mainwindow/ReportButton.h"
#include "core/ProjectFiles.h"
#include "core/ProjectState.h"
#include "core/RecalcTabs.h"
#include "mainwindow/TAboutBox.h"
#include "core/TDM.h"
#include "mainwindow/TKoeffCalcFrm.h"
#include "documents/KeySources.h"
#include "documents/TKeyForm.h"
#include "core/Paths.h"
#include "core/ShellOpen.h"
#include "platform/ini/TextFile.h"
#include "platform/shell/ShellExecute.h"
#include "platform/format/NumberText.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/OneWayScrollArea.h"
#include "platform/widgets/WrappingRow.h"
#include "core/TUSER_DATA.h"
#include "refbooks/TAGENTS_Form.h"
#include "refbooks/TConfigForm.h"
#include "refbooks/TFIRMS_Form.h"
#include "refbooks/TNotepadForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

TMainForm* MainForm = nullptr;

namespace {

// Colours of the edit-mode button: the dark one and white alternate while editing, the idle one is
// the resting caption, and the background is the checked face.
const QColor kEditModeDark(0, 0, 64);
const QColor kEditModeIdle(58, 70, 112);
const QColor kWhite(255, 255, 255);
const QColor kEditModeBackground(105, 120, 155);
// The window is never smaller, unless the screen is.
const QSize kLeastSize(780, 580);

// The question before the chapter defaults are overwritten; its line
// breaks and blanks are part of the text.
QString saveDefaultsQuestion()
{
    return QStringLiteral("\nСохранить настройки разделов") + QString(11, u' ')
        + QStringLiteral("\nкак стартовую конфигурацию?\n\nВ этом случае \nпри запуске программы \n"
                         "и создании новой сметы\nбудут использоваться\nтекущие настройки разделов.\n\n");
}

// The extension as the shell gives it: from the last dot of the file name.
QString extensionOf(const QString& fileName)
{
    // Only the file name is searched, so a dot in a folder name is ignored. "x.tar.kbp" gives
    // ".kbp", a name without a dot gives an empty string, and the dot is kept in the result.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

void closeEveryDataset(db::Connection& connection)
{
    // Each dataset first stops updating its bound controls, so closing it refreshes no widget
    // while the window closes. The connection is closed only after all its queries.
    for (db::Query* query : connection.queries()) {
        query->disableControls();
        query->close();
    }
    if (connection.isConnected())
        connection.close();
}

// The caption colour lives in the button's own ButtonText palette entry, which is where BlinkTimer
// and editModeColour later read it back.
QPushButton* makeModeButton(QWidget* parent, const char* name, const QString& caption, const QColor& colour)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
    return button;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(AppCaption);
    // Run before the first resize, so the minimum size never exceeds the screen. With no window
    // handle yet, no frame is subtracted.
    fitTheScreen();
    // The whole screen also where no window manager maximises the window.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window falls back to 1024 by 700.
    resize(screen ? screen->availableGeometry().size() : QSize(1024, 700));
    // Drops reach dragEnterEvent and dropEvent, which pass local files on to WMDropFiles.
    setAcceptDrops(true);
    setWindowIcon(ProgramIcon());

    // The command bar has to exist before connectCommands connects its actions and buttons at the
    // end of the constructor.
    BuildCommandBar(*this);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientPanel"));
    auto* page = new QVBoxLayout(central);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    page->addLayout(body, 1);

    DataPanel = new QFrame(central);
    DataPanel->setObjectName(QStringLiteral("DataPanel"));
    auto* data = new QVBoxLayout(DataPanel);
    data->setContentsMargins(0, 0, 0, 0);
    data->setSpacing(2);
    // Panel2 is set by BuildChapterStrip and can only be added to the column after it returns.
    BuildChapterStrip(*this, DataPanel);
    data->addWidget(Panel2);

    buildChapterArea(DataPanel);
    buildDocumentsButton();
    // A chapter frame taller or wider than the room left scrolls.
    auto* chapterScroll = new QScrollArea(DataPanel);
    chapterScroll->setObjectName(QStringLiteral("ChapterScroll"));
    chapterScroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the chapter frame take the room available, so it scrolls only when
    // its own minimum does not fit.
    chapterScroll->setWidgetResizable(true);
    chapterScroll->setWidget(INDEX_Panel);
    data->addWidget(chapterScroll, 1);
    // Below the chapter, not scrolled with it: the commands stay in reach.
    data->addWidget(ReportPanel);
    body->addWidget(DataPanel, 1);

    BuildParticularsPanel(*this, central);
    // A window too low for the particulars scrolls them.
    auto* particularsScroll = new widgets::OneWayScrollArea(ConfigPanel, Qt::Vertical, central);
    particularsScroll->setObjectName(QStringLiteral("ConfigScroll"));
    body->addWidget(particularsScroll);

    // Created hidden and 61 pixels high; the log sink set in installInCore adds lines to it
    // whether it shows or not.
    LogList = new QListWidget(central);
    LogList->setObjectName(QStringLiteral("LogList"));
    LogList->setFixedHeight(61);
    LogList->setVisible(false);
    page->addWidget(LogList);
    setCentralWidget(central);

    Blink = new QTimer(this);
    Blink->setObjectName(QStringLiteral("Blink"));
    // Toggles the edit-mode caption every 500 ms; it runs only between the check and the uncheck
    // of BTN_EditMode.
    Blink->setInterval(500);

    ReportProgress = new QProgressBar(this);
    ReportProgress->setObjectName(QStringLiteral("ReportProgress"));
    ReportProgress->setRange(0, 100);
    ReportProgress->setFormat(QStringLiteral("Подготовка печати %p%"));
    ReportProgress->setFixedWidth(300);
    ReportProgress->setVisible(false);
    statusBar()->addWidget(ReportProgress);

    DLG_Open = new ProgramFileDialog(this, QStringLiteral("DLG_Open"), QFileDialog::AcceptOpen);
    DLG_Save = new ProgramFileDialog(this, QStringLiteral("DLG_Save"), QFileDialog::AcceptSave);

    // Opened by PopupHint, which also remembers the control that ChMenuClick then explains.
    HintPopup = new QMenu(this);
    HintPopup->setObjectName(QStringLiteral("HintPopup"));
    ChMenu = HintPopup->addAction(QStringLiteral("Справка"));
    ChMenu->setObjectName(QStringLiteral("ChMenu"));

    // The connections come after every builder, since they reach into widgets the builders set.
    // installInCore comes last, so the core's callbacks find a finished window.
    connectChapterStrip();
    connectParticulars();
    connectCommands();
    installInCore();
}

void TMainForm::fitTheScreen()
{
    // What does not fit scrolls or gives way (see the strip, the chapter
    // area and the particulars); the window itself, with its frame, never
    // needs more than the screen offers.
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    QSize room = screen->availableGeometry().size();
    if (const QWindow* window = windowHandle()) {
        const QMargins frame = window->frameMargins();
        // The frame margins are subtracted, so the window with its decorations fits the available
        // area, not just its client part.
        room -= QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    }
    // boundedTo keeps each side of 780 by 580 unless the room is smaller. For example, a work area
    // of 1024 by 540 with no frame gives a minimum of 780 by 540.
    const QSize least = kLeastSize.boundedTo(room);
    // Set only on a change, because moveEvent calls this on every move.
    if (least != minimumSize())
        setMinimumSize(least);
}

void TMainForm::installInCore()
{
    // The template keys ask whether the estimate has a customer by this field's text.
    documents::InstallCustomerFieldText([this] { return CONF_CLIENT->text(); });
    // The list is held by a QPointer, so a line logged after the window is gone is dropped instead
    // of reaching a deleted widget.
    SetLogSink([list = QPointer<QListWidget>(LogList)](const QString& text) {
        if (list)
            list->addItem(text);
    });
    // Owned by the window and installed in the core. removeFromCore, called from the destructor,
    // uninstalls it before the unique_ptr frees it.
    projectView_ = std::make_unique<MainFormProjectView>(*this);
    InstallProjectView(projectView_.get());
    // The template keys ask whether the estimate has a customer by this field's text.
    documents::InstallCustomerFieldText([this] { return CONF_CLIENT->text(); });
    if (DM) {
        connect(DM, &TDM::ProjectRecordOpened, this, &TMainForm::UpdateContractCoefficientLook);
        connect(DM, &TDM::EstimateTotalChanged, this, &TMainForm::ShowTotal);
        // EstimateUnavailable carries no reason, so EstimateUnavailableReason is asked for one at
        // that moment.
        connect(DM, &TDM::EstimateUnavailable, this, [this] { ShowTotalUnavailable(EstimateUnavailableReason()); });
        connect(DM, &TDM::EstimateRefused, this, &TMainForm::ShowTotalUnavailable);
    }
}

void TMainForm::removeFromCore()
{
    // Clears the callbacks that installInCore set, so the core calls nothing of this window
    // afterwards.
    SetLogSink({});
    InstallProjectView(nullptr);
    documents::InstallCustomerFieldText({});
}

void TMainForm::buildChapterArea(QWidget* parent)
{
    INDEX_Panel = new QFrame(parent);
    INDEX_Panel->setObjectName(QStringLiteral("INDEX_Panel"));
    INDEX_Panel->setFrameShape(QFrame::StyledPanel);
    auto* index = new QVBoxLayout(INDEX_Panel);
    index->setContentsMargins(0, 0, 0, 0);
    index->setSpacing(0);
    // Only there to take the focus from an editor; the docked frame covers it.
    NullFocus = new QCheckBox(INDEX_Panel);
    NullFocus->setObjectName(QStringLiteral("NullFocus"));
    // Kept one pixel in size at 4,4 so it can take focus while all but unseen; Panel2Click sends
    // the focus here.
    NullFocus->setGeometry(4, 4, 1, 1);
    ReportPanel = new QFrame(parent);
    ReportPanel->setObjectName(QStringLiteral("ReportPanel"));
    // A narrow window puts the document commands on a line below.
    auto* report = new widgets::WrappingRow(ReportPanel);
    report->setContentsMargins(4, 2, 4, 2);
    BTN_EditMode = makeModeButton(ReportPanel, "BTN_EditMode", QStringLiteral("Редактор"), kEditModeDark);
    BTN_EditMode->setCheckable(true);
    BTN_EditMode->setMinimumWidth(160);
    // The blinking caption, white and dark blue by turns, reads on this
    // slate blue in both phases (a contrast of over 4:1 with each); on a
    // light button the white phase all but vanished.
    BTN_EditMode->setStyleSheet(QStringLiteral("QPushButton:checked { background: %1; border: 1px solid %2;"
                                               " border-radius: 3px; padding: 3px 8px; }")
                                    .arg(kEditModeBackground.name(), kEditModeDark.name()));
    BTN_SAVE_DEF = makeModeButton(ReportPanel, "BTN_SAVE_DEF", QStringLiteral("Сохранить настройки разделов по умолчанию"),
                                  kEditModeIdle);
    report->addWidget(BTN_EditMode);
    report->addWidget(BTN_SAVE_DEF);
    report->addStretch();
    // Added after the stretch, so the report button sits at the right end of the row.
    BuildReportButton(*this, report);
}

TMainForm::~TMainForm()
{
    removeFromCore();
    // The controls go after this part of the window: focus leaving them then
    // must not reach its handlers.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // The panels are deleted only later, by the base destructor, and their events until then must
    // not reach this window's eventFilter.
    Panel2->removeEventFilter(this);
    ConfigPanel->removeEventFilter(this);
    // The frames belong to the program, not to the window: one still docked
    // here is handed back before the window's children go.
    for (QWidget* frame : ChapterFrames) {
        // A frame shown elsewhere, or already taken back, is left alone. setParent(nullptr) also
        // takes it out of the layout.
        if (frame && frame->parentWidget() == INDEX_Panel)
            frame->setParent(nullptr);
    }
}

void TMainForm::connectChapterStrip()
{
    using widgets::ControlEvents;
    // The button's id is passed on as the chapter number, so the ids must run from 1 to 9, since
    // Tab1Click indexes ChapterFrames by n - 1.
    connect(TabGroup, &QButtonGroup::idClicked, this, [this](int n) { Tab1Click(n); });
    for (std::size_t i = 0; i < TabField.size(); ++i) {
        ControlEvents* events = nullptr;
        // A quantity field is either a number edit or a list; both report focus and keys through
        // ControlEvents. The number edit also recalculates when its drop-down closes.
        if (auto* edit = qobject_cast<widgets::DBNumberEdit*>(TabField[i])) {
            events = edit->events();
            connect(edit, &widgets::DBNumberEdit::dropDownClosed, this, [this] { Tab1FieldCloseDropDownForm(); });
        } else if (auto* list = qobject_cast<widgets::DBComboBox*>(TabField[i])) {
            events = list->events();
            // A value shown while a project loads (the calculation locked)
            // or closes (the quantities closed) is not a choice: applying
            // then would release the lock or write empty quantities.
            connect(list, &widgets::DBComboBox::changed, this, [this] {
                if (!DM->CalcDisabled && DM->FieldVal.isActive())
                    Tab1FieldExit();
            });
        }
        // Entering a field and leaving it both apply pending edits through Tab1FieldExit.
        connect(events, &ControlEvents::entered, this, [this] { Tab1FieldExit(); });
        connect(events, &ControlEvents::exited, this, [this] { Tab1FieldExit(); });
        // A released Return or keypad Enter in a quantity field applies and recalculates through
        // Tab4FieldKeyUp.
        connect(events, &ControlEvents::keyUp, this, [this](int& key, Qt::KeyboardModifiers) { Tab4FieldKeyUp(key); });

        widgets::DBCheckBox* check = ACheck[i];
        // A check's click applies only while the quantities dataset is open, whereas a mouse or
        // key release on it always applies.
        connect(check, &widgets::DBCheckBox::checkClick, this, [this] { ACheck1Click(); });
        connect(check->events(), &ControlEvents::mouseUp, this, [this](Qt::MouseButton) { ACheck1MouseUp(); });
        connect(check->events(), &ControlEvents::keyUp, this, [this](int&, Qt::KeyboardModifiers) { ACheck1MouseUp(); });
    }

    connect(NDSEdit, &widgets::DBComboBox::closeUp, this, [this] { NDSEditCloseUp(); });
    // A project whose rate has no entry gets one as soon as it shows; the
    // box's text alone may not change (an unknown rate after another one).
    vatRateWatch_ = std::make_unique<db::RecordWatch>([this] {
        if (NDSEdit->itemIndex() < 0 && NDSEdit->field() && !NDSEdit->field()->isNull())
            FillVatList();
    });
    // Following PData, the watch runs on each record the project source shows.
    vatRateWatch_->setDataSource(&DM->PData);
    // A change and the edit's write-back both recolour the coefficient and recalculate without
    // applying.
    connect(DOGOVOR_KOEFF, &widgets::DBNumberEdit::changed, this, [this] { DOGOVOR_KOEFFChange(DOGOVOR_KOEFF); });
    connect(DOGOVOR_KOEFF, &widgets::DBNumberEdit::updateData, this,
            [this](QVariant&) { DOGOVOR_KOEFFChange(DOGOVOR_KOEFF); });
    connect(DOGOVOR_KOEFF->events(), &ControlEvents::exited, this, [this] { DOGOVOR_KOEFFExit(); });
    connect(DOGOVOR_KOEFF, &widgets::DBNumberEdit::dropDownClosed, this, [this] { Tab1FieldCloseDropDownForm(); });
    // Only the first edit button, index 0, opens the coefficient picker.
    connect(DOGOVOR_KOEFF->editButtons(), &widgets::EditButtons::clicked, this, [this](int index) {
        if (index == 0)
            DOGOVOR_KOEFFEditButtons0Click();
    });
    // The release reaches the handlers before the box has changed; the
    // switch is posted once it has.
    connect(DOGOVOR_KOEFF_Check->events(), &ControlEvents::mouseUp, this, [this](Qt::MouseButton) {
        QTimer::singleShot(0, this, [this] { DOGOVOR_KOEFF_CheckMouseUp(); });
    });
    // Entering the total applies and recalculates, so the total shown includes edits just left.
    connect(AllCost->events(), &ControlEvents::entered, this, [this] { DOGOVOR_KOEFFExit(); });
    connect(AllCost->editButtons(), &widgets::EditButtons::clicked, this, [this](int index) {
        if (index == 0)
            AllCostEditButtons0Click();
    });
    // The filter turns a press on the strip into Panel2Click.
    Panel2->installEventFilter(this);
}

void TMainForm::connectParticulars()
{
    // Leaving the inflation field applies and recalculates, as leaving the coefficient does.
    connect(DOC_Inflation->events(), &widgets::ControlEvents::exited, this, [this] { DOGOVOR_KOEFFExit(); });
    connect(BTN_DogovorClear, &QPushButton::clicked, this, [this] { BTN_DogovorClearClick(); });
    connect(CONF_CLIENT->editButtons(), &widgets::EditButtons::clicked, this, [this] { MNU_SPR_AGENTSClick(); });
    connect(DBEditEh1->editButtons(), &widgets::EditButtons::clicked, this, [this] { MNU_SPR_FIRMSClick(); });
    // The three list fields share one pair of handlers, and ListFileOf tells them apart by object
    // name.
    for (widgets::DBComboBox* list : {CONF_WORKNAME, Edit_Osnovanie, CONF_SOSTAVITEL}) {
        connect(list, &widgets::DBComboBox::dropDown, this, [this, list] { ListFieldDropDown(list); });
        connect(list->editButtons(), &widgets::EditButtons::clicked, this,
                [this, list] { ListFieldEditButtons0Click(list); });
    }
    ConfigPanel->installEventFilter(this);
}

void TMainForm::connectCommands()
{
    connect(N8, &QAction::triggered, this, [this] { N8Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N4, &QAction::triggered, this, [this] { N4Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    // Exit goes through close, so closeEvent asks the same questions as the window's own close
    // button.
    connect(FileExitItem, &QAction::triggered, this, &QWidget::close);
    connect(MNU_Help_About, &QAction::triggered, this, [this] { HelpAbout1Execute(); });
    connect(MNU_SPR_AGENTS, &QAction::triggered, this, [this] { MNU_SPR_AGENTSClick(); });
    connect(MNU_SPR_FIRMS, &QAction::triggered, this, [this] { MNU_SPR_FIRMSClick(); });
    connect(MNU_Config, &QAction::triggered, this, [this] { MNU_ConfigClick(); });
    connect(MNU_Tools_calc, &QAction::triggered, this, [this] { MNU_Tools_calcClick(); });
    connect(MNU_Tools_Notepad, &QAction::triggered, this, [this] { MNU_Tools_NotepadClick(); });
    connect(MNU_Help_Help, &QAction::triggered, this, [this] { MNU_Help_HelpClick(); });
    connect(MNU_Help_Docs, &QAction::triggered, this, [this] { MNU_Help_DocsClick(); });
    connect(MNU_Tools_Keys, &QAction::triggered, this, [this] { MNU_Tools_KeysClick(); });
    connect(btn_OpenFile, &QToolButton::clicked, this, [this] { btn_OpenFileClick(); });
    connect(btn_SaveFile, &QToolButton::clicked, this, [this] { btn_SaveFileClick(); });
    connect(BTN_ConfigPanel, &QPushButton::clicked, this, [this] { BTN_ConfigPanelClick(); });
    connect(BTN_EditMode, &QPushButton::clicked, this, [this] { BTN_EditModeClick(); });
    connect(Blink, &QTimer::timeout, this, [this] { BlinkTimer(); });
    connect(BTN_SAVE_DEF, &QPushButton::clicked, this, [this] { BTN_SAVE_DEFClick(); });
    connect(ChMenu, &QAction::triggered, this, [this] { ChMenuClick(); });
    connect(BTN_Report, &QPushButton::clicked, this, [this] { BTN_ReportClick(); });
    // Both popup items go to N5Click with themselves as sender, and N5Click picks the action by
    // the item's object name.
    for (QAction* item : {N5, N9})
        connect(item, &QAction::triggered, this, [this, item] { N5Click(item); });
}

void TMainForm::bringForward()
{
    // A minimised window is restored to normal before it is shown, raised and activated.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // A question still open stays in front of the window it belongs to.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

// Forwards to the free function; the leading :: is needed because this member hides it.
void TMainForm::RecalcTabs(int Frc, bool apply)
{
    ::RecalcTabs(Frc, apply);
}

void TMainForm::ShowTotal(Money total)
{
    // Clears any reason that ShowTotalUnavailable left as a tooltip.
    AllCost->setToolTip(QString());
    AllCost->setValue(total.toDouble());
}

void TMainForm::ShowTotalUnavailable(const QString& why)
{
    // With the value cleared, the placeholder shows kTotalUnavailable in dark red, and the reason
    // becomes the tooltip.
    AllCost->clear();
    QLineEdit* edit = AllCost->lineEdit();
    edit->setPlaceholderText(kTotalUnavailable);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(176, 0, 0));
    edit->setPalette(palette);
    AllCost->setToolTip(why);
}

void TMainForm::setCoefficientColour(const QColor& colour)
{
    QLineEdit* edit = DOGOVOR_KOEFF->lineEdit();
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, colour);
    edit->setPalette(palette);
}

void TMainForm::UpdateContractCoefficientLook()
{
    // The field, not the box: while a project loads, its controls are
    // suspended and the box still shows the previous project.
    const bool on = DM->P.isActive() && !DM->P.isEmpty()
        ? DM->P.fieldByName(QStringLiteral("Договорный коэфф вкл")).asBoolean()
        : DOGOVOR_KOEFF_Check->isChecked();
    DOGOVOR_KOEFF->editButtons()->setButtonVisible(0, on);
    // When the coefficient is off, its text takes the box's base colour and so blends into the
    // background, and the picker's button is hidden.
    setCoefficientColour(on ? QColor(Qt::black) : DOGOVOR_KOEFF->lineEdit()->palette().color(QPalette::Base));
}

void TMainForm::FillVatList()
{
    const bool known = DM->DEFAULTS.isActive() && !DM->DEFAULTS.isEmpty();
    const double defaultRate = known ? DM->DEFAULTS.fieldByName(QStringLiteral("НДС")).asFloat() : 0.0;
    const QString rate = format::floatToStr(defaultRate);
    // Items and keys are parallel lists, the keys being the items without the percent sign. With a
    // default of 20 and a project at 18, the items are 0, 20% and 18%, and the keys are 0, 20 and
    // 18.
    QStringList items = {QStringLiteral("0"), rate + u'%'};
    QStringList keys = {QStringLiteral("0"), rate};
    // The project's own rate, when it is neither, is applied all the same:
    // the box shows it as a third entry rather than "Нет".
    const db::Field* projectRate = DM->P.isActive() && !DM->P.isEmpty() ? DM->P.findField(QStringLiteral("НДС")) : nullptr;
    // A null rate, a rate of 0, or one equal to the default adds no third entry.
    if (projectRate && !projectRate->isNull() && projectRate->asFloat() != 0 && projectRate->asFloat() != defaultRate) {
        const QString own = format::floatToStr(projectRate->asFloat());
        items << own + u'%';
        keys << own;
    }
    NDSEdit->setLists(items, keys);
}

void TMainForm::SetChapterPanelsEnabled(bool enabled)
{
    for (QWidget* frame : ChapterFrames) {
        if (!frame)
            continue;
        // Only each frame's PanelParametrov child is switched, so the frame itself can still be
        // viewed in either mode.
        if (auto* panel = frame->findChild<QWidget*>(QStringLiteral("PanelParametrov")))
            panel->setEnabled(enabled);
    }
}

QVariant TMainForm::quantityValue(int n) const
{
    // n is the chapter number from 1 to 9, and at() throws std::out_of_range outside it. A control
    // that is not a list is taken to be a number edit.
    QWidget* control = TabField.at(static_cast<std::size_t>(n - 1));
    if (auto* list = qobject_cast<widgets::DBComboBox*>(control))
        return list->value();
    return static_cast<widgets::DBNumberEdit*>(control)->value();
}

void TMainForm::setQuantityValue(int n, const QVariant& value)
{
    QWidget* control = TabField.at(static_cast<std::size_t>(n - 1));
    if (auto* list = qobject_cast<widgets::DBComboBox*>(control))
        list->setValue(value);
    else
        static_cast<widgets::DBNumberEdit*>(control)->setValue(value);
}

void TMainForm::Tab1Click(int n)
{
    // Every other frame is hidden first, so at most the chosen one shows.
    for (int k = 1; k <= 9; ++k) {
        QWidget* other = ChapterFrames[static_cast<std::size_t>(k - 1)];
        if (k != n && other)
            other->hide();
    }
    QWidget* frame = ChapterFrames.at(static_cast<std::size_t>(n - 1));
    // A chapter without a frame leaves the area empty.
    if (!frame)
        return;
    auto* layout = static_cast<QVBoxLayout*>(INDEX_Panel->layout());
    // A frame is docked into the chapter area at the top, with stretch 1, the first time it is
    // chosen; later clicks only show it.
    if (layout->indexOf(frame) < 0) {
        frame->setParent(INDEX_Panel);
        layout->insertWidget(0, frame, 1);
    }
    frame->show();
}

void TMainForm::Tab1FieldExit()
{
    DM->ApplyChanges(true);
}

void TMainForm::Tab4FieldKeyUp(int key)
{
    // Only Return or the keypad Enter applies and recalculates; other keys do nothing.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        RecalcTabs(0, true);
}

void TMainForm::Tab1FieldCloseDropDownForm()
{
    RecalcTabs(0, true);
}

void TMainForm::ACheck1Click()
{
    // Applied only while the quantities dataset is open, so a click while a project loads or
    // closes writes nothing.
    if (DM->FieldVal.isActive())
        DM->ApplyChanges(true);
}

void TMainForm::ACheck1MouseUp()
{
    DM->ApplyChanges(true);
}

void TMainForm::NDSEditCloseUp()
{
    DM->ApplyChanges(true);
}

void TMainForm::DOGOVOR_KOEFFChange(QObject* /*sender*/)
{
    // A zero coefficient shows in the application palette's text colour and any other in black.
    // The tabs are then recalculated without applying.
    setCoefficientColour(DOGOVOR_KOEFF->asFloat() == 0 ? QApplication::palette().color(QPalette::Text)
                                                       : QColor(Qt::black));
    RecalcTabs(0, false);
}

void TMainForm::DOGOVOR_KOEFFExit()
{
    RecalcTabs(0, true);
}

void TMainForm::DOGOVOR_KOEFF_CheckMouseUp()
{
    // Runs after the box has changed, since the mouse-up was deferred. An open edit of the project
    // is posted so that the recalculation reads the new switch.
    if (DM->P.isEditing())
        DM->P.post();
    RecalcTabs(0, true);
}

void TMainForm::DOGOVOR_KOEFFEditButtons0Click()
{
    // The picker starts from the estimate's figures.
    if (const QString unavailable = EstimateUnavailableReason(); !unavailable.isEmpty()) {
        ShowError(QStringLiteral("Подбор коэффициента невозможен.\n") + unavailable);
        return;
    }
    // The picker runs modally; its OK writes the coefficient and calls DOGOVOR_KOEFFChange itself.
    if (KoeffCalcFrm)
        KoeffCalcFrm->exec();
}

void TMainForm::AllCostEditButtons0Click()
{
    RecalcTabs(0, true);
}

void TMainForm::Panel2Click()
{
    // Moving the focus to NullFocus makes the field being edited lose it, which fires that field's
    // exit handler.
    NullFocus->setFocus(Qt::OtherFocusReason);
}

QColor TMainForm::editModeColour() const
{
    // The blink state lives in the button's palette, and BlinkTimer compares it with white to
    // choose the next colour.
    return BTN_EditMode->palette().color(QPalette::ButtonText);
}

void TMainForm::setEditModeLook(const QColor& colour, bool bold, const QString& caption)
{
    QPalette palette = BTN_EditMode->palette();
    palette.setColor(QPalette::ButtonText, colour);
    BTN_EditMode->setPalette(palette);
    QFont font = BTN_EditMode->font();
    font.setBold(bold);
    BTN_EditMode->setFont(font);
    BTN_EditMode->setText(caption);
}

void TMainForm::BTN_EditModeClick()
{
    // Entering edit mode starts the blink and unlocks the chapter parameter panels. Leaving it
    // stops the blink, locks the panels, runs PostByMoving on WORK, and restores the bold idle
    // look.
    if (BTN_EditMode->isChecked()) {
        Blink->start();
        SetChapterPanelsEnabled(true);
        setEditModeLook(kWhite, false, QStringLiteral("РЕДАКТИРОВАНИЕ"));
        return;
    }
    Blink->stop();
    SetChapterPanelsEnabled(false);
    PostByMoving(DM->WORK);
    setEditModeLook(kEditModeIdle, true, QStringLiteral("Редактор"));
}

void TMainForm::BlinkTimer()
{
    QPalette palette = BTN_EditMode->palette();
    // Each tick swaps white and dark blue, so with the 500 ms interval the caption turns dark
    // after 500 ms and white again after 1000 ms.
    palette.setColor(QPalette::ButtonText, editModeColour() == kWhite ? kEditModeDark : kWhite);
    BTN_EditMode->setPalette(palette);
}

void TMainForm::BTN_SAVE_DEFClick()
{
    // Any answer but Yes leaves the defaults alone; chapters 1 to 9 are saved only when
    // SaveChapterDefaults has been set.
    if (AskQuestion(saveDefaultsQuestion()) != IDYES)
        return;
    if (!SaveChapterDefaults)
        return;
    for (int n = 1; n <= 9; ++n)
        SaveChapterDefaults(n);
}

void TMainForm::BTN_DogovorClearClick()
{
    db::Query& project = DM->P;
    // Edit mode is entered only when not already in it. The contract number is then emptied, the
    // date cleared, and the record posted at once.
    if (project.state() != db::State::Edit)
        project.edit();
    project.fieldByName(QStringLiteral("Номер договора")).setAsString(QString());
    project.fieldByName(QStringLiteral("Дата договора")).clear();
    project.post();
}

void TMainForm::WMDropFiles(const QStringList& files)
{
    // Only the first dropped file counts, and only when its extension is exactly ".kbp"; the
    // comparison is case-sensitive.
    if (files.isEmpty() || extensionOf(files.first()) != QStringLiteral(".kbp"))
        return;
    // As the open command does: no unsaved edit goes without a question.
    if (AskToSaveChanges())
        OpenProject(files.first());
}

bool TMainForm::FormCloseQuery()
{
    // The notepad's unsaved text is settled (or kept) first.
    if (NotepadForm && NotepadForm->isVisible() && !NotepadForm->close())
        return false;
    // A save asked for and not done keeps the window, and the work, open.
    if (!AskToSaveChanges())
        return false;
    // Even with everything settled, the user confirms the exit, and any answer but Yes keeps the
    // window.
    return AskYesNo(QStringLiteral("Выйти из программы?")) == IDYES;
}

void TMainForm::FormClose()
{
    ReleaseConfig();
    if (USER_DATA)
        USER_DATA->CORE.close();
    closeEveryDataset(DM->CORE);
    closeEveryDataset(DM->WORK);
}

void TMainForm::N8Click()
{
    NewProject();
}

void TMainForm::N1Click()
{
    // Saves under the current file name, whereas N4Click's empty name lets SaveProject ask for
    // one.
    SaveProject(CurrentProjectFile);
}

void TMainForm::N4Click()
{
    SaveProject(QString());
}

void TMainForm::N2Click()
{
    // An empty name lets OpenProject ask for the file.
    OpenProject(QString());
}

void TMainForm::btn_OpenFileClick()
{
    OpenProject(QString());
}

void TMainForm::btn_SaveFileClick()
{
    // A file that has gone from the disk is asked for anew.
    SaveProject(QFileInfo::exists(CurrentProjectFile) ? CurrentProjectFile : QString());
}

void TMainForm::BTN_ConfigPanelClick()
{
    // The panel's visibility follows the checkable button's state.
    ConfigPanel->setVisible(BTN_ConfigPanel->isChecked());
}

void TMainForm::PopupHint(QWidget* control, const QPoint& globalPos)
{
    // Remembered for ChMenuClick, which runs after the menu has closed and checks the control for
    // null before using it.
    hintPopupComponent_ = control;
    HintPopup->popup(globalPos);
}

void TMainForm::ChMenuClick()
{
    if (hintPopupComponent_)
        ShowControlHint(*hintPopupComponent_);
}

void TMainForm::HelpAbout1Execute()
{
    // The log line is written whether or not the box exists.
    if (AboutBox)
        AboutBox->exec();
    AddLogLine(QStringLiteral("Вызван диалог о программе"));
}

void TMainForm::MNU_Tools_KeysClick()
{
    if (KeyForm)
        KeyForm->showOver(this);
}

QString TMainForm::ChooseProjectToOpen(const QString& folder)
{
    // Other commands use the dialog with filters of their own.
    DLG_Open->setNameFilter(kProjectFilter);
    DLG_Open->setDirectory(folder);
    // The file name is cleared so that the dialog starts on the folder alone.
    DLG_Open->clearFileName();
    if (DLG_Open->exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty name when nothing was selected.
    return DLG_Open->selectedFiles().value(0);
}

QString TMainForm::ChooseProjectToSave(const QString& proposed)
{
    DLG_Save->setNameFilter(kProjectFilter);
    DLG_Save->setDefaultSuffix(QStringLiteral("kbp"));
    DLG_Save->setDirectory(QFileInfo(proposed).absolutePath());
    DLG_Save->selectFile(proposed);
    if (DLG_Save->exec() != QDialog::Accepted)
        return QString();
    return DLG_Save->selectedFiles().value(0);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Maximised on every showing, after the base handler.
    setWindowState(windowState() | Qt::WindowMaximized);
    if (!shownOnce_) {
        shownOnce_ = true;
        fitTheScreen();
        // The window handle exists once the window is shown, so the frame fit and the screen
        // connections are made on the first showing only.
        connect(windowHandle(), &QWindow::screenChanged, this, &TMainForm::fitTheScreen);
        for (QScreen* screen : QGuiApplication::screens())
            connect(screen, &QScreen::availableGeometryChanged, this, &TMainForm::fitTheScreen);
        // On the first showing the focus starts on the total.
        AllCost->setFocus(Qt::OtherFocusReason);
    }
}

void TMainForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    fitTheScreen(); // the window manager's frame is known once it has placed the window
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A refused close keeps the window, and FormClose runs only once every question has been
    // answered.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag that carries URLs is accepted here; only on drop are the files narrowed to local
    // ones and checked for .kbp.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    // The drop is accepted even when nothing is opened.
    event->acceptProposedAction();
    WMDropFiles(files);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The press is still passed on, so the panel gets it after the focus has moved.
    if ((watched == Panel2 || watched == ConfigPanel) && event->type() == QEvent::MouseButtonPress)
        Panel2Click();
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::MNU_SPR_AGENTSClick()
{
    AGENTS_Form->SELECTDEF = false;
    AGENTS_Form->exec();
}

void TMainForm::MNU_SPR_FIRMSClick()
{
    FIRMS_Form->SELECTDEF = false;
    FIRMS_Form->exec();
}

void TMainForm::MNU_ConfigClick()
{
    // The configuration form is shown modelessly and brought to the front, unlike the reference
    // books, which run with exec.
    ConfigForm->show();
    ConfigForm->raise();
    ConfigForm->activateWindow();
}

const QStringList& TMainForm::CalculatorPrograms()
{
    // Tried in this order.
    static const QStringList programs = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                         QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                         QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    return programs;
}

void TMainForm::MNU_Tools_calcClick()
{
    // A calculator that is missing or does not start is not reported.
    for (const QString& name : CalculatorPrograms()) {
        const QString program = QStandardPaths::findExecutable(name);
        // The first program found on the PATH that also starts wins. A failed start moves on to
        // the next name.
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return;
    }
}

void TMainForm::MNU_Tools_NotepadClick()
{
    NotepadForm->OpenFile(paths().BasesPath + QStringLiteral("Notes.txt"), QStringLiteral("Блокнот"));
}

void TMainForm::MNU_Help_HelpClick()
{
    AddLogLine(QStringLiteral("Вызвана справка"));
    try {
        ShellOpen(this, QStringLiteral("open"), paths().AppPath + QStringLiteral("Help/index.htm"), {}, {}, 3);
    } catch (const shell::ShellError& e) {
        // Which file and why, so that the guide can still be read another way.
        ShowMessage(QStringLiteral("Невозможно открыть файл\n") + QString::fromUtf8(e.what()));
    }
}

void TMainForm::MNU_Help_DocsClick()
{
    // The norms folder is both the target and the working folder of the shell call.
    ShellOpen(this, QStringLiteral("open"), paths().NormsFolder, {}, paths().NormsFolder, 1);
}

QString TMainForm::ListFileOf(const QObject* list)
{
    static const QHash<QString, QString> files = {
        {QStringLiteral("CONF_WORKNAME"), QStringLiteral("Наименования работ.txt")},
        {QStringLiteral("Edit_Osnovanie"), QStringLiteral("Основания работ.txt")},
        {QStringLiteral("CONF_SOSTAVITEL"), QStringLiteral("Составители.txt")},
    };
    // Keyed by object name; a control not listed yields an empty file name.
    return files.value(list->objectName());
}

void TMainForm::ListFieldDropDown(widgets::DBComboBox* list)
{
    // A missing or unreadable file is an error; the list stays as it was.
    list->setItems(ini::readTextLines(paths().BasesPath + ListFileOf(list)));
    // Long texts are read whole in the open list, not cut to the field's width.
    QAbstractItemView* view = list->comboBox()->view();
    // The view's minimum width is the widest entry plus the scroll bar, so the open list may be
    // wider than the box.
    view->setMinimumWidth(view->sizeHintForColumn(0) + view->verticalScrollBar()->sizeHint().width());
}

void TMainForm::ListFieldEditButtons0Click(widgets::DBComboBox* list)
{
    // Opens the list's file in the notepad; the next drop-down reads the file again, saved edits
    // included.
    NotepadForm->OpenFile(paths().BasesPath + ListFileOf(list), QStringLiteral("Редактор списка"));
}
