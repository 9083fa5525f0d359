/*
 * Runs the test class under the program's own application object; the class declares no test slots
 * yet.
 */
#include "platform/widgets/Application.h"
#include <QTest>
class MainWindowLayoutTest : public QObject {
    Q_OBJECT
};
int main(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    MainWindowLayoutTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "MainWindowLayout_test.moc"
