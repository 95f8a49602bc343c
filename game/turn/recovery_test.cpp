// Suppression recovery at the end of a side's turn, crews leaving and re-manning their vehicles, and
// surrender.
#include "game/turn/recovery.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/forces/oobfixture.h"
#include "game/forces/transport.h"
#include "game/shell/text.h"
#include "game/turn/endturn_fixture.h"

namespace {

using namespace endturntest;

// Shared ground for the recovery and surrender tests. The derived fixtures build on its reset and
// on Squad, whose units meet none of the optional rules until a test changes a field.
class RecoveryTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetEndTurnBattle(); }
    // Infantry of side 0 on (20, 20) with suppression s, in command, without a leader.
    static UnitRecord& Squad(int16_t i, uint8_t s, int16_t x = 20, int16_t y = 20) {
        // Any hqLink other than 0 keeps the 5 points for lost contact out of the sums.
        UnitRecord& u = PutUnit(i, 0, 1, x, y);
        u.suppression = s;
        u.hqLink = 2;
        return u;
    }
};

// A lone squad's suppression after the pass; every rule here is exact, whatever the draws.
TEST_F(RecoveryTest, ALoneUnitShedsSuppressionByItsCoverAndItsSide) {
    // The plain row runs 20 - 1 for the early turn + 1 for being alone = 20. Cover scales the 19
    // in between and drops the fraction: a stone building gives 19 x 0.66 = 12.54, so 12, and the
    // lone point makes 13.
    struct Case {
        const char* what;
        uint8_t s;
        uint32_t flags;
        bool hidden, dugIn, carried;
        int turn;
        uint8_t hqLink;
        bool broken;
        int expected;
    } cases[] = {
        {"open ground: one off before turn 15, one on alone", 20, 0, false, false, false, 1, 2, false, 20},
        {"hidden in the open sheds 6", 20, 0, true, false, false, 1, 2, false, 14},
        {"trees x 0.9", 20, kHexTrees, false, false, false, 1, 2, false, 18},
        {"trees hidden x 0.75", 20, kHexTrees, true, false, false, 1, 2, false, 15},
        {"a wooden building as trees", 20, kHexWoodenBuilding, false, false, false, 1, 2, false, 18},
        {"dug in x 0.55", 20, 0, false, true, false, 1, 2, false, 11},
        {"a trench x 0.55", 20, kHexTrench, false, false, false, 1, 2, false, 11},
        {"dug in hidden x 0.33", 20, 0, true, true, false, 1, 2, false, 7},
        {"a stone building x 0.66", 20, kHexBuilding, false, false, false, 1, 2, false, 13},
        {"rough ground x 0.66", 20, kHexRough, false, false, false, 1, 2, false, 13},
        {"a stone building hidden x 0.5", 20, kHexBuilding, true, false, false, 1, 2, false, 10},
        {"carried: x 0.5, 10 off, accompanied, kept at 1", 20, 0, false, false, true, 1, 2, false, 1},
        {"out of contact: 5 on", 20, 0, false, false, false, 1, 0, false, 25},
        {"a broken side: 9 on and no turn rule", 20, 0, false, false, false, 1, 2, true, 30},
        {"every third turn x 0.9", 20, 0, false, false, false, 3, 2, false, 18},
        {"from turn 15 nothing off", 20, 0, false, false, false, 16, 2, false, 21},
        {"none stays none but for being alone", 0, 0, false, false, false, 1, 2, false, 1},
    };
    for (const Case& c : cases) {
        // A fresh battle for each row, since the rows change the hex, the side's state and the
        // unit's place.
        SetUp();
        UnitRecord& u = Squad(0, c.s);
        Hex(20, 20).flags = c.flags;
        gLoc[0].hidden = c.hidden;
        u.dugIn = c.dugIn;
        // Here 19 x 0.5 gives 9, and 10 off leaves -1. That is raised to 0 and then to 1, because
        // the unit began the pass suppressed.
        if (c.carried) {
            RemoveObject(0);
            u.carriedBy = 7;
        }
        // Turn 3 gives 20 x 0.9 = 18, less 1, plus 1. Turn 16 is neither a third turn nor below
        // 15, so only the lone point is left: 21.
        gScenario.turn = uint8_t(c.turn);
        u.hqLink = c.hqLink;
        // A broken side replaces the early turn's point off rather than adding to it: 20 + 9 + 1 =
        // 30.
        gSideBroken[0] = c.broken;
        RecoverSuppression(0);
        EXPECT_EQ(int(u.suppression), c.expected) << c.what;
    }
}

