/*
 * Tests the in-memory table model: rows appended, moved and removed, Money values kept to four
 * decimals but shown through the column's format, values that do not fit refused, and a cell
 * edited through a DBGrid. init saves the process-wide format and switches to the Russian one, and
 * cleanup puts it back. Every test therefore reads and writes numbers with a decimal comma,
 * whatever order the tests run in.
 */
#include "Form.h"

#include "platform/format/FormatSettings.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/MemTableModel.h"

#include <QLineEdit>
#include <QTest>

using widgets::MemTableModel;

class MemTableModelTest : public QObject {
    Q_OBJECT

private:
    // The format in force before each test, which cleanup restores.
    format::Settings saved;

    static QList<MemTableModel::Column> columns()
    {
        // A Text column limited to 64 characters (a 65-character key is refused below) and a Money
        // column whose "0.00" format gives the two-decimal display.
        return {{QStringLiteral("StrKey"), QStringLiteral("Описание"), MemTableModel::Kind::Text, 64, QString()},
                {QStringLiteral("Value"), QStringLiteral("Значение"), MemTableModel::Kind::Money, 0,
                 QStringLiteral("0.00")}};
    }

    // Column 0 of each row in row order, so a move or a removal shows up as a changed list.
    static QStringList keys(const MemTableModel& m)
    {
        QStringList result;
        for (int r = 0; r < m.rowCount(); ++r)
            result << m.value(r, 0).toString();
        return result;
    }

private slots:
    void init()
    {
        saved = format::settings();
        format::settings() = format::russianSettings();
    }

    void cleanup() { format::settings() = saved; }

    void rowsAreAppendedMovedAndRemoved()
    {
        MemTableModel m(columns());
        // The lookup ignores case: "value" finds "Value" at index 1.
        QCOMPARE(m.columnIndex(QStringLiteral("value")), 1);
        // appendRow returns the new row's index, and the Money column takes the text "90" as well
        // as the integer 75.
        QCOMPARE(m.appendRow({QStringLiteral("90"), QStringLiteral("90")}), 0);
        QCOMPARE(m.appendRow({QStringLiteral("75"), 75}), 1);
        QCOMPARE(m.appendRow({QStringLiteral("Новый параметр"), 0}), 2);
        // Moving row 2 to 0 turns [90, 75, Новый параметр] into [Новый параметр, 90, 75], and
        // moving 0 to 2 undoes it; with three rows, 3 is past the last index and the move is
        // refused.
        QVERIFY(m.moveRow(2, 0));
        QCOMPARE(keys(m), (QStringList{"Новый параметр", "90", "75"}));
        QVERIFY(m.moveRow(0, 2));
        QCOMPARE(keys(m), (QStringList{"90", "75", "Новый параметр"}));
        QVERIFY(!m.moveRow(0, 3));
        // Removing one row at 1 drops "75".
        QVERIFY(m.removeRows(1, 1));
        QCOMPARE(keys(m), (QStringList{"90", "Новый параметр"}));
        m.clear();
        QCOMPARE(m.rowCount(), 0);
    }

    void moneyHasFourDecimalsAndShowsByItsFormat()
    {
        MemTableModel m(columns());
        // "1,15" parses with the comma separator; 2.123456 keeps four decimals as 2.1235; an empty
        // string is stored as null.
        m.appendRow({QStringLiteral("a"), QStringLiteral("1,15")});
        m.appendRow({QStringLiteral("b"), 2.123456});
        m.appendRow({QStringLiteral("c"), QString()});
        QCOMPARE(m.value(0, 1).toDouble(), 1.15);
        QCOMPARE(m.value(1, 1).toDouble(), 2.1235);
        QVERIFY(m.value(2, 1).isNull());
        // Display uses "0.00" (2.1235 shows as "2,12"), while EditRole gives the full stored
        // "2,1235"; a null cell shows empty.
        QCOMPARE(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("1,15"));
        QCOMPARE(m.data(m.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("2,12"));
        QCOMPARE(m.data(m.index(1, 1), Qt::EditRole).toString(), QStringLiteral("2,1235"));
        QCOMPARE(m.data(m.index(2, 1), Qt::DisplayRole).toString(), QString());
    }

    void valuesThatDoNotFitAreRefused()
    {
        MemTableModel m(columns());
        // Text that is not a number, or a key of 65 characters against the limit of 64, makes
        // appendRow return -1, and the row count of 0 shows that no partial row is kept.
        QCOMPARE(m.appendRow({QStringLiteral("x"), QStringLiteral("abc")}), -1);
        QCOMPARE(m.appendRow({QString(65, u'я'), 1}), -1);
        QCOMPARE(m.rowCount(), 0);
        m.appendRow({QStringLiteral("x"), 1});
        // A refused edit returns false and leaves the stored 1.0 in place; "2,5" is accepted as
        // 2.5.
        QVERIFY(!m.setData(m.index(0, 1), QStringLiteral("1.2.3"), Qt::EditRole));
        QCOMPARE(m.value(0, 1).toDouble(), 1.0);
        QVERIFY(m.setData(m.index(0, 1), QStringLiteral("2,5"), Qt::EditRole));
        QCOMPARE(m.value(0, 1).toDouble(), 2.5);
    }

    void editedInAGrid()
    {
        Form form;
        MemTableModel m(columns());
        m.appendRow({QStringLiteral("1,15"), 1.15});
        auto* grid = form.add(new widgets::DBGrid);
        grid->setModel(&m);
        // The grid must be shown and active before an editor can be opened in it.
        QVERIFY(form.showActive());
        grid->setCurrentIndex(m.index(0, 1));
        grid->edit(grid->currentIndex());
        // The editor is the QLineEdit under the viewport, and it starts with the EditRole text
        // "1,15".
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1,15"));
        editor->setText(QStringLiteral("1,3"));
        // commitEdit writes the editor's "1,3" back, and the display then pads it to "1,30"
        // through the column's format.
        grid->commitEdit();
        QCOMPARE(m.value(0, 1).toDouble(), 1.3);
        QCOMPARE(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("1,30"));
    }
};

QTEST_MAIN(MemTableModelTest)
#include "MemTableModel_test.moc"
