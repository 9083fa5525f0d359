#pragma once

#include "chapters/ChapterCells.h"
#include "core/ChapterTables.h"

#include <QFrame>

#include <functional>
#include <vector>

class QLabel;
class QTabBar;

namespace widgets {
class DBCheckBox;
class DBComboBox;
} // namespace widgets

// A chapter frame, built from its chapter's table: the title tab control
// RzTabControl<n> holding the basis panel PanelOsnovanij with the basis lines
// Tab<n>_txt<k>, and the parameter panel PanelParametrov with the rows
// Tab<n>_Ch<k> (factor check boxes bound to the chapter row of DM, caption
// labels) and the selectors Tab<n>_Sel<k> bound to its numeric fields.
//
// Every change of a factor or a selector writes the whole chapter into the
// first sheet of DM's calculation workbook in the table's order, recalculates
// the workbook and the estimate (ApplySettings). Check boxes raise their
// click on every change of state, by the user, by code or through their
// field, so the frame also applies while a project loads and while defaults
// are set; handlers nest when a rule changes a box. While DM's calculation
// lock is set, factor writes and the estimate are skipped, while selector and
// label writes and the workbook's recalculation still happen.
//
// A subclass per chapter adds only that chapter's own rules. GUI thread only.
class ChapterFrame : public QFrame {
    Q_OBJECT
public:
    ~ChapterFrame() override;

    int number() const { return table_.number; }
    const chapters::Chapter& table() const { return table_; }

    QWidget* RzTabControl;    // named RzTabControl<n>; the rows' container's container
    QTabBar* TitleBar;        // its one tab carries the chapter title
    QLabel* Panel1 = nullptr; // the subtitle, in the frames that have one
    QFrame* PanelOsnovanij;
    QFrame* PanelParametrov;

    // Writes the chapter into the workbook and recalculates; Sender is the
    // control whose event started it.
    void ApplySettings(QObject* Sender);

    // The chapter's entries as the apply writes them, in the same order,
    // into another target; reads the controls only, changes nothing of the
    // frame or its row.
    void WriteEntries(ChapterCells& target) const;

    // The layout pass: panel widths from the reference texts, the rows
    // stacked in screen order with their basis lines beside them, the
    // selectors placed on their rows. Captions that do not fit wrap; when
    // the rows then run past the bottom, the parameter panel takes the
    // frame's whole width. Runs on every resize and show.
    void FrameResize();

    widgets::DBCheckBox* factorBox(const QString& name) const;

    // What the ellipsis button of a Val15 list opens: the selector list
    // editor, set by whoever provides it. Nothing happens while none is set.
    using ListEditor = std::function<void(widgets::DBComboBox&)>;
    static void setListEditor(ListEditor editor);

signals:
    // A right click on a check box (or a row that carries the hint popup):
    // the main window shows its popup "Справка" for that control.
    void hintMenuRequested(QWidget* control, const QPoint& globalPos);
    // A click on the frame's title or free panel space: the focus goes to
    // the window's focus parking place (the main window's NullFocus).
    void focusParkRequested();

protected:
    ChapterFrame(int number, QWidget* parent);

    // The click of a factor's check box; the frames with exclusive groups
    // run their rule first.
    virtual void factorClicked(widgets::DBCheckBox& box);
    // Runs at the start of the apply, before the pending quantity is posted.
    virtual void beforeWrite(QObject* Sender);
    // The workbook's recalculation at the end of the apply.
    virtual void recalculateWorkbook();
    // The reference text whose width the parameter panel takes.
    virtual QString parameterReferenceText() const;
    // The text whose width a leading selector follows: by default the
    // current caption of its row.
    virtual QString leadingText(const chapters::ChapterEntry& selector) const;
    // The hints window's title for a basis line's row caption.
    virtual QString hintTitle(const QString& caption) const;

    // Routes a control's right click to hintMenuRequested().
    void offerHintMenu(QWidget* control);
    const chapters::ChapterEntry* entryOf(const QObject* control) const;

    void resizeEvent(QResizeEvent* event) override;
    // As tall as its rows at the present width, and as wide as the basis
    // panel and the narrowest parameter panel, so that a host can scroll it.
    QSize minimumSizeHint() const override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        const chapters::ChapterEntry* entry;
        QWidget* widget;
        QLabel* basisLine;
        const chapters::ChapterEntry* selectorEntry = nullptr; // the selector on the row
        QWidget* selector = nullptr;
    };

    void build();
    QWidget* buildFactor(const chapters::ChapterEntry& e);
    QWidget* buildCaption(const chapters::ChapterEntry& e);
    QWidget* buildSelector(const chapters::ChapterEntry& e);
    QWidget* buildList(const chapters::ChapterEntry& e);
    QWidget* buildNumberEdit(const chapters::ChapterEntry& e);
    QLabel* buildBasisLine(int row);

    void writeEntry(ChapterCells& target, const chapters::ChapterEntry& e) const;
    void writeFactor(ChapterCells& target, const chapters::ChapterEntry& e) const;
    void writeSelector(ChapterCells& target, const chapters::ChapterEntry& e) const;
    void writeLabel(ChapterCells& target, const chapters::ChapterEntry& e, const QVariant& value) const;
    QVariant selectorValue(const chapters::ChapterEntry& e) const;
    void postPendingQuantity();
    void selectorChanged(const chapters::ChapterEntry& e, QObject* selector);

    // Layout pass parts. placeAll returns the bottom of the last row.
    int placeAll(int basisWidth, int parameterWidth);
    void placeChrome(int basisWidth, int parameterWidth);
    void placeRow(Row& row, int& top, int panelWidth);
    void placeSelector(const Row& row, int top, int width);
    int leadingLeft(const Row& row, int rowLeft) const;
    int selectorWidth(const Row& row, int rowLeft, int panelWidth) const;

    void basisLineClicked(QLabel& line);
    void focusNullFocus();

    const chapters::Chapter& table_;
    std::vector<Row> rows_;
    int contentHeight_ = 0; // the rows' bottom at the last layout pass
};
