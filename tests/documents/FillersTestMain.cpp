/*
 * Runs the registered Google Tests inside a Qt core application, with the office test environment
 * registered globally.
 */
#include "platform/office/OfficeTestEnvironment.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testing_support::OfficeTestEnvironment);
    return RUN_ALL_TESTS();
}
