// The game mode (gCampNum) with the user campaign's number and the PBEM campaign mark, and the
// phases (the scenario's phase byte) of a single battle and of a PBEM campaign, which the saved games
// and turn files carry.
#pragma once

#include <cstdint>

// Game modes (gCampNum).
enum : uint8_t {
    kModeSingleBattle = 0, // also every prepared scenario and tournament
    kModeGeneratedCampaign = 1,
    kModeUserCampaign = 3,
    kModeLongCampaign = 4,
    kModePbemCampaign = 5,
};
extern uint8_t gCampNum;
extern int16_t gUsrCampNum; // the user campaign's number in a user campaign game
inline constexpr int32_t kPbemCampaignMode = 333;
extern int32_t gPBEMMode; // kPbemCampaignMode in a PBEM campaign game, else 0

// Phases of a single battle, prepared scenario, PBEM battle or tournament.
enum : uint8_t {
    kPhaseNewBattle = 0,       // set-up and side 0's purchase
    kPhaseSide1Deploys = 1,    // two players at one machine: side 0 deploys
    kPhaseSide0Deploys = 2,
    kPhaseSide0Moves = 3,
    kPhaseSide1Moves = 4,
    kPhaseBattleScored = 5,    // over and scored, outside PBEM
    kPhaseSide1Purchase = 6,   // the first file of a PBEM battle: player 2 buys
    kPhaseForcesBought = 7,    // both forces bought, to be lined up at the start edges
    kPhasePbemEndedBySide1 = 8, // a PBEM battle over and scored (its last step side 1's, or the
    kPhasePbemEndedBySide0 = 9, // other's): loading the file shows the report
    kPhaseHotSeatSide1Deploys = 10,
    kPhaseTournamentStart = 222, // the first turn file of a tournament is still to be written
};

// Phases of a PBEM campaign.
enum : uint8_t {
    kPbemSetUpBattle = 0,    // player 1 sets up the next battle (a new campaign while not in one)
    kPbemPlayer1Deploys = 1, // player 1 deploys
    kPbemPlayer2Buys = 2,    // player 2 buys and deploys
    kPbemSide0Moves = 3,
    kPbemSide1Moves = 4,
    kPbemCampaignOver = 8,
    kPbemOpeningPurchase = 11, // player 2's opening purchase
    kPbemReportDue = 12,       // player 1's report and core update
    kPbemBattleOver = 13,      // the battle is over and not yet scored
};
