#include "platform/db/Abort.h"
#include "platform/widgets/Application.h"

#include <QMessageBox>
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

    void theStandardButtonsSpeakRussian()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Kerbo"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Нет"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Отмена"));
    }
};

int main(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "Application_test.moc"
