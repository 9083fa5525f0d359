#pragma once

#include "platform/sheet/biff/book/BiffBook.h"
#include "platform/sheet/biff/record/ColInfoRecord.h"
#include "platform/sheet/biff/record/FormulaRecord.h"
#include "platform/sheet/biff/record/RowRecord.h"
#include "platform/sheet/model/ColumnInfo.h"
#include "platform/sheet/model/RowInfo.h"
#include "platform/sheet/model/Sheet.h"
#include "platform/sheet/model/Value.h"
#include "platform/sheet/model/ViewSettings.h"
#include "platform/sheet/model/WorkbookOptions.h"

namespace sheet::biff {

// The attributes the model holds and the records that store them, both ways.
// Each apply* changes only what the model holds, so that applying what was
// read gives back the record as it was.

RowInfo rowInfoOf(const RowRecord& r);
void applyRowInfo(const RowInfo& info, RowRecord& r);

ColumnInfo columnInfoOf(const ColInfoRecord& r);
ColInfoRecord colInfoRecordOf(const ColumnInfo& c);

// A sheet's visibility (its BOUNDSHEET state); a state the model does not
// know reads as hidden, and is written back as it was while the model's
// reading of it stands.
SheetVisibility visibilityOf(const BiffSheet& sheet);
void applyVisibility(SheetVisibility visibility, BiffSheet& sheet);

// A sheet's window, panes and selection.
ViewSettings viewOf(const BiffSheet& sheet);
void applyView(const ViewSettings& view, BiffSheet& sheet);

// The calculation options: the globals' PRECISION and DATEMODE and the
// calculation records of the first worksheet.
WorkbookOptions optionsOf(const BiffBook& book);
// Into the globals and every worksheet.
void applyOptions(const WorkbookOptions& options, BiffBook& book);

// The longest text a cell of an Excel 97 file holds.
constexpr int kMaxTextLength = 32767;

// A formula's saved result and its text (cut to the longest a cell holds).
Value valueOf(const FormulaResult& result, const QString& text);
FormulaResult resultOf(const Value& value, QString& text);

} // namespace sheet::biff
