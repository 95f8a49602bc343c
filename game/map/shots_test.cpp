#include "game/map/shots.h"

#include "game/common/battlestate.h"
#include "game/common/upcalls.h"
#include "game/forces/typetables.h"
#include "game/forces/unitrules.h"
#include "game/map/mapfixture.h"
#include "platform/winsys/scripted.h"

namespace {

using maptest::MapScreen;

class ShotsTest : public MapScreen {
  protected:
    void SetUp() override {
        MapScreen::SetUp();
        gShowLabels = 0;
        gCursorHidden = 1;
        gShotSound = 0;
        gDefaultSpeed = 30;
        gDefaultShotDelay = 5;
        gMgSpeed = 40;
        gMgShotDelay = 2;
        gMissilesSpeed = 7;
        gShellExpDelayMulti = 3;
        CentreViewOnHex(16, 13, true, 0);
        winsys::scripted::TakeFrames();
    }
    static int CountColours(const winsys::scripted::Frame& f, int lo, int hi, int x0, int y0, int x1,
                            int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (x >= 0 && y >= 0 && x < f.width && y < f.height) {
                    const int c = f.pixels[size_t(y * f.width + x)];
                    n += c >= lo && c <= hi;
                }
        return n;
    }
    // The screen point of a hex's centre.
    static void HexScreen(int16_t x, int16_t y, int& sx, int& sy) {
        int16_t px, py;
        HexToPixelCentre(int16_t(x - gViewX), int16_t(y - gViewY), px, py);
        sx = px + gPaneRects[0][0];
        sy = py + gPaneRects[0][1];
    }
};

// A shot across the view, frame by frame on the virtual clock: the shell flies from the firer
// toward the target, then the explosion grows and fades at the target and the map comes back.
TEST_F(ShotsTest, ShotAndExplosionFrameByFrame) {
    winsys::scripted::KeepFrames(64);
    const uint32_t start = winsys::scripted::Now();
    AnimateShot(12, 11, 19, 14, true, 1500, -1);
    const std::vector<winsys::scripted::Frame> frames = winsys::scripted::TakeFrames();
    ASSERT_GT(frames.size(), 14u);
    EXPECT_GT(winsys::scripted::Now(), start); // paced by the graphics period, on the virtual clock
    int fx, fy, tx, ty;
    HexScreen(12, 11, fx, fy);
    HexScreen(19, 14, tx, ty);
    // The shell's colours (244..248) move from the firer's end toward the target's end.
    std::vector<double> along;
    for (const auto& f : frames) {
        double sum = 0;
        int n = 0;
        for (int y = 18; y < 438; ++y)
            for (int x = 0; x < 534; ++x) {
                const int c = f.pixels[size_t(y * f.width + x)];
                if (c >= 244 && c <= 248) {
                    sum += double(x - fx) / (tx - fx);
                    ++n;
                }
            }
        if (n > 0 && n < 40) along.push_back(sum / n);
    }
    ASSERT_GE(along.size(), 3u);
    EXPECT_LT(along.front(), 0.3);
    EXPECT_GT(along.back(), along.front());
    // Fire near the target in the middle of the explosion, none at the end.
    int fireFrames = 0;
    for (const auto& f : frames)
        fireFrames += CountColours(f, 244, 249, tx - 25, ty - 25, tx + 25, ty + 25) > 20;
    EXPECT_GE(fireFrames, 3);
    EXPECT_EQ(CountColours(frames.back(), 244, 249, 0, 18, 534, 438), 0);
    for (size_t i : {size_t(1), size_t(3), frames.size() / 2, frames.size() - 12, frames.size() - 6}) {
        winsys::scripted::Frame f = frames[std::min(i, frames.size() - 1)];
        testkit::WritePng(f, testkit::FramesDir() + "/shot_frame_" + std::to_string(i) + ".png");
    }
    EXPECT_FALSE(IsAnyAnimationActive());
}

TEST_F(ShotsTest, ShotPathEnds) {
    int16_t px = 0, py = 0;
    // Same hex: no projectile, the explosion exactly at its centre when exact.
    EXPECT_EQ(AnimateShotPath(15, 13, 15, 13, true, 1500, -1, px, py), 1);
    int16_t cx, cy;
    HexToPixelCentre(int16_t(15 - gViewX), int16_t(13 - gViewY), cx, cy);
    EXPECT_EQ(px, cx);
    EXPECT_EQ(py, cy);
    // Not exact: within half a hex of it.
    SeedRandom(3);
    EXPECT_EQ(AnimateShotPath(15, 13, 15, 13, false, 1500, -1, px, py), 1);
    EXPECT_LE(std::abs(px - cx), 26);
    EXPECT_LE(std::abs(py - cy), 26);
    // Off-map hexes and unknown units show nothing; so does everything with animation off.
    EXPECT_EQ(AnimateShotPath(15, 13, 40, 13, true, 1500, -1, px, py), 0);
    EXPECT_EQ(AnimateShotPath(15, 13, -1, 13, true, 1500, -1, px, py), 0);
    EXPECT_EQ(AnimateShotPath(-1, -50, 0, 0, true, 1500, -1, px, py), 0);
    gPref.PREF_ANIMATION = 0;
    EXPECT_EQ(AnimateShotPath(12, 11, 19, 14, true, 1500, -1, px, py), 0);
    EXPECT_FALSE(IsAnyAnimationActive());
}

TEST_F(ShotsTest, TracersAndStepSettings) {
    int16_t px, py;
    // A machine-gun burst: three identical tracers.
    ASSERT_EQ(AnimateShotPath(12, 11, 19, 14, true, 1561, -1, px, py), 2);
    EXPECT_EQ(gActiveAnimations, 3);
    EXPECT_EQ(BlockDataSize(gAnimations[0].steps) / sizeof(FrameStep),
              BlockDataSize(gAnimations[2].steps) / sizeof(FrameStep));
    const int dx1 = gAnimations[1].steps[0].dx, dx2 = gAnimations[2].steps[0].dx;
    const int frame = gAnimations[0].steps[0].frame;
    EXPECT_EQ(dx1, dx2);
    EXPECT_EQ(frame, 1);
    StopAllAnimations();
    // Unit ends: unit 0 fires at unit 4, each at its stack place.
    ASSERT_EQ(AnimateShotPath(-1, -4, 0, 0, true, 1500, -1, px, py), 2);
    int16_t ux, uy;
    HexToPixel(int16_t(gLoc[4].x - gViewX), int16_t(gLoc[4].y - gViewY), ux, uy);
    EXPECT_EQ(px, ux + 26);
    EXPECT_EQ(py, uy + 26);
    StopAllAnimations();
    // A step of 0 or below from the settings file is taken as 1, not divided by.
    for (int16_t step : {0, -5}) {
        gDefaultSpeed = step;
        ASSERT_EQ(AnimateShotPath(12, 11, 19, 14, true, 1500, -1, px, py), 2) << step;
        EXPECT_GT(gAnimations[0].stepCount, 100);
        StopAllAnimations();
    }
}

TEST_F(ShotsTest, FirerOutsideThePaneShootsFromWhereTheLineEnters) {
    gViewX = 10;
    gViewY = 8;
    int16_t px, py;
    ASSERT_EQ(AnimateShotPath(2, 13, 14, 13, true, 1500, -1, px, py), 2);
    const AnimationSlot& a = gAnimations[0];
    const int x = a.x + a.steps[0].dx, y = a.y + a.steps[0].dy;
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 8); // the pane's left edge
    EXPECT_GE(y, 0);
    StopAllAnimations();
}

