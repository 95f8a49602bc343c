// The fire order of one unit carried out: whether it may fire at all, the range to its target unit
// or hex, turning hull and turret, which of its four slots fire, the announcement, and each firing
// slot handed to the routine for its kind of fire. Every shot of the battle starts here.
#pragma once

#include <cstdint>

// Results of FireWeapon besides 0..4: the code names what stopped the call.
enum : int16_t {
    kFireNothing = 0,
    kFireBombarded = 1,
    kFireGunFire = 2,
    kFirePrecise = 3,
    kFireSmoke = 4,
    kFireOutOfRange = 9,
    kFireInsideMinimum = 12,
    kFireCannotBearSlot4 = 13,
    kFireCannotBearHull = 14,
    kFireMinesOrHeldFire = 15,
    kFirePinnedAa = 16,
    kFireTargetNoMen = 50,      // + slot
    kFireAircraftTooClose = 60, // + slot
    kFireNotStandoff = 70,      // + slot
    kFireAircraftShortWeapon = 80, // + slot
    kFireChargesDetonated = 99,
    kFireNoOrder = 100,
    kFireBadFirer = 101,
    kFireFriendlyTarget = 102,
    kFireHexOnEdge = 103,
    kFireSoftNeedsHE = 105,
    kFireCloseAssault = 106,
    kFireFortArc = 108,
    kFireBadHexOrder = 109,
    kFireCannotSee = 110,
    kFireTargetBrokeOff = 111,
    kFireFlameAtAircraft = 113,
    kFireSmokeFirstSlotOnly = 116,
    kFireFirerBroken = 117,
    kFireNoShots = 154,
    kFireSlotNotInUse = 156,
    kFireBeyondRange = 160,
    kFireNoSuitableAmmo = 177,
    kFireFighterBeyondRange = 193,
    kFireNotArrived = 997,
    kFireChargesRefused = 11712,
    kFireDemolitionNoRadio = 11713,
    kFireDemolitionNoLink = 11714,
};

// shots below 0: each slot may fire the shots it has left this turn; 0 or more: that many per slot.
// The target is the firer's fire order. gUnitFired is 1 afterwards when any slot fired.
int16_t FireWeapon(int16_t firer, int16_t shots);
// Whether word occurs in text, letters compared without case; each is cut to 119 characters.
bool NameContains(const char* text, const char* word);
// The sound a slot fires with when the unit's own weapon sound is not in the sound list.
int16_t DefaultShotSound(int16_t firer, int16_t slot, int16_t slotRange);
