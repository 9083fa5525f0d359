/*
 * Checks a grid that shows the query's rows and keeps its current row in step with the query's
 * record. init binds it to three AGENTS rows ordered by RecNum, with two columns given as field,
 * title and display format; RecNum uses "0.00". Tests cover edits that post on leaving a row,
 * refused text and refused posts (where the highlight must stay on the query's record), and that
 * rows cannot be added or removed through the grid. They also cover Tab leaving the grid,
 * Shift+F10 and a reopened query. Query record numbers start at 1 and grid rows at 0, so row r is
 * recNo r + 1.
 */
#include "Form.h"
#include "TestTable.h"

#include "platform/db/Abort.h"
#include "platform/widgets/DBGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using widgets::DBGrid;

class DBGridTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestTable> table;
    std::unique_ptr<Form> form;
    DBGrid* grid = nullptr;

    QString cell(int row, int column) const
    {
        // Reads a cell as the grid shows it, after formatting.
        return grid->model()->data(grid->model()->index(row, column), Qt::DisplayRole).toString();
    }

private slots:
    void init()
    {
        table = std::make_unique<TestTable>(
            QStringLiteral("CREATE TABLE AGENTS (ID INTEGER PRIMARY KEY, Наименование TEXT, RecNum REAL);"
                           "INSERT INTO AGENTS VALUES (1, 'Ромашка', 1), (2, 'Лютик', 2), (3, 'Астра', 3.5);"),
            QStringLiteral("SELECT * FROM AGENTS ORDER BY RecNum"));
        form = std::make_unique<Form>();
        grid = form->add(new DBGrid);
        grid->setObjectName(QStringLiteral("AGENTSGrid"));
        grid->setDataSource(&table->source);
        // An empty format leaves the text as it is.
        grid->setColumns({{QStringLiteral("Наименование"), QStringLiteral("Краткое наименование"), QString()},
                          {QStringLiteral("RecNum"), QStringLiteral("№"), QStringLiteral("0.00")}});
        QVERIFY(form->showActive());
    }

    void cleanup()
    {
        form.reset();
        table.reset();
    }

    void showsTheRowsAndTitles()
    {
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Краткое наименование"));
        QCOMPARE(cell(1, 0), QStringLiteral("Лютик"));
        // 3.5 under "0.00" shows as 3,50, with the process's comma.
        QCOMPARE(cell(2, 1), QStringLiteral("3,50"));
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    void gridAndQueryMoveTogether()
    {
        table->query.last();
        QCOMPARE(grid->currentIndex().row(), 2);
        grid->setCurrentIndex(grid->model()->index(1, 0));
        // Row 1 is the second record.
        QCOMPARE(table->query.recNo(), 2);
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(table->query.recNo(), 1);
    }

    void editsInPlaceAndPostsOnLeavingTheRow()
    {
        // setData edits the query's field, not only the model.
        QVERIFY(grid->model()->setData(grid->model()->index(0, 0), QStringLiteral("Василёк"), Qt::EditRole));
        QCOMPARE(table->query.state(), db::State::Edit);
        QCOMPARE(cell(0, 0), QStringLiteral("Василёк"));
        grid->setCurrentIndex(grid->model()->index(1, 0));
        // Leaving the edited row posts it, so the query is back in Browse and the row is written.
        QCOMPARE(table->query.state(), db::State::Browse);
        QCOMPARE(table->stored(QStringLiteral("SELECT Наименование FROM AGENTS WHERE ID=1")).toString(),
                 QStringLiteral("Василёк"));
    }

    void editingThroughTheCellEditor()
    {
        grid->setCurrentIndex(grid->model()->index(1, 0));
        grid->edit(grid->currentIndex());
        QVERIFY(grid->isEditingCell());
        // The cell editor is a line edit inside the viewport.
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("Лютик луговой"));
        // commitEdit closes the editor and writes its text to the field.
        grid->commitEdit();
        QVERIFY(!grid->isEditingCell());
        QCOMPARE(table->field("Наименование").asString(), QStringLiteral("Лютик луговой"));
    }

    void aTextThatIsNoNumberIsRefused()
    {
        // setData returns false and RecNum stays 1.
        QVERIFY(!grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("много"), Qt::EditRole));
        QCOMPARE(table->field("RecNum").asFloat(), 1.0);
    }

    void anAbandonedPostKeepsTheGridOnTheRecord()
    {
        // Throwing db::Abort from BeforePost makes the post fail.
        table->query.setHandler(db::Query::BeforePost, [](db::Query&) { throw db::Abort(); });
        grid->model()->setData(grid->model()->index(0, 0), QStringLiteral("Пион"), Qt::EditRole);
        grid->setCurrentIndex(grid->model()->index(2, 0));
        // The move needs a post, which fails, so the grid stays on row 0 and the query stays in
        // edit on record 1.
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(table->query.recNo(), 1);
        QCOMPARE(table->query.state(), db::State::Edit);
    }

    // The highlight is what "Выбрать" is trusted to copy: after a refused
    // move it stays on the record the query is on, however the move began.
    void aRefusedMoveLeavesTheHighlightOnTheRecord_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("key"); // 0: a click on row "to"
        QTest::newRow("click below") << 0 << 2 << 0;
        QTest::newRow("click above") << 2 << 0 << 0;
        QTest::newRow("Down") << 0 << 1 << int(Qt::Key_Down);
        QTest::newRow("Up") << 2 << 1 << int(Qt::Key_Up);
    }
    void aRefusedMoveLeavesTheHighlightOnTheRecord()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, key);
        // recNo is 1-based, so row from is record from + 1.
        table->query.setRecNo(from + 1);
        QCOMPARE(grid->currentIndex().row(), from);
        // Counts post attempts, so the test can check that each move asks exactly once.
        int asked = 0;
        table->query.setHandler(db::Query::BeforePost, [&asked](db::Query&) {
            ++asked;
            throw db::Abort();
        });
        // Moves the same way both times: either the given key, or a click at the centre of the
        // first cell of row to.
        auto move = [&] {
            if (key)
                QTest::keyClick(grid, Qt::Key(key));
            else
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(to, 0)).center());
        };
        grid->model()->setData(grid->model()->index(from, 0), QStringLiteral("Пион"), Qt::EditRole);
        grid->setFocus();
        move();
        // Exactly one post was tried for the move.
        QCOMPARE(asked, 1);
        QCOMPARE(table->query.recNo(), from + 1);
        QCOMPARE(grid->currentIndex().row(), from);
        const QModelIndexList selected = grid->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), from);
        // Neither the current index nor the selection moved to row to.
        QVERIFY(!grid->selectionModel()->isRowSelected(to, {}));
        // The next move asks again and goes where it was told.
        table->query.setHandler(db::Query::BeforePost, {});
        move();
        QCOMPARE(table->query.recNo(), to + 1);
        // Now both the record and the selection are on row to.
        QCOMPARE(grid->selectionModel()->selectedRows().value(0).row(), to);
    }

    void noRowsAreAddedOrRemovedThroughTheGrid()
    {
        table->query.last();
        // Down on the last row adds no row, and neither do Insert or Ctrl+Delete.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Insert);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(table->query.recordCount(), 3);
        QCOMPARE(table->query.state(), db::State::Browse);
        QVERIFY(!grid->model()->insertRows(0, 1));
        // The model refuses inserts and removes outright.
        QVERIFY(!grid->model()->removeRows(0, 1));
    }

    // Arrows move within the grid; Tab and Shift+Tab leave it, also from a
    // cell being edited, which is stored first. The record stays.
    void tabLeavesTheGridOnItsRecord_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("Tab") << false << false;
        QTest::newRow("Shift+Tab") << false << true;
        QTest::newRow("Tab in a cell") << true << false;
        QTest::newRow("Shift+Tab in a cell") << true << true;
    }
    void tabLeavesTheGridOnItsRecord()
    {
        QFETCH(bool, editing);
        QFETCH(bool, backwards);
        grid->setCurrentIndex(grid->model()->index(1, 0));
        // Focus arrives by Tab, as it would for a user.
        grid->setFocus(Qt::TabFocusReason);
        if (editing) {
            grid->edit(grid->currentIndex());
            // The editor has focus while the cell is being edited.
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor && grid->isEditingCell());
            editor->selectAll();
            typeText(editor, QStringLiteral("Василёк"));
        }
        // Shift+Tab arrives as Key_Backtab with Shift held.
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        // Focus moves to form->other whichever way Tab goes.
        QCOMPARE(QApplication::focusWidget(), form->other);
        QVERIFY(!grid->isEditingCell());
        QCOMPARE(table->query.recNo(), 2);
        // Text typed in the cell was stored before leaving; otherwise the row keeps Лютик.
        QCOMPARE(cell(1, 0), editing ? QStringLiteral("Василёк") : QStringLiteral("Лютик"));
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Down);
        // Back in the grid, arrows move on from the same record.
        QCOMPARE(table->query.recNo(), 3);
    }

    // As the Menu key does: the popup of the current cell.
    void shiftF10AsksForThePopupAtTheCurrentCell()
    {
        // With CustomContextMenu, the grid raises customContextMenuRequested instead of opening a
        // menu itself.
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        QSignalSpy asked(grid, &QWidget::customContextMenuRequested);
        grid->setCurrentIndex(grid->model()->index(2, 0));
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_F10);
        // F10 alone asks for nothing.
        QCOMPARE(asked.count(), 0);
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(asked.count(), 1);
        // The requested point is the centre of the current cell's visual rectangle.
        QCOMPARE(asked.at(0).at(0).toPoint(), grid->visualRect(grid->currentIndex()).center());
        // Asking for the popup does not move the record.
        QCOMPARE(table->query.recNo(), 3);
    }

    void followsAReopenedQuery()
    {
        // The row is added beside the query, which only sees it after reopening.
        table->connection.execute(QStringLiteral("INSERT INTO AGENTS VALUES (4, 'Мак', 4)"));
        table->query.close();
        // A closed query leaves the grid empty.
        QCOMPARE(grid->model()->rowCount(), 0);
        table->query.open();
        QCOMPARE(grid->model()->rowCount(), 4);
        // Мак has RecNum 4, so it comes last.
        QCOMPARE(cell(3, 0), QStringLiteral("Мак"));
    }
};

QTEST_MAIN(DBGridTest)
#include "DBGrid_test.moc"
