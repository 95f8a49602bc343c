// The stored scenarios of the sample folder played as their briefings address the player: side 0 is
// the player's, side 1 the computer's, through the real battle loop from the scenario's save file.
// The player moves as the briefing says by handing the force to the computer with way-points: the
// British reconnaissance over the bridge at Elmsford into the village beyond it, the American
// companies up Hill 214 to its crest, and in the sample campaign the battle group through the farms to
// the villages on the Varn's near bank and the assault up Kessel Ridge; at Varn, and at the bridge of
// the campaign's second battle, the player holds and gives no orders. The player meets the enemy by
// the fourth turn: an enemy unit is in the player's sight.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "game/ai/waypoints.h"
#include "game/common/gamestate.h"
#include "game/files/saveblock.h"
#include "game/setup/rebuild.h"
#include "game/setup/soak_fixture.h"
#include "game/turn/reinforcements.h"

namespace {

struct Stored {
    int16_t kind; // a stored scenario, or a battle of the sample user campaign
    int16_t slot, index;
    const char* name;
    bool advance; // the player heads for the objectives, the main one first; else holds
    int byTurn;   // the enemy is seen by the end of this turn
};

class SampleContact : public soaktest::SoakBattle, public ::testing::WithParamInterface<Stored> {
  protected:
    void SetUp() override {
        SoakBattle::SetUp();
        for (const char* step : {"folders", "names", "saves", "campaign"})
            ASSERT_TRUE(sample::RunStep(folder.Path(), step));
        ForgetOobCache();
    }

    // The player's orders: every formation handed to the computer with the briefing's route.
    bool OrdersMenu(int16_t side) override {
        gTurnEnded = 1;
        if (side != 0 || routed_) return true;
        routed_ = true;
        const Stored& k = GetParam();
        for (int16_t f = 0; f < kFormationSlots; ++f) {
            if (gForm[f].inUse != 1 || gForm[f].side != 0 || !k.advance) continue;
            ClearWayPoints(f);
            // The objectives' own hexes (the rings round them are worth less), in their order.
            int slot = 0;
            for (int v = 0; v < kVictoryHexes; ++v)
                if (gScenario.vhValue[v] >= 150) SetWayPoint(f, slot++, gScenario.vhX[v], gScenario.vhY[v]);
            gFormCon[f] = 1;
        }
        return true;
    }

    void CheckedTurn(int16_t side) override {
        const int turn = gScenario.turn;
        SoakBattle::CheckedTurn(side);
        if (turn > GetParam().byTurn) return;
        // The enemy the player sees after each side's turn, and the shots of each side so far.
        int seen = 0;
        for (int16_t u = 0; u < kUnitSlots; ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].side == 1 && gUnit[u].men > 0 && gLoc[u].x >= 0 &&
                gLoc[u].hidden == 0)
                ++seen;
        if (seen > 0 && firstSeen_ < 0) firstSeen_ = turn;
        const int shots = activity_.Turns().empty() ? 0 : activity_.Turns().back().shots;
        log_ += "turn " + std::to_string(turn) + " side " + std::to_string(side) + ": enemy seen " +
                std::to_string(seen) + ", shots " + std::to_string(shots) + "\n";
        if (turn >= GetParam().byTurn && side == 1) gScenario.length = uint8_t(turn);
    }

    bool routed_ = false;
    int firstSeen_ = -1;
    std::string log_; // the enemy seen and the shots fired, side's turn by side's turn
};

TEST_P(SampleContact, TheEnemyIsMetByTheFourthTurn) {
    const Stored& k = GetParam();
    choice_ = {};
    Forget();
    invariants_.Start();
    activity_.Start();
    gNoBattleReport = 1; // the battle is cut short: no report
    ASSERT_TRUE(ReadSaveFile(k.kind, k.slot, k.index, nullptr)) << k.name;
    // As the opening menu starts a stored scenario: player 1 human, player 2 the computer.
    gCompSide = 1;
    gComputerPlayer[0] = 0;
    gComputerPlayer[1] = 1;
    gScenario.keepCore = 1;
    RebuildMapObjectsAfterLoad();
    WithdrawReinforcements();
    SeedRandom(uint32_t(7 + k.slot + 3 * k.index));
    PlayNewBattle();
    EXPECT_GE(sideTurns_, 2);
    EXPECT_GE(firstSeen_, 1) << k.name << ": the player never saw the enemy in " << k.byTurn << " turns\n"
                             << log_;
    std::cout << k.name << "\n" << log_;
}

INSTANTIATE_TEST_SUITE_P(Sample, SampleContact,
                         ::testing::Values(Stored{kSaveScenario, 0, 0, "Elmsford", true, 4},
                                           Stored{kSaveScenario, 1, 0, "Hill214", true, 4},
                                           Stored{kSaveScenario, 2, 0, "Varn", false, 4},
                                           Stored{kSaveCampaignBattle, 0, 0, "AdvanceToTheVarn", true, 4},
                                           Stored{kSaveCampaignBattle, 0, 1, "HoldTheVarnBridge", false, 4},
                                           Stored{kSaveCampaignBattle, 0, 2, "KesselRidge", true, 4}),
                         [](const ::testing::TestParamInfo<Stored>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
