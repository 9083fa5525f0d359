#pragma once

#include <QFileDialog>

// The main window's Open and Save dialogs (DLG_Open, DLG_Save; "Документы"
// chooses its template in DLG_Open): Qt's own file dialog, the same on every
// desktop, with its overwrite question. The columns of file size, type and
// date fit what they show; the dialog opens at the size the user last gave
// it (config.ini, WndPos keys FileDlg_width and FileDlg_height, shared by
// both), at first at one in which the columns read.
class ProgramFileDialog : public QFileDialog {
    Q_OBJECT
public:
    ProgramFileDialog(QWidget* parent, const QString& name, AcceptMode mode);

    void setVisible(bool visible) override;
    void done(int result) override;

    // Empties the name line: the name typed at the last showing is not
    // offered again (selectFile() takes no empty name).
    void clearFileName();

    // The size of a first showing, before the user has chosen one.
    QSize defaultSize() const;
};
