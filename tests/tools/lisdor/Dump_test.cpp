/*
 * Runs the lisdor command-line program as a child process and checks its --dump output, its
 * recalculation option, its exit codes and its error texts. The lisdor helper starts the program
 * with a fixed locale and collects the exit code, the non-empty output lines and standard error.
 * Each dumped cell is one line of five tab-separated fields, which the tests read as sheet, cell,
 * kind, stored value and shown text. The workbooks are either the program's own template and
 * calculation files or ones built with the sheet engine and saved into a TempDir.
 */
#include "support/TempDir.h"

#include "platform/sheet/biff/XlsFile.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

const QString kTemplate = QStringLiteral(KERBO_PROGRAM_DIR "/DB/new.xls");
const QString kCalc = QStringLiteral(KERBO_PROGRAM_DIR "/DB/calc.xls");
const QString kPassword = QStringLiteral("908172");

// The result of one run: exitCode stays -1 when the program did not finish within 30 seconds or
// did not exit normally, and lines and errors are then empty.
struct Run {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

Run lisdor(const QStringList& arguments)
{
    QProcess p;
    // The shown texts as a desktop in C.UTF-8 formats them, whatever this one's language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides every other locale variable, so the separators in the shown texts are the
    // same on any machine.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(LISDOR_PROGRAM), arguments);
    Run r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    // SkipEmptyParts also drops the empty part after the final newline, so lines holds exactly the
    // cell lines.
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class DumpTest : public QObject {
    Q_OBJECT

private slots:
    void everyCellOnALineOfFiveFields()
    {
        const Run r = lisdor({QStringLiteral("--dump"), kTemplate, QStringLiteral("--password"), kPassword});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.errors.isEmpty());
        // Every line must split into exactly five fields, even when its texts are empty, so no
        // field may contain a raw tab.
        QVERIFY(r.lines.size() > 100);
        for (const QString& line : r.lines)
            QCOMPARE(line.split(u'\t').size(), 5);
        QVERIFY(r.lines.contains(QStringLiteral("Смета\tB12\ttext\tНаименование\tНаименование")));
        // The first line is on the first sheet at B1 and the last on another sheet, so the cells
        // follow the order of the sheets.
        QVERIFY(r.lines.first().startsWith(QStringLiteral("Смета\tB1\ttext\t")));
        QVERIFY(r.lines.last().startsWith(QStringLiteral("Базовые цены\t")));
    }

    void valuesInFullPrecisionAndTextsEscaped()
    {
        testing_support::TempDir dir;
        sheet::Workbook workbook;
        sheet::Sheet& s = workbook.addSheet(QStringLiteral("Лист1"));
        // In doubles, 0.1 + 0.2 is 0.30000000000000004; the value field must keep every digit,
        // while the shown field follows the #,##0.00 format.
        s.setNumber(QStringLiteral("A1"), 0.1 + 0.2);
        s.setNumberFormat({0, 0}, QStringLiteral("#,##0.00"));
        s.setNumber(QStringLiteral("A2"), -1234567.891);
        s.setNumberFormat({0, 1}, QStringLiteral("#,##0.00"));
        s.setText(QStringLiteral("A3"), QStringLiteral("два\tполя\nи строка \\"));
        s.setBoolean({0, 3}, true);
        s.setError({0, 4}, sheet::ErrorCode::Div0);
        // The blank cell A6 has no line in the expected output.
        s.setBlank({0, 5});
        // A formula whose result is an empty text gets its own kind and two empty fields.
        s.setFormula(QStringLiteral("A7"), QStringLiteral("=IF(A1>0,\"\",\"x\")"), sheet::formula::Notation::Invariant);
        workbook.recalculate();
        // Written after the recalculation: the file holds 0 for it.
        s.setFormula(QStringLiteral("A8"), QStringLiteral("=A1*10"), sheet::formula::Notation::Invariant);
        const QString path = dir.file(QStringLiteral("Смета №7.xls"));
        sheet::biff::XlsFile().save(workbook, path);

        const Run r = lisdor({QStringLiteral("--dump"), path});
        QCOMPARE(r.exitCode, 0);
        const QStringList expected = {
            QStringLiteral("Лист1\tA1\tnumber\t0.30000000000000004\t0.30"),
            QStringLiteral("Лист1\tA2\tnumber\t-1234567.891\t-1,234,567.89"),
            QStringLiteral("Лист1\tA3\ttext\tдва\\tполя\\nи строка \\\\\tдва\\tполя\\nи строка \\\\"),
            QStringLiteral("Лист1\tA4\tbool\tTRUE\tTRUE"),
            QStringLiteral("Лист1\tA5\terror\t#DIV/0!\t#DIV/0!"),
            QStringLiteral("Лист1\tA7\tempty-formula\t\t"),
            QStringLiteral("Лист1\tA8\tnumber\t0\t0"),
        };
        QCOMPARE(r.lines, expected);

        // --recalc computes the formula whose stored result is stale.
        const Run recalculated = lisdor({QStringLiteral("--dump"), path, QStringLiteral("--recalc")});
        QCOMPARE(recalculated.exitCode, 0);
        QCOMPARE(recalculated.lines.last(), QStringLiteral("Лист1\tA8\tnumber\t3.0000000000000004\t3"));
    }

    void recalcUsesTheEngine()
    {
        // A quantity written without recalculating: the stored results are stale.
        testing_support::TempDir dir;
        sheet::Workbook workbook;
        sheet::biff::XlsFile file;
        file.load(kCalc, {}, workbook);
        // before is the stored result, read before the change; the file is saved with D14 changed
        // but F15 still holding that result, and only then does the in-memory recalculation give
        // after.
        const double before = workbook.sheet(0).number(QStringLiteral("F15"));
        workbook.sheet(0).setNumber(QStringLiteral("D14"), 5000);
        const QString path = dir.file(QStringLiteral("calc.xls"));
        file.save(workbook, path);
        workbook.recalculate();
        const double after = workbook.sheet(0).number(QStringLiteral("F15"));
        QVERIFY(before != after);

        // Reads F15's value field from a dump, or -1 when no line names F15.
        auto f15 = [](const Run& r) {
            for (const QString& line : r.lines)
                if (line.section(u'\t', 1, 1) == QLatin1String("F15"))
                    return line.section(u'\t', 3, 3).toDouble();
            return -1.0;
        };
        const Run stale = lisdor({QStringLiteral("--dump"), path});
        const Run fresh = lisdor({QStringLiteral("--dump"), path, QStringLiteral("--recalc")});
        QCOMPARE(stale.exitCode, 0);
        QCOMPARE(fresh.exitCode, 0);
        QCOMPARE(f15(stale), before);
        QCOMPARE(f15(fresh), after);
    }

    void unreadableFilesExitWithAMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // In these rows, password failures exit with 3 and files that cannot be read exit with 2;
        // the message column is a fragment searched for in standard error.
        QTest::newRow("wrong password") << kTemplate << QStringList{QStringLiteral("--password"), QStringLiteral("123")}
                                        << 3 << QStringLiteral("не подходит");
        QTest::newRow("no password") << kTemplate << QStringList{} << 3 << QStringLiteral("защищена паролем");
        QTest::newRow("damaged") << QStringLiteral("damaged") << QStringList{} << 2 << QStringLiteral("повреждён");
        QTest::newRow("not a workbook") << QStringLiteral("text") << QStringList{} << 2 << QStringLiteral("не является");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/a.xls") << QStringList{} << 2
                                 << QStringLiteral("Не удаётся прочитать");
    }

