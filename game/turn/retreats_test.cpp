// End-of-turn retreats: leaving the battle at the map's edge, the goal of a retreat, who pulls
// itself together and how often, crews leaving their guns, and the retreat itself.
#include "game/turn/retreats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/forces/oobfixture.h"
#include "game/forces/transport.h"
#include "game/turn/endturn_fixture.h"

namespace {

using namespace endturntest;

class RetreatsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetEndTurnBattle(); }
    // Only the first n unit slots are cleared: a fresh trial without the cost of a whole reset.
    static void ClearUnits(int n) {
        for (int16_t i = 0; i < n; ++i) {
            RemoveObject(i);
            std::memset(&gUnit[i], 0, sizeof gUnit[i]);
        }
        gUnitCount = 0;
    }
    // A squad of side 0 on (x, y), status 2 with suppression 30, no smoke rounds.
    static UnitRecord& Retreating(int16_t i, int16_t x = 20, int16_t y = 20) {
        UnitRecord& u = PutUnit(i, 0, 1, x, y);
        u.status = kStatusRetreating;
        u.suppression = 30;
        return u;
    }
    static bool Moved(int16_t unit, int16_t x = 20, int16_t y = 20) {
        return gLoc[unit].x != x || gLoc[unit].y != y;
    }
    static double Sigma(double p, int trials) { return std::sqrt(p * (1 - p) / trials); }
};

