/*
 * Turns a loaded workbook into tab-separated lines for scripts. dumpWorkbook loads the file,
 * optionally recalculates it, and walks each sheet's cells. For each cell, describe gives the kind
 * and raw value, and escaped keeps every field on one line. A load failure writes a message to the
 * error stream and picks the exit code instead.
 */
#include "TextDump.h"

#include "Document.h"

#include "platform/sheet/model/CellAddress.h"

#include <QLocale>

namespace lisdor {
namespace {

QString escaped(QString text)
{
    // Backslashes are doubled first; done after the others, this would also double the backslash
    // that each \t, \n and \r escape brings in.
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'\t', QLatin1String("\\t"));
    text.replace(u'\n', QLatin1String("\\n"));
    text.replace(u'\r', QLatin1String("\\r"));
    return text;
}

struct KindAndValue {
    const char* kind;
    QString value;
};

KindAndValue describe(const sheet::Cell& cell)
{
    const sheet::Value& v = cell.value();
    // A formula whose result is an empty text is reported like a formula with no result, with an
    // empty value field.
    if (cell.hasFormula() && v.isText() && v.text().isEmpty())
        return {"empty-formula", QString()};
    switch (v.type()) {
    case sheet::ValueType::Number: return {"number", invariantNumber(v.number())};
    case sheet::ValueType::Text: return {"text", v.text()};
    case sheet::ValueType::Boolean: return {"bool", v.boolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
    case sheet::ValueType::Error: return {"error", sheet::errorText(v.error())};
    // Only formula cells get here, because dumpWorkbook skips empty cells that have no formula.
    case sheet::ValueType::Empty: break;
    }
    return {"empty-formula", QString()};
}

} // namespace

QString invariantNumber(double value)
{
    // Also catches negative zero, which compares equal to 0 and would otherwise be written with a
    // minus sign.
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

int dumpWorkbook(const DumpRequest& request, QTextStream& out, QTextStream& err)
{
    Document document;
    try {
        document.load(request.path, request.password);
    } catch (const LoadError& e) {
        err << "lisdor: " << e.message;
        if (!e.detail.isEmpty())
            err << " (" << e.detail << ")";
        err << Qt::endl;
        // A missing or wrong password gives exit code 3; any other load failure gives 2.
        return e.kind == LoadError::Kind::Password ? DumpPassword : DumpUnreadable;
    }
    sheet::Workbook& workbook = document.workbook();
    if (request.recalculate)
        workbook.recalculate();
    for (int s = 0; s < workbook.sheetCount(); ++s) {
        const sheet::Sheet& sheet = workbook.sheet(s);
        const QString sheetName = escaped(sheet.name());
        sheet.forEachCell([&](sheet::CellAddress at, const sheet::Cell& cell) {
            const sheet::Value& v = cell.value();
            // Cells with neither a formula nor a non-empty value are left out, so cells holding an
            // empty text do not appear.
            if (!cell.hasFormula() && (v.isEmpty() || (v.isText() && v.text().isEmpty())))
                return;
            const KindAndValue kv = describe(cell);
            out << sheetName << '\t' << sheet::toA1(at) << '\t' << kv.kind << '\t' << escaped(kv.value) << '\t'
                << escaped(sheet.text(at.col, at.row)) << '\n';
        });
    }
    out.flush();
    return DumpOk;
}

} // namespace lisdor
