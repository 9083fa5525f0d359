#pragma once

#include <QDialog>

class QPushButton;

namespace widgets {
class DBCheckBox;
class DBEdit;
class DBMemo;
class DBNumberEdit;
} // namespace widgets

// The default settings window: what every new project starts from (the
// defaults record of the core database, the default customer and
// contractor) and the folders of projects and Excel documents. Shown beside
// the main window, always on top, closed with "Ok".
//
// The defaults record is edited in place and posted by "Ok" or by the apply
// button; a failure to post is ignored. Leaving the window any other way
// (Escape, closing it) drops the edits not yet posted. A folder chosen through an ellipsis
// button is used at once; "Ok" writes to config.ini only folders that exist.
// One instance, ConfigForm.
class TConfigForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfigForm(QWidget* parent = nullptr);

    widgets::DBEdit* DEFAULT_Firm;
    widgets::DBEdit* DEFAGENT_Edit;
    widgets::DBNumberEdit* DOC_Inflation;
    widgets::DBMemo* DOC_Post;
    QPushButton* BTN_ApplyDOC;
    widgets::DBNumberEdit* DOGOVOR_KOEFF;
    widgets::DBCheckBox* DOGOVOR_KOEFF_Check;
    widgets::DBNumberEdit* NDSEdit;
    widgets::DBEdit* PathEdit_Reports;
    widgets::DBEdit* PathEdit_Files;
    QPushButton* BTN_Close1;

    void DEFAULT_FirmEditButtons0Click();
    void DEFAGENT_EditEditButtons0Click();
    void PathEdit_ReportsEditButtons0Click();
    void PathEdit_FilesEditButtons0Click();
    void BTN_ApplyDOCClick();
    void BTN_CloseClick();
    // A folder-browse dialog starting at folder, with the title and ":" as
    // its instruction; the chosen folder, or empty when cancelled.
    QString BrowseFolder(const QString& folder, const QString& title);

    // Escape and the window's close: the pending edits of the defaults
    // record are cancelled.
    void reject() override;

signals:
    // The default VAT rate may have changed: the main window's VAT list is
    // rebuilt from it ("0" and the rate followed by "%").
    void vatListChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // Shows a window opened from here modally, then takes the focus back: a
    // window manager gives it to the main window instead of this tool window.
    int execOver(QDialog& dialog);
    // Browses from folder; a chosen folder becomes the folder setting (used
    // at once) and the edit's text.
    void ChooseFolder(QString& folder, widgets::DBEdit* edit, const QString& title);
};

extern TConfigForm* ConfigForm;
