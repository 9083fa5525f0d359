#pragma once

#include <QDialog>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The section hints window: the hint text of one chapter row under the
// row's caption, readable and, with "  Редактировать" ticked, editable.
// Callers put USER_DATA->HINTS on the record, set HLabel and HintMemo and
// show the window modally. "Закрыть" stores the text into the record and the
// font into config.ini; Escape closes without storing either. Every close
// stores the window's size and position in config.ini. One instance,
// HintForm, lives for the whole run.
class THintForm : public QDialog {
    Q_OBJECT
public:
    explicit THintForm(QWidget* parent = nullptr);

    QLabel* HLabel;
    QFontComboBox* SelFont;
    QSpinBox* SelSize;
    QPlainTextEdit* HintMemo;
    QPushButton* BTN_Close;
    QCheckBox* ChkEdit;

    // The text's font from config.ini, section NotesFont (shared with the notepad).
    void LoadFontSettings();
    void SaveFontSettings();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void BTN_CloseClick();
    void ChkEditClick();
    void SelFontChange();
};

extern THintForm* HintForm;
