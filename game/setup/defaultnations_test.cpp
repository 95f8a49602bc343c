// The nations the set-up screens offer before the player changes anything, at the dates they offer
// them, and Norway, whose battles the location picker places in its own mountains and along the
// Swedish and Finnish borders, fought in a generated battle with the sample game folder's orders of
// battle: the computer buys both forces through the real battle loop, and at the first turn each
// side holds units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/forces/formations.h"
#include "game/setup/soak_fixture.h"

namespace {

using namespace soaktest;

class DefaultNations : public SoakBattle {
  protected:
    // At the first side's turn of the battle: each side's units, then the battle is ended there.
    void CheckedTurn(int16_t side) override {
        if (atFirstTurn_[0] < 0) {
            turn_ = gScenario.turn;
            atFirstTurn_[0] = CountUnits(0);
            atFirstTurn_[1] = CountUnits(1);
        }
        SoakBattle::CheckedTurn(side);
        gScenario.turn = 99;
    }
    // The set-up screen comes back only after a side bought nothing; the player then leaves it.
    void SetUpScreen() override {
        SoakBattle::SetUpScreen();
        if (++setUps_ > 1) {
            ADD_FAILURE() << choice_.Text() << ": a side bought nothing and the set-up screen came back";
            gStopFlag = 1;
        }
    }
    struct Pairing {
        const char* offered;
        uint8_t nation0, nation1, month, year;
    };
    // Each pairing as a meeting engagement and with player 1 assaulting, on a small map.
    void PlayFirstTurns(const std::vector<Pairing>& pairings, uint32_t seed) {
        for (const Pairing& p : pairings) {
            for (int missions : {2, 4}) {
                BattleChoice c;
                c.seed = seed++;
                c.nation[0] = p.nation0;
                c.nation[1] = p.nation1;
                c.month = p.month;
                c.year = p.year;
                c.missions = missions;
                c.width = c.height = 30;
                SCOPED_TRACE(std::string(p.offered) + ": " + c.Text());
                atFirstTurn_[0] = atFirstTurn_[1] = -1;
                turn_ = -1;
                setUps_ = 0;
                PlayBattle(c);
                EXPECT_EQ(turn_, 1);
                EXPECT_GT(atFirstTurn_[0], 1) << "player 1 bought a force beside its headquarters";
                EXPECT_GT(atFirstTurn_[1], 1) << "player 2 bought a force beside its headquarters";
            }
        }
    }
    int atFirstTurn_[2] = {-1, -1};
    int turn_ = -1;
    int setUps_ = 0;
};

TEST_F(DefaultNations, EveryDefaultPairingBuysBothForcesForTheFirstTurn) {
    PlayFirstTurns(
        {
            // The battle set-up screen: the game's own settings, and the control panel's factory ones.
            {"battle set-up", 7, 11, 5, 70},
            {"control panel battle pairing", 12, 11, 6, 67},
            // The generated campaign: player 1 against each of the three opponents it draws from, at
            // the campaign's start and end.
            {"campaign, player 2", 11, 7, 4, 76},
            {"campaign, player 3", 11, 12, 4, 76},
            {"campaign, player 4", 11, 30, 4, 76},
            {"campaign, player 4 at the end", 11, 30, 9, 76},
            // The PBEM campaign's two players.
            {"PBEM campaign", 7, 11, 5, 74},
        },
        1);
}

// Norway against its neighbour Russia: Norway as player 1 and as player 2, at least once in each era
// of its purchase lists, two of the dates in winter.
TEST_F(DefaultNations, NorwayAgainstRussiaBuysBothForcesInEveryEra) {
    PlayFirstTurns(
        {
            {"Norway, 1950", 29, 11, 6, 50},
            {"Norway, 1968, second", 11, 29, 1, 68},
            {"Norway, 1985", 29, 11, 9, 85},
            {"Norway, 2005, second", 11, 29, 2, 105},
            {"Norway, 2018", 29, 11, 7, 118},
        },
        101);
}

} // namespace
