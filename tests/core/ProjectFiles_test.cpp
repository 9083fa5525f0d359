#include "platform/widgets/Application.h"
#include <QTest>
class ProjectFilesTest : public QObject {
    Q_OBJECT
};
int main(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    ProjectFilesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ProjectFiles_test.moc"
