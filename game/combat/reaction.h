// Reaction fire: whether a unit that has just sighted an enemy fires at it at once, out of turn, and
// with which weapon. A long list of refusals keeps guns quiet at distant infantry while hidden,
// scouts and observers hidden, tanks answering only what threatens them or stands near objectives,
// mortars silent, and gives anti-aircraft weapons and missiles their own tests. A reactor with an
// active op-fire filter follows the filter instead (opfirefilter.h).
#pragma once

#include <cstdint>

// 0 no reaction; 1 the reactor fired at the target (a slot fired) or close-assaulted it.
int16_t ReactToSighting(int16_t reactor, int16_t target);
// ReactToSighting returns 0 at its first tests, which draw nothing and write nothing: a caller may
// leave the call out.
bool ReactionDeclinesAtOnce(int16_t reactor, int16_t target);

// The unit's weapon (table index) with the highest expected penetration above 0 against the target
// at the range, over its usable slots with a kind of ammunition for it; -1 none. The first wins ties.
int16_t BestWeaponAgainst(int16_t unit, int16_t range, int16_t target);
// The slot of that weapon, -1 none.
int16_t BestSlotAgainst(int16_t unit, int16_t range, int16_t target);
// The usable slot with rounds and shots whose weapon reaches farthest; a hidden unit passes over
// slots that would give itself away for nothing against armour. -1 none.
int16_t BestReactionSlot(int16_t unit, int16_t target);
// The slot whose anti-aircraft weapon (or rifle against a near helicopter) reaches farthest; -1 none.
int16_t BestAntiAircraftSlot(int16_t unit, int16_t target);

// ---- shared with the op-fire filter ----
// A target whose class moves by air.
bool IsAirTarget(int16_t unit);
// The reactor does not turn on a broken target: a vehicle at fleeing infantry, or anyone at a
// fleeing target beyond 4 hexes outside the retreat pass.
bool IgnoresBrokenTarget(int16_t reactor, int16_t target, int16_t d);
// Beyond the visibility the reactor sees only as far as its own vision (radar for aircraft).
bool BeyondReactorVision(int16_t reactor, int16_t target, int16_t d);
// A close assault by the reactor's infantry now, when its rules allow and maxRange (the filter's
// armour range, or any) reaches; true when it was made.
bool TryReactionAssault(int16_t reactor, int16_t target, int16_t d, int16_t maxRange);
// The last tests of a reaction with the chosen weapon and slot (ammunition kind, hit chance and
// penetration worth at the range, the hold on the present target), then the fire order and the
// shot. 1 when a slot fired, else 0.
int16_t FireReaction(int16_t reactor, int16_t target, int16_t weapon, int16_t slot, int16_t d);
