// The keys browser, offscreen: its pages and controls, the focus colour and
// the copy button, the descriptions, copying through the clipboard, the
// user-key list rebuilt from the card captions at every showing, and a
// picture of each page.

#include "core/Paths.h"
#include "documents/KeyDescription.h"
#include "documents/TKeyForm.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QKeyEvent>
#include <QTest>

namespace {

// Descriptions break lines with a bare carriage return, except for the instruction text on first
// showing, which uses CRLF.
const QString kCR = QStringLiteral("\r");
// The Base palette colour a key control takes while it has focus.
const QColor kFocusColour(255, 128, 64);

} // namespace

// All test functions share one form created in initTestCase, and Qt Test runs them in declaration
// order, so focus, clipboard and combo-box state carry over from one function to the next.
class TKeyFormTest : public QObject {
    Q_OBJECT

private:
    // Holds DB/infostr.ini, which the form reads through paths().BasesPath.
    testing_support::TempDir dir_;
    TKeyForm* form_ = nullptr;

    // qFatal stops the whole run when a control name is missing, rather than failing only the
    // current function.
    template <typename T = QWidget>
    T* control(const char* name)
    {
        auto* widget = form_->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    void writeCaptions(const QByteArray& tabMore)
    {
        // The [Tab25] section is always the same; only [TabMore], the source of the user-key list,
        // changes between calls.
        dir_.write(QStringLiteral("DB/infostr.ini"), "[Tab25]\r\nEdit1=ПОЛЕ\r\n[TabMore]\r\n" + tabMore);
    }

    QStringList descriptions() const
    {
        // The three description labels are expected to show the same text at all times.
        return {form_->Description->text(), form_->Description1->text(), form_->Description2->text()};
    }

    void expectAllDescriptions(const QString& text)
    {
        QCOMPARE(descriptions(), QStringList({text, text, text}));
    }

    // Focuses a key control as a click or Tab would.
    void focus(QWidget* widget)
    {
        // Switches to the key control's page, which is taken as the widget's grandparent.
        form_->PageControl1->setCurrentWidget(widget->parentWidget()->parentWidget());
        // Focus is set only once the window is active, so the focus-in handling that colours the
        // control and enables the copy button runs.
        if (QApplication::activeWindow() != form_) {
            form_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form_));
        }
        widget->setFocus(Qt::TabFocusReason);
        // Waits up to one second for focus to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(widget->hasFocus(), 1000);
    }

    void clickCopy()
    {
        // Clearing first means a key left over from an earlier copy cannot satisfy the later
        // clipboard comparison.
        QApplication::clipboard()->clear();
        QTest::mouseClick(form_->BTN_Copy, Qt::LeftButton);
    }

    // Ctrl+C in the focused key control: the button's key.
    void copyByKey()
    {
        QApplication::clipboard()->clear();
        // Sent to whatever widget has focus, so the form must handle Ctrl+C from inside the key
        // control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    }

    void copy(bool byKey)
    {
        if (byKey)
            copyByKey();
        else
            clickCopy();
    }

    // Each copying test runs twice, once through the button and once through the shortcut.
    static void addWaysToCopy()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("КОПИРОВАТЬ") << false;
        QTest::newRow("Ctrl+C") << true;
    }

    // Reads the Base role, the one the focus colour changes.
    static QColor background(QWidget* widget) { return widget->palette().color(QPalette::Base); }

