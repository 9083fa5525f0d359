#pragma once

#include "refbooks/ReferenceBookKind.h"

#include <QDialog>
#include <QList>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class Query;
class RecordWatch;
} // namespace db
namespace widgets {
class DBGrid;
}

// A reference book of parties: the customers' or the contractors' book,
// told apart by its kind. The list of the reference table on the left, the
// card of the current record on the right; search, sort, manual order, add,
// delete, in-place edits, the card captions, and "Выбрать", which copies the
// current record by field position into the project's party (SELECTDEF
// false) or into the default party (SELECTDEF true).
//
// A window without a title bar, always on top, dragged by its title strip,
// resizable down to 737 x 395; shown modally. "Выбрать" and "Закрыть" write
// the card captions and refresh the default party from its reference
// record; Escape closes without writing anything. A save question answered
// No (db::Abort) stops the command and keeps the window open. While the book
// has no record its card takes no input.
class TReferenceBook : public QDialog {
    Q_OBJECT
public:
    explicit TReferenceBook(const ReferenceBookKind& kind, QWidget* parent = nullptr);
    ~TReferenceBook() override;

    const ReferenceBookKind& kind() const { return kind_; }

    // Set by the caller before each showing.
    bool SELECTDEF = false;

    QLabel* Label1;
    QLineEdit* Locator;
    QToolButton* Rm_Up;
    QToolButton* Rm_Down;
    QToolButton* BTN_Sort;
    widgets::DBGrid* AGENTSGrid;
    QMenu* GridPopup;
    QAction* MnuAdd;
    QAction* MnuDelete;
    QPushButton* BTN_Select;
    QPushButton* BTN_Close;
    QLabel* LI0 = nullptr;          // customers: the caption of line Info0
    QList<QLineEdit*> CaptionEdits; // Edit1 .. EditN
    // Contractors: the template-key strip.
    QFrame* Bevel3 = nullptr;
    QFrame* Bevel4 = nullptr;
    QLineEdit* KeyEdit = nullptr;
    QPushButton* BTN_CopyKey = nullptr;

    void BTN_SelectClick();
    void BTN_CloseClick();
    void GridPopupPopup();
    void MnuAddClick();
    void MnuDeleteClick();
    void LocatorChange();
    void BTN_SortClick();
    void Rm_UpClick();
    void Rm_DownClick();
    void Edit1Enter(QLineEdit* edit);
    void Edit1Exit(QLineEdit* edit);
    void BTN_CopyKeyClick();
    void SaveConf();
    void LoadConf();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopRow();
    QWidget* buildKeyStrip(QWidget* parent);
    QWidget* buildCustomerCard();
    QWidget* buildContractorCard();
    QWidget* buildCaptionRows(QWidget* parent);
    void FormShow();
    void moveRecord(int direction);
    void setKeyStripVisible(bool visible);
    void setKeyText(const QString& text, const QColor& colour);
    // Copies the current reference record into target by field position
    // and posts it; the customers' full-name rule applies here, also when
    // the default follows its reference record.
    void copyCurrentInto(db::Query& target);
    void postPendingEdit(bool alsoInserted);

    // The card's record fields take no input while the book is empty.
    void lockCardWhileEmpty();

    const ReferenceBookKind& kind_;
    QLineEdit* focusedCaption_ = nullptr;
    QList<QWidget*> cardFields_;
    std::unique_ptr<db::RecordWatch> emptyBookWatch_;
};
