/*
 * The viewer's main window ties a Document to a SheetView, a tab bar and the formula bar above the
 * sheet. openFile loads into a fresh Document, asking through askPassword until it loads or the
 * user cancels. showDocument then swaps the new Document in and rebuilds the tabs. The tab bar
 * drives the view's sheet, and the view's signals drive the cell address and content, the
 * selection summary and the zoom label. Printing and PDF export both go through printSheet with
 * the current sheet's page setup.
 */
#include "ViewerWindow.h"

#include "SheetPrinter.h"
#include "SheetView.h"

#include "platform/format/NumberText.h"
#include "platform/sheet/formula/Notation.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace lisdor {
namespace {

const QString kTitle = QStringLiteral("Просмотр книги");

// What the formula bar shows of a cell: its formula, or its value as typed.
QString contentOf(const sheet::Cell* cell)
{
    // A cell that was never written comes as null and leaves the bar empty.
    if (!cell)
        return {};
    // A formula cell shows its formula in local notation, not its result.
    if (cell->hasFormula())
        return cell->formulaText(sheet::formula::Notation::Local);
    const sheet::Value& v = cell->value();
    switch (v.type()) {
    // Numbers go through floatToStr rather than the cell's number format, so the bar shows the
    // stored value, not the text the sheet displays.
    case sheet::ValueType::Number: return format::floatToStr(v.number());
    case sheet::ValueType::Text: return v.text();
    case sheet::ValueType::Boolean: return v.boolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case sheet::ValueType::Error: return sheet::errorText(v.error());
    case sheet::ValueType::Empty: break;
    }
    return {};
}

} // namespace

ViewerWindow::ViewerWindow(QWidget* parent)
    : QMainWindow(parent)
    , document_(std::make_unique<Document>())
{
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("ViewerWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/kerbo.svg")));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 3, 4, 3);
    address_ = new QLabel(central);
    address_->setObjectName(QStringLiteral("CellAddress"));
    address_->setMinimumWidth(70);
    address_->setAlignment(Qt::AlignCenter);
    address_->setFrameShape(QFrame::StyledPanel);
    content_ = new QLineEdit(central);
    content_->setObjectName(QStringLiteral("CellContent"));
    content_->setReadOnly(true);
    // ClickFocus keeps the read-only field out of the Tab order, so the keyboard stays with the
    // sheet view unless the field is clicked.
    content_->setFocusPolicy(Qt::ClickFocus);
    bar->addWidget(address_);
    bar->addWidget(content_, 1);
    layout->addLayout(bar);

    view_ = new SheetView(central);
    view_->setObjectName(QStringLiteral("SheetView"));
    layout->addWidget(view_, 1);

    tabs_ = new QTabBar(central);
    tabs_->setObjectName(QStringLiteral("SheetTabs"));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    tabs_->setDocumentMode(true);
    layout->addWidget(tabs_);
    setCentralWidget(central);

    zoomLabel_ = new QLabel(this);
    summary_ = new QLabel(this);
    statusBar()->addWidget(summary_, 1);
    statusBar()->addPermanentWidget(zoomLabel_);

    buildActions();
    // The tab bar reports -1 once it has no tabs; that index is ignored rather than passed to the
    // view.
    connect(tabs_, &QTabBar::currentChanged, view_, [this](int index) {
        if (index >= 0)
            view_->setSheet(index);
    });
    connect(view_, &SheetView::currentCellChanged, this, &ViewerWindow::updateCellInfo);
    connect(view_, &SheetView::selectionChanged, this, &ViewerWindow::updateSummary);
    connect(view_, &SheetView::zoomChanged, this,
            [this](double zoom) { zoomLabel_->setText(QStringLiteral("Масштаб: %1 %").arg(qRound(zoom * 100))); });
    // Set by hand so that the label has a text before any zoomChanged arrives.
    zoomLabel_->setText(QStringLiteral("Масштаб: 100 %"));

    // refused is true once a non-empty password has been tried. Returning nothing on Cancel ends
    // openFile's loop with false.
    askPassword = [this](const QString& file, bool refused) -> std::optional<QString> {
        bool ok = false;
        const QString prompt = refused ? QStringLiteral("Пароль не подходит. Введите пароль книги «%1»:").arg(file)
                                       : QStringLiteral("Книга «%1» защищена паролем. Введите пароль:").arg(file);
        const QString answer = QInputDialog::getText(this, QStringLiteral("Пароль книги"), prompt, QLineEdit::Password,
                                                     QString(), &ok);
        return ok ? std::optional<QString>(answer) : std::nullopt;
    };
    // The error's detail goes into the box's expandable text, and only when there is one.
    showError = [this](const LoadError& error) {
        QMessageBox box(QMessageBox::Critical, kTitle, error.message, QMessageBox::Ok, this);
        if (!error.detail.isEmpty())
            box.setDetailedText(error.detail);
        box.exec();
    };
}

ViewerWindow::~ViewerWindow()
{
    // Members are destroyed after this body, and the view, a child widget, only later with the
    // base class. Clearing its document first keeps it from pointing at the freed Document in
    // between.
    view_->setDocument(nullptr);
}

