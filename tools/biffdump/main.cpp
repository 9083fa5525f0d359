// biffdump: prints the streams of an Excel 97 file and the records of its
// workbook stream, one a line, with the fields of the records we know and
// the text of every formula.
//
//   biffdump <file.xls> [password] [--hex]

#include "platform/sheet/biff/book/BookNames.h"
#include "platform/sheet/biff/book/BookReader.h"
#include "platform/sheet/biff/crypto/StreamCipher.h"
#include "platform/sheet/biff/ptg/FormulaTokens.h"
#include "platform/sheet/biff/record/FormulaRecord.h"
#include "platform/sheet/biff/record/RecordCatalogue.h"
#include "platform/sheet/biff/stream/RecordReader.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace sheet::biff;

namespace {

// A single static stream on stdout is shared by every dump line, so all output goes through one
// buffered writer for the whole run.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

// Prints one line per record: the offset as eight hex digits, the catalogue name padded to 14
// columns, the data size, a note on extra pieces, then the fields. For example, a record made of 3
// pieces shows " +2 continued".
void dumpRecords(const QList<StreamRecord>& records, const BookNames& names, bool hex) {
    for (const StreamRecord& r : records) {
        QString fields;
        // A failure while describing or decoding is added after whatever field text was built so
        // far, so one bad record does not stop the dump.
        try {
            fields = RecordCatalogue::describe(r);
            // Formula records also get their formula text, decoded at their own cell's row and
            // column.
            if (r.sid == FormulaRecord::kSid) {
                const FormulaRecord f = FormulaRecord::read(r);
                fields += QStringLiteral(" =") + formulaText(decodeFormula(f.formula), names, f.cell.row, f.cell.col);
            }
        } catch (const BiffError& e) {
            fields += QStringLiteral(" [%1]").arg(e.message());
        }
        out() << QStringLiteral("%1 %2 [%3]%4 %5")
                     .arg(r.offset, 8, 16, QLatin1Char('0'))
                     .arg(RecordCatalogue::name(r.sid), -14)
                     .arg(r.data.size())
                     .arg(r.pieces.size() > 1 ? QStringLiteral(" +%1 continued").arg(r.pieces.size() - 1) : QString())
                     .arg(fields)
              << '\n';
        // With --hex, each record's raw bytes follow on an indented line.
        if (hex) out() << "    " << r.data.toHex(' ') << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // removeAll drops every --hex wherever it stands, so what is left is positional: the file,
    // then an optional password.
    const bool hex = args.removeAll(QStringLiteral("--hex")) > 0;
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: biffdump <file.xls> [password] [--hex]\n";
        return 2;
    }
    try {
        Diagnostics diagnostics;
        // args.value(1) is an empty string when no password was given.
        const BiffBook book = BookReader::readFile(args.value(0), args.value(1), diagnostics);
        for (const CompoundFile::Entry& e : book.container.entries())
            out() << (e.storage ? "storage " : "stream  ") << e.path << (e.storage ? QString() : QStringLiteral(" (%1 bytes)").arg(e.data.size())) << '\n';
        const BookNames names(book);
        out() << "-- globals\n";
        dumpRecords(book.globals, names, hex);
        for (const BiffSheet& s : book.sheets) {
            out() << "-- sheet \"" << s.name << "\": " << s.cells.size() << " cells, " << s.rows.size() << " rows\n";
            dumpRecords(s.before, names, hex);
            // Formula cells are listed between the sheet's leading and trailing records. A failing
            // formula prints its error text in place of the formula.
            for (const auto& [key, c] : s.cells)
                if (c.type == BiffCell::Type::Formula) {
                    QString text;
                    try {
                        text = formulaText(decodeFormula(c.formula), names, keyRow(key), keyCol(key));
                    } catch (const BiffError& e) {
                        text = e.message();
                    }
                    out() << "         " << cellText(keyRow(key), keyCol(key), true, true) << " =" << text << '\n';
                }
            dumpRecords(s.after, names, hex);
        }
        // Warnings gathered while reading are printed only after every stream and record.
        for (const QString& w : diagnostics.messages()) out() << "warning: " << w << '\n';
    } catch (const BiffError& e) {
        QTextStream(stderr) << e.message() << '\n';
        // The exit codes are 2 for a usage error, 1 for a read failure and 0 for success.
        return 1;
    }
    return 0;
}
