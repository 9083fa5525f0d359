#pragma once

#include "core/Money.h"
#include "platform/db/RecordWatch.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QFileDialog;
class ProgramFileDialog;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class ProjectView;

namespace widgets {
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBNumberEdit;
} // namespace widgets

// The main window: the chapter strip (nine switches, chapter buttons and
// quantities, the total, VAT and the contract coefficient), the particulars
// panel, the chapter area where one chapter frame is docked, the edit mode,
// and the project file commands. Every control is bound to the data module;
// the window keeps no data of its own. Closing it ends the program.
//
// Controls carry their design names as object names ("Tab1", "ACheck1",
// "Tab1Field", ...). The per-chapter controls are arrays indexed by chapter
// number minus one. Handlers are public so that the data module, the picker
// and the chapter frames can run them as the design does.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Brings the window forward, restoring it when minimised; asked for by a
    // second copy of the program.
    void bringForward();

    // The estimate calculation (see the free RecalcTabs).
    void RecalcTabs(int Frc, bool apply);
    // Shows the estimate total in AllCost.
    void ShowTotal(Money total);
    // Shows in AllCost, instead of a figure, that the estimate cannot be
    // calculated (kTotalUnavailable; why in its hint).
    void ShowTotalUnavailable(const QString& why);
    static inline const QString kTotalUnavailable = QStringLiteral("расчёт недоступен");
    // After the project record is opened or posted: the picker's plus button
    // shows, and the coefficient's figure is drawn, only while the contract
    // coefficient is switched on.
    void UpdateContractCoefficientLook();
    // Rebuilds the VAT list: "0" and the defaults' rate followed by "%",
    // keyed by the rates themselves, and the open project's rate when it is
    // another (the rate applied is always shown).
    void FillVatList();
    // Enables or disables the parameter panel ("PanelParametrov") of every
    // chapter frame in ChapterFrames, in chapter order.
    void SetChapterPanelsEnabled(bool enabled);

    // Chapter frames and what the chapter layout module contributes. The
    // frames are not owned by the window; a frame becomes a child of
    // INDEX_Panel while it is shown, and is handed back when the window goes.
    // Null entries (and frames already destroyed) are skipped.
    std::array<QPointer<QWidget>, 9> ChapterFrames{};
    // Applies the defaults of chapter n (a new project, for n = 1 to 9).
    std::function<void(int n)> LoadChapterDefaults;
    // Saves the current settings of chapter n as its defaults (n = 1 to 9).
    std::function<void(int n)> SaveChapterDefaults;
    // Writes chapter n's factors into the calculation workbook (after a
    // project is opened, for n = 1 to 9, before the recalculation).
    std::function<void(int n)> WriteChapterFactors;

    // The popup of the chapters' factor boxes (and of one caption row): its
    // one item "Справка" shows the section hint of the control it was
    // opened on.
    QMenu* HintPopup = nullptr;
    QAction* ChMenu = nullptr;
    // Opens HintPopup on a control of a chapter frame.
    void PopupHint(QWidget* control, const QPoint& globalPos);
    void ChMenuClick();

    // Handlers, named as the design names them.
    void Tab1Click(int n); // shows chapter frame n (1 to 9)
    void Tab1FieldExit();
    void Tab4FieldKeyUp(int key);
    void Tab1FieldCloseDropDownForm();
    void ACheck1Click();
    void ACheck1MouseUp();
    void NDSEditCloseUp();
    void DOGOVOR_KOEFFChange(QObject* sender);
    void DOGOVOR_KOEFFExit();
    void DOGOVOR_KOEFF_CheckMouseUp();
    void DOGOVOR_KOEFFEditButtons0Click();
    void AllCostEditButtons0Click();
    void Panel2Click();
    void BTN_EditModeClick();
    void BlinkTimer();
    void BTN_SAVE_DEFClick();
    void BTN_DogovorClearClick();
    // Opens the first of dropped files when it is a project file (".kbp",
    // compared exactly); asks to save unsaved edits first.
    void WMDropFiles(const QStringList& files);
    bool FormCloseQuery();
    void FormClose();

    // The estimate report ("Смета") and the popup of the document buttons:
    // its items N5 (the templates folder, for "Документы") and N9 (the
    // estimate template behind the editor password, for "Смета"), both
    // "Редактор", one shown at a time by the button it opens on.
    QPushButton* BTN_Report = nullptr;
    QMenu* UniPopUp = nullptr;
    QAction* N5 = nullptr;
    QAction* N9 = nullptr;
    void BTN_ReportClick();
    void UniPopUpPopup(QWidget* component);
    void N5Click(QAction* Sender);
    // Opens UniPopUp on a document button.
    void PopupUni(QWidget* component, const QPoint& globalPos);
    // Gives a document button the popup (the "Документы" button uses it too).
    void OfferUniPopUp(QWidget* button);

    // Commands of the "&Смета" menu and the toolbar.
    void N8Click();
    void N1Click();
    void N4Click();
    void N2Click();
    void btn_OpenFileClick();
    void btn_SaveFileClick();
    void BTN_ConfigPanelClick();
    void HelpAbout1Execute();
    void MNU_Tools_KeysClick();

    // Reference books, settings, tools and help.
    void MNU_SPR_AGENTSClick();
    void MNU_SPR_FIRMSClick();
    void MNU_ConfigClick();
    void MNU_Tools_calcClick();
    void MNU_Tools_NotepadClick();
    void MNU_Help_HelpClick();
    void MNU_Help_DocsClick();
    // The list fields: the drop-down list reloaded from the list's file in
    // the bases folder; the ellipsis opens the notepad on that file.
    void ListFieldDropDown(widgets::DBComboBox* list);
    void ListFieldEditButtons0Click(widgets::DBComboBox* list);
    // The list file of a list field.
    static QString ListFileOf(const QObject* list);
    // The desktop calculator started by MNU_Tools_calc: the first of these
    // found on the search path.
    static const QStringList& CalculatorPrograms();
    // The documents button: a document from one of the user's templates;
    // its right-click menu is UniPopUp with N5 (the templates folder).
    QPushButton* bsSkinSpeedButton1 = nullptr;
    void bsSkinSpeedButton1Click();

    // The file chosen in DLG_Open (initial folder given), or empty when
    // cancelled.
    QString ChooseProjectToOpen(const QString& folder);
    // The file chosen in DLG_Save, proposing a file name, or empty.
    QString ChooseProjectToSave(const QString& proposed);

    // Chapter strip.
    QFrame* DataPanel = nullptr;
    QFrame* Panel2 = nullptr;
    QButtonGroup* TabGroup = nullptr;
    std::array<QPushButton*, 9> Tab{};
    std::array<widgets::DBCheckBox*, 9> ACheck{};
    // DBNumberEdit for every chapter but 6, whose pump-group list is a
    // DBComboBox; see quantityValue / setQuantityValue.
    std::array<QWidget*, 9> TabField{};
    widgets::DBNumberEdit* AllCost = nullptr;
    widgets::DBComboBox* NDSEdit = nullptr;
    widgets::DBNumberEdit* DOGOVOR_KOEFF = nullptr;
    widgets::DBCheckBox* DOGOVOR_KOEFF_Check = nullptr;

    // The value of chapter n's quantity control, and setting it through the
    // control (so that its field takes it).
    QVariant quantityValue(int n) const;
    void setQuantityValue(int n, const QVariant& value);

    // Particulars panel.
    QFrame* ConfigPanel = nullptr;
    widgets::DBEdit* CONF_CLIENT = nullptr;
    widgets::DBEdit* DBEditEh1 = nullptr;
    widgets::DBEdit* CONF_OBJECT = nullptr;
    widgets::DBEdit* CONF_ADDR = nullptr;
    widgets::DBComboBox* CONF_WORKNAME = nullptr;
    widgets::DBComboBox* Edit_Osnovanie = nullptr;
    widgets::DBEdit* CONF_SmetaNUM = nullptr;
    widgets::DBDateEdit* CONF_SmetaDate = nullptr;
    widgets::DBComboBox* CONF_SOSTAVITEL = nullptr;
    QPushButton* BTN_DogovorClear = nullptr;
    widgets::DBEdit* CONF_DogovorNUM = nullptr;
    widgets::DBDateEdit* CONF_DogovorDate = nullptr;
    widgets::DBNumberEdit* DOC_Inflation = nullptr;
    widgets::DBEdit* DOC_Post = nullptr;

    // Chapter area.
    QFrame* INDEX_Panel = nullptr;
    QCheckBox* NullFocus = nullptr;
    QFrame* ReportPanel = nullptr;
    QPushButton* BTN_EditMode = nullptr;
    QPushButton* BTN_SAVE_DEF = nullptr;
    QTimer* Blink = nullptr;

    // Status bar and log.
    QProgressBar* ReportProgress = nullptr;
    QListWidget* LogList = nullptr;

    // Menu bar and toolbar.
    QMenuBar* MainMenu = nullptr;
    QAction* N8 = nullptr;
    QAction* N1 = nullptr;
    QAction* N4 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* FileExitItem = nullptr;
    QAction* MNU_SPR_AGENTS = nullptr;
    QAction* MNU_SPR_FIRMS = nullptr;
    QAction* MNU_Config = nullptr;
    QAction* MNU_Tools_calc = nullptr;
    QAction* MNU_Tools_Notepad = nullptr;
    QAction* N7 = nullptr;
    QAction* MNU_Tools_Keys = nullptr;
    QAction* MNU_Help_Help = nullptr;
    QAction* MNU_Help_Docs = nullptr;
    QAction* N6 = nullptr;
    QAction* MNU_Help_About = nullptr;
    QToolButton* btn_OpenFile = nullptr;
    QToolButton* btn_SaveFile = nullptr;
    QPushButton* BTN_ConfigPanel = nullptr;

    ProgramFileDialog* DLG_Open = nullptr;
    ProgramFileDialog* DLG_Save = nullptr;

    // The edit-mode button's caption colour.
    QColor editModeColour() const;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> hintPopupComponent_; // the control HintPopup was opened on
    // INDEX_Panel with NullFocus, and the strip of the edit-mode and
    // document buttons below it.
    void buildChapterArea(QWidget* parent);
    // The least size: 780 x 580, or the room the screen offers the window
    // inside its frame where that is less.
    void fitTheScreen();
    void buildDocumentsButton();
    void connectChapterStrip();
    void connectParticulars();
    void connectCommands();
    void setEditModeLook(const QColor& colour, bool bold, const QString& caption);
    void setCoefficientColour(const QColor& colour);

    bool shownOnce_ = false;
    // What the window installs in the core while it exists: the project
    // routines' view (see also the log sink and the data module's signals).
    std::unique_ptr<ProjectView> projectView_;
    void installInCore();
    void removeFromCore();
    // Follows the project record, so that a VAT rate with no entry gets one.
    std::unique_ptr<db::RecordWatch> vatRateWatch_;
};

extern TMainForm* MainForm;