void ViewerWindow::buildActions()
{
    // Each action belongs to the window and is bound to a member or a lambda. It is returned so
    // that the toolbar can reuse the same actions with their shortcuts.
    auto add = [this](QMenu* menu, const QString& text, const QKeySequence& key, auto slot) {
        auto* action = new QAction(text, this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        menu->addAction(action);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    QAction* open = add(file, QStringLiteral("&Открыть…"), QKeySequence::Open, &ViewerWindow::open);
    QAction* print = add(file, QStringLiteral("&Печать…"), QKeySequence::Print, &ViewerWindow::print);
    QAction* pdf = add(file, QStringLiteral("Экспорт в P&DF…"), QKeySequence(), &ViewerWindow::exportPdf);
    file->addSeparator();
    add(file, QStringLiteral("В&ыход"), QKeySequence::Quit, &ViewerWindow::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    QAction* copy = add(edit, QStringLiteral("&Копировать"), QKeySequence::Copy, [this] { view_->copy(); });
    add(edit, QStringLiteral("Выделить &всё"), QKeySequence::SelectAll, [this] { view_->selectAll(); });

    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&Вид"));
    QAction* zoomIn = add(viewMenu, QStringLiteral("&Увеличить"), QKeySequence::ZoomIn, [this] { view_->zoomIn(); });
    // Gives zoom-in two shortcuts, the standard zoom-in key and Ctrl+=, replacing the single one
    // set by add.
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction* zoomOut = add(viewMenu, QStringLiteral("У&меньшить"), QKeySequence::ZoomOut, [this] { view_->zoomOut(); });
    QAction* zoom100 = add(viewMenu, QStringLiteral("&Обычный размер"), QKeySequence(Qt::CTRL | Qt::Key_0),
                           [this] { view_->resetZoom(); });

    viewMenu->addSeparator();
    add(viewMenu, QStringLiteral("&Следующий лист"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { stepSheet(1); });
    add(viewMenu, QStringLiteral("&Предыдущий лист"), QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { stepSheet(-1); });

    QToolBar* tools = addToolBar(QStringLiteral("Основная"));
    tools->setObjectName(QStringLiteral("MainToolBar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {open, print, pdf, copy})
        tools->addAction(a);
    tools->addSeparator();
    for (QAction* a : {zoomOut, zoom100, zoomIn})
        tools->addAction(a);
}

bool ViewerWindow::openFile(const QString& path, const QString& password)
{
    // The first attempt uses the given password; each retry uses the last answer from askPassword.
    QString tried = password;
    for (;;) {
        auto next = std::make_unique<Document>();
        try {
            // Loading into a fresh Document means a failure leaves document_ and the screen as
            // they were.
            next->load(path, tried);
        } catch (const LoadError& error) {
            lastError_ = error;
            // Only a password failure with an asker loops. For example, opening a.xls with an
            // empty password asks with refused false; a wrong answer then asks again with refused
            // true.
            if (error.kind == LoadError::Kind::Password && askPassword) {
                const auto answer = askPassword(QFileInfo(path).fileName(), !tried.isEmpty());
                if (answer) {
                    tried = *answer;
                    continue;
                }
                // Cancelling shows no error, but lastError_ still holds the password failure.
                return false;
            }
            if (showError)
                showError(error);
            return false;
        }
        // previous keeps the old Document alive until the function returns, so the view's pointer
        // stays valid until showDocument hands it the new one.
        const std::unique_ptr<Document> previous = std::exchange(document_, std::move(next));
        lastError_.reset();
        showDocument();
        return true;
    }
}

void ViewerWindow::showDocument()
{
    setWindowTitle(QStringLiteral("%1 — %2").arg(QFileInfo(document_->path()).fileName(), kTitle));
    // Blocks currentChanged while tabs are removed and added, so the view is not switched by index
    // midway. The final setCurrentIndex also does not call setSheet again, because the view
    // already chose its sheet in setDocument.
    const QSignalBlocker block(tabs_);
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    for (int i = 0; i < document_->sheetCount(); ++i) {
        tabs_->addTab(document_->workbook().sheet(i).name());
        // Hidden sheets keep a tab, only hidden, so tab indexes stay equal to sheet indexes.
        tabs_->setTabVisible(i, !document_->isSheetHidden(i));
    }
    view_->setDocument(document_.get());
    view_->setFocus();
    // The tab follows the sheet the view chose, which is the document's active sheet.
    tabs_->setCurrentIndex(view_->sheet());
    updateCellInfo();
    updateSummary();
}

void ViewerWindow::stepSheet(int direction)
{
    // Hidden tabs are skipped. Stepping stops at either end without wrapping, so moving past the
    // last visible sheet does nothing.
    for (int i = tabs_->currentIndex() + direction; i >= 0 && i < tabs_->count(); i += direction)
        if (tabs_->isTabVisible(i)) {
            tabs_->setCurrentIndex(i);
            return;
        }
}

void ViewerWindow::updateCellInfo()
{
    // With nothing loaded, for example after a failed first open, the bar stays blank.
    if (!document_->isLoaded()) {
        address_->clear();
        content_->clear();
        return;
    }
    const sheet::CellAddress at = view_->currentCell();
    address_->setText(sheet::toA1(at));
    content_->setText(contentOf(document_->workbook().sheet(view_->sheet()).cell(at)));
    // Shows the start of a long content rather than its end.
    content_->setCursorPosition(0);
}

void ViewerWindow::updateSummary()
{
    summary_->clear();
    if (!document_->isLoaded())
        return;
    const sheet::CellRange r = view_->selection();
    const SheetLayout& layout = document_->layout(view_->sheet());
    const sheet::CellAddress cursor = view_->currentCell();
    // A single cell shows no summary, and neither does one merged area around the cursor. For
    // example, with the cursor at B2 in a merge B2:C3, the selection B2:C3 counts as one cell.
    if (r == layout.expandToMerges({cursor, cursor}))
        return; // one cell
    const sheet::Sheet& sheet = document_->workbook().sheet(view_->sheet());
    double sum = 0;
    int numbers = 0;
    int filled = 0;
    // The selection may run to the sheet's limits after select all. Clamping to the layout's
    // column and row counts keeps the loop within the laid-out part: with 10 columns and 50 rows,
    // A1:XFD1048576 becomes A1:J50.
    const sheet::CellRange bounded{r.first, {std::min(r.last.col, layout.columnCount() - 1),
                                             std::min(r.last.row, layout.rowCount() - 1)}};
    for (int row = bounded.first.row; row <= bounded.last.row; ++row)
        for (int col = bounded.first.col; col <= bounded.last.col; ++col) {
            const sheet::Cell* c = sheet.cell(col, row);
            // Empty cells and cells in hidden rows or columns are not counted.
            if (!c || c->value().isEmpty() || layout.isRowHidden(row) || layout.isColumnHidden(col))
                continue;
            ++filled;
            // The count takes every non-empty value, the sum only numbers. For example, 2, x and 3
            // give a count of 3 and a sum of 5.
            if (c->value().isNumber()) {
                sum += c->value().number();
                ++numbers;
            }
        }
    if (filled == 0)
        return;
    QString text = QStringLiteral("Количество: %1").arg(filled);
    if (numbers > 0)
        text += QStringLiteral("    Сумма: %1").arg(format::formatFloat(QStringLiteral("#,##0.##########"), sum));
    summary_->setText(text);
}

void ViewerWindow::open()
{
    // The dialog starts in the folder of the document currently shown.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть книгу"),
                                                      QFileInfo(document_->path()).absolutePath(),
                                                      QStringLiteral("Книги Excel 97–2003 (*.xls);;Все файлы (*)"));
    if (!path.isEmpty())
        openFile(path);
}

bool ViewerWindow::hasSomethingToPrint()
{
    const int sheet = view_->sheet();
    // A sheet has something to print when its layout has a used area or its page setup names a
    // print area.
    if (document_->layout(sheet).usedArea() || document_->pageSetup(sheet).area)
        return true;
    QMessageBox::information(this, kTitle, QStringLiteral("Лист «%1» пуст, печатать нечего.")
                                               .arg(document_->workbook().sheet(sheet).name()));
    return false;
}

void ViewerWindow::print()
{
    if (!document_->isLoaded() || !hasSomethingToPrint())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The page layout comes from the sheet's page setup, and the dialog may still change it.
    printer.setPageLayout(document_->pageSetup(view_->sheet()).page);
    printer.setDocName(QFileInfo(document_->path()).completeBaseName());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    // Nothing is printed unless the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        printSheet(*document_, view_->sheet(), printer);
}

void ViewerWindow::exportPdf()
{
    if (!document_->isLoaded())
        return;
    if (!hasSomethingToPrint())
        return;
    const QFileInfo source(document_->path());
    const QString target = QFileDialog::getSaveFileName(
        this, QStringLiteral("Экспорт в PDF"), source.absoluteDir().filePath(source.completeBaseName() + ".pdf"),
        QStringLiteral("Документы PDF (*.pdf)"));
    if (target.isEmpty())
        return;
    // A message appears only when writing fails; a cancelled save dialog returns above without
    // one.
    if (!exportPdfTo(target))
        QMessageBox::critical(this, kTitle, QStringLiteral("Не удаётся записать файл «%1».").arg(target));
}

bool ViewerWindow::exportPdfTo(const QString& fileName)
{
    if (!document_->isLoaded())
        return false;
    QPdfWriter writer(fileName);
    writer.setPageLayout(document_->pageSetup(view_->sheet()).page);
    // The page is rendered at 300 dots per inch, independent of the screen.
    writer.setResolution(300);
    writer.setTitle(QFileInfo(document_->path()).completeBaseName());
    writer.setCreator(kTitle);
    // Returns true only when printSheet returns a count above zero, so a sheet that yields no
    // pages gives false.
    return printSheet(*document_, view_->sheet(), writer) > 0;
}

} // namespace lisdor