private slots:
    void initTestCase()
    {
        // Set before the form is created, so the form reads the captions written just below.
        paths().BasesPath = dir_.file(QStringLiteral("DB")) + u'/';
        // Edit2 and Edit5 to Edit9 are missing and Edit3 is empty, which gives the three kinds of
        // entries checked in userKeyListFromTheCaptions.
        writeCaptions("Edit1=ИНН банка\r\nEdit3=\r\nEdit4=Почта\r\n");
        form_ = new TKeyForm;
        form_->showOver(nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(form_));
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }

    void cleanupTestCase() { delete form_; }

    void windowAndPages()
    {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Ключи автозаполнения для шаблонов"));
        // Equal minimum and maximum sizes make the window fixed at this size.
        QCOMPARE(form_->size(), QSize(443, 335));
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        QVERIFY(form_->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form_->PageControl1->count(), 3);
        QCOMPARE(form_->PageControl1->tabText(0), QStringLiteral("Данные"));
        QCOMPARE(form_->PageControl1->tabText(1), QStringLiteral("Итоги"));
        QCOMPARE(form_->PageControl1->tabText(2), QStringLiteral("Заказчик"));
        QCOMPARE(form_->PageControl1->currentIndex(), 0);
        QCOMPARE(form_->BTN_Copy->text(), QStringLiteral("КОПИРОВАТЬ"));
        QCOMPARE(form_->BTN_Close->text(), QStringLiteral("Закрыть"));
        // The copy button never takes focus, so clicking it leaves the key control focused and its
        // key still known.
        QCOMPARE(form_->BTN_Copy->focusPolicy(), Qt::NoFocus);
        QVERIFY(!form_->BTN_Copy->isEnabled());
        QVERIFY(!form_->TmpEdit->isVisible());
        // Before any key control has had focus, the instruction text uses CRLF line breaks.
        expectAllDescriptions(TKeyForm::instructionText(QStringLiteral("\r\n")));
        QCOMPARE(control<QLineEdit>("Edit22")->text(), QStringLiteral("#ЗАКАЗЧИК"));
        QVERIFY(control<QLineEdit>("Edit22")->isReadOnly());
        QCOMPARE(control<QComboBox>("DateBox3")->count(), 4);
        QVERIFY(!control<QComboBox>("DateBox3")->isEditable());
        QVERIFY(form_->UBox->isEditable());
    }

    void focusHighlightsEnablesCopyAndDescribes()
    {
        auto* edit = control<QLineEdit>("Edit22");
        const QColor normal = background(edit);
        focus(edit);
        QCOMPARE(background(edit), kFocusColour);
        QVERIFY(form_->BTN_Copy->isEnabled());
        // A focused key control's description is "Ключ - " and its key, an empty line, the fixed
        // lead-in, then its hint.
        expectAllDescriptions(QStringLiteral("Ключ - #ЗАКАЗЧИК") + kCR + kCR + QStringLiteral("вставляет в текст документа ")
                              + kCR + QStringLiteral("полное наименование Заказчика"));

        // Leaving for a button that takes the focus.
        form_->BTN_Close->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!edit->hasFocus());
        QCOMPARE(background(edit), normal);
        QVERIFY(!form_->BTN_Copy->isEnabled());
        // After focus leaves, the instruction text comes back with bare CR breaks.
        expectAllDescriptions(TKeyForm::instructionText(kCR));
    }

    void copyFromAnEditKeepsItsFocus_data() { addWaysToCopy(); }
    void copyFromAnEditKeepsItsFocus()
    {
        QFETCH(bool, byKey);
        auto* edit = control<QLineEdit>("Edit26");
        focus(edit);
        // A partial selection does not matter: the whole key is copied.
        edit->setSelection(1, 3); // the whole key all the same
        copy(byKey);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#ВИД РАБОТ"));
        // After a copy the description changes to "Ключ ", the key and "скопирован." on the next
        // line, with no dash.
        expectAllDescriptions(QStringLiteral("Ключ #ВИД РАБОТ") + kCR + QStringLiteral("скопирован."));
        QVERIFY(edit->hasFocus());
        QVERIFY(form_->BTN_Copy->isEnabled());
        QCOMPARE(form_->BTN_Copy->toolTip(), QStringLiteral("Ctrl+C"));
    }

    void describeAndCopyVariants_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("description");
        // The shared lead-in of every key description.
        const QString start = QStringLiteral("вставляет в текст документа ") + kCR;
        for (const bool byKey : {false, true}) {
            const char* way = byKey ? "Ctrl+C" : "КОПИРОВАТЬ";
            // A variant past the plain key adds its format hint on a new line, except #ГОД in the
            // next row.
            QTest::addRow("%s, %s", "estimate date, long form", way)
                << byKey << "DateBox1" << 1 << "#ф1ДАТА СМЕТЫ"
                << "Ключ - #ф1ДАТА СМЕТЫ" + kCR + kCR + start + "дату сметы" + kCR + " в формате - 01 месяц 2004";
            QTest::addRow("%s, %s", "year has no hint", way)
                << byKey << "DateBox3" << 3 << "#ГОД" << "Ключ - #ГОД" + kCR + kCR + start + "текущий год";
            QTest::addRow("%s, %s", "contract date, short form", way)
                << byKey << "DateBox2" << 2 << "#ф2ДАТА ДОГОВОРА"
                << "Ключ - #ф2ДАТА ДОГОВОРА" + kCR + kCR + start + "дату договора" + kCR + " в формате - 01.01.04";
            QTest::addRow("%s, %s", "VAT, dash form", way)
                << byKey << "NumBox7" << 1 << "#ф1СУММА НДС"
                << "Ключ - #ф1СУММА НДС" + kCR + kCR + start + "общую сумму НДС" + kCR + " в формате - 00-00";
            QTest::addRow("%s, %s", "total in words", way)
                << byKey << "NumBox6" << 2 << "#ф2ВСЕГО ПО СМЕТЕ"
                << "Ключ - #ф2ВСЕГО ПО СМЕТЕ" + kCR + kCR + start + "сметную стоимость с НДС" + kCR
                       + " в формате - Прописью рублей, копеек";
            QTest::addRow("%s, %s", "user key", way)
                << byKey << "UBox" << 1 << "#---#"
                << "Ключ - #---#" + kCR + kCR + start + kCR + "текст строки 2" + kCR + kCR + "Справочника заказчиков";
        }
    }

    void describeAndCopyVariants()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, name);
        QFETCH(int, variant);
        QFETCH(QString, key);
        QFETCH(QString, description);
        auto* list = form_->findChild<QComboBox*>(name);
        QVERIFY(list);
        focus(list);
        // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the
        // signal is emitted by hand to act as a user's choice.
        list->setCurrentIndex(variant);
        emit list->activated(variant);
        expectAllDescriptions(description);
        copy(byKey);
        QCOMPARE(QApplication::clipboard()->text(), key);
        expectAllDescriptions(QStringLiteral("Ключ ") + key + kCR + QStringLiteral("скопирован."));
        // Copying does not take focus away, so the list keeps the focus colour.
        QCOMPARE(background(list), kFocusColour);
        // Back to the first variant so later rows and functions start from the plain key;
        // userKeyListFromTheCaptions relies on UBox being at index 0.
        list->setCurrentIndex(0);
    }

    void typedUserKeyIsCopied()
    {
        focus(form_->UBox);
        // Selecting all makes the typed text replace the current entry.
        form_->UBox->lineEdit()->selectAll();
        // Typed key by key (the test's key helpers know only ASCII).
        for (QChar c : QStringLiteral("#СВОЙ КЛЮЧ#")) {
            // Each event carries the character as text with no key code, which is enough for a
            // line edit to insert it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form_->UBox->lineEdit(), &press);
        }
        QCOMPARE(form_->UBox->currentText(), QStringLiteral("#СВОЙ КЛЮЧ#"));
        QVERIFY(form_->BTN_Copy->isEnabled());
        clickCopy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#СВОЙ КЛЮЧ#"));
        expectAllDescriptions(QStringLiteral("Ключ #СВОЙ КЛЮЧ#") + kCR + QStringLiteral("скопирован."));
        copyByKey();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#СВОЙ КЛЮЧ#"));
        // Typing a key adds no list entry: the nine caption entries stay.
        QCOMPARE(form_->UBox->count(), 9);
    }

    // One key control from each of the three pages.
    void leaveTextOnEveryPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Данные") << "Edit28";
        QTest::newRow("Итоги") << "Edit2";
        QTest::newRow("Заказчик") << "Edit4";
    }

    void leaveTextOnEveryPage()
    {
        QFETCH(QString, name);
        auto* widget = form_->findChild<QWidget*>(name);
        focus(widget);
        QVERIFY(descriptions().constFirst().startsWith(QStringLiteral("Ключ - ")));
        form_->BTN_Close->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!widget->hasFocus());
        expectAllDescriptions(TKeyForm::instructionText(kCR));
        // The restored instruction text has bare CR breaks, unlike the CRLF on first showing.
        QVERIFY(!descriptions().constFirst().contains(QStringLiteral("\r\n")));
        QVERIFY(!form_->BTN_Copy->isEnabled());
    }

    void pictureOfEachPage()
    {
        // The artefact folder may not exist yet, and QPixmap::save does not create folders.
        QDir().mkpath(QStringLiteral(KERBO_ARTEFACT_DIR));
        const char* names[] = {"data", "totals", "customer"};
        const char* focused[] = {"DateBox1", "NumBox5", "Edit11"};
        for (int page = 0; page < 3; ++page) {
            // Focusing a control on the page switches to that page and shows it with the focus
            // colour in the picture.
            focus(form_->findChild<QWidget*>(QString::fromLatin1(focused[page])));
            const QString file = QStringLiteral(KERBO_ARTEFACT_DIR "/keyform-%1.png").arg(QString::fromLatin1(names[page]));
            QVERIFY(form_->grab().save(file));
        }
    }

    void userKeyListFromTheCaptions()
    {
        QStringList entries;
        for (int i = 0; i < form_->UBox->count(); ++i)
            entries << form_->UBox->itemText(i);
        // Worked from the captions written in initTestCase: Edit1=ИНН банка gives #ИНН банка#, the
        // missing Edit2 gives #---#, the empty Edit3 gives ##, Edit4=Почта gives #Почта#, and the
        // missing Edit5 to Edit9 give five more #---#, nine entries in all.
        QCOMPARE(entries, QStringList({"#ИНН банка#", "#---#", "##", "#Почта#", "#---#", "#---#", "#---#", "#---#", "#---#"}));
        QCOMPARE(form_->UBox->currentIndex(), 0);

        // Rebuilt at the next showing from the file as it is then.
        writeCaptions("Edit2=Сайт\r\n");
        // Hiding and showing again is what makes the form rebuild the list from the file as it is
        // now.
        form_->hide();
        QTest::qWait(50);
        form_->showOver(nullptr);
        QTest::qWait(50);
        // With only Edit2=Сайт in the file, entry 1 becomes #Сайт# and entry 0 #---#, still nine
        // entries.
        QTRY_COMPARE(form_->UBox->itemText(1), QStringLiteral("#Сайт#"));
        QCOMPARE(form_->UBox->itemText(0), QStringLiteral("#---#"));
        QCOMPARE(form_->UBox->count(), 9);
        // Called directly, not clicked; it leaves the form hidden for cleanupTestCase.
        form_->BTN_CloseClick();
        QVERIFY(!form_->isVisible());
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TKeyFormTest)
#include "TKeyForm_test.moc"
