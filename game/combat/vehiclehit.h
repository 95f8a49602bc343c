// What a hit does to an armoured target (a fortification, an armoured vehicle, a boat, or an
// unarmoured vehicle outside the soft-target rules): where it strikes, the armour there with its
// slope, reactive cells and the toughness preference, penetration against it, and the result:
// suppression, crew casualties, knocked-out weapons, immobilisation, a wreck, or no effect. Every
// step is reported in the message bar while the target can be seen. Also the geometry of a hit,
// the close-range penetration of aircraft weapons, the crew's bail-out after a hard hit and the
// quick penetration test of the op-fire filter.
#pragma once

#include <cstdint>

#include "game/common/typerecords.h"

// Parts and faces of a hit.
enum : int16_t { kPartHull = 0, kPartTurret = 1, kPartTop = 2 };
enum : int16_t { kFaceFront = 0, kFaceSide = 1, kFaceRear = 2, kFaceOtherSide = 3, kFaceTop = 4 };
// Hit locations 0..7 (7 the running gear) and their printed names.
inline constexpr int16_t kRunningGear = 7;
inline constexpr int16_t kTopLocation = 6;
extern const char* const kHitLocationLongName[8];
extern const char* const kHitLocationShortName[8];
extern const char* const kAmmoKindName[4];

// The range of a burst hit (HE bursts, bombardments, exploding ammunition).
inline constexpr int16_t kBurstRange = 99;

// One hit on the target; hitRoll is the percentile roll the shot hit with, -1 for bursts, charges
// and exploding ammunition. weapon is a gWeaponTable index.
void ResolveVehicleHit(int16_t target, int16_t weapon, int16_t range, int16_t kind, int16_t firer, int16_t hitRoll);
// The same with a weapon record that is not in the table (the explosion of an ammunition load).
void ResolveVehicleHitBy(int16_t target, const WeaponRecord& weapon, int16_t range, int16_t kind, int16_t firer,
                         int16_t hitRoll);
// The face 0..4 the shot strikes; part gets 0 hull, 1 turret or 2 top.
int16_t ChooseHitLocation(int16_t target, int16_t firer, int16_t& part, int16_t burst);
// The angle in degrees between the shot and the face; a top hit has the top's angle.
int16_t HitAngleOnFace(int16_t target, int16_t firer, int16_t face, int16_t part);
// The effective thickness of a plate struck at the angle (t / cos angle); a thickness beyond the
// 16-bit range, as a nearly grazing angle gives, is held to its end.
int16_t SlopedArmourThickness(int16_t thickness, int16_t angle);
// The armour location 0..8 and hit location 0..7 of a (part, face) pair.
int16_t ArmourLocationOf(int16_t part, int16_t face);
int16_t HitLocationOf(int16_t part, int16_t face);
int16_t PenetrationCloseRange(int16_t weapon, int16_t range, int16_t kind);
// The crew of a hard-hit vehicle may get out as a crew unit, and its passengers with them.
void BailOutAfterHit(int16_t unit, int16_t hits);
// 1 when the weapon's round at the range (with 15 % to spare) beats the target's thinnest armour
// of the kind (its top when the firer looks down on it).
int16_t CanPenetrateTarget(int16_t weapon, int16_t range, int16_t kind, int16_t firer, int16_t target);
