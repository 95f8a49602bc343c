// Reinforcements: the deployment screen's entry, withdrawal at the battle start, arrival by turn and
// chance at the entry hex with the carried chain, and the announcements.
#include "game/turn/reinforcements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/shell/screenkit_fixture.h"
#include "game/turn/endturn_fixture.h"

namespace {

using namespace endturntest;
namespace sc = winsys::scripted;

class ReinforcementsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEndTurnBattle();
        gForm[2].inUse = 1;
        gForm[2].side = 0;
        gForm[2].designator = 1; // "B"
        // A value other than 0, so a test can tell whether an arrival released the formation.
        gForm[2].reactionTurn = 99;
    }
    // A waiting reinforcement of side 0 due on the turn with the chance, entering at (x, y).
    static UnitRecord& Waiting(int16_t i, uint8_t turn, uint8_t chance = 100, uint8_t x = 12,
                               uint8_t y = 15) {
        // The unit starts off the map at (-1, -1), finished and hidden, which is the state
        // WithdrawReinforcements leaves behind.
        UnitRecord& u = PutUnit(i, 0, 13, -1, -1);
        u.reinforceTurn = turn;
        u.reinforceChance = chance;
        u.entryX = x;
        u.entryY = y;
        u.finished = 1;
        u.formation = 2;
        u.formationSlot = 3;
        gLoc[i].hidden = 1;
        return u;
    }
    // Carrier i carries the chain first, first + 1, ..., first + n - 1.
    static void Chain(int16_t carrier, int16_t first, int n) {
        // c trails one unit behind p, so each unit is linked to the one before it in both
        // directions. Units already in use keep their records, apart from the links and the
        // formation, which lets a test prepare them first.
        int16_t c = carrier;
        for (int16_t p = first; p < first + n; ++p) {
            if (!gUnit[p].inUse) PutUnit(p, gUnit[carrier].side, 1, -1, -1);
            gUnit[c].firstPassenger = p;
            gUnit[p].carriedBy = c;
            gUnit[p].firstPassenger = -1;
            gUnit[p].formation = 2;
            c = p;
        }
    }
};

// The first call comes a turn early and must change nothing. In the message, "B" comes from the
// formation's designator and 3 from the unit's slot in it.
TEST_F(ReinforcementsTest, AReinforcementArrivesOnItsTurnAtItsEntryHexAndIsAnnounced) {
    UnitRecord& u = Waiting(0, 3);
    gScenario.turn = 2;
    ArriveReinforcements(0);
    EXPECT_EQ(int(u.reinforceTurn), 3);
    EXPECT_EQ(int(gLoc[0].x), -1);
    gScenario.turn = 3;
    TextCapture texts;
    ArriveReinforcements(0);
    EXPECT_EQ(int(u.reinforceTurn), 0);
    EXPECT_EQ(int(gLoc[0].x), 12);
    EXPECT_EQ(int(gLoc[0].y), 15);
    EXPECT_EQ(int(u.finished), 0);
    EXPECT_EQ(int(gLoc[0].hidden), 1);
    EXPECT_EQ(int(gForm[2].reactionTurn), 0);
    EXPECT_TRUE(texts.Saw("Reinforcement unit B3> Unit 0 arrives at 12,15")) << texts.All();
    EXPECT_EQ(int(u.reinforceChance), 100) << "the chance and entry hex stay in the record";
}

