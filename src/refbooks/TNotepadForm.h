#pragma once

#include <QWidget>

class QFontComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// A small editor of one plain text file at a time (the notes file and the
// lists of the main window's list fields), beside the main window and on
// top of it. Each showing loads NoteFile (created empty when missing) and
// the font and placement stored in config.ini; "Ок" writes the text to the
// file whole and closes. Every close stores the placement and the font.
//
// Text changed since it was loaded is never dropped silently: closing by
// any means but "Ок", or opening another file, asks first (Yes saves, No
// drops, Cancel keeps the window and the text). One instance, NotepadForm.
//
// It opens with the focus in the text. The text keeps Tab for tab
// characters: Ctrl+Tab and Ctrl+Shift+Tab leave it. Escape closes the window
// as any close does.
class TNotepadForm : public QWidget {
    Q_OBJECT
public:
    explicit TNotepadForm(QWidget* parent = nullptr);

    // The full path of the file to edit; set before showing.
    QString NoteFile;

    QFontComboBox* SelFont;
    QSpinBox* SelSize;
    QPlainTextEdit* NPMemo;
    QPushButton* BTN_Close;

    // The main window's way of opening a file: settles unsaved text of the
    // file shown (false, changing nothing, when the user cancels), then
    // shows the window afresh on fileName with the caption.
    bool OpenFile(const QString& fileName, const QString& caption);

    void BTN_CloseClick();
    void SelFontChange();
    void LoadFontSettings();
    void SaveFontSettings();
    bool isTextModified() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    // Asks about changed text; false when the user keeps it (Cancel, or a
    // save that failed).
    bool settleUnsavedText();
    void saveText();
};

extern TNotepadForm* NotepadForm;
