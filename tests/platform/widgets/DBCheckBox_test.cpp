/*
 * Checks a check box bound to the boolean field Ch1 of a two-row table, in both directions. The
 * field drives the box on edits, record moves and cancel; the box drives the field on user clicks
 * and setChecked. Each test starts from init, which builds a fresh table and form with the query
 * on PARENT_ID 1 (Ch1 = 0, Ch2 NULL); row 2 has both set. The log records the query's AfterEdit
 * and every checkClick, with the box state and field value at that moment. Its order therefore
 * shows that the field is edited before the click is raised.
 */
#include "Form.h"
#include "TestTable.h"

#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/DBCheckBox.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using widgets::DBCheckBox;

class DBCheckBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestTable> table;
    std::unique_ptr<Form> form;
    DBCheckBox* box = nullptr;
    QStringList log;

private slots:
    void init()
    {
        table = std::make_unique<TestTable>(
            QStringLiteral("CREATE TABLE Ch (PARENT_ID INTEGER, Ch1 BOOLEAN, Ch2 BOOLEAN);"
                           "INSERT INTO Ch VALUES (1, 0, NULL), (2, 1, 1);"),
            QStringLiteral("SELECT * FROM [Ch] ORDER BY PARENT_ID"));
        form = std::make_unique<Form>();
        box = form->add(new DBCheckBox(QStringLiteral("---")));
        box->setObjectName(QStringLiteral("Tab1_Ch1"));
        box->setDataSource(&table->source);
        box->setDataField(QStringLiteral("Ch1"));
        log.clear();
        // Handlers only append to log, so comparing whole lists checks both the order and that
        // nothing else fired.
        table->query.setHandler(db::Query::AfterEdit, [this](db::Query&) { log << QStringLiteral("AfterEdit"); });
        connect(box, &DBCheckBox::checkClick, this, [this] {
            log << QStringLiteral("click %1 field %2").arg(box->isChecked()).arg(table->field("Ch1").asBoolean());
        });
        QVERIFY(form->showActive());
    }

    void cleanup()
    {
        // The form goes first, so the box, which was given &table->source, is destroyed before the
        // table.
        form.reset();
        table.reset();
    }

    void aFieldChangeRaisesTheClick()
    {
        QVERIFY(!box->isChecked());
        table->field("Ch1").setAsBoolean(true);
        QVERIFY(box->isChecked());
        QCOMPARE(log, (QStringList{"AfterEdit", "click 1 field 1"}));
        log.clear();
        table->field("Ch1").setAsBoolean(true); // no change of state, no click
        QVERIFY(log.isEmpty());
    }

    void movingToAnotherRecordRaisesTheClick()
    {
        table->query.next();
        QCOMPARE(log, QStringList{"click 1 field 1"});
        // Already on the last record, so next() does not move and raises nothing.
        table->query.next(); // the same record: nothing
        QCOMPARE(log.size(), 1);
        table->query.first();
        // Back on PARENT_ID 1, where Ch1 is 0.
        QCOMPARE(log.last(), QStringLiteral("click 0 field 0"));
    }

    void aUserClickEditsThenWritesThenClicks()
    {
        clickBox(box);
        QCOMPARE(log, (QStringList{"AfterEdit", "click 1 field 1"}));
        // The click only edits; post is what writes 1 to the stored row.
        table->query.post();
        QCOMPARE(table->stored(QStringLiteral("SELECT Ch1 FROM Ch WHERE PARENT_ID=1")).toInt(), 1);
    }

    void codeSetsThroughTheField()
    {
        box->setChecked(true);
        QCOMPARE(table->query.state(), db::State::Edit);
        QVERIFY(table->field("Ch1").asBoolean());
        QCOMPARE(log, (QStringList{"AfterEdit", "click 1 field 1"}));
    }

    void aNullFieldShowsUnchecked()
    {
        box->setDataField(QStringLiteral("Ch2"));
        // Switching to Ch2 on row 1 reads NULL, which is shown unchecked without the field being
        // changed.
        QVERIFY(!box->isChecked());
        QVERIFY(table->field("Ch2").isNull());
    }

    void aBoxWhoseFieldCannotChangeRefusesTheUser()
    {
        table->query.close();
        clickBox(box);
        // With the query closed, the click neither toggles the box nor edits.
        QVERIFY(!box->isChecked());
        QVERIFY(log.isEmpty());
    }

    void cancelRaisesTheClickBack()
    {
        box->setChecked(true);
        log.clear();
        table->query.cancel();
        QVERIFY(!box->isChecked());
        QCOMPARE(log, QStringList{"click 0 field 0"});
    }

    void mouseAndKeyUpEvents()
    {
        QSignalSpy mouseUp(box->events(), &widgets::ControlEvents::mouseUp);
        QSignalSpy keyUp(box->events(), &widgets::ControlEvents::keyUp);
        clickBox(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(mouseUp.count(), 1);
        QCOMPARE(keyUp.count(), 1);
        // The mouse click checked it, and the space key unchecked it again.
        QVERIFY(!box->isChecked()); // space toggled it back
    }

    void unboundBoxClicksToo()
    {
        DBCheckBox* plain = form->add(new DBCheckBox(QStringLiteral("NullFocus")));
        QSignalSpy clicks(plain, &DBCheckBox::checkClick);
        plain->setChecked(true);
        clickBox(plain);
        // Both setChecked and the user click raise checkClick when there is no data source.
        QCOMPARE(clicks.count(), 2);
        QVERIFY(!plain->isChecked());
    }
};

QTEST_MAIN(DBCheckBoxTest)
#include "DBCheckBox_test.moc"
