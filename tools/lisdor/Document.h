#pragma once

#include "PageSetup.h"

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/look/CellStyles.h"
#include "platform/sheet/look/SheetLayout.h"
#include "platform/sheet/model/Workbook.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace lisdor {

// The looks and geometry of the cells, shared with the estimate workbook.
using sheet::look::BorderLine;
using sheet::look::CellStyle;
using sheet::look::CellStyles;
using sheet::look::FontStyle;
using sheet::look::HAlign;
using sheet::look::SheetLayout;
using sheet::look::VAlign;

// Why a workbook could not be opened: a text for the user and the file
// layer's own words for the curious.
struct LoadError {
    enum class Kind { Unreadable, NotWorkbook, Damaged, Password, Unsupported };
    Kind kind = Kind::Damaged;
    QString message;
    QString detail;
};

// A workbook file opened for viewing: the engine's workbook, the looks the
// file gives its cells and, made when first asked, each sheet's geometry.
class Document {
public:
    Document();
    ~Document();

    // Reads the file; throws LoadError. A failed load leaves the document as it was.
    void load(const QString& path, const QString& password = {});

    bool isLoaded() const { return loaded_; }
    const QString& path() const { return path_; }
    sheet::Workbook& workbook() { return *workbook_; }
    const sheet::Workbook& workbook() const { return *workbook_; }
    const CellStyles& styles() const { return styles_; }
    int sheetCount() const { return workbook_->sheetCount(); }
    // The sheet that was active when the file was saved (a visible one).
    int activeSheet() const { return activeSheet_; }
    // Hidden by the file: no tab shows it.
    bool isSheetHidden(int sheet) const { return sheet >= 0 && size_t(sheet) < hidden_.size() && hidden_[size_t(sheet)]; }
    // Needs a GUI application (fonts are measured).
    const SheetLayout& layout(int sheet) const;

    // How the sheet is to be printed.
    PageSetup pageSetup(int sheet) const;

    // What a cell shows: its value through its number format.
    QString text(int sheet, int col, int row) const;

private:
    std::unique_ptr<sheet::Workbook> workbook_;
    std::unique_ptr<sheet::biff::XlsFile> file_;
    CellStyles styles_;
    mutable std::vector<std::optional<SheetLayout>> layouts_;
    std::vector<bool> hidden_;
    QString path_;
    int activeSheet_ = 0;
    bool loaded_ = false;
};

} // namespace lisdor