TEST_F(RetreatsTest, UnitsOnTheOutermostHexesLeaveTheBattleWhateverTheirStatus) {
    struct Case {
        const char* what;
        int16_t x, y;
        uint8_t status, men;
        bool carried, leaves;
    } cases[] = {
        {"column 0", 0, 20, kStatusReady, 5, false, true},
        {"row 0", 20, 0, kStatusPinned, 5, false, true},
        {"the last column", 39, 20, kStatusReady, 5, false, true},
        {"the last row", 20, 39, kStatusRouted, 5, false, true},
        {"one hex inside", 1, 1, kStatusReady, 5, false, false},
        {"carried", 0, 20, kStatusReady, 5, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        UnitRecord& u = PutUnit(0, 0, 13, c.x, c.y);
        u.status = c.status;
        u.men = c.men;
        if (c.carried) u.carriedBy = 5;
        ResolveEndOfTurnRetreats(0, -1);
        EXPECT_EQ(int(u.finished), c.leaves ? 1 : 0) << c.what;
        EXPECT_EQ(int(gLoc[0].x) == -1, c.leaves) << c.what;
    }
    // A unit with no men left is destroyed as it leaves; the other side's units stay.
    SetUp();
    UnitRecord& empty = PutUnit(0, 0, 13, 0, 20);
    empty.men = 0;
    UnitRecord& enemy = PutUnit(1, 1, 13, 39, 20);
    ResolveEndOfTurnRetreats(0, -1);
    EXPECT_GE(int(empty.status), int(kStatusDestroyed));
    EXPECT_EQ(int(enemy.finished), 0);
    EXPECT_EQ(int(gRetreatPassActive), 0);
}

TEST_F(RetreatsTest, ARoutedUnitNearItsRallyPointGivesItUpForTheHomeEdge) {
    // On a broken side nobody pulls himself together: every unit in trouble retreats.
    struct Case {
        const char* what;
        uint8_t status, mark;
        uint8_t rallyX;
        bool east; // heads east (toward the rally point), else west (home)
        uint8_t markAfter;
    } cases[] = {
        {"routed, 5 hexes from its rally point", kStatusRouted, 0, 25, true, 0},
        {"routed, 2 hexes from it", kStatusRouted, 0, 22, false, kRetreatToEdgeMark},
        {"routed, already heading home", kStatusRouted, kRetreatToEdgeMark, 30, false, kRetreatToEdgeMark},
        {"retreating, 2 hexes from it", kStatusRetreating, kRetreatToEdgeMark, 22, true, 0},
        {"no rally point", kStatusRouted, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gSideBroken[0] = 1;
        UnitRecord& u = Retreating(0);
        u.status = c.status;
        u.suppression = c.status == kStatusRouted ? 60 : 30;
        u.retreatMark = c.mark;
        u.formation = 3;
        gForm[3].inUse = 1;
        gForm[3].fireSettingA = c.rallyX;
        gForm[3].fireSettingB = c.rallyX ? 20 : 0;
        ResolveEndOfTurnRetreats(0, -1);
        ASSERT_TRUE(Moved(0)) << c.what;
        EXPECT_EQ(gLoc[0].x > 20, c.east) << c.what;
        EXPECT_EQ(int(u.retreatMark), int(c.markAfter)) << c.what;
    }
}

TEST_F(RetreatsTest, HowOftenAUnitPullsItselfTogether) {
    // Morale 70, status 2, no enemy: stay chance 35. In the open it recovers when a d200 is below
    // 35; in cover also on a d99 above 80; in a building when a d99 is above 33 or a d100 below 35,
    // or, far from the enemy, on another d99 below 35. A recovering unit rallies (x 0.8) when a d100
    // is 35 or less (no enemy is near enough to stop it).
    struct Case {
        const char* what;
        uint32_t flags;
        double recovers;
    } cases[] = {
        {"open ground", 0, 35.0 / 200},
        {"trees", kHexTrees, 18.0 / 99 + 81.0 / 99 * 35 / 99},
        {"a building", kHexBuilding, 1 - (34.0 / 99 * 65 / 100) * (64.0 / 99)},
    };
    constexpr int kTrials = 3000;
    for (const Case& c : cases) {
        Hex(20, 20).flags = c.flags;
        int stayed = 0, rallied = 0;
        for (int t = 0; t < kTrials; ++t) {
            ClearUnits(2);
            Retreating(0);
            ResolveEndOfTurnRetreats(0, -1);
            stayed += !Moved(0);
            rallied += gUnit[0].suppression == 24;
        }
        EXPECT_NEAR(double(stayed) / kTrials, c.recovers, 4 * Sigma(c.recovers, kTrials)) << c.what;
        const double pr = c.recovers * 36 / 100;
        EXPECT_NEAR(double(rallied) / kTrials, pr, 4 * Sigma(pr, kTrials)) << c.what;
    }
}

TEST_F(RetreatsTest, BrokenSidesNeverRallyGlidersAlwaysDoCrewsNever) {
    struct Case {
        const char* what;
        uint8_t unitClass;
        bool broken;
        uint32_t flags;
        bool everRetreats, everStays;
    } cases[] = {
        {"a broken side's squad in a building", 1, true, kHexBuilding, true, false},
        {"a squad in a building", 1, false, kHexBuilding, true, true},
        {"a glider of a broken side", 47, true, 0, false, true},
        {"a crew in a building", kClassCrew, false, kHexBuilding, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        gSideBroken[0] = c.broken;
        Hex(20, 20).flags = c.flags;
        bool retreated = false, stayed = false;
        for (int t = 0; t < 300; ++t) {
            ClearUnits(2);
            UnitRecord& u = Retreating(0);
            u.unitClass = c.unitClass;
            u.flying = c.unitClass == 47;
            ResolveEndOfTurnRetreats(0, -1);
            (Moved(0) ? retreated : stayed) = true;
            if (c.broken) {
                EXPECT_EQ(int(gUnit[0].suppression), 30) << c.what;
            }
        }
        EXPECT_EQ(retreated, c.everRetreats) << c.what;
        EXPECT_EQ(stayed, c.everStays) << c.what;
    }
}

// Infantry in good order orders smoke on its own hex before it retreats (the fire order itself
// refuses a firer that is retreating, so no smoke is laid).
TEST_F(RetreatsTest, ASpottedUnitIsAnnouncedAndInfantryInGoodOrderOrdersSmokeOnItsHexFirst) {
    gSideBroken[0] = 1;
    gCompSide = 0; // a hidden computer unit moves unseen
    UnitRecord& u = Retreating(0);
    u.smokeAmmo = 3;
    {
        TextCapture texts;
        ResolveEndOfTurnRetreats(0, -1);
        EXPECT_TRUE(texts.Saw("Unit 0 RETREATING\n")) << texts.All();
    }
    EXPECT_EQ(int(u.missionTimer), 222);
    EXPECT_EQ(int(u.targetX), 20);
    EXPECT_EQ(int(u.targetY), 20);
    ClearUnits(2);
    UnitRecord& hidden = Retreating(0);
    hidden.smokeAmmo = 3;
    gLoc[0].hidden = 1;
    {
        TextCapture texts;
        ResolveEndOfTurnRetreats(0, -1);
        EXPECT_FALSE(texts.Saw("Unit 0 RETREATING\n")) << texts.All();
    }
    EXPECT_TRUE(Moved(0));
    EXPECT_EQ(int(hidden.missionTimer), 0) << "a hidden unit lays no smoke";
}

TEST_F(RetreatsTest, OneUnitAloneWhenTheCallNamesIt) {
    gSideBroken[0] = 1;
    Retreating(0);
    Retreating(1, 20, 24);
    ResolveEndOfTurnRetreats(0, 1);
    EXPECT_FALSE(Moved(0));
    EXPECT_TRUE(Moved(1, 20, 24));
}

// Crews need the crew entry of their nation's file.
class CrewRetreatsTest : public RetreatsTest {
  protected:
    void SetUp() override {
        RetreatsTest::SetUp();
        auto img = BlankOobImage();
        PutOobWeapon(img.data(), 1, MakeWeapon("Pistol", 1, 2));
        OobUnitEntry crew = MakeUnit("Gun Crew", kClassCrew, 10, 1);
        crew.crew = 3;
        PutOobUnit(img.data(), kCrewEntry, crew);
        WriteNationFile(10, img);
    }
    TempGameFolder folder_;
};

TEST_F(CrewRetreatsTest, BrokenGunCrewsLeaveTheirGunsByTheirStayChance) {
    // Routed, experience 65: stay 50 - 20, + 20 on a d200 below morale 70; the crew leaves on a d99
    // above it. Dug in the stay starts at 75.
    struct Case {
        bool dugIn;
        double leaves;
    } cases[] = {{false, 0.35 * 48 / 99 + 0.65 * 68 / 99}, {true, 0.35 * 23 / 99 + 0.65 * 43 / 99}};
    constexpr int kTrials = 2000;
    for (const Case& c : cases) {
        int left = 0;
        for (int t = 0; t < kTrials; ++t) {
            ClearUnits(4);
            UnitRecord& gun = PutUnit(0, 0, 6);
            gun.status = kStatusRouted;
            gun.suppression = 60;
            gun.dugIn = c.dugIn;
            gun.fireOrder = 1001;
            gun.targetX = gun.targetY = 9;
            ResolveEndOfTurnRetreats(0, -1);
            left += gun.status == kStatusAbandoned;
            EXPECT_EQ(int(gun.fireOrder), kNoFireOrder);
            EXPECT_EQ(int(gun.targetX) + gun.targetY, 0);
        }
        EXPECT_NEAR(double(left) / kTrials, c.leaves, 4 * Sigma(c.leaves, kTrials)) << c.dugIn;
    }
}

} // namespace
