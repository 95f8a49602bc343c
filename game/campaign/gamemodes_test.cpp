/*
 * Checks CampaignStateProblem with a table of small changes to a playable game. For each row
 * PlayableState rebuilds the globals for the row's mode, the row's function spoils them, and the
 * returned text is compared with the expected one. Because the state is rebuilt each time, the
 * rows do not depend on their order. Many rows come in pairs, one at the last accepted value and
 * one just past it.
 */
#include "game/campaign/gamemodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/battleui/security.h"
#include "game/common/gamemodes.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"

namespace {

// A campaign game as the drivers save one: mode, in campaign, a battle under way.
void PlayableState(uint8_t mode) {
    // Clears what an earlier row left in the scenario; the mode is a separate global and is set
    // next.
    ClearScenario();
    gCampNum = mode;
    ScenarioRecord& s = gScenario;
    s.setupDone = 1;
    // Phase 3 is valid both in the PBEM list and in the 0 to 5 range of the other modes, so one
    // base state serves all four.
    s.phase = 3;
    s.turn = 7;
    s.length = 20;
    s.nation[0] = 7;
    s.nation[1] = 11;
    s.mission[0] = kMissionAdvance;
    s.mission[1] = kMissionDelay;
    s.campaignNations[0] = 7;
    s.campaignNations[1] = 11;
    s.campaignNations[2] = s.campaignNations[3] = 12;
    // Only mode 3 has its slot and node tested, but they are filled in for every mode to keep a
    // single base state.
    s.userCampaign = 4;
    s.campaignBattle = 12;
    // A core unit in the core formation, a support formation beside it.
    std::memset(gForm, 0, sizeof gForm);
    // Without these clears, a unit moved or a formation stage changed by one row would spoil the
    // rows after it.
    std::memset(gUnit, 0, sizeof gUnit);
    gForm[0].inUse = gForm[1].inUse = 1;
    gForm[0].campaignMode = 1;
    // A support formation is allowed by itself; it is refused only when a core unit stands in it.
    gForm[1].campaignMode = 2;
    // A slot other than 0 shows that the message reports the unit's own index, here 3.
    gUnit[3].inUse = 1;
    gUnit[3].campaignCore = 1;
    gUnit[3].formation = 0;
}

TEST(CampaignState, APlayableGameOfEachModeAndTheImpossibleOnesRefused) {
    struct Case {
        const char* what;
        uint8_t mode;
        // Runs after the base state is built, so it changes only the fields the row is about.
        std::function<void()> spoil;
        const char* problem; // empty: playable
    };
    // A reference, not a copy: the functions in the table must write to the same gScenario that
    // the check reads.
    ScenarioRecord& s = gScenario;
    const Case cases[] = {
        {"a generated campaign", 1, [] {}, ""},
        {"a user campaign", 3, [] {}, ""},
        {"a long campaign", 4, [] {}, ""},
        {"a PBEM campaign", 5, [] {}, ""},
        {"mode 0 in a campaign", 0, [] {}, "Saved campaign refused: game mode 0"},
        {"mode 2", 2, [] {}, "Saved campaign refused: game mode 2"},
        {"mode 6", 6, [] {}, "Saved campaign refused: game mode 6"},
        {"a campaign mark of 3", 1, [&s] { s.setupDone = 3; }, "Saved campaign refused: campaign mark 3"},
        {"the PBEM set-up's mark", 5, [&s] { s.setupDone = 5; }, ""},
        {"...only in a PBEM campaign", 1, [&s] { s.setupDone = 5; },
         "Saved campaign refused: campaign mark 5"},
        {"after the battle", 1, [&s] { s.phase = 5; }, ""},
        {"phase 6", 4, [&s] { s.phase = 6; }, "Saved campaign refused: phase 6"},
        {"PBEM phase 13", 5, [&s] { s.phase = 13; }, ""},
        {"PBEM phase 8", 5, [&s] { s.phase = 8; }, ""},
        {"PBEM phase 9", 5, [&s] { s.phase = 9; }, "Saved campaign refused: phase 9"},
        {"PBEM phase 5", 5, [&s] { s.phase = 5; }, "Saved campaign refused: phase 5"},
        {"one turn past the length", 1, [&s] { s.turn = 21; }, ""},
        {"two turns past", 1, [&s] { s.turn = 22; }, "Saved campaign refused: turn 22"},
        {"a battle left through EXIT GAME", 3, [&s] { s.turn = 99; }, ""},
        {"turn 100", 3, [&s] { s.turn = 100; }, "Saved campaign refused: turn 100"},
        {"an open length", 1,
         [&s] {
             // Length 0 turns off the comparison with the length. With the base length of 20, turn
             // 60 would be refused, as the limit there is 21.
             s.length = 0;
             s.turn = 60;
         },
         ""},
        {"battle node 998", 3, [&s] { s.campaignBattle = 998; }, ""},
        {"battle node 999 before the battle", 3, [&s] { s.campaignBattle = 999; },
         "Saved campaign refused: battle node 999"},
        {"the campaign's end node after the battle", 3,
         [&s] {
             // Phase 5 raises the highest node from 998 to 1000, so the end node passes here
             // though 999 is refused in phase 3.
             s.phase = 5;
             s.campaignBattle = 1000;
         },
         ""},
        {"beyond it", 3,
         [&s] {
             // One node past the raised limit, which shows that phase 5 moves the bound and does
             // not remove it.
             s.phase = 5;
             s.campaignBattle = 1001;
         },
         "Saved campaign refused: battle node 1001"},
        {"campaign slot 1001", 3, [&s] { s.userCampaign = 1001; }, "Saved campaign refused: campaign 1001"},
        {"nation 100", 1, [&s] { s.nation[1] = 100; }, "Saved campaign refused: nation 100"},
        {"mission 4", 4, [&s] { s.mission[0] = 4; }, "Saved campaign refused: mission 4"},
        {"an opponent nation of 200", 1, [&s] { s.campaignNations[3] = 200; },
         "Saved campaign refused: nation 200"},
        {"...only the low byte counts", 1, [&s] { s.campaignNations[3] = 0x0C0C; }, ""},
        {"...which a user campaign does not read", 3, [&s] { s.campaignNations[3] = 200; }, ""},
        {"a formation of a stage no purchase writes", 1, [] { gForm[1].campaignMode = 3; },
         "Saved campaign refused: formation stage 3"},
        {"a core unit in a support formation", 4, [] { gUnit[3].formation = 1; },
         "Saved campaign refused: core unit in a support formation, unit 3"},
        {"...a unit of the support formation that is not core", 4,
         [] {
             // The same move as in the row above, but with the core mark cleared, so the core unit
             // test skips unit 3.
             gUnit[3].formation = 1;
             gUnit[3].campaignCore = 0;
         },
         ""},
    };
    for (const Case& c : cases) {
        PlayableState(c.mode);
        c.spoil();
        // Compares the whole text, so both the reason and its number must match; an empty text
        // means playable. A failed row is named by its description and the rest still run.
        EXPECT_EQ(CampaignStateProblem(), c.problem) << c.what;
    }
    // Only the mode is put back; the scenario, formations and units keep the last row's values.
    gCampNum = 0;
}

} // namespace