TEST_F(ReinforcementsTest, ArrivalsThatAreNotAnnouncedOrLeaveTheFormationAsItIs) {
    // The computer's own arrive without a message; off-map support stays off the map; a kept
    // scenario leaves the formation's reaction turn.
    gCompSide = 0;
    // With keepCore set, the arrival skips ReleaseFormation, so the 99 from SetUp must survive.
    gScenario.keepCore = 1;
    UnitRecord& u = Waiting(0, 1);
    {
        TextCapture texts;
        ArriveReinforcements(0);
        EXPECT_EQ(texts.All(), "");
    }
    EXPECT_EQ(int(gLoc[0].x), 12);
    EXPECT_EQ(int(gForm[2].reactionTurn), 99);
    gCompSide = 2;
    // Unit 0 has already arrived and has turn 0, so the second call has just the battery to bring
    // in and announce.
    UnitRecord& battery = Waiting(1, 1);
    battery.offMap = 1;
    TextCapture texts;
    ArriveReinforcements(0);
    EXPECT_EQ(int(battery.reinforceTurn), 0);
    EXPECT_EQ(int(gLoc[1].x), -1);
    EXPECT_TRUE(texts.Saw("OFF MAP Reinforcement unit B3> Unit 1 arrives")) << texts.All();
    EXPECT_EQ(int(u.reinforceTurn), 0);
    // Nothing arrives while the scenario editor runs.
    Waiting(2, 1);
    // The early return must leave the waiting turn at 1, not merely keep the unit from being
    // placed.
    gEditorMode = 1;
    ArriveReinforcements(0);
    EXPECT_EQ(int(gUnit[2].reinforceTurn), 1);
    // A unit destroyed while it waited off the map never comes in as a wreck.
    gEditorMode = 0;
    // The unit is due with a chance of 100, so its status is what holds it back.
    UnitRecord& lost = Waiting(3, 1);
    lost.status = kStatusDestroyed;
    {
        TextCapture quiet;
        ArriveReinforcements(0);
        EXPECT_FALSE(quiet.Saw("Unit 3 arrives")) << quiet.All();
    }
    EXPECT_EQ(int(gLoc[3].x), -1);
}

TEST_F(ReinforcementsTest, ATenPerCentReinforcementArrivesOnceInTenTurns) {
    constexpr int kTrials = 5000;
    int arrived = 0;
    // Arrivals of the computer's side skip the announcement, and with it the delay, which matters
    // over 5000 trials.
    gCompSide = 0;
    for (int t = 0; t < kTrials; ++t) {
        // An earlier trial may have put the unit on the map, so it is taken off before its record
        // is set up again.
        RemoveObject(0);
        UnitRecord& u = Waiting(0, 1, 10);
        ArriveReinforcements(0);
        arrived += u.reinforceTurn == 0;
    }
    // The tolerance is four standard deviations of the observed share: sqrt(0.1 * 0.9 / 5000) is
    // about 0.0042, so shares from about 0.083 to 0.117 pass.
    EXPECT_NEAR(double(arrived) / kTrials, 0.1, 4 * std::sqrt(0.1 * 0.9 / kTrials));
}

TEST_F(ReinforcementsTest, PassengersComeInWithTheirCarrierAndNeverAlone) {
    UnitRecord& truck = Waiting(0, 1);
    Chain(0, 1, 2);
    for (int16_t p : {1, 2}) {
        gUnit[p].reinforceTurn = 1;
        gUnit[p].finished = 1;
        // Cleared so that the hidden flag set on the first passenger shows as a change.
        gLoc[p].hidden = 0;
    }
    gForm[2].reactionTurn = 99;
    gScenario.keepCore = 1; // only the passengers' rule touches the formation
    ArriveReinforcements(0);
    EXPECT_EQ(int(truck.reinforceTurn), 0);
    for (int16_t p : {1, 2}) {
        EXPECT_EQ(int(gUnit[p].reinforceTurn), 0) << p;
        EXPECT_EQ(int(gUnit[p].finished), 0) << p;
    }
    EXPECT_EQ(int(gLoc[1].hidden), 1) << "the first passenger comes in hidden";
    EXPECT_EQ(int(gForm[2].reactionTurn), 0) << "a further passenger frees its formation";
    // A carried reinforcement whose carrier is not due stays aboard and waits.
    SetUp();
    // The carrier waits for turn 9 while its passenger is due on turn 1. The passenger's own turn
    // would let it in, so this checks that the arrival scan passes over carried units.
    Waiting(0, 9);
    Waiting(1, 1).carriedBy = 0;
    gUnit[0].firstPassenger = 1;
    ArriveReinforcements(0);
    EXPECT_EQ(int(gUnit[1].reinforceTurn), 1);
}

