// Air runs drawn on the sample map: the aircraft crosses the view, the smoke of the bombs is left
// on the target.
#include <gtest/gtest.h>

#include "game/common/battlestate.h"
#include "game/forces/unitclass.h"
#include "game/map/mapfixture.h"
#include "game/turn/air.h"
#include "game/turn/offmap.h"
#include "platform/winsys/scripted.h"
#include "testkit/testkit.h"

namespace {

using maptest::MapScreen;

constexpr int16_t kBomb = 9;

// Puts one bomber in unit slot 10, off the map and with its order given, next to the units of the
// sample map. Both tests fly this unit, and the second first turns it into a fighter-bomber.
class AirViewTest : public MapScreen {
  protected:
    void SetUp() override {
        MapScreen::SetUp();
        gScenario.turn = 1;
        // The map's units all of the aircraft's side but one tank, so no ground fire meets the runs.
        for (int16_t u = 0; u < 10; ++u) {
            gUnit[u].side = 0;
            gLoc[u].owner = 0;
        }
        gUnit[4].side = 1;
        gLoc[4].owner = 1;
        gScenario.visibility = 30;
        gScenario.year = 44;
        WeaponRecord& w = gWeaponTable[kBomb];
        w = WeaponRecord{};
        std::snprintf(w.name, sizeof w.name, "250kg bomb");
        w.weaponClass = 11;
        w.warheadSize = 8;
        w.range = 1;
        w.kill[kAmmoHE] = 40;
        UnitRecord& b = gUnit[10];
        b = UnitRecord{};
        std::snprintf(b.name, sizeof b.name, "B-25 Mitchell");
        b.inUse = 1;
        b.side = 0;
        b.unitClass = 62;
        b.moveClass = kMoveAir;
        b.flying = 1;
        b.finished = 1;
        b.offMap = 1;
        b.speed = 40;
        b.men = 4;
        b.size = 6;
        b.experience = 0;
        b.fireOrder = kOrderBombard;
        b.targetX = 20;
        b.targetY = 13;
        // Zones 2 and 6 become the opposite hex directions 0 and 3, so the aircraft crosses the
        // view from one side to the other.
        b.airEntry = 2;
        b.airExit = 6;
        b.firstPassenger = b.carriedBy = -1;
        b.leader = b.spotter = b.crewLink = b.unitType = 0xFFFF;
        // The run is lost once damage reaches this value of 6.
        b.armour[kHitHullFront][kAmmoHE] = 6;
        b.weapon[0] = kBomb;
        b.weaponActive[0] = 1;
        // Three rounds in the first slot are the whole supply, since the other slots are emptied
        // below.
        b.ammo[0][kAmmoHE] = 3;
        for (int s = 1; s < 4; ++s) b.weapon[s] = -1;
        gLoc[10].shape0 = 100;
        gLoc[10].shape1 = 0xFFFF;
        // Slot 10 is in use now, so the count has to be 11 for the unit to lie within it.
        gUnitCount = 11;
        // Throws away the frames drawn during setup, so a test collects those of its own run.
        winsys::scripted::TakeFrames();
    }
};

TEST_F(AirViewTest, BomberCrossesTheMapAndBombsItsTarget) {
    winsys::scripted::KeepFrames(400);
    FlyBombRun(10);
    const std::vector<winsys::scripted::Frame> frames = winsys::scripted::TakeFrames();
    // Stops here if there are too few frames, before the indices below are worked out from the
    // count.
    ASSERT_GT(frames.size(), 4u);
    EXPECT_EQ(gUnit[10].ammo[0][kAmmoHE], 0) << "damage " << gUnit[10].damage << " status " << int(gUnit[10].status);
    EXPECT_EQ(gUnit[10].finished, 1);
    EXPECT_EQ(gCursorHidden, 0);
    // The pictures are written for looking at and are not compared with anything.
    for (size_t i : {frames.size() / 4, frames.size() / 2, frames.size() - 1})
        testkit::WritePng(frames[i], testkit::FramesDir() + "/bomb_run_" + std::to_string(i) + ".png");
}

TEST_F(AirViewTest, FighterBomberDivesOnATank) {
    UnitRecord& f = gUnit[10];
    std::snprintf(f.name, sizeof f.name, "P-47 Jug");
    f.unitClass = 44;
    f.size = 3;
    f.speed = 60;
    f.experience = 90;
    f.fireControl = 20;
    f.targetX = 20;
    f.targetY = 12;
    f.ammo[0][kAmmoHE] = 2;
    winsys::scripted::KeepFrames(400);
    DiveAttackRun(10);
    const std::vector<winsys::scripted::Frame> frames = winsys::scripted::TakeFrames();
    ASSERT_GT(frames.size(), 4u);
    EXPECT_EQ(gUnit[10].finished, 1);
    // One round dropped is enough: unlike the bomber, the dive need not use up its load.
    EXPECT_LT(int(gUnit[10].ammo[0][kAmmoHE]), 2);
    EXPECT_EQ(gCursorHidden, 0);
    for (size_t i : {frames.size() / 3, frames.size() / 2, frames.size() - 1})
        testkit::WritePng(frames[i], testkit::FramesDir() + "/dive_run_" + std::to_string(i) + ".png");
}

} // namespace
