// A battle saved in the middle and loaded again plays on to the same end as the battle played
// through: the computer against itself (the player takes over for a turn to save), a human against
// the computer, and two humans at one machine. The save is the orders phase's: the save list, then
// back to the opening menu; the load is the opening menu's: the saved games list, the player
// control, the map objects rebuilt and the battle loop. Loading reseeds the random generator from
// the clock and rebuilds the type tables and map objects, so the battle played through does the
// same at the saved turn, with the same seed.
#include <gtest/gtest.h>

#include "game/forces/typetables.h"
#include "game/menus/savelists.h"
#include "game/setup/rebuild.h"
#include "game/setup/soak_fixture.h"

namespace {

using namespace soaktest;

constexpr int kSaveTurn = 3;
constexpr int16_t kSlot = 5;

class ResumeTest : public SoakBattle {
  protected:
    void CheckedTurn(int16_t side) override {
        SoakBattle::CheckedTurn(side);
        // The computer playing both sides hands the next turn's menu to the player, as its key does.
        if (side == 1 && gScenario.turn == kSaveTurn - 1 && choice_.players == Players::kComputers)
            gTakeOverRequested = 1;
    }
    bool OrdersMenu(int16_t side) override {
        gTurnEnded = 1;
        if (side != 0 || gScenario.turn != kSaveTurn || loadDone_) return true;
        loadDone_ = true;
        if (!saveNow_) {
            // The battle played through meets here what a load does to the state: the reseed, the
            // type tables and the map objects rebuilt.
            SeedRandom(LoadSeed());
            RebuildTypeTables(0);
            RebuildMapObjectsAfterLoad();
            return true;
        }
        saveNow_ = false;
        saved_ = true;
        SaveInRow(kSlot);
        SaveGameListScreen(false);
        return false; // back to the opening menu
    }

    // The whole battle, or the battle saved at the turn and loaded again; the final hash.
    uint64_t Play(const BattleChoice& c, bool save) {
        saveNow_ = save;
        saved_ = false;
        loadDone_ = false;
        if (!save) return PlayBattle(c);
        BeginBattle(c);
        PlayUntilSaved();
        EXPECT_TRUE(saved_) << c.Text() << ": the battle ended before its turn " << kSaveTurn;
        EXPECT_EQ(gScenario.phase, 3);
        EXPECT_EQ(gScenario.turn, kSaveTurn);
        Forget();
        EXPECT_TRUE(LoadSavedGameSlot(kSlot, false)) << c.Text();
        EXPECT_EQ(gScenario.phase, 3);
        EXPECT_EQ(gScenario.turn, kSaveTurn);
        ResumeLoaded(kSlot);
        PlayNewBattle();
        EXPECT_EQ(gScenario.phase, 5) << c.Text() << ": the loaded battle was not scored";
        return FinalStateHash();
    }
    // As PlayUntilReport, stopping where the orders phase left for the opening menu.
    void PlayUntilSaved() {
        const bool hotSeat = choice_.players == Players::kTwoHumans;
        if (hotSeat) SaveInRow(3);
        PlayNewBattle();
        for (int handOver = 0; handOver < 3 && hotSeat && !saved_ && gScenario.phase != 5; ++handOver) {
            Forget();
            EXPECT_TRUE(LoadSavedGameSlot(3, false)) << choice_.Text();
            ResumeLoaded(3);
            if (gScenario.phase == 6) SaveInRow(3);
            PlayNewBattle();
        }
    }

    void Check(Players players, uint32_t seed) {
        BattleChoice c = ChoiceFromSeed(seed, 40, 40);
        c.players = players;
        SCOPED_TRACE(c.Text());
        const uint64_t whole = Play(c, false);
        const int turns = sideTurns_;
        ASSERT_GT(gScenario.turn, kSaveTurn) << c.Text() << ": too short a battle to save in";
        const uint64_t resumed = Play(c, true);
        EXPECT_EQ(sideTurns_, turns) << c.Text() << ": another number of side turns after the load";
        EXPECT_EQ(whole, resumed) << c.Text() << ": the loaded battle ended in another state";
    }

    bool saveNow_ = false, saved_ = false, loadDone_ = false;
};

TEST_F(ResumeTest, ComputerAgainstComputer) {
    Check(Players::kComputers, 4);
}

TEST_F(ResumeTest, HumanAgainstComputer) {
    Check(Players::kHumanAndComputer, 5);
}

TEST_F(ResumeTest, TwoHumansAtOneMachine) {
    Check(Players::kTwoHumans, 6);
}

} // namespace
