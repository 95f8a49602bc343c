// The air missions' own rules: what each kind of aircraft does over its target.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/combat/unitstate.h"
#include "game/turn/air.h"
#include "game/turn/offmap.h"
#include "game/turn/turnfixture.h"

namespace {

using namespace turntest;

constexpr int16_t kBomb = 9;

class AirMissionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTurnBattle(60, 60);
        gScenario.visibility = 30;
        WeaponRecord& w = gWeaponTable[kBomb];
        w = WeaponRecord{};
        w.weaponClass = 11;
        w.warheadSize = 6;
        w.range = 1;
        w.kill[kAmmoHE] = 30;
    }
};

UnitRecord& Plane(int16_t i, uint8_t unitClass, int16_t tx, int16_t ty) {
    UnitRecord& u = PutUnit(i, 0, unitClass, -1, -1);
    u.moveClass = kMoveAir;
    u.flying = 1;
    u.finished = 1;
    u.fireOrder = kOrderBombard;
    u.targetX = uint8_t(tx);
    u.targetY = uint8_t(ty);
    u.airEntry = 2; // in from the east
    u.airExit = 6;  // out to the west
    u.speed = 30;
    u.experience = 0;
    u.armour[kHitHullFront][kAmmoHE] = 5;
    return u;
}

TEST_F(AirMissionTest, GunshipWithoutRoundsGoesHomeWithoutFiring) {
    TextCapture text;
    UnitRecord& g = Plane(0, 215, 30, 30);
    g.weapon[0] = kBomb;
    g.weaponActive[0] = 1;
    StrafingRun(0);
    EXPECT_TRUE(text.Saw("Unit 0 returns to base!")) << text.All();
    EXPECT_FALSE(text.Saw("Unit 0 completes run"));
    EXPECT_EQ(int(g.finished), 1);
    EXPECT_EQ(int(g.fireOrder), int(kOrderNone));
}

TEST_F(AirMissionTest, BomberWithoutRoundsReturnsAndEndsItsSorties) {
    TextCapture text;
    gPref.PREF_AMMO = 0;
    UnitRecord& b = Plane(0, 62, 30, 30);
    b.weapon[0] = kBomb;
    b.weaponActive[0] = 1;
    FlyBombRun(0);
    EXPECT_TRUE(text.Saw("Unit 0 returns to base ")) << text.All();
    EXPECT_EQ(gPref.PREF_AMMO, 0);
    EXPECT_EQ(int(b.damage), 1);
    EXPECT_EQ(int(b.finished), 1);
    EXPECT_EQ(int(b.offMap), 1);
}

TEST_F(AirMissionTest, DropBombsKeepsTheSettings) {
    gPref.PREF_AMMO = 0;
    gFireRevealOff = 1;
    UnitRecord& b = Plane(0, 62, 30, 30);
    EXPECT_EQ(DropBombs(0, 30, 30), 0);
    b.weapon[1] = kBomb;
    b.ammo[1][kAmmoHE] = 2;
    EXPECT_EQ(DropBombs(0, 30, 30), 1);
    EXPECT_EQ(gPref.PREF_AMMO, 0);
    EXPECT_EQ(gFireRevealOff, 1);
    EXPECT_EQ(int(b.fireOrder), int(kOrderNone));
    gFireRevealOff = 0;
}

TEST_F(AirMissionTest, BadlyDamagedTransportAbortsAndScattersItsLoad) {
    TextCapture text;
    UnitRecord& t = Plane(0, 60, 30, 30);
    t.damage = 3;
    for (int16_t i = 1; i <= 3; ++i) {
        UnitRecord& p = PutUnit(i, 0, 96, -1, -1);
        p.finished = 1;
        p.carriedBy = 0;
        p.firstPassenger = i < 3 ? int16_t(i + 1) : int16_t(-1);
    }
    t.firstPassenger = 1;
    FlyParaDrop(0);
    EXPECT_TRUE(text.Saw("Unit 0 aborts ")) << text.All();
    for (int16_t i = 1; i <= 3; ++i)
        if (gUnit[i].landingPending) {
            EXPECT_GE(int(gLoc[i].x), 0);
        }
    EXPECT_EQ(int(t.finished), 1);
}

