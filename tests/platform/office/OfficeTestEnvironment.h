#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace testing_support {

// One headless office for a whole test program: started once with a scratch
// profile and a pipe of its own, ended by its process id when the program
// ends, also when a test fails, the program is interrupted or it crashes
// (atexit and signal handlers kill the office's process group).
//
//   int main(int argc, char** argv) {
//       ::testing::InitGoogleTest(&argc, argv);
//       ::testing::AddGlobalTestEnvironment(new testing_support::OfficeTestEnvironment);
//       return RUN_ALL_TESTS();
//   }
//
// Register such programs with kerbo_gtest(... ONE_PROCESS ...), so that
// CTest runs the program once rather than once per test.
class OfficeTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    // The office start in the SetUp, in milliseconds.
    static qint64 startMs();

private:
    QTemporaryDir profile_;
};

// Points the office layer at a headless office of this program's own: its
// profile in `profileDir`, its pipe named after `pipePrefix` and the process
// id; the office's process group is killed when the program exits.
void UseOwnHeadlessOffice(const QString& profileDir, const QString& pipePrefix);

} // namespace testing_support
