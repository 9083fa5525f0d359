#include "platform/db/Abort.h"
#include "platform/widgets/Application.h"
#include "support/ModalAnswer.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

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