// A rating of 127 beats any draw on an early turn, which stays below 115: 20 - 1 - 1 + 1 = 19. The
// fire gives 20 - 1 + 15 + 1 = 35; it may also cost a man, but that leaves the suppression
// unchanged. The infantry row reaches 3 and is lifted to 10, since damage 6 exceeds its five men.
TEST_F(RecoveryTest, LeadersFortificationsFireLossesAndImmobileVehicles) {
    struct Case {
        const char* what;
        uint8_t unitClass, s, speed;
        int8_t rally;
        uint8_t smoke;
        uint16_t damage;
        int expected;
    } cases[] = {
        {"a leader who always rallies takes one more off", 1, 20, 10, 127, 0, 0, 19},
        {"a fortification x 0.36", 0, 20, 10, 0, 0, 0, 7},
        {"a burning hex: 15 on", 1, 20, 10, 0, kSmokeBurning, 0, 35},
        {"an immobile vehicle: 3 on", 13, 10, 0, 0, 0, 0, 13},
        {"infantry that lost more men than it has keeps 10", 1, 3, 10, 0, 0, 6, 10},
    };
    for (const Case& c : cases) {
        SetUp();
        UnitRecord& u = Squad(0, c.s);
        // Set after Squad, which makes every unit class 1.
        u.unitClass = c.unitClass;
        u.speed = c.speed;
        u.damage = c.damage;
        if (c.rally != 0) GiveLeader(0, c.rally);
        Hex(20, 20).smoke = c.smoke;
        RecoverSuppression(0);
        EXPECT_EQ(int(u.suppression), c.expected) << c.what;
    }
}

TEST_F(RecoveryTest, FriendsNearbyCalmOrUnsettleAUnit) {
    // A squad in good order 3 hexes off takes 2 off (20 is above 14 - 5 and above any d10 + 5).
    UnitRecord& u = Squad(0, 20);
    // The early turn takes the first point, leaving 19. That is still above the highest draw of
    // 14, so the result is 17 whatever the draw, with no lone point because the friend is company.
    Squad(1, 0, 23, 20);
    RecoverSuppression(0);
    EXPECT_EQ(int(u.suppression), 17);

    // A routed friend within 6 adds 1, and with nobody in good order the unit is alone.
    SetUp();
    UnitRecord& v = Squad(0, 20);
    UnitRecord& routed = Squad(1, 60, 22, 20);
    // Slot 0 recovers first, so it reads the status set here before slot 1 has its own recovery.
    // The sum is 20 - 1 + 1 for the routed friend + 1 for being alone.
    routed.status = kStatusRouted;
    RecoverSuppression(0);
    EXPECT_EQ(int(v.suppression), 21);

    // A vehicle is not unsettled by routed foot soldiers.
    SetUp();
    UnitRecord& tank = Squad(0, 20);
    tank.unitClass = 13;
    UnitRecord& foot = Squad(1, 60, 22, 20);
    // The tank skips this friend altogether, so it neither unsettles the tank nor keeps it
    // company: 20 - 1 + 1 = 20.
    foot.status = kStatusRouted;
    RecoverSuppression(0);
    EXPECT_EQ(int(tank.suppression), 20);

    // A carrier's passenger keeps it company and takes one off.
    SetUp();
    UnitRecord& carrier = Squad(0, 20);
    carrier.unitClass = 25;
    UnitRecord& rider = Squad(1, 0, -1, -1);
    // The link alone makes the rider company, as its distance is not looked at: 20 - 1 - 1 = 18
    // and no lone point.
    rider.carriedBy = 0;
    carrier.firstPassenger = 1;
    RecoverSuppression(0);
    EXPECT_EQ(int(carrier.suppression), 18);

    // A unit that had suppression keeps at least 1 even when its friends take it all.
    SetUp();
    UnitRecord& w = Squad(0, 1, 20, 20);
    Hex(20, 20).flags = kHexTrees;
    gLoc[0].hidden = 1;
    // The early turn already brings the sum to 0. The friend takes nothing more, since five men
    // are calmed only above 9, but it does prevent the lone point, so the floor of 1 is what
    // shows.
    Squad(1, 0, 21, 20);
    RecoverSuppression(0);
    EXPECT_EQ(int(w.suppression), 1);
}

