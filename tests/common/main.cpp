// Test entry: every test program runs with a Qt application on the offscreen platform, so that
// windows, fonts, images and printing behave as in the programs, and every test starts from the
// program's start state (ResetProgramState: shared values, slots and the screen).
#include "platform/base/ProgramState.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
class FreshProgramState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { kvr::ResetProgramState(); }
};
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramState);
    return RUN_ALL_TESTS();
}
