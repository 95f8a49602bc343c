// The PBEM campaign's driver: each run does the step of the player at this machine, saves the game
// file to the PBEM slot for the opponent and returns to the opening menu. The scenario's phase says
// where the campaign stands between runs.
#pragma once

#include <cstdint>
#include <string>

#include "game/battleui/security.h"
#include "game/common/gamemodes.h"


void RunPbemCampaign();

// The side's player sets a password on his security menu, asked again until it is not empty, in
// Basic security: player 1 when the campaign starts, player 2 before his opening purchase.
void RequirePbemPassword(int16_t side);

// Why a received game file cannot go on as the campaign stands (empty when it can): a phase, turn
// or in-campaign mark that no save of this driver writes.
std::string PbemCampaignFileProblem();

// The screens and battle steps a run calls; tests put doubles in their place.
struct PbemCampaignCalls {
    bool (*handOver)(int16_t side);
    void (*message)(int16_t message);
    bool (*setupScreen)();
    void (*securityMenu)(int16_t side);
    bool (*saveList)(bool pbem);
    bool (*purchase)(int16_t side);
    bool (*player2Purchase)();
    bool (*battlePurchase)(bool userCampaign);
    void (*chooseMissions)();
    void (*setUpLocation)();
    void (*generateMap)();
    void (*rebuild)(int16_t side);
    void (*placeSide)(int16_t side);
    void (*deployMenu)(int16_t side);
    bool (*ordersMenu)(int16_t side);
    void (*computerTurn)(int16_t side);
    void (*endSideTurn)(int16_t side);
    void (*planBombardment)(int16_t side);
    void (*scoreBattle)();
    void (*battleReport)();
    void (*summary)(bool finished);
    PbemSaveResult (*save)(int16_t side, int16_t force);
};
extern PbemCampaignCalls gPbemCalls;
// The real screens and steps.
PbemCampaignCalls DefaultPbemCampaignCalls();
