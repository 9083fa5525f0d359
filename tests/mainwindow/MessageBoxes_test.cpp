// The program's message boxes open in front of the window that asked, the
// windows kept on top included, and take the keyboard focus: a question
// hidden behind a book would still take Enter.

#include "ModalScript.h"
#include "TestProgram.h"

#include "core/MessageBoxes.h"
#include "core/TDM.h"
#include "mainwindow/TKoeffCalcFrm.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBNumberEdit.h"
#include "refbooks/TAGENTS_Form.h"
#include "refbooks/TConfigForm.h"
#include "refbooks/TFIRMS_Form.h"
#include "support/ModalAnswer.h"
#include "support/ProgramTestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using testing_support::ModalAnswer;

namespace {

// Who asks, each from the window it asks in.
enum class Asker { CustomersBook, ContractorsBook, CoefficientPicker, SettingsWindow, NoWindowYet };

// A typed card field and "Закрыть": the book asks whether to save it.
void closeEditedBook(TReferenceBook* book, const QString& field)
{
    auto* edit = book->findChild<widgets::DBEdit*>(QStringLiteral("DB_") + field);
    QVERIFY(edit);
    ModalScript script;
    script.handle([book, edit](QWidget* modal) {
        if (modal == book) {
            edit->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(edit->lineEdit(), QStringLiteral("9"));
            QTest::mouseClick(book->BTN_Close, Qt::LeftButton);
        }
        book->reject();
    });
    book->SELECTDEF = false;
    book->exec();
    QVERIFY(script.done());
}

// A desired cost whose coefficient is above what may be stored, and Enter.
void pickTooHighACoefficient()
{
    TestProgram::setChapterCost(1, 100000);
    DM->TCh.fieldByName(QStringLiteral("En1")).setAsBoolean(true);
    DM->TCh.post();
    ModalScript script;
    script.handle([](QWidget* modal) {
        if (modal == KoeffCalcFrm) {
            KoeffCalcFrm->UserCost->setValue(20000000000.0);
            KoeffCalcFrm->UserCost->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(KoeffCalcFrm->UserCost->lineEdit(), Qt::Key_Return);
        }
        KoeffCalcFrm->reject();
    });
    KoeffCalcFrm->exec();
    QVERIFY(script.done());
}

// A contract coefficient typed beyond its range, and the field left.
void typeTooHighACoefficient()
{
    ConfigForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(ConfigForm));
    ConfigForm->activateWindow();
    QLineEdit* edit = ConfigForm->DOGOVOR_KOEFF->lineEdit();
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("500"));
    QTest::keyClick(edit, Qt::Key_Tab);
}

void ask(Asker asker)
{
    switch (asker) {
    case Asker::CustomersBook:
        closeEditedBook(AGENTS_Form, QStringLiteral("Телефон"));
        break;
    case Asker::ContractorsBook:
        closeEditedBook(FIRMS_Form, QStringLiteral("Info6"));
        break;
    case Asker::CoefficientPicker:
        pickTooHighACoefficient();
        break;
    case Asker::SettingsWindow:
        typeTooHighACoefficient();
        break;
    case Asker::NoWindowYet:
        ShowError(QStringLiteral("Невозможно подключить базу, файл отсутствует!"));
        break;
    }
}

bool aBoxIsLeft()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w))
            return true;
    return false;
}

} // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> program;

private slots:
    void init() { program = std::make_unique<TestProgram>(); }

    void cleanup()
    {
        ConfigForm->hide();
        program.reset();
    }

    void aBoxOpensInFrontOfWhicheverWindowAsked_data()
    {
        QTest::addColumn<Asker>("asker");
        QTest::addColumn<QString>("text");
        QTest::newRow("customers book") << Asker::CustomersBook
                                        << QStringLiteral("Сохранить изменения в \"ТЦ «Ладожский берег»\" ?");
        QTest::newRow("contractors book") << Asker::ContractorsBook << QStringLiteral("Сохранить изменения в");
        QTest::newRow("coefficient picker") << Asker::CoefficientPicker << QStringLiteral("Недопустимое значение");
        QTest::newRow("settings window") << Asker::SettingsWindow << QStringLiteral("Недопустимое значение 500.");
        QTest::newRow("no window yet") << Asker::NoWindowYet << QStringLiteral("Невозможно подключить базу");
    }

    void aBoxOpensInFrontOfWhicheverWindowAsked()
    {
        QFETCH(Asker, asker);
        QFETCH(QString, text);
        auto seen = ModalAnswer::escape();
        ask(asker);
        QTRY_VERIFY(seen.seen());
        QVERIFY2(seen.text().startsWith(text), qPrintable(seen.text()));
        QVERIFY2(seen.notInFront().isEmpty(), qPrintable(seen.notInFront().join(QStringLiteral(", "))));
        // Kept on top only while it is open.
        QTRY_VERIFY(!aBoxIsLeft());
    }
};

KERBO_PROGRAM_TEST_MAIN(MessageBoxesTest)

#include "MessageBoxes_test.moc"