TEST_F(ShotsTest, ExplosionCountsPlacesAndSounds) {
    // Heavy blasts: four explosions for warhead 4 with HE kill 12, one at kill 11 or for a missile.
    struct Case {
        uint8_t cls, warhead, kill;
        int16_t count;
    };
    const Case cases[] = {{1, 4, 12, 4}, {1, 4, 11, 1}, {12, 4, 12, 1}, {1, 1, 12, 1}};
    for (const Case& c : cases) {
        gWeaponTable[7] = WeaponRecord{};
        gWeaponTable[7].weaponClass = c.cls;
        gWeaponTable[7].warheadSize = c.warhead;
        gWeaponTable[7].kill[0] = c.kill;
        EXPECT_EQ(ShotExplosionCount(7), c.count)
            << int(c.cls) << " " << int(c.warhead) << " " << int(c.kill);
    }
    EXPECT_EQ(ShotExplosionCount(-1), 1);
    // Twelve asked for, nine queued; the pending sound becomes the ordinary blast's.
    PlayExplosionAnimation(200, 200, 1574, 12, 2, false);
    EXPECT_EQ(gActiveAnimations, 9);
    EXPECT_EQ(gShotSound, 2);
    StopAllAnimations();
    gShotSound = 0;
    PlayExplosionAnimation(200, 200, 1561, 1, 0, false);
    EXPECT_EQ(gShotSound, 9);
    // One explosion with a spread is exactly at the point, without a start delay.
    StopAllAnimations();
    PlayExplosionAnimation(150, 120, 1500, 1, 3, false);
    ASSERT_EQ(gActiveAnimations, 1);
    EXPECT_EQ(gAnimations[0].x, 150);
    EXPECT_EQ(gAnimations[0].y, 120);
    StopAllAnimations();
    // A missing explosion set plays nothing; a set number past the icon sets neither.
    PlayExplosionAnimation(150, 120, 4200, 1, 0, false);
    PlayExplosionAnimation(150, 120, 31000, 1, 0, false);
    EXPECT_EQ(gActiveAnimations, 0);
}

// Queued explosions keep their icon set locked in the shape cache until they have played, so
// the cache cannot evict the frames they draw from.
TEST_F(ShotsTest, QueuedExplosionsKeepTheirSetLocked) {
    PlayExplosionAnimation(150, 120, 1500, 3, 1, false);
    ASSERT_GT(gActiveAnimations, 0);
    const uint32_t slot = uint32_t(gIconRun) + 15;
    EXPECT_EQ(gAdhSlots[slot].locked, 1);
    while (AdhEvictOldest(-1)) {
    }
    EXPECT_NE(gIconRunTable[15], nullptr);
    RunAnimations();
    EXPECT_EQ(gAdhSlots[slot].locked, 0);
    // Played with wait, the set is unlocked when the call returns.
    PlayExplosionAnimation(150, 120, 1500, 2, 1, true);
    EXPECT_FALSE(IsAnyAnimationActive());
    EXPECT_EQ(gAdhSlots[slot].locked, 0);
}

} // namespace