// Counts the draws by kind and bound and answers the lowest value of each.
struct DrawCounter {
    static inline std::vector<std::pair<RandomDraw, int32_t>> draws;
    static int32_t Answer(RandomDraw kind, int32_t bound) {
        draws.push_back({kind, bound});
        return kind == RandomDraw::OneTo ? 1 : 0;
    }
    DrawCounter() {
        draws.clear();
        gRandomHook = &Answer;
    }
    ~DrawCounter() { gRandomHook = nullptr; }
    static int Count(RandomDraw kind, int32_t bound) {
        int n = 0;
        for (const auto& d : draws)
            n += d.first == kind && d.second == bound;
        return n;
    }
};

// The abort roll comes first in its rule, so it is drawn on every step of the run, even after the
// aircraft has aborted or gone down. A bomber damaged to its capacity goes down on its first step
// and falls 10 a step from 500: it crashes on its 50th step, having drawn the roll 50 times.
TEST_F(AirMissionTest, TheAbortRollIsDrawnOnEveryStep) {
    UnitRecord& b = Plane(0, 62, 30, 30);
    b.damage = 5;
    {
        DrawCounter draws;
        FlyBombRun(0);
        EXPECT_EQ(DrawCounter::Count(RandomDraw::OneTo, 4), 50);
    }
    EXPECT_GE(b.status, kStatusDestroyed);
    // A transport going down draws its abort roll and its stick roll on each step alike.
    SetUp();
    UnitRecord& t = Plane(0, 60, 30, 30);
    t.damage = 5;
    DrawCounter draws;
    FlyParaDrop(0);
    const int steps = DrawCounter::Count(RandomDraw::Below, 6);
    EXPECT_GT(steps, 0);
    EXPECT_EQ(DrawCounter::Count(RandomDraw::OneTo, 2), steps);
}

// A drop zone stored beyond the map goes to the map's centre before anything reads it.
TEST_F(AirMissionTest, ADropZoneBeyondTheMapGoesToTheCentre) {
    TextCapture text;
    UnitRecord& t = Plane(0, 60, 30, 30);
    t.targetX = 200;
    DrawCounter draws; // every RandomBelow 0: column 60 / 2, row 60 / 2
    FlyParaDrop(0);
    EXPECT_TRUE(text.Saw("Unit 0 on finals for DZ 30:30")) << text.All();
}

// A stick jumps from the head of the load; the rest of the load then hangs from the transport.
TEST_F(AirMissionTest, TheLoadLeftAfterAStickHangsFromTheTransport) {
    UnitRecord& t = Plane(0, 60, 30, 30);
    PlaceObject(0, 20, 20);
    for (int16_t i = 1; i <= 3; ++i) {
        UnitRecord& p = PutUnit(i, 0, 96, -1, -1);
        p.carriedBy = int16_t(i - 1); // as loading links them: each under the one loaded after it
        p.firstPassenger = i < 3 ? int16_t(i + 1) : int16_t(-1);
    }
    t.firstPassenger = 1;
    ASSERT_EQ(DropParatroopStick(0), 1);
    EXPECT_EQ(int(t.firstPassenger), 2);
    EXPECT_EQ(int(gUnit[2].carriedBy), 0);
    EXPECT_EQ(int(gUnit[1].carriedBy), -1);
    EXPECT_EQ(int(gUnit[1].firstPassenger), -1);
    EXPECT_EQ(int(gUnit[3].carriedBy), 2) << "deeper links stay as they are";
}

