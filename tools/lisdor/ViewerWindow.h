#pragma once

#include "Document.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QTabBar;

namespace lisdor {

class SheetView;

// The viewer's window: the sheet on screen with the cell reference and
// content of the current cell above it and the sheet tabs below; opening,
// printing, export to PDF, copying and zoom.
class ViewerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ViewerWindow(QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // Opens a workbook; asks for the password when it has one and none or a
    // wrong one was given. A failure is shown as a message; the workbook
    // shown before stays. Returns whether the file was opened.
    bool openFile(const QString& path, const QString& password = {});

    const Document& document() const { return *document_; }
    SheetView* sheetView() const { return view_; }
    QTabBar* sheetTabs() const { return tabs_; }
    // The last failure of openFile, for the caller that must know.
    const std::optional<LoadError>& lastError() const { return lastError_; }

    // Where the password and the messages come from; replaced by tests.
    // The password asker gets the file's name and whether a password was
    // refused; nothing means the user cancelled.
    std::function<std::optional<QString>(const QString& file, bool refused)> askPassword;
    std::function<void(const LoadError& error)> showError;

public slots:
    void open();
    void print();
    void exportPdf();
    // Writes the current sheet into a PDF file; false when it cannot.
    bool exportPdfTo(const QString& fileName);

private:
    void buildActions();
    void showDocument();
    // To the next (1) or previous (-1) visible sheet.
    void stepSheet(int direction);
    // False, after saying so, when the current sheet has nothing to print.
    bool hasSomethingToPrint();
    void updateCellInfo();
    void updateSummary();

    std::unique_ptr<Document> document_;
    SheetView* view_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QLabel* address_ = nullptr;
    QLineEdit* content_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QLabel* summary_ = nullptr;
    std::optional<LoadError> lastError_;
};

} // namespace lisdor
