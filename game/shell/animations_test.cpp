#include "game/shell/animations.h"

#include "game/shell/random.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/settings.h"
#include "platform/winsys/scripted.h"

namespace {

class AnimationsTest : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        gDisplayDelays = 1;
        gGraphDelay = 10;
        gfx::FillPane(gPanes[0], 0);
        // Ten 8 by 8 squares of colours 50, 51, ... 59.
        std::vector<std::vector<uint8_t>> frames;
        for (int f = 0; f < 10; ++f)
            frames.push_back(std::vector<uint8_t>(64, uint8_t(50 + f)));
        shapes_ = static_cast<uint8_t*>(screenkit_test::MakeShapes(frames, 8, 8));
        ASSERT_NE(shapes_, nullptr);
        winsys::scripted::TakeFrames();
    }
    void TearDown() override {
        StopAllAnimations();
        ScreenFixture::TearDown();
    }
    // The colour at a map-pane point in each played frame.
    static std::vector<int> ColoursAt(int x, int y) {
        std::vector<int> out;
        const int sx = x + gPaneRects[0][0], sy = y + gPaneRects[0][1];
        for (const auto& f : winsys::scripted::Frames())
            out.push_back(f.pixels[size_t(sy * f.width + sx)]);
        return out;
    }
    int16_t Start(int16_t x, int16_t y, FrameStep* steps, uint32_t delay, int16_t layer = 0) {
        return StartAnimation(gPanes[0], x, y, 0, steps, delay, layer, nullptr, shapes_);
    }
    uint8_t* shapes_ = nullptr;
};

TEST_F(AnimationsTest, SequencePlaysOneFramePerPeriodAndEnds) {
    FrameStep* steps = MakeFrameSequence(2, 1, 4, 65536, 65536);
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(Start(40, 40, steps, 0), 0);
    SetAnimationFreeOnEnd(-1);
    const uint32_t start = winsys::scripted::Now();
    RunAnimations();
    // Frames 2..5 in consecutive frames; in the frame after the last one the animation has ended.
    EXPECT_EQ(ColoursAt(40, 40), (std::vector<int>{52, 53, 54, 55, 0}));
    EXPECT_GE(winsys::scripted::Now() - start, 4u * 10u); // paced by the graphics period
    EXPECT_FALSE(IsAnyAnimationActive());
    EXPECT_FALSE(IsBlockInUse(steps)); // its list was freed when it ended
}

TEST_F(AnimationsTest, StartDelaysAndHolds) {
    FrameStep* late = MakeFrameSequence(0, 1, 1, 65536, 65536);
    FrameStep* now = MakeFrameSequence(1, 1, 1, 65536, 65536);
    FrameStep* held = MakeFrameSequence(3, 2, 2, 65536, 65536);
    ASSERT_GE(Start(20, 20, late, 3), 0);
    ASSERT_GE(Start(60, 20, now, 1), 0);
    ASSERT_GE(Start(100, 20, held, 0), 0);
    SetAnimationFreeOnEnd(-1);
    RunAnimations();
    EXPECT_EQ(ColoursAt(20, 20), (std::vector<int>{0, 0, 50, 0, 0}));     // delay 3: the third frame
    EXPECT_EQ(ColoursAt(60, 20), (std::vector<int>{51, 0, 0, 0, 0}));     // delay 1: the first
    EXPECT_EQ(ColoursAt(100, 20), (std::vector<int>{53, 53, 54, 54, 0})); // each step held two frames
}

TEST_F(AnimationsTest, LayersAndEmptySteps) {
    FrameStep* first = MakeFrameSequence(0, 1, 2, 65536, 65536);
    FrameStep* second = MakeFrameSequence(5, 1, 2, 65536, 65536);
    FrameStep* top = MakeFrameSequence(8, 1, 2, 65536, 65536);
    first[0].frame = kFrameNone; // nothing drawn during this step
    ASSERT_GE(Start(30, 30, first, 0, 1), 0);
    ASSERT_GE(Start(30, 30, second, 0, 1), 0);
    ASSERT_GE(Start(80, 30, top, 0, 2), 0);
    ASSERT_GE(Start(80, 30, MakeFrameSequence(6, 1, 2, 65536, 65536), 0, 1), 0);
    SetAnimationFreeOnEnd(-1);
    RunAnimations();
    // Same layer: the one started later is drawn first, the earlier one over it.
    EXPECT_EQ(ColoursAt(30, 30), (std::vector<int>{55, 51, 0}));
    // A higher layer covers a lower one whatever the start order.
    EXPECT_EQ(ColoursAt(80, 30), (std::vector<int>{58, 59, 0}));
}

TEST_F(AnimationsTest, RefusedStarts) {
    FrameStep* steps = MakeFrameSequence(0, 1, 2, 65536, 65536);
    EXPECT_EQ(Start(10, 10, nullptr, 0), -1);
    gDisplayDelays = 0;
    EXPECT_EQ(Start(10, 10, steps, 0), -1);
    gDisplayDelays = 1;
    // A missing shape file: not started, the slot stays free.
    EXPECT_EQ(StartAnimation(gPanes[0], 10, 10, 77, steps, 0, 0, nullptr, nullptr), -1);
    EXPECT_EQ(gActiveAnimations, 0);
    for (int i = 0; i < kAnimationSlots; ++i)
        ASSERT_EQ(Start(10, 10, MakeFrameSequence(0, 1, 1, 65536, 65536), 0), i);
    EXPECT_EQ(Start(10, 10, steps, 0), -1); // the 51st
    SetAnimationFreeOnEnd(-1);
    StopAllAnimations();
    EXPECT_EQ(gActiveAnimations, 0);
    EXPECT_EQ(Start(10, 10, steps, 0), 0);
    // A next index past the list ends the animation instead of reading beyond it.
    steps[0].next = 40;
    RunAnimations();
    EXPECT_FALSE(IsAnyAnimationActive());
    FreeBlock(steps);
    EXPECT_EQ(MakeFrameSequence(0, 1, 0, 65536, 65536), nullptr);
}

} // namespace