TEST_F(RecoveryTest, StatusFollowsTheNewSuppressionAndDamagedAircraftHeadHome) {
    UnitRecord& u = Squad(0, 40);
    u.status = kStatusRouted;
    // At least 10 hexes away, so that neither unit is company for the other and the squad's 40
    // comes back as 40 - 1 + 1.
    UnitRecord& plane = Squad(1, 0, 30, 30);
    plane.unitClass = 60;
    plane.damage = 3;
    RecoverSuppression(0);
    EXPECT_EQ(int(u.suppression), 40);
    EXPECT_EQ(int(u.status), int(kStatusRouted)); // above (5 x 70 + 5) / 10
    // The second pass starts from the first one's results, with only this value changed: 12 - 1 +
    // 1 = 12.
    u.suppression = 12;
    RecoverSuppression(0);
    EXPECT_EQ(int(u.suppression), 12);
    EXPECT_EQ(int(u.status), int(kStatusPinned));
    EXPECT_EQ(int(plane.status), int(kStatusRetreating));
}

// Both waiting and gone are off the map; the reinforcement turn alone decides which of them is
// cleared.
TEST_F(RecoveryTest, OnlyTheSidesUnitsInPlayRecover) {
    UnitRecord& enemy = Squad(0, 20);
    enemy.side = 1;
    UnitRecord& waiting = Squad(1, 20);
    waiting.finished = 1;
    waiting.reinforceTurn = 3;
    UnitRecord& gone = Squad(2, 20);
    gone.finished = 1;
    RecoverSuppression(0);
    EXPECT_EQ(int(enemy.suppression), 20);
    EXPECT_EQ(int(waiting.suppression), 0) << "a waiting reinforcement loses its suppression";
    EXPECT_EQ(int(gone.suppression), 20);
}

// Crews need the crew entry of their nation's file.
class CrewRecoveryTest : public RecoveryTest {
  protected:
    // The folder member is constructed before SetUp runs, so it is there when the nation's file is
    // written. Tests that call SetUp again write the file anew.
    void SetUp() override {
        RecoveryTest::SetUp();
        auto img = BlankOobImage();
        PutOobWeapon(img.data(), 1, MakeWeapon("Pistol", 1, 2));
        OobUnitEntry crew = MakeUnit("Gun Crew", kClassCrew, 10, 1);
        crew.crew = 3;
        PutOobUnit(img.data(), kCrewEntry, crew);
        WriteNationFile(10, img);
    }
    TempGameFolder folder_;
    // Checking inUse leaves out the slot of a crew that has gone back aboard, and checking the
    // link leaves out the crews of other vehicles.
    static int CrewsOf(int16_t vehicle) {
        int n = 0;
        for (int16_t i = 0; i < gUnitCount; ++i)
            n += gUnit[i].inUse == 1 && gUnit[i].oobEntry == kCrewEntry && gUnit[i].crewLink == vehicle;
        return n;
    }
};

