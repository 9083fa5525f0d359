#pragma once

#include "platform/widgets/Application.h"

#include <QApplication>
#include <QTest>

// main() of a test suite that runs the program's windows: the program's own
// application object (errors leaving handlers are caught as in the program)
// under the program's name.
#define KERBO_PROGRAM_TEST_MAIN(TestClass)                                  \
    int main(int argc, char** argv)                                         \
    {                                                                       \
        widgets::Application app(argc, argv);                               \
        QApplication::setApplicationName(QStringLiteral("kerbo"));          \
        TestClass test;                                                     \
        return QTest::qExec(&test, argc, argv);                             \
    }
