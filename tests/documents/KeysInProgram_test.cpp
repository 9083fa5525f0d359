/*
 * Starts the whole program once per test and checks its template keys from the outside. init
 * writes an infostr.ini with one TabMore entry into the scratch DB folder, shows the main window
 * and waits for it to be active; cleanup destroys the program. The tests trigger the Tools menu
 * action and inspect the keys browser (KeyForm) it shows. They post customer names through DM->PA
 * and read them back via CONF_CLIENT, CurrentKeySources and BuildFillSteps. They also check that
 * destroying the program leaves no customer text.
 */
#include "TestProgram.h"
// The template keys in the started program: the main window's menu opens
// the keys browser beside it, and the key values read the customer field
// through the reader the main window installs.

#include "core/TDM.h"
#include "mainwindow/TMainForm.h"
#include "documents/KeyValues.h"
#include "documents/TKeyForm.h"
#include "platform/db/Field.h"
#include "platform/widgets/DBEdit.h"
#include "support/ProgramTestMain.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTest>

#include <algorithm>

namespace {

// Returns the text of the first step whose key matches, or an empty QString when none does.
// Because a step's text may itself be empty, callers that must tell "absent" from "empty" pass
// found.
QString textOf(const std::vector<documents::FillStep>& steps, const QString& key, bool* found = nullptr)
{
    const auto it = std::find_if(steps.begin(), steps.end(), [&](const documents::FillStep& s) { return s.key == key; });
    if (found)
        *found = it != steps.end();
    return it != steps.end() ? it->text : QString();
}

} // namespace

class KeysInProgramTest : public QObject {
    Q_OBJECT

private:
    // One program per test. Resetting it tears down the main window and DM, which
    // closedMainWindowLeavesNoCustomer relies on mid-test.
    std::unique_ptr<TestProgram> program;

    void setCustomerName(const QString& name)
    {
        // Edit, set and post on DM->PA: only after the post does the value reach the main window's
        // CONF_CLIENT, which the tests wait for.
        DM->PA.edit();
        DM->PA.fieldByName(QStringLiteral("Полное наименование")).setAsString(name);
        DM->PA.post();
    }

private slots:
    void init()
    {
        // The lambda writes infostr.ini before the program starts. Its single entry Edit1=Сайт is
        // what the browser later lists as "#Сайт#" at index 0.
        program = std::make_unique<TestProgram>(QStringList(), [](const testing_support::TempDir& dir) {
            dir.write(QStringLiteral("DB/infostr.ini"), "[TabMore]\r\nEdit1=Сайт\r\n");
        });
        MainForm->show();
        // Waits for activation so that the menu trigger and the frame geometries below refer to a
        // shown, placed window.
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
    }

    void cleanup() { program.reset(); }

    void menuShowsTheBrowserBesideTheMainWindow()
    {
        QVERIFY(MainForm->MNU_Tools_Keys);
        QCOMPARE(MainForm->MNU_Tools_Keys->objectName(), QStringLiteral("MNU_Tools_Keys"));
        QCOMPARE(MainForm->MNU_Tools_Keys->text(), QStringLiteral("Ключи автозаполнения"));
        auto* menu = qobject_cast<QMenu*>(MainForm->MNU_Tools_Keys->parent());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("Инструменты"));

        QVERIFY(KeyForm);
        QVERIFY(!KeyForm->isVisible());
        MainForm->MNU_Tools_Keys->trigger();
        // QTRY_ rather than a plain check: the browser may only become visible once the event loop
        // has run.
        QTRY_VERIFY(KeyForm->isVisible());
        QVERIFY(!KeyForm->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(KeyForm->windowFlags() & Qt::WindowStaysOnTopHint);
        // The ini entry comes first, wrapped in #, followed by the "#---#" item.
        QCOMPARE(KeyForm->UBox->itemText(0), QStringLiteral("#Сайт#"));
        QCOMPARE(KeyForm->UBox->itemText(1), QStringLiteral("#---#"));
        // Compares frame centres with 4 px of Manhattan tolerance. For example, an offset of
        // (2,-1) has length 3 and passes.
        const QPoint offset = KeyForm->frameGeometry().center() - MainForm->frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));

        // Closing the browser hides it and leaves the main window shown.
        KeyForm->BTN_CloseClick();
        QVERIFY(!KeyForm->isVisible());
        QVERIFY(MainForm->isVisible());
    }

    void customerFieldDecidesTheCustomerKeys()
    {
        setCustomerName(QStringLiteral("ООО «Ромашка»"));
        // The main window's field follows the posted record asynchronously, so the check retries
        // until it matches.
        QTRY_COMPARE(MainForm->CONF_CLIENT->text(), QStringLiteral("ООО «Ромашка»"));
        documents::KeySources sources = documents::CurrentKeySources();
        QCOMPARE(sources.customerFieldText, QStringLiteral("ООО «Ромашка»"));
        // The sources point at DM->P itself, not at a copy.
        QCOMPARE(sources.project, &DM->P);
        auto steps = documents::BuildFillSteps(documents::Filler::Word, sources);
        QCOMPARE(textOf(steps, QStringLiteral("#ЗАКАЗЧИК")), QStringLiteral("ООО «Ромашка»"));
        bool found = false;
        // With a customer name, "!Заказчик:" exists and its text is the label itself.
        QCOMPARE(textOf(steps, QStringLiteral("!Заказчик:"), &found), QStringLiteral("Заказчик:"));
        QVERIFY(found);

        // With an empty name, the steps switch from "!Заказчик:" to "!ЗАКАЗЧИК:".
        setCustomerName(QString());
        QTRY_COMPARE(MainForm->CONF_CLIENT->text(), QString());
        steps = documents::BuildFillSteps(documents::Filler::Word, documents::CurrentKeySources());
        textOf(steps, QStringLiteral("!ЗАКАЗЧИК:"), &found);
        QVERIFY(found);
        textOf(steps, QStringLiteral("!Заказчик:"), &found);
        QVERIFY(!found);
    }

    void closedMainWindowLeavesNoCustomer()
    {
        setCustomerName(QStringLiteral("ООО «Ромашка»"));
        QTRY_VERIFY(!documents::CustomerFieldText().isEmpty());
        // Destroying the program removes the main window and the reader it installed, so
        // CustomerFieldText falls back to empty.
        program.reset();
        QVERIFY(documents::CustomerFieldText().isEmpty());
    }
};

KERBO_PROGRAM_TEST_MAIN(KeysInProgramTest)
#include "KeysInProgram_test.moc"