// A fortification is no exception to the immobile rule: retreating or routed, an immobile one
// always loses its crew (a routed one draws its one in six first); one that moves does not when it
// only retreats. Fortifications keep 0.36 of their suppression: at morale 40, 50 leaves 18
// (retreating) and 70 leaves 25 (routed).
TEST_F(CrewRecoveryTest, CrewsLeaveBrokenGunsAndImmobileUnitsButNotOnRiverWater) {
    // Suppression of 60 or 30 comes back unchanged (one off, one on), which leaves units routed or
    // retreating. No row depends on luck: the immobile routed fortification leaves whether or not
    // its one in six comes up. A routed fortification that moves would depend on the draw, so it
    // has no row.
    struct Case {
        const char* what;
        uint8_t unitClass, speed, suppression;
        int16_t terrain;
        bool leaves;
        uint8_t morale = 0; // 0: the fixture's
    } cases[] = {
        {"a routed gun", 6, 10, 60, 1, true},
        {"a retreating gun", 6, 10, 30, 1, false},
        {"an immobile retreating tank", 13, 0, 30, 1, true},
        {"a routed mobile tank", 13, 10, 60, 1, false},
        {"an immobile tank on river water", 13, 0, 30, 40, false},
        {"an immobile retreating fortification", kClassFortifications, 0, 50, 1, true, 40},
        {"an immobile routed fortification", kClassFortifications, 0, 70, 1, true, 40},
        {"a retreating fortification that moves", kClassFortifications, 10, 50, 1, false, 40},
    };
    for (const Case& c : cases) {
        SetUp();
        UnitRecord& u = PutUnit(0, 0, c.unitClass);
        u.speed = c.speed;
        u.suppression = c.suppression;
        if (c.morale) u.morale = c.morale;
        u.hqLink = 2;
        // On terrain 40 the crew must stay, though the same immobile tank on terrain 1 loses it.
        gTerId[HexIndex(20, 20)] = c.terrain;
        RecoverSuppression(0);
        EXPECT_EQ(CrewsOf(0), c.leaves ? 1 : 0) << c.what;
        EXPECT_EQ(u.status == kStatusAbandoned, c.leaves) << c.what;
    }
}

TEST_F(CrewRecoveryTest, ACrewLinkedBackReMansItsAbandonedVehicle) {
    UnitRecord& v = PutUnit(0, 0, 13);
    v.men = 4;
    // The vehicle holds slot 0, so it is visited before its crew. The remounted crew's slot is
    // then out of use and the pass skips it.
    const int16_t k = BailOutCrew(0, true, 0);
    ASSERT_GE(k, 0);
    gUnit[k].status = kStatusReady;
    RecoverSuppression(0);
    EXPECT_EQ(int(v.status), int(kStatusReady));
    EXPECT_EQ(int(v.men), 4);
    EXPECT_EQ(int(gUnit[k].inUse), 0);

    // A crew whose link points elsewhere leaves the vehicle abandoned.
    SetUp();
    UnitRecord& w = PutUnit(0, 0, 13);
    w.men = 4;
    const int16_t c = BailOutCrew(0, true, 0);
    ASSERT_GE(c, 0);
    gUnit[c].status = kStatusReady;
    // The vehicle still names this crew, but the crew now names slot 9, so CrewOf finds no match
    // and returns -1.
    gUnit[c].crewLink = 9;
    RecoverSuppression(0);
    EXPECT_EQ(int(w.status), int(kStatusAbandoned));
}

class SurrenderTest : public RecoveryTest {
  protected:
    // A routed squad of side 0 with an enemy squad in good order beside it (or further off).
    static void Pair(int enemyDistance = 1) {
        // Both units are put down again on each call, so a trial can follow one that ended in a
        // surrender. Experience and morale sum to 140, which 159 of the 300 draws in
        // CheckSurrenders exceed, adding 10 to the chance.
        UnitRecord& u = Squad(0, 60);
        u.status = kStatusRouted;
        u.experience = 70;
        u.morale = 70;
        PutUnit(1, 1, 1, int16_t(20 + enemyDistance), 20);
    }
    // The spread to expect in a measured share. At chance 60, p is 0.3111 and 20000 trials give
    // about 0.0033, so the allowed error of four spreads is about 0.013.
    static double Sigma(double p, int trials) { return std::sqrt(p * (1 - p) / trials); }
};

// Calls TrySurrender directly, so the chance reaches the draws as given. At chance 3 the odds are
// 0.51 x 0.04 = 0.0204.
TEST_F(SurrenderTest, ASurrenderAtChanceCHappensWithOddsOf51In100TimesCPlus1In100) {
    constexpr int kTrials = 20000;
    for (int chance : {3, 18, 60}) {
        int surrendered = 0;
        for (int t = 0; t < kTrials; ++t) {
            Pair();
            surrendered += TrySurrender(0, 1, int16_t(chance));
        }
        const double p = 0.51 * (chance + 1) / 100.0;
        EXPECT_NEAR(double(surrendered) / kTrials, p, 4 * Sigma(p, kTrials)) << chance;
    }
}

