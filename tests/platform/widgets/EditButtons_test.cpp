/*
 * Qt Test cases for the buttons attached to edits and lists. They check which key presses each
 * kind of button, how its tooltip names that key, that a hidden button takes no key, and that the
 * button sees a key before a list's own key handlers can rewrite it. Presses records the clicked
 * and stepped signals as one space-joined string, so each test compares a single text. Each test
 * adds its control to a fresh form, shows it, and enters the control before pressing keys.
 */
#include "Form.h"

#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/EditButtons.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using widgets::EditButtons;

namespace {

// What the buttons did: "click", "step 1" (up), "step -1" (down).
class Presses {
public:
    explicit Presses(EditButtons* buttons)
    {
        // context_ is the receiver of both connections, so they are dropped when a Presses is
        // destroyed, even though the buttons live on.
        QObject::connect(buttons, &EditButtons::clicked, &context_, [this](int) { done_ << QStringLiteral("click"); });
        QObject::connect(buttons, &EditButtons::stepped, &context_,
                         [this](int, int direction) { done_ << QStringLiteral("step %1").arg(direction); });
    }
    // Empty when nothing was pressed, which the rows with "" compare against.
    QString text() const { return done_.join(u' '); }

private:
    QObject context_;
    QStringList done_;
};

} // namespace

class EditButtonsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Form> form;

private slots:
    void init() { form = std::make_unique<Form>(); }
    void cleanup() { form.reset(); }

    // Each kind of button has its key in the edit, named in its tool tip.
    void eachKindIsPressedByItsKey_data()
    {
        // Button kinds, keys and modifiers are stored as ints and cast back in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("tip");
        const int ctrl = Qt::ControlModifier;
        const QString dropDown = QStringLiteral("Открыть (F4, Alt+↓)");
        const QString enter = QStringLiteral("Открыть (Ctrl+Enter)");
        QTest::newRow("drop-down, F4") << int(EditButtons::DropDown) << int(Qt::Key_F4) << 0 << "click" << dropDown;
        QTest::newRow("drop-down, Alt+Down")
            << int(EditButtons::DropDown) << int(Qt::Key_Down) << int(Qt::AltModifier) << "click" << dropDown;
        // A plain Down is not a drop-down key; only F4 and Alt+Down open it.
        QTest::newRow("drop-down, Down") << int(EditButtons::DropDown) << int(Qt::Key_Down) << 0 << "" << dropDown;
        QTest::newRow("ellipsis, Ctrl+Enter")
            << int(EditButtons::Ellipsis) << int(Qt::Key_Return) << ctrl << "click" << enter;
        // Keypad Enter, which carries the keypad modifier, counts like Return.
        QTest::newRow("ellipsis, Ctrl+Enter of the keypad")
            << int(EditButtons::Ellipsis) << int(Qt::Key_Enter) << int(ctrl | Qt::KeypadModifier) << "click" << enter;
        QTest::newRow("ellipsis, Enter") << int(EditButtons::Ellipsis) << int(Qt::Key_Return) << 0 << "" << enter;
        QTest::newRow("ellipsis, F4") << int(EditButtons::Ellipsis) << int(Qt::Key_F4) << 0 << "" << enter;
        QTest::newRow("plus") << int(EditButtons::Plus) << int(Qt::Key_Return) << ctrl << "click" << enter;
        QTest::newRow("glyph") << int(EditButtons::Glyph) << int(Qt::Key_Return) << ctrl << "click" << enter;
        const QString arrows = QStringLiteral("Открыть (↑, ↓)");
        QTest::newRow("up-down, Up") << int(EditButtons::UpDown) << int(Qt::Key_Up) << 0 << "step 1" << arrows;
        QTest::newRow("up-down, Down") << int(EditButtons::UpDown) << int(Qt::Key_Down) << 0 << "step -1" << arrows;
        // An up-down button takes only the arrows, so Ctrl+Enter presses nothing.
        QTest::newRow("up-down, Ctrl+Enter") << int(EditButtons::UpDown) << int(Qt::Key_Return) << ctrl << "" << arrows;
    }
    void eachKindIsPressedByItsKey()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, pressed);
        QFETCH(QString, tip);
        auto* edit = form->add(new widgets::DBEdit);
        // The hint given here starts the tooltip, and the keys follow it in parentheses.
        edit->editButtons()->add(EditButtons::Kind(kind), QStringLiteral("Открыть"));
        QVERIFY(form->showActive());
        form->enter(edit);
        Presses presses(edit->editButtons());
        QTest::keyClick(edit->lineEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(presses.text(), pressed);
        // button(0) is the only button added.
        QCOMPARE(edit->editButtons()->button(0)->toolTip(), tip);
        // The button still takes no focus.
        QCOMPARE(QApplication::focusWidget(), edit->lineEdit());
    }

    // A hidden button (the picker's plus while the coefficient is off) is
    // pressed by no key; a button without a hint names its key alone.
    void aHiddenButtonTakesNoKey()
    {
        auto* edit = form->add(new widgets::DBEdit);
        edit->editButtons()->add(EditButtons::Plus);
        // With no hint, the tooltip is the key alone.
        QCOMPARE(edit->editButtons()->button(0)->toolTip(), QStringLiteral("Ctrl+Enter"));
        edit->editButtons()->setButtonVisible(0, false);
        QVERIFY(form->showActive());
        form->enter(edit);
        Presses presses(edit->editButtons());
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(presses.text(), QString());
        edit->editButtons()->setButtonVisible(0, true);
        // Once the button is visible again, the same key clicks it.
        QTest::keyClick(edit->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(presses.text(), QStringLiteral("click"));
    }

    // A list whose key handlers make every key Enter (the chapters' lists)
    // still opens its ellipsis by its key.
    void theKeyComesBeforeTheListsKeyHandlers()
    {
        auto* list = form->add(new widgets::DBComboBox);
        list->setLists({QStringLiteral("90"), QStringLiteral("75")}, {QStringLiteral("90"), QStringLiteral("75")});
        list->editButtons()->add(EditButtons::Ellipsis);
        QStringList handled;
        // The handler logs each key it receives in hex and turns it into Return.
        QObject::connect(list->events(), &widgets::ControlEvents::keyDown, list, [&handled](int& key, Qt::KeyboardModifiers) {
            handled << QString::number(key, 16);
            key = Qt::Key_Return;
        });
        QVERIFY(form->showActive());
        form->enter(list);
        Presses presses(list->editButtons());
        // Once: Ctrl pressed first is made Ctrl+Enter by the handler, which
        // presses nothing.
        QTest::keyClick(list->comboBox(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(presses.text(), QStringLiteral("click"));
        // The handler saw only the Ctrl key, not the Return pressed with it, so the button took
        // Ctrl+Enter before the handler could run.
        QCOMPARE(handled, QStringList{QString::number(Qt::Key_Control, 16)});
        QTest::keyClick(list->comboBox(), Qt::Key_Down);
        // Down reaches the handler and becomes Return without Ctrl, which presses no button.
        QCOMPARE(handled.last(), QString::number(Qt::Key_Down, 16));
        QCOMPARE(presses.text(), QStringLiteral("click"));
    }
};

QTEST_MAIN(EditButtonsTest)

#include "EditButtons_test.moc"