    void unreadableFilesExitWithAMessage()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, extra);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        testing_support::TempDir dir;
        QFile f(kTemplate);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray xls = f.readAll();
        // The rows named damaged and text get real files made here: the first half of the
        // template, and a few lines of semicolon-separated text.
        if (file == QLatin1String("damaged"))
            file = dir.write(QStringLiteral("damaged.xls"), xls.left(xls.size() / 2));
        else if (file == QLatin1String("text"))
            file = dir.write(QStringLiteral("text.xls"), "A;B\n1;2\n");
        const Run r = lisdor(QStringList{QStringLiteral("--dump"), file} + extra);
        QCOMPARE(r.exitCode, exitCode);
        // A failed read prints nothing on standard output.
        QVERIFY(r.lines.isEmpty());
        QVERIFY2(r.errors.contains(message), qPrintable(r.errors));
    }

    void aMissingFileNameIsAUsageError()
    {
        const Run r = lisdor({QStringLiteral("--dump")});
        // Exit code 1 marks command-line mistakes: no file name, an unknown option, or --password
        // without its value; --help succeeds with 0.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.errors.isEmpty());
        QCOMPARE(lisdor({QStringLiteral("--dump"), kCalc, QStringLiteral("--bogus")}).exitCode, 1);
        const Run noPassword = lisdor({QStringLiteral("--dump"), kTemplate, QStringLiteral("--password")});
        QCOMPARE(noPassword.exitCode, 1);
        QVERIFY(noPassword.errors.contains(QStringLiteral("--password")));
        QCOMPARE(lisdor({QStringLiteral("--help")}).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(DumpTest)
#include "Dump_test.moc"
