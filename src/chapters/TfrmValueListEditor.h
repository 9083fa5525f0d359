#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace widgets {
class DBComboBox;
class DBGrid;
class MemTableModel;
} // namespace widgets

// The selector list editor: the items of a chapter's list selector as rows
// of a description and a value, reordered, added, deleted and edited; "ОК"
// rebuilds the selector's lists from the rows, selects the current row's
// item, stores its value through the selector and writes the list into
// "strres.ini" (section of the selector's chapter). "Отмена" or closing the
// window leaves the selector and the file as they were.
//
// Installs itself as the chapter frames' list editor while it exists. One
// instance, frmValueListEditor, shown modally.
class TfrmValueListEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValueListEditor(QWidget* parent = nullptr);
    ~TfrmValueListEditor() override;

    // Attaches the selector and fills the rows from its items and keys.
    void setListSource(widgets::DBComboBox* selector);

    widgets::DBGrid* grid() const { return grid_; }
    widgets::MemTableModel* rows() const { return rows_; }
    // The current row (0-based), -1 for none.
    int currentRow() const;
    void setCurrentRow(int row);
    // The "strres.ini" section of the attached selector ("TAB3").
    const QString& sectionName() const { return section_; }

    // Up (+1) or down (-1): moves the current row one place.
    void UpDown1ChangingEx(int direction);
    void btnAppendClick();
    void btnDeleteClick();
    void btnCloseClick();
    // Writes the attached selector's lists into "strres.ini": entries 1 to
    // n, and removes entries above n left by a longer earlier list.
    void SaveList();

private:
    widgets::DBGrid* grid_;
    widgets::MemTableModel* rows_;
    QPointer<widgets::DBComboBox> selector_;
    QString section_;
};

extern TfrmValueListEditor* frmValueListEditor;