TEST_F(ReinforcementsTest, EntryHexesFromAFileAreHeldToTheInnerMap) {
    struct Case {
        uint8_t x, y;
        // The test map is 40 by 40, which makes 1 to 38 the inner range. 39 is a real hex but lies
        // on the edge, so it moves in to 38, and (5, 6) passes unchanged.
        int16_t atX, atY;
    } cases[] = {{0, 255, 1, 38}, {200, 0, 38, 1}, {39, 39, 38, 38}, {5, 6, 5, 6}};
    for (const Case& c : cases) {
        SetUp();
        gCompSide = 0;
        Waiting(0, 1, 100, c.x, c.y);
        ArriveReinforcements(0);
        EXPECT_EQ(int(gLoc[0].x), c.atX) << int(c.x) << "," << int(c.y);
        EXPECT_EQ(int(gLoc[0].y), c.atY) << int(c.x) << "," << int(c.y);
    }
}

// The limit counts passengers and not the carrier, so units 1 to 13 get the turn and 14 to 20 keep
// 0.
TEST_F(ReinforcementsTest, ChainWalksStopAfterThirteenUnits) {
    PutUnit(0, 0, 25, 10, 10);
    Chain(0, 1, 20);
    SetChainReinforcementTurn(0, 7);
    for (int16_t p = 1; p <= 20; ++p)
        EXPECT_EQ(int(gUnit[p].reinforceTurn), p <= 13 ? 7 : 0) << p;
    // A chain a damaged file has closed into a ring ends too.
    SetUp();
    PutUnit(0, 0, 25, 10, 10);
    Chain(0, 1, 3);
    // The links now run 1, 2, 3 and back to 1. Thirteen steps make four laps and one more unit, so
    // both walks reach all three passengers; the first writes 4, the second clears it, and the sum
    // of 0 shows that both came to an end.
    gUnit[3].firstPassenger = 1;
    SetChainReinforcementTurn(0, 4);
    BringInPassengers(0);
    EXPECT_EQ(int(gUnit[1].reinforceTurn) + gUnit[2].reinforceTurn + gUnit[3].reinforceTurn, 0);
}

TEST_F(ReinforcementsTest, TheBattleStartTakesReinforcementsAndOffMapUnitsOffTheMap) {
    UnitRecord& u = PutUnit(0, 0, 25, 10, 10);
    u.reinforceTurn = 4;
    u.dugIn = 1;
    Chain(0, 1, 2);
    // The battery has no reinforcement turn, so its offMap flag alone must take it off the map.
    // Unit 4 has neither and must stay where it is.
    UnitRecord& battery = PutUnit(3, 0, 10, 11, 11);
    battery.offMap = 1;
    UnitRecord& stays = PutUnit(4, 0, 13, 12, 12);
    WithdrawReinforcements();
    EXPECT_EQ(int(gLoc[0].x), -1);
    EXPECT_EQ(int(u.finished), 1);
    EXPECT_EQ(int(u.dugIn), 0);
    EXPECT_EQ(int(gLoc[0].hidden), 1);
    // Chain leaves the passengers' turns at 0 and the test sets the carrier's field directly, so
    // this 4 can come only from the withdrawal itself.
    EXPECT_EQ(int(gUnit[1].reinforceTurn), 4);
    EXPECT_EQ(int(gUnit[2].reinforceTurn), 4);
    EXPECT_EQ(int(gLoc[3].x), -1);
    EXPECT_EQ(int(gLoc[4].x), 12);
    EXPECT_EQ(int(stays.finished), 0);
}