TEST_F(AirMissionTest, TransportDropsItsWholeLoadAndEndsItsSorties) {
    TextCapture text;
    UnitRecord& t = Plane(0, 60, 30, 30);
    for (int16_t i = 1; i <= 3; ++i) {
        UnitRecord& p = PutUnit(i, 0, 96, -1, -1);
        p.finished = 1;
        p.carriedBy = 0;
        p.firstPassenger = i < 3 ? int16_t(i + 1) : int16_t(-1);
    }
    t.firstPassenger = 1;
    FlyParaDrop(0);
    EXPECT_EQ(int(t.firstPassenger), -1);
    for (int16_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(int(gUnit[i].landingPending), 1);
        EXPECT_EQ(int(gUnit[i].carriedBy), -1);
        EXPECT_GE(int(gLoc[i].x), 0);
    }
    EXPECT_TRUE(text.Saw("Unit 0 returns to base ")) << text.All();
    EXPECT_EQ(int(t.damage), 1);
    LandParatroops(0);
    for (int16_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(int(gUnit[i].landingPending), 0);
        EXPECT_EQ(int(gUnit[i].flying), 0);
        EXPECT_EQ(int(gLoc[i].height), 0);
    }
}

TEST_F(AirMissionTest, GoodGliderLandingSetsTheLoadDown) {
    // Experience 0: no scatter and no hazard roll succeeds; visibility 30 on open ground: H = 5.
    for (uint32_t seed = 0; seed < 50; ++seed) {
        SetUp();
        SeedRandom(seed);
        TextCapture text;
        UnitRecord& g = Plane(0, 47, 30, 30);
        g.men = 2;
        UnitRecord& p = PutUnit(1, 0, 96, -1, -1);
        p.finished = 1;
        p.carriedBy = 0;
        g.firstPassenger = 1;
        FlyToLandingZone(0);
        if (!text.Saw("Unit 0 lands OK")) continue;
        EXPECT_EQ(int(g.status), kStatusAbandoned);
        EXPECT_EQ(int(g.men), 0);
        EXPECT_EQ(int(g.speed), 0);
        EXPECT_EQ(int(g.flying), 0);
        EXPECT_EQ(int(gLoc[0].x), 30);
        EXPECT_EQ(int(p.carriedBy), -1);
        EXPECT_EQ(int(gLoc[1].x), 30);
        EXPECT_EQ(int(p.men), 5);
        return;
    }
    FAIL() << "no good landing in 50 seeds";
}

TEST_F(AirMissionTest, GliderOnWaterCrashLandsAndLosesItsLoad) {
    Hex(30, 30).flags = kHexWater;
    Hex(30, 30).elevation = -2;
    TextCapture text;
    UnitRecord& g = Plane(0, 47, 30, 30);
    g.experience = 100;
    gScenario.visibility = 255; // the scatter roll cannot come below the experience
    UnitRecord& p = PutUnit(1, 0, 96, -1, -1);
    p.finished = 1;
    p.carriedBy = 0;
    g.firstPassenger = 1;
    FlyToLandingZone(0);
    EXPECT_TRUE(text.Saw("Unit 0 crash lands!")) << text.All();
    EXPECT_GE(int(g.status), kStatusDestroyed);
    EXPECT_GE(int(p.status), kStatusDestroyed);
}

TEST_F(AirMissionTest, SpottingRunsOnlyForDueLightAircraft) {
    TextCapture text;
    UnitRecord& a = Plane(0, 50, 30, 30);
    a.speed = 20;
    UnitRecord& later = Plane(1, 50, 30, 30);
    later.missionTimer = 6;
    UnitRecord& other = Plane(2, 44, 30, 30);
    FlySpottingRuns(0);
    EXPECT_TRUE(text.Saw("Unit 0 completes spotting run")) << text.All();
    EXPECT_EQ(int(a.fireOrder), int(kOrderNone));
    EXPECT_EQ(int(a.finished), 1);
    EXPECT_EQ(int(later.fireOrder), int(kOrderBombard));
    EXPECT_EQ(int(other.fireOrder), int(kOrderBombard));
}

} // namespace
