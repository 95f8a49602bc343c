// Carrying the core force from one campaign battle to the next: the reset after a battle, the
// refill of every core unit from its type, and the purchases before the next battle (the player's
// support points and the computer's fresh force).
#pragma once

#include <cstdint>

// After a battle: the core off the map with its battle state cleared, destroyed crews dropped, the
// support and enemy formations dissolved and the battle's wrecks and markers gone.
void ResetCoreForce();
// Every core unit of side 0 refilled (ResupplyUnit) and no longer dug in.
void ResupplyCoreForce();
// Ammunition, smoke, radio, smoke dischargers and the per-battle counters of one unit from its
// type, for the next battle.
void ResupplyUnit(int16_t unit);

// The least support points a player gets at the difficulty (-3 easiest .. 3 hardest).
int32_t MinimumSupportPoints(int difficulty);
// The player's support points before a battle for a core force of the given value, with the
// random parts drawn in order; kept wide, so the caller saturates.
int32_t PlayerSupportPoints(int32_t forceValue);
// The computer's points for a player's force of the given value after the support purchase.
int32_t ComputerBattlePoints(int32_t forceValue);
// The purchases before a campaign battle: the player's support purchase on the purchase screen,
// then (not for a user campaign, whose enemy comes with its battle) the computer's points and,
// unless the second player of a PBEM campaign buys, its force. False when the player cancelled.
bool CampaignBattlePurchase(bool userCampaign);

// The purchase screen and the computer's purchase that the campaign opens; tests put their own here.
extern bool (*gCampaignPurchaseScreen)(int16_t side);
extern void (*gCampaignComputerPurchase)(int16_t side);