TEST_F(ReinforcementsTest, LoadedVehiclesOnTheMapSetTheirPassengersDown) {
    // Four loaded trucks differ in one respect each: this one is free to unload, unit 2 waits as a
    // reinforcement, unit 4 has auxStatus 2, and unit 6 belongs to the other side. Only the first
    // may lose its passenger.
    PutUnit(0, 0, 27, 10, 10);
    Chain(0, 1, 1);
    UnitRecord& waiting = PutUnit(2, 0, 27, 12, 12);
    waiting.reinforceTurn = 3;
    Chain(2, 3, 1);
    UnitRecord& fixed = PutUnit(4, 0, 27, 14, 14);
    fixed.auxStatus = 2;
    Chain(4, 5, 1);
    UnitRecord& enemy = PutUnit(6, 1, 27, 16, 16);
    Chain(6, 7, 1);
    UnloadAllTransports(0);
    EXPECT_EQ(int(gUnit[1].carriedBy), -1);
    EXPECT_EQ(int(gLoc[1].x), 10);
    EXPECT_EQ(int(gUnit[3].carriedBy), 2);
    EXPECT_EQ(int(gUnit[5].carriedBy), 4);
    EXPECT_EQ(int(gUnit[7].carriedBy), 6);
    EXPECT_EQ(int(enemy.firstPassenger), 7);
}

// The deployment screen's prompts, answered as a player types.
class ReinforcementEntryTest : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ResetEndTurnBattle();
        // The truck's hex (14, 9) is what the entry should record, and its passenger shows whether
        // the turn goes down the chain.
        PutUnit(0, 0, 25, 14, 9);
        PutUnit(1, 0, 1, -1, -1).carriedBy = 0;
        gUnit[0].firstPassenger = 1;
    }
    // The keys go in one at a time with a wait after each, and Return closes the prompt.
    static void Answer(const std::string& text) {
        for (char c : text) {
            sc::TypeText(std::string(1, c));
            sc::Wait(20);
        }
        sc::Key(winsys::VK_RETURN);
        sc::Wait(20);
    }
    static void Escape() {
        sc::Key(winsys::VK_ESCAPE);
        sc::Wait(20);
    }
};

TEST_F(ReinforcementEntryTest, TheTurnAndTheChanceAsTyped) {
    // 75 is cut to 50. Chances of 5 and 150 fall outside the range and give 100, as does Escape at
    // the second prompt. A turn of 0 and Escape at the first prompt both clear everything.
    struct Case {
        const char* turn; // nullptr: Escape
        const char* chance;
        int turnAfter, chanceAfter;
    } cases[] = {
        {"3", "60", 3, 60},     {"75", "10", 50, 10}, {"4", "5", 4, 100},       {"4", "150", 4, 100},
        {"4", nullptr, 4, 100}, {"0", nullptr, 0, 0}, {nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        UnitRecord& u = gUnit[0];
        // The starting values 9 and 33 match no expected result, so a field left unwritten fails
        // the check.
        u.reinforceTurn = 9;
        u.reinforceChance = 33;
        gUnit[1].reinforceTurn = 9;
        if (c.turn)
            Answer(c.turn);
        else
            Escape();
        // The second prompt appears only after a turn of 1 or more. A chance scripted for a
        // cleared turn would stay unread and spill into the next case.
        if (c.turn && c.turnAfter > 0) {
            if (c.chance)
                Answer(c.chance);
            else
                Escape();
        }
        // The answers are scripted before this call because it does not return until its prompts
        // are done.
        SetReinforcementData(0);
        EXPECT_EQ(int(u.reinforceTurn), c.turnAfter) << (c.turn ? c.turn : "Esc");
        EXPECT_EQ(int(u.reinforceChance), c.chanceAfter) << (c.turn ? c.turn : "Esc");
        EXPECT_EQ(int(gUnit[1].reinforceTurn), c.turnAfter) << "the passenger waits with it";
        // Clearing the turn must wipe the entry hex too, although the function stores the hex
        // before it asks anything.
        EXPECT_EQ(int(u.entryX), c.turnAfter ? 14 : 0);
        EXPECT_EQ(int(u.entryY), c.turnAfter ? 9 : 0);
    }
}

} // namespace
