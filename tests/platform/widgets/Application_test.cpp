#include "platform/db/Abort.h"
#include "platform/widgets/Application.h"
#include "support/ModalAnswer.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Fails as a control bound to a full disk does: on entering and on leaving.
class FailingFocus : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            throw std::runtime_error("database or disk is full");
        return false;
    }
};

// Counts the message boxes shown and answers each as the user would: a key
// pressed on it.
class BoxAnswers : public QObject {
public:
    BoxAnswers() { qApp->installEventFilter(this); }
    ~BoxAnswers() override { qApp->removeEventFilter(this); }
    int shown = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            ++shown;
            QTimer::singleShot(0, box, [guarded = QPointer<QMessageBox>(box)] {
                if (guarded)
                    QTest::keyClick(guarded, Qt::Key_Escape);
            });
        }
        return false;
    }
};

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void anAbortIsSilentAnErrorIsReported()
    {
        QStringList reported;
        widgets::Application::setErrorReporter([&](const QString& m) { reported << m; });
        QPushButton button;
        bool abort = true;
        connect(&button, &QPushButton::clicked, this, [&] {
            if (abort)
                throw db::Abort();
            throw std::runtime_error("no such table: FIRMS");
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(reported.isEmpty());
        abort = false;
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(reported, QStringList{QStringLiteral("no such table: FIRMS")});
        widgets::Application::setErrorReporter(nullptr);
    }

    // One key pressed, whose handlers all meet the same error (leaving one
    // control, entering the next), tells it once; the next key tells it again.
    void anErrorIsToldOncePerUserAction()
    {
        QStringList reported;
        widgets::Application::setErrorReporter([&](const QString& m) { reported << m; });
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        FailingFocus failing;
        first->installEventFilter(&failing);
        second->installEventFilter(&failing);

        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(reported, QStringList{QStringLiteral("database or disk is full")});
        QTest::keyClick(second, Qt::Key_Backtab);
        QCOMPARE(reported.size(), 2);
        widgets::Application::setErrorReporter(nullptr);
    }

    // Answering the error box is part of the action: the focus coming back
    // as the box closes meets the error again and tells nothing more.
    void answeringTheErrorIsNoNewAction()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("Apply"), &window);
        auto* edit = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(edit);
        connect(button, &QPushButton::clicked, this, [] { throw std::runtime_error("database or disk is full"); });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        FailingFocus failing;
        edit->installEventFilter(&failing);
        BoxAnswers boxes;

        QTest::mouseClick(button, Qt::LeftButton);
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit, &back);
        QCOMPARE(boxes.shown, 1);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(boxes.shown, 2);
    }

    // The program puts an escaped error into its own words and captions the
    // box with its own name.
    void anErrorIsShownInTheInstalledWordsAndCaption()
    {
        widgets::Application::setErrorDescriber(
            [](const std::exception& error) { return QStringLiteral("Ошибка: ") + QString::fromUtf8(error.what()); });
        widgets::Application::setErrorCaption(QStringLiteral("Kerbo"));
        QPushButton button;
        connect(&button, &QPushButton::clicked, this, [] { throw std::runtime_error("database or disk is full"); });
        testing_support::ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(&button, Qt::LeftButton);
        widgets::Application::setErrorDescriber(nullptr);
        widgets::Application::setErrorCaption(QString());
        QVERIFY(told.seen());
        QCOMPARE(told.text(), QStringLiteral("Ошибка: database or disk is full"));
        QCOMPARE(told.caption(), QStringLiteral("Kerbo"));
        QCOMPARE(told.icon(), QMessageBox::Critical);
    }

    // A window kept on top would hide a box under it, holding the focus.
    void anEscapedErrorIsToldInFrontOfAWindowKeptOnTop()
    {
        QWidget window(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        auto* button = new QPushButton(QStringLiteral("Сохранить"), &window);
        connect(button, &QPushButton::clicked, this, [] { throw std::runtime_error("database is locked"); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        testing_support::ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(told.seen());
        QVERIFY2(told.notInFront().isEmpty(), qPrintable(told.notInFront().join(QStringLiteral(", "))));
    }
};

int main(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "Application_test.moc"
