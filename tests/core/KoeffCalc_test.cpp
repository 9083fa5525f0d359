/*
 * Runs the test class under the program's own application object; the class declares no test
 * slots.
 */
#include "platform/widgets/Application.h"
#include <QTest>
class KoeffCalcTest : public QObject {
    Q_OBJECT
};
int main(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    KoeffCalcTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "KoeffCalc_test.moc"