TEST_F(SurrenderTest, ASurrenderedUnitIsDestroyedAndShown) {
    Pair();
    gLoc[0].hidden = 1;
    TextCapture texts;
    int16_t result = 0;
    // At chance 100 the second draw cannot fail, so each try succeeds 51 times in 100 and fifty
    // misses in a row are practically impossible.
    for (int t = 0; t < 50 && result == 0; ++t)
        result = TrySurrender(0, 1, 100);
    ASSERT_EQ(result, 1);
    EXPECT_GE(int(gUnit[0].status), int(kStatusDestroyed));
    EXPECT_EQ(int(gUnit[0].men), 0);
    EXPECT_EQ(int(gLoc[0].hidden), 0);
    EXPECT_EQ(int(gLoc[0].shape1), int(kNoShape));
    EXPECT_TRUE(texts.Saw("Unit 0 SURRENDERS TO Unit 1!!!")) << texts.All();
}

// An undamaged unit beside a fit captor would surrender about 24 times in 500 trials, so a count
// of 0 shows that the rule holds. The charge is refused inside TrySurrender, the other captors
// already by CheckSurrenders.
TEST_F(SurrenderTest, NoSurrenderFromTwoHexesOrToAFlyerACaptorNotInGoodOrderOrACharge) {
    struct Case {
        const char* what;
        int distance;
        uint8_t captorClass, captorStatus;
    } cases[] = {
        {"an enemy two hexes off", 2, 1, kStatusReady},
        {"a flying captor", 1, 44, kStatusReady},
        {"a pinned captor", 1, 1, kStatusPinned},
        {"a demolition charge", 1, kClassDemolition, kStatusReady},
    };
    for (const Case& c : cases) {
        int surrendered = 0;
        for (int t = 0; t < 500; ++t) {
            Pair(c.distance);
            gUnit[1].unitClass = c.captorClass;
            // The rules read this flag and not the class, so it has to be set as well.
            gUnit[1].flying = c.captorClass == 44;
            gUnit[1].status = c.captorStatus;
            CheckSurrenders(0);
            surrendered += gUnit[0].status >= kStatusDestroyed;
        }
        EXPECT_EQ(surrendered, 0) << c.what;
    }
}

TEST_F(SurrenderTest, TheDrawingHooksAreAsTheyWereAfterTheSurrenders) {
    Pair();
    {
        TextCapture texts;
        const TextDrawHook before = gTextDrawHook;
        CheckSurrenders(0);
        EXPECT_EQ(gTextDrawHook, before) << "a hook installed before the pass stays";
    }
    // Without a capture in place the hooks must end up empty, so the pass may not leave one of its
    // own behind.
    CheckSurrenders(0);
    EXPECT_EQ(gTextDrawHook, nullptr);
    EXPECT_EQ(gFrameHook, nullptr);
}

TEST_F(SurrenderTest, ABrokenSideSurrendersSixTimesAsReadily) {
    // Experience and morale of 150 each leave no draw of 300 above them: the chance is 3 or 18, the
    // odds 51/100 x 4/100 or 51/100 x 19/100.
    constexpr int kTrials = 20000;
    for (bool broken : {false, true}) {
        int surrendered = 0;
        gSideBroken[0] = broken;
        for (int t = 0; t < kTrials; ++t) {
            Pair();
            // Set after Pair, which would put both back to 70 on each trial.
            gUnit[0].experience = gUnit[0].morale = 150;
            CheckSurrenders(0);
            surrendered += gUnit[0].status >= kStatusDestroyed;
        }
        const double p = 0.51 * (broken ? 19 : 4) / 100.0;
        EXPECT_NEAR(double(surrendered) / kTrials, p, 4 * Sigma(p, kTrials)) << broken;
    }
}

} // namespace
