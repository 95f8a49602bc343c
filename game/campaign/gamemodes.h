// The game modes and the purchase stages, how the opening menu starts a mode and resumes a loaded
// campaign game, and the test that refuses a loaded campaign game whose state no driver can play.
#pragma once

#include <cstdint>
#include <string>

#include "game/common/gamemodes.h"

// Purchase stages (gCamp).
enum : int16_t {
    kStageNone = 0,
    kStageCore = 1,    // units bought now become core units
    kStageSupport = 2, // support units before a later campaign battle
};

// What every redraw of the opening menu does to the mode: no mode, no stage, no prepared or
// user-campaign battle and no user campaign record.
void ResetGameMode();
// GENERATE (mode 1) and PBEM CAMPAIGN (mode 5): a new campaign at stage 1, the preferences read
// again, then the mode's driver.
void StartCampaignMode(uint8_t mode);
// START on the campaign list: a new user campaign from the slot; the stage is 0 afterwards.
void StartUserCampaign(int16_t slot);
// The driver of the loaded game's mode: generated, long, user (the game's campaign number) or
// PBEM; any other mode runs nothing.
void DispatchCampaignMode();
// The generated and long campaign drivers these start; tests of the menu put their own here.
extern void (*gGeneratedCampaignDriver)();
extern void (*gLongCampaignDriver)();

// Why the loaded game's campaign state cannot be played (empty when it can): its mode, its phase
// for the mode, the in-campaign mark, the turn against the length, the user campaign's battle,
// the nations and the missions.
std::string CampaignStateProblem();
// The user campaign driver the menu's START and a loaded user campaign game run; tests put their
// own here.
extern void (*gRunUserCampaignCall)(int16_t slot);
