// The two reference books on a started program with a copy of the installed
// customers database (customers 1 to 3, contractors 1 and 2; the default
// customer and contractor are record 1 of each) and the card captions file.

#include "ModalScript.h"
#include "TestProgram.h"
#include "core/ProjectFiles.h"
#include "core/ProjectState.h"
#include "core/TDM.h"
#include "platform/db/Abort.h"
#include "platform/db/Statement.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "refbooks/CardCaptions.h"
#include "refbooks/TAGENTS_Form.h"
#include "refbooks/TFIRMS_Form.h"
#include "core/TUSER_DATA.h"
#include "support/ModalAnswer.h"
#include "support/ProgramTestMain.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testing_support::ModalAnswer;

namespace {

// Both forms are used through their shared base, so each data-driven test runs the same steps on
// either book. A true "customers" value picks AGENTS_Form.
TReferenceBook* book(bool customers)
{
    return customers ? static_cast<TReferenceBook*>(AGENTS_Form) : static_cast<TReferenceBook*>(FIRMS_Form);
}

// Every field of the current record, taken by position. Comparing two such lists therefore
// compares ID and RecNum as well as the visible fields.
QVariantList record(db::Query& query)
{
    QVariantList values;
    for (int i = 0; i < query.fieldCount(); ++i)
        values << query.field(i).value();
    return values;
}

// The short name of the reference query's current record, read through the book's own name field.
QString name(TReferenceBook* b)
{
    return b->kind().reference().fieldByName(b->kind().nameField).asString();
}

// Walks the whole reference query in its current order and then restores the record number. Tests
// that check recNo() after calling this rely on that restore.
QStringList names(TReferenceBook* b)
{
    db::Query& q = b->kind().reference();
    const int at = q.recNo();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(b->kind().nameField).asString();
    q.setRecNo(at);
    return out;
}

// The event goes straight to the widget without giving it real focus; the form's own handlers
// react to it as to a tab move.
void focus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &event);
}

// Types a text a character at a time, Cyrillic included.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Key_unknown with the character as its text, so the receiver acts only on the text. This
        // lets letters with no Qt key code, such as Cyrillic ones, be typed.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

// Records of the book's table in the customers database.
int storedCount(TReferenceBook* b)
{
    // Counts rows in the database file itself rather than in the query's buffer, so unposted or
    // cancelled edits do not count. Returns -1 if the statement yields no row.
    db::Statement count(USER_DATA->CORE.handle(), QStringLiteral("SELECT COUNT(*) FROM ") + b->kind().tableName);
    return count.step() ? count.column(0).toInt() : -1;
}

// Two rows, one per book, shared by every _data slot that only varies the book.
void addBooks()
{
    QTest::addColumn<bool>("customers");
    QTest::newRow("customers") << true;
    QTest::newRow("contractors") << false;
}

} // namespace

class ReferenceBookTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosingForTheProjectCopiesEveryFieldByPosition_data() { addBooks(); }
    void choosingForTheProjectCopiesEveryFieldByPosition()
    {
        QFETCH(bool, customers);
        TestProgram program;
        TReferenceBook* b = book(customers);
        db::Query& defaults = b->kind().defaults();
        const QVariantList defaultBefore = record(defaults);
        QVERIFY(!ProjectModified);
        // With SELECTDEF false, Select copies into the project's record; the default-choice test
        // shows that true sends it to the defaults instead.
        b->SELECTDEF = false;
        b->show();
        // Row 2 is chosen so the copy cannot be mistaken for the default, which is record 1.
        b->kind().reference().setRecNo(2);
        const QVariantList chosen = record(b->kind().reference());

        QTest::mouseClick(b->BTN_Select, Qt::LeftButton);

        QVERIFY(!b->isVisible());
        QCOMPARE(record(b->kind().project()), chosen); // ID and RecNum included
        QCOMPARE(b->kind().project().fieldByName(QStringLiteral("ID")).asInteger(), chosen.at(0).toLongLong());
        QCOMPARE(record(defaults), defaultBefore);
        // Not an edit of the project, but leaving it still asks.
        QVERIFY(!ProjectModified);
        QVERIFY(ProjectPartyChosen);
        ModalAnswer no(QMessageBox::No);
        AskToSaveChanges();
        QVERIFY(no.seen());
        QCOMPARE(no.text(), QStringLiteral("Сохранить текущий файл?"));
    }

    void choosingWithNoProjectOpenSaysThereIsNone_data() { addBooks(); }
    void choosingWithNoProjectOpenSaysThereIsNone()
    {
        QFETCH(bool, customers);
        // The answer is armed before the program starts, because the missing template is reported
        // while the program starts up.
        ModalAnswer noTemplate(QMessageBox::Ok);
        // The setup callback deletes DB/dummy.mdb from the temporary copy before start, so no
        // project work database gets connected.
        TestProgram program({}, [](const testing_support::TempDir& dir) {
            QFile::remove(dir.file(QStringLiteral("DB/dummy.mdb")));
        });
        QVERIFY(noTemplate.seen());
        QVERIFY(!DM->WORK.isConnected());
        TReferenceBook* b = book(customers);
        b->SELECTDEF = false;
        b->show();
        ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(b->BTN_Select, Qt::LeftButton);
        QVERIFY(told.seen());
        QCOMPARE(told.text(), TReferenceBook::kNoProjectToChooseInto);
        QCOMPARE(told.caption(), QStringLiteral("Kerbo"));
        // After the "no project" message the book stays open and nothing is marked as chosen.
        QVERIFY(b->isVisible());
        QVERIFY(!ProjectPartyChosen);
        b->BTN_CloseClick();
    }

    void theChoiceIsSavedWithTheProjectAndThenAsksNoMore()
    {
        TestProgram program;
        AGENTS_Form->SELECTDEF = false;
        USER_DATA->AGENTS.setRecNo(3);
        // Record 3 of the customers is chosen straight through the click handler, without showing
        // the book.
        AGENTS_Form->BTN_SelectClick();
        const QString file = program.file(QStringLiteral("Проекты/выбор.kbp"));
        ModalScript script;
        script.choose(file);
        // A new project has no file yet, so saving asks for one; the ModalScript supplies the
        // path.
        QVERIFY(SaveProject(file)); // a new project asks for its file
        QVERIFY(script.done());
        // Saving clears the chosen flag, so the next AskToSaveChanges shows no question.
        QVERIFY(!ProjectPartyChosen);
        ModalAnswer none(QMessageBox::No);
        AskToSaveChanges();
        QVERIFY(!none.seen());
        // Reopening the saved project shows that the chosen customer was stored in it.
        QVERIFY(OpenProject(file));
        QCOMPARE(DM->PA.fieldByName(QStringLiteral("Наименование")).asString(), QStringLiteral("ДК «Радуга»"));
    }

    void anEmptyTargetTableGetsItsRecord()
    {
        TestProgram program;
        // The project's FIRM table is emptied by SQL and FA is reopened so its buffer sees the
        // empty table. Select must then append a record rather than overwrite one.
        DM->WORK.execute(QStringLiteral("DELETE FROM FIRM"));
        DM->FA.close();
        DM->FA.open();
        QVERIFY(DM->FA.isEmpty());
        FIRMS_Form->SELECTDEF = false;
        USER_DATA->FIRMS.setRecNo(2);
        FIRMS_Form->BTN_SelectClick();
        QCOMPARE(DM->FA.recordCount(), 1);
        QCOMPARE(record(DM->FA), record(USER_DATA->FIRMS));
    }

    void choosingAsDefaultLeavesTheProjectAlone_data() { addBooks(); }
    void choosingAsDefaultLeavesTheProjectAlone()
    {
        QFETCH(bool, customers);
        TestProgram program;
        TReferenceBook* b = book(customers);
        const QVariantList projectBefore = record(b->kind().project());
        b->SELECTDEF = true;
        b->kind().reference().setRecNo(2);
        const QVariantList chosen = record(b->kind().reference());
        // With SELECTDEF true, only the defaults query changes; the project record and the chosen
        // flag stay as they were.
        b->BTN_SelectClick();
        QCOMPARE(record(b->kind().defaults()), chosen);
        QCOMPARE(record(b->kind().project()), projectBefore);
        QVERIFY(!ProjectPartyChosen);
        // The default stays after the book's query is reopened from the file.
        USER_DATA->DEFAULT_AGENT.close();
        USER_DATA->DEFAULT_AGENT.open();
        QCOMPARE(record(b->kind().defaults()), chosen);
    }

    void anEmptyFullNameIsFilledFromTheShortName_data()
    {
        QTest::addColumn<bool>("selectDef");
        QTest::newRow("project") << false;
        QTest::newRow("default") << true;
    }
    void anEmptyFullNameIsFilledFromTheShortName()
    {
        QFETCH(bool, selectDef);
        TestProgram program;
        // The full name is cleared by SQL behind the query, so the query is reopened and the
        // record found again by ID.
        USER_DATA->CORE.execute(QStringLiteral("UPDATE AGENTS SET \"Полное наименование\" = NULL WHERE ID = 2"));
        db::Query& agents = USER_DATA->AGENTS;
        agents.close();
        agents.open();
        agents.locate(QStringLiteral("ID"), 2);
        AGENTS_Form->SELECTDEF = selectDef;
        AGENTS_Form->BTN_SelectClick();
        db::Query& target = selectDef ? USER_DATA->DEFAULT_AGENT : DM->PA;
        // The copy takes the short name, whichever target SELECTDEF picks.
        QCOMPARE(target.fieldByName(QStringLiteral("Полное наименование")).asString(), QStringLiteral("АО «Сосновый бор»"));
        agents.locate(QStringLiteral("ID"), 2);
        // Only the copy is filled; the reference record keeps its NULL full name.
        QVERIFY(agents.fieldByName(QStringLiteral("Полное наименование")).isNull());
    }

    void aPendingEditAnsweredNoCopiesNothing_data() { addBooks(); }
    void aPendingEditAnsweredNoCopiesNothing()
    {
        QFETCH(bool, customers);
        TestProgram program;
        TReferenceBook* b = book(customers);
        b->SELECTDEF = false;
        const QVariantList projectBefore = record(b->kind().project());
        b->show();
        b->kind().reference().setRecNo(2);
        // Setting the field leaves an unposted edit, which makes Select ask about saving before it
        // copies.
        b->kind().reference().fieldByName(b->kind().nameField).setAsString(QStringLiteral("Правка"));
        ModalAnswer no(QMessageBox::No);
        // Answering No makes Select throw db::Abort. The edit is dropped, nothing is copied and
        // the book stays open.
        QVERIFY_THROWS_EXCEPTION(db::Abort, b->BTN_SelectClick());
        QVERIFY(no.seen());
        QCOMPARE(no.text(), QStringLiteral("Сохранить изменения в \"Правка\" ?"));
        QVERIFY(b->isVisible());
        QCOMPARE(record(b->kind().project()), projectBefore);
        QVERIFY(name(b) != QStringLiteral("Правка"));
        b->reject();
    }

    void aPendingEditAnsweredYesIsCopied()
    {
        TestProgram program;
        FIRMS_Form->SELECTDEF = false;
        USER_DATA->FIRMS.setRecNo(2);
        USER_DATA->FIRMS.fieldByName(QStringLiteral("Info6")).setAsString(QStringLiteral("7700000000"));
        ModalAnswer yes(QMessageBox::Yes);
        // Answering Yes posts the edit and then copies it, so the project gets the new Info6. The
        // reference stays on row 2.
        FIRMS_Form->BTN_SelectClick();
        QVERIFY(yes.seen());
        QCOMPARE(DM->FA.fieldByName(QStringLiteral("Info6")).asString(), QStringLiteral("7700000000"));
        QCOMPARE(USER_DATA->FIRMS.recNo(), 2);
    }

    void closingFollowsEditsOfTheDefaultsReferenceRecord_data() { addBooks(); }
    void closingFollowsEditsOfTheDefaultsReferenceRecord()
    {
        QFETCH(bool, customers);
        TestProgram program;
        TReferenceBook* b = book(customers);
        db::Query& reference = b->kind().reference();
        // The defaults copy was made from record ID 1, so renaming that record is what closing has
        // to follow.
        reference.locate(QStringLiteral("ID"), 1);
        reference.fieldByName(b->kind().nameField).setAsString(QStringLiteral("Переименована"));
        {
            ModalAnswer yes(QMessageBox::Yes);
            // Moving to the last row posts the pending rename. The question this raises is
            // answered Yes, so the edit is stored.
            reference.setRecNo(reference.recordCount()); // moving posts, with the question
            QVERIFY(yes.seen());
        }
        // Closing brings the defaults copy up to date with its edited reference record without
        // moving the reference off the last row.
        b->BTN_CloseClick();
        QCOMPARE(b->kind().defaults().fieldByName(b->kind().nameField).asString(), QStringLiteral("Переименована"));
        QCOMPARE(reference.recNo(), reference.recordCount());
    }

    void showingMovesToTheProjectsCustomerCaseSensitively_data()
    {
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<int>("row");
        // Starting on row 2, showing the customers' book moves to the first name that begins with
        // the project's customer name, case-sensitively. "ДК" finds row 3; "дк" and an empty name
        // find nothing and leave row 2.
        QTest::newRow("prefix") << QStringLiteral("ДК") << 3;
        QTest::newRow("other case") << QStringLiteral("дк") << 2;
        QTest::newRow("empty") << QString() << 2;
    }
    void showingMovesToTheProjectsCustomerCaseSensitively()
    {
        QFETCH(QString, projectName);
        QFETCH(int, row);
        TestProgram program;
        DM->PA.edit();
        DM->PA.fieldByName(QStringLiteral("Наименование")).setAsString(projectName);
        DM->PA.post();
        USER_DATA->AGENTS.setRecNo(2);
        AGENTS_Form->show();
        QCOMPARE(USER_DATA->AGENTS.recNo(), row);
        AGENTS_Form->reject();
        // The contractors' book stays where it was.
        USER_DATA->FIRMS.setRecNo(2);
        FIRMS_Form->show();
        QCOMPARE(USER_DATA->FIRMS.recNo(), 2);
        FIRMS_Form->reject();
    }

    void searchIgnoresCaseAndMatchesTheStart_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("customer, lower case") << true << QStringLiteral("дк") << QStringLiteral("ДК «Радуга»");
        QTest::newRow("customer, no match stays") << true << QStringLiteral("Радуга") << QStringLiteral("АО «Сосновый бор»");
        QTest::newRow("contractor") << false << QStringLiteral("ооо «иц") << QStringLiteral("ООО «ИЦ „Кварта“»");
    }
    void searchIgnoresCaseAndMatchesTheStart()
    {
        QFETCH(bool, customers);
        QFETCH(QString, text);
        QFETCH(QString, found);
        TestProgram program;
        TReferenceBook* b = book(customers);
        b->show();
        b->kind().reference().setRecNo(customers ? 2 : 1);
        // The locator starts out holding a prompt as its real text, so it is cleared before
        // typing.
        QCOMPARE(b->Locator->text(), QStringLiteral("введите краткое наименование"));
        b->Locator->clear();
        // Each typed character searches again. Matching ignores case and looks only at the start
        // of the name. With no match the book stays where it was, as the "Радуга" row shows.
        type(b->Locator, text);
        QCOMPARE(name(b), found);
        b->reject();
    }

    // "А…Я" sorts as a Russian reader expects: letter case ignored, Ё with
    // Е, names equal but for case in their manual order; the move buttons
    // wait for the manual order to come back.
    void sortingByNameIsRussianOrder_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("byName");
        auto l = [](std::initializer_list<const char*> texts) {
            QStringList list;
            for (const char* text : texts)
                list << QString::fromUtf8(text);
            return list;
        };
        // The expected order puts Ё with Е ("Елка" before "ёлка-сервис"). It keeps "ДК «Радуга»"
        // before "ДК «РАДУГА»", which differ only in case, in their manual order: the first was
        // installed and the second added later.
        QTest::newRow("customers") << true << l({"альфа 50% _x_", "ёлка-сервис", "Елка", "ДК «РАДУГА»"})
                                   << l({"альфа 50% _x_", "АО «Сосновый бор»", "ДК «Радуга»", "ДК «РАДУГА»", "Елка",
                                         "ёлка-сервис", "ТЦ «Ладожский берег»"});
        QTest::newRow("contractors") << false << l({"ёжик", "Альфа", "ооо «акация»"})
                                     << l({"Альфа", "ёжик", "ооо «акация»", "ООО «ИЦ „Кварта“»", "ООО «Северная звезда»"});
    }
    void sortingByNameIsRussianOrder()
    {
        QFETCH(bool, customers);
        QFETCH(QStringList, added);
        QFETCH(QStringList, byName);
        TestProgram program;
        TReferenceBook* b = book(customers);
        db::Query& reference = b->kind().reference();
        // New rows are numbered after the record count, which assumes the installed RecNum values
        // run from 1 to that count.
        int recNum = reference.recordCount();
        for (const QString& name : added) {
            db::Statement insert(USER_DATA->CORE.handle(), QStringLiteral("INSERT INTO %1 (RecNum, %2) VALUES (?, ?)")
                                                               .arg(b->kind().tableName, b->kind().nameField));
            insert.bind(1, ++recNum);
            insert.bind(2, name);
            insert.run();
        }
        // The rows were inserted by SQL, so the query is reopened to see them.
        reference.close();
        reference.open();
        const QStringList manual = names(b);
        reference.setRecNo(2);
        b->BTN_Sort->click();
        // Sorting by name disables both move buttons and puts the book on row 1.
        QVERIFY(!b->Rm_Up->isEnabled() && !b->Rm_Down->isEnabled());
        QCOMPARE(names(b), byName);
        QCOMPARE(reference.recNo(), 1);
        // Adding while sorted still numbers after the highest RecNum.
        b->MnuAddClick();
        QCOMPARE(reference.recNo(), reference.recordCount()); // the last row of the name order
        QVERIFY(reference.locate(b->kind().nameField, b->kind().newName));
        // The new record's RecNum is one past the highest manual number (7 + 1 = 8 for the
        // customers) even though the rows are shown by name.
        QCOMPARE(reference.fieldByName(QStringLiteral("RecNum")).asInteger(), qint64(manual.size() + 1));
        b->BTN_Sort->click();
        QVERIFY(b->Rm_Up->isEnabled() && b->Rm_Down->isEnabled());
        // Sorting again restores the manual order with the new record at the end and enables the
        // move buttons.
        QCOMPARE(names(b), manual + QStringList{b->kind().newName});
        // The manual order still moves records.
        reference.setRecNo(manual.size());
        b->Rm_Up->click();
        QCOMPARE(names(b).at(manual.size() - 2), manual.last());
    }

    void movingSwapsWithTheNeighbour()
    {
        TestProgram program;
        db::Query& agents = USER_DATA->AGENTS;
        agents.setRecNo(1);
        // Moving row 1 down swaps it with row 2, and the position follows the moved record to row
        // 2.
        AGENTS_Form->Rm_Down->click();
        QCOMPARE(names(AGENTS_Form).at(1), QStringLiteral("ТЦ «Ладожский берег»"));
        QCOMPARE(agents.recNo(), 2);
        agents.setRecNo(1);
        // On row 1, Up has no neighbour above to swap with, so the order stays as it is.
        AGENTS_Form->Rm_Up->click(); // the first row up: nothing
        QCOMPARE(names(AGENTS_Form).at(0), QStringLiteral("АО «Сосновый бор»"));
        // Moving leaves SkipSaveQuestion cleared, so later record changes still ask about saving.
        QVERIFY(!SkipSaveQuestion);
    }

    void aMoveSavesAPendingEditWithoutTheQuestion()
    {
        TestProgram program;
        USER_DATA->FIRMS.setRecNo(1);
        USER_DATA->FIRMS.fieldByName(QStringLiteral("Info2")).setAsString(QStringLiteral("новый адрес"));
        ModalAnswer none(QMessageBox::No);
        // A move posts the pending Info2 edit without asking. The armed No answer is never used,
        // and the edited record is followed to row 2.
        FIRMS_Form->Rm_Down->click();
        QVERIFY(!none.seen());
        QCOMPARE(USER_DATA->FIRMS.recNo(), 2);
        QCOMPARE(USER_DATA->FIRMS.fieldByName(QStringLiteral("Info2")).asString(), QStringLiteral("новый адрес"));
    }

    void addingNamesTheNewRecord_data() { addBooks(); }
    void addingNamesTheNewRecord()
    {
        QFETCH(bool, customers);
        TestProgram program;
        TReferenceBook* b = book(customers);
        const int count = b->kind().reference().recordCount();
        ModalAnswer none(QMessageBox::No);
        // Opening the popup sets which menu items are enabled; with no records, Delete is
        // disabled, as the empty-table test shows.
        b->GridPopupPopup();
        QVERIFY(b->MnuAdd->isEnabled());
        b->MnuAdd->trigger();
        QVERIFY(!none.seen());
        QVERIFY(!SkipSaveQuestion);
        db::Query& reference = b->kind().reference();
        QCOMPARE(reference.recordCount(), count + 1);
        QCOMPARE(reference.recNo(), count + 1);
        QCOMPARE(name(b), customers ? QStringLiteral("Новый заказчик") : QStringLiteral("Новая фирма"));
        // The new record goes at the end with RecNum count + 1, named by the book's default new
        // name. A contractor's Info1 gets that name too.
        QCOMPARE(reference.fieldByName(QStringLiteral("RecNum")).asInteger(), qint64(count + 1));
        if (!customers)
            QCOMPARE(reference.fieldByName(QStringLiteral("Info1")).asString(), QStringLiteral("Новая фирма"));
    }

    // The user's own steps: a new record renamed, another row clicked, "Нет".
    void aRefusedRowChangeLeavesTheChoiceOnTheHighlight_data() { addBooks(); }
    void aRefusedRowChangeLeavesTheChoiceOnTheHighlight()
    {
        QFETCH(bool, customers);
        TestProgram program;
        TReferenceBook* b = book(customers);
        db::Query& reference = b->kind().reference();
        b->SELECTDEF = false;
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        // The new record is renamed and left unposted, so clicking another row asks about saving.
        b->MnuAddClick();
        const int added = reference.recNo();
        reference.fieldByName(b->kind().nameField).setAsString(QStringLiteral("Правка"));
        widgets::DBGrid* grid = b->AGENTSGrid;
        ModalAnswer no(QMessageBox::No);
        // Clicks the second grid row by its on-screen rectangle, just as a user would.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
        QVERIFY(no.seen());
        QCOMPARE(no.text(), QStringLiteral("Сохранить изменения в \"Правка\" ?"));
        // Answering No keeps the book on the added record, and the grid keeps exactly that row
        // highlighted (zero-based row added - 1).
        QCOMPARE(reference.recNo(), added);
        const QModelIndexList highlighted = grid->selectionModel()->selectedRows();
        QCOMPARE(highlighted.size(), 1);
        QCOMPARE(highlighted.first().row(), added - 1);
        const QString shown = grid->model()->data(highlighted.first(), Qt::DisplayRole).toString();
        b->BTN_Select->click();
        QVERIFY(!b->isVisible());
        QCOMPARE(b->kind().project().fieldByName(b->kind().nameField).asString(), shown);
        // Select copies the highlighted record. Its name is still the default new name, which
        // shows the refused rename was dropped.
        QCOMPARE(shown, b->kind().newName);
    }

    void anEmptyBooksCardTakesNoInput_data() { addBooks(); }
    void anEmptyBooksCardTakesNoInput()
    {
        QFETCH(bool, customers);
        TestProgram program;
        TReferenceBook* b = book(customers);
        db::Query& reference = b->kind().reference();
        b->show();
        // Deleting until empty leaves the card's edits bound to no record.
        while (!reference.isEmpty())
            b->MnuDeleteClick();
        auto* line = b->findChild<widgets::DBEdit*>(customers ? QStringLiteral("DB_Полное наименование")
                                                              : QStringLiteral("DB_Info1"));
        QVERIFY(line);
        type(line->lineEdit(), QStringLiteral("Без имени"));
        // With no record, typing into the card puts the query in no edit state. Closing therefore
        // asks nothing and stores no row.
        QCOMPARE(reference.state(), db::State::Browse);
        ModalAnswer yes(QMessageBox::Yes);
        b->BTN_Close->click();
        QVERIFY(!yes.seen());
        QVERIFY(!b->isVisible());
        QCOMPARE(storedCount(b), 0);
        QVERIFY(reference.isEmpty());
        // "Добавить" gives the card a record to edit.
        b->show();
        // After Add there is a record, so typing starts an edit.
        b->MnuAddClick();
        type(line->lineEdit(), QStringLiteral("Ъ"));
        QCOMPARE(reference.state(), db::State::Edit);
        // commit writes the typed text into the field. Closing then asks about saving, the armed
        // Yes answer posts it, and the table holds one row.
        line->commit();
        b->BTN_Close->click();
        QVERIFY(yes.seen());
        QCOMPARE(storedCount(b), 1);
        QVERIFY(reference.fieldByName(QStringLiteral("RecNum")).asInteger() > 0);
    }

    void addingToAnEmptyTableNumbersFromOne()
    {
        TestProgram program;
        // The table is emptied by SQL and the query reopened, so adding starts from an empty
        // table.
        USER_DATA->CORE.execute(QStringLiteral("DELETE FROM FIRMS"));
        USER_DATA->FIRMS.close();
        USER_DATA->FIRMS.open();
        FIRMS_Form->GridPopupPopup();
        QVERIFY(!FIRMS_Form->MnuDelete->isEnabled());
        // With no rows to number after, the first RecNum is 1.
        FIRMS_Form->MnuAddClick();
        QCOMPARE(USER_DATA->FIRMS.fieldByName(QStringLiteral("RecNum")).asInteger(), qint64(1));
    }

    void deletingAsksNothing_data() { addBooks(); }
    void deletingAsksNothing()
    {
        QFETCH(bool, customers);
        TestProgram program;
        TReferenceBook* b = book(customers);
        db::Query& reference = b->kind().reference();
        reference.locate(QStringLiteral("ID"), 1);
        const QVariantList defaultBefore = record(b->kind().defaults());
        const int count = reference.recordCount();
        ModalAnswer none(QMessageBox::No);
        b->GridPopupPopup();
        QVERIFY(b->MnuDelete->isEnabled());
        // Delete asks no question. The defaults copy of the deleted record ID 1 stays unchanged.
        b->MnuDelete->trigger();
        QVERIFY(!none.seen());
        QCOMPARE(reference.recordCount(), count - 1);
        QVERIFY(!reference.locate(QStringLiteral("ID"), 1));
        QCOMPARE(record(b->kind().defaults()), defaultBefore); // copies are not touched
    }

    void captionsAreReadWithTheirDefaultsAndWrittenByTheButtons_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<bool>("byClose");
        QTest::newRow("customers, Выбрать") << true << false;
        QTest::newRow("customers, Закрыть") << true << true;
        QTest::newRow("contractors, Выбрать") << false << false;
        QTest::newRow("contractors, Закрыть") << false << true;
    }
    void captionsAreReadWithTheirDefaultsAndWrittenByTheButtons()
    {
        QFETCH(bool, customers);
        QFETCH(bool, byClose);
        // The captions file is deleted before start, so every caption shows its default: "---" for
        // the 9 customer edits, "#СТРОКА<n>" for the 40 contractor edits.
        TestProgram program({}, [](const testing_support::TempDir& dir) {
            QFile::remove(dir.file(QStringLiteral("DB/infostr.ini")));
        });
        TReferenceBook* b = book(customers);
        const QString section = b->kind().captionSection;
        b->show();
        QCOMPARE(b->CaptionEdits.size(), customers ? 9 : 40);
        for (int i = 1; i <= b->CaptionEdits.size(); ++i)
            QCOMPARE(b->CaptionEdits[i - 1]->text(), customers ? QStringLiteral("---") : QStringLiteral("#СТРОКА%1").arg(i));
        if (customers)
            QCOMPARE(b->LI0->text(), QStringLiteral("---"));
        b->CaptionEdits[1]->setText(QStringLiteral("ОГРН"));
        // Escape writes nothing.
        b->reject();
        const ini::IniFile file(cardcaptions::fileName());
        QVERIFY(!file.sectionExists(section));

        b->show();
        b->CaptionEdits[1]->setText(QStringLiteral("ОГРН"));
        b->SELECTDEF = true;
        (byClose ? b->BTN_Close : b->BTN_Select)->click();
        // Either button writes every caption edit. Keys run from Edit1, so CaptionEdits[1] is
        // Edit2, untouched edits are written with their defaults, and no Edit0 key is written.
        QCOMPARE(file.readSection(section).size(), customers ? 9 : 40);
        QCOMPARE(file.readString(section, QStringLiteral("Edit2"), {}), QStringLiteral("ОГРН"));
        QCOMPARE(file.readString(section, QStringLiteral("Edit3"), {}), b->kind().defaultCaption(3));
        QVERIFY(!file.valueExists(section, QStringLiteral("Edit0"))); // never written
        b->show();
        // Showing the book again reads back the saved caption.
        QCOMPARE(b->CaptionEdits[1]->text(), QStringLiteral("ОГРН"));
        b->reject();
    }

    void theInstalledCaptionsLabelTheCards()
    {
        TestProgram program;
        AGENTS_Form->show();
        QCOMPARE(AGENTS_Form->LI0->text(), QStringLiteral("Действует на основании"));
        QCOMPARE(AGENTS_Form->CaptionEdits[0]->text(), QStringLiteral("ОГРН заказчика"));
        AGENTS_Form->reject();
        FIRMS_Form->show();
        QCOMPARE(FIRMS_Form->CaptionEdits[5]->text(), QStringLiteral("ИНН"));
        QCOMPARE(FIRMS_Form->CaptionEdits[39]->text(), QStringLiteral("Примечание"));
        FIRMS_Form->reject();
    }

    void theKeyStripOffersAndCopiesTheKey()
    {
        TestProgram program;
        FIRMS_Form->show();
        // The key strip stays hidden until a caption edit gets focus. Focusing one shows the
        // edit's caption wrapped in '#' and tints the edit's background.
        QVERIFY(FIRMS_Form->KeyEdit->isHidden());
        QLineEdit* inn = FIRMS_Form->CaptionEdits[5];
        focus(inn, QEvent::FocusIn);
        QVERIFY(!FIRMS_Form->KeyEdit->isHidden() && !FIRMS_Form->BTN_CopyKey->isHidden());
        QCOMPARE(FIRMS_Form->KeyEdit->text(), QStringLiteral("#ИНН#"));
        QCOMPARE(inn->palette().color(QPalette::Base), QColor(255, 237, 210));
        // An edited caption is copied before it is saved.
        inn->setText(QStringLiteral("ИНН подрядчика"));
        QGuiApplication::clipboard()->clear();
        // The copy button takes no focus, so clicking it does not send the caption edit the
        // FocusOut that hides the strip.
        QVERIFY(FIRMS_Form->BTN_CopyKey->focusPolicy() == Qt::NoFocus);
        FIRMS_Form->BTN_CopyKey->click();
        // The copied key is built from the edit's current text, even before the caption is saved.
        // The strip then shows a confirmation in red.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#ИНН подрядчика#"));
        QCOMPARE(FIRMS_Form->KeyEdit->text(), QStringLiteral("Ключ #ИНН подрядчика# скопирован."));
        QCOMPARE(FIRMS_Form->KeyEdit->palette().color(QPalette::Text), QColor(Qt::red));
        focus(inn, QEvent::FocusOut);
        // FocusOut hides the strip and its bevel and gives the edit the form's Button colour as
        // background again.
        QVERIFY(FIRMS_Form->KeyEdit->isHidden() && FIRMS_Form->Bevel3->isHidden());
        QCOMPARE(inn->palette().color(QPalette::Base), FIRMS_Form->palette().color(QPalette::Button));
        FIRMS_Form->reject();
        // The customers' book has no strip.
        QVERIFY(AGENTS_Form->KeyEdit == nullptr);
    }

    void theWindowsAreCaptionlessTwinsWithAMinimumSize_data() { addBooks(); }
    void theWindowsAreCaptionlessTwinsWithAMinimumSize()
    {
        QFETCH(bool, customers);
        TestProgram program;
        TReferenceBook* b = book(customers);
        QVERIFY(b->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(b->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Both books share the contractors' size as their minimum. Only the customers' book opens
        // larger, at 847×448.
        QCOMPARE(b->minimumSize(), QSize(737, 395));
        QCOMPARE(b->size(), customers ? QSize(847, 448) : QSize(737, 395));
        QCOMPARE(b->windowTitle(), customers ? QStringLiteral("Контрагенты") : QStringLiteral("Подрядчики"));
        QCOMPARE(b->Label1->text(), customers ? QStringLiteral("С П Р А В О Ч Н И К  П О  З А К А З Ч И К А М")
                                              : QStringLiteral("С П Р А В О Ч Н И К  П О  П О Д Р Я Д Ч И К А М"));
        QCOMPARE(b->Label1->palette().color(QPalette::Window),
                 customers ? QColor(255, 128, 0) : QColor(255, 128, 64));
        QCOMPARE(b->AGENTSGrid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Краткое наименование"));
    }
};

KERBO_PROGRAM_TEST_MAIN(ReferenceBookTest)
#include "ReferenceBook_test.moc"
