/*
 * Runs the timing log with real sleeps and reads the numbers back from the line captured on
 * standard error. The fixture forces the log on, whatever the environment says, and uses the
 * scripted back end. Sleeps can run long, so measured times are mostly checked against lower
 * bounds, while counts and asked times are exact.
 */
#include "platform/winsys/scripted.h"
#include "platform/winsys/timing.h"
#include "platform/winsys/winsys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace winsys;

void SleepReal(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Reads the number right after the first match of the label; stod stops at the unit behind it. A
// missing label gives -1, which fails the checks that use it.
double Field(const std::string& line, const std::string& before) {
    const size_t at = line.find(before);
    return at == std::string::npos ? -1 : std::stod(line.substr(at + before.size()));
}

class TimingLog : public ::testing::Test {
  protected:
    void SetUp() override {
        SelectBackend(Backend::Scripted);
        scripted::Reset();
        timing::SetEnabled(true);
    }
    void TearDown() override { timing::SetEnabled(false); }
};

// A stretch's line: the waits the game asked for and how long they took (a wait inside a wait once),
// the presents and the frames shown, and the rest as work.
TEST_F(TimingLog, AStretchSumsItsWaitsPresentsAndWork) {
    std::vector<uint8_t> pixels(16 * 8, 1);
    uint8_t palette[768] = {};
    ::testing::internal::CaptureStderr();
    timing::Begin("turn");
    {
        timing::Wait outer(40);
        timing::Wait inner(25); // a sleep inside a pause is the pause's time
        SleepReal(45);
    }
    {
        timing::Wait animation(0);
        SleepReal(5);
        // Replaces the 0 given at the start, so the line sums 40 + 60 = 100 ms asked; the inner 25
        // is not counted.
        animation.Asked(60); // an animation says its length at its end
    }
    Present(pixels.data(), 16, 8, 16, palette);
    Present(pixels.data(), 16, 8, 16, palette);
    SleepReal(20); // work
    timing::End("turn", "side 1 turn 3");
    timing::End("turn"); // ended already: no line
    timing::End("never begun");
    const std::string out = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(out.find("timing: turn side 1 turn 3: wall "), 0u) << out;
    // The only newline is the last character, so the two needless End calls wrote nothing.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line:\n" << out;
    EXPECT_EQ(Field(out, "waits "), 100) << out;
    EXPECT_GE(Field(out, "asked / "), 50) << out;
    EXPECT_EQ(Field(out, "waited in "), 2) << out;
    const double wall = Field(out, "wall "), work = Field(out, "work ");
    // The sleeps alone come to 45 + 5 + 20 = 70 ms.
    EXPECT_GE(wall, 70) << out;
    EXPECT_GE(work, 19) << out;
    // At least 50 ms of waiting comes off the wall time; the bound of 49 leaves room for rounding
    // in the printed figures.
    EXPECT_LT(work, wall - 49) << out;
    EXPECT_NE(out.find("frames 2 presented, 2 shown, 0 skipped as unchanged"), std::string::npos) << out;
}

TEST_F(TimingLog, StretchesNestAndTheLogOffWritesNothing) {
    ::testing::internal::CaptureStderr();
    timing::Begin("outer");
    timing::Begin("inner");
    {
        timing::Wait w(10);
        SleepReal(10);
    }
    timing::End("inner");
    timing::End("outer");
    timing::SetEnabled(false);
    timing::Begin("off");
    timing::Wait w(5);
    timing::End("off");
    const std::string out = ::testing::internal::GetCapturedStderr();
    const size_t inner = out.find("timing: inner: "), outer = out.find("timing: outer: ");
    ASSERT_NE(inner, std::string::npos) << out;
    ASSERT_NE(outer, std::string::npos) << out;
    // Lines are written as stretches end, so the inner one comes first.
    EXPECT_LT(inner, outer);
    // The outer stretch counts the same wait, as each stretch subtracts its own starting totals.
    EXPECT_EQ(Field(out.substr(outer), "waits "), 10) << out;
    EXPECT_EQ(out.find("off"), std::string::npos) << out;
}

} // namespace
