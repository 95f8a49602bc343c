// Off-map support: the missions a side planned land at the end of the other side's turn, battery by
// battery as volleys of shells, or as the air runs of attack aircraft and bombers.
#pragma once

#include <cstdint>

#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/turn/turnclasses.h"

// A weapon slot is empty when its index lies outside the weapon table: below 0 or 500 and above.
inline bool IsEmptyWeaponIndex(int32_t weapon) {
    return weapon < 0 || weapon >= kWeaponSlots;
}
// The slot's weapon record, null for an empty slot.
inline const WeaponRecord* SlotWeaponRecord(const UnitRecord& u, int slot) {
    return slot >= 0 && slot < 4 && !IsEmptyWeaponIndex(u.weapon[slot]) ? &gWeaponTable[u.weapon[slot]] : nullptr;
}

inline constexpr uint16_t kOrderNone = 65535;
inline constexpr uint16_t kOrderBombard = 1001;
inline constexpr uint16_t kOrderSmoke = 1002;
inline constexpr uint16_t kOrderAreaFire = 1004;
inline constexpr uint16_t kOrderMines = 1006;

inline constexpr ClassSet kDiveAttackClasses{44, 214, 223};
inline constexpr ClassSet kGunshipClasses{215};
inline constexpr ClassSet kLevelBomberClasses{62, 253};
inline constexpr ClassSet kAttackAircraftClasses{44, 62, 214, 215, 223, 253};
// Air units that keep their mission without rounds: their run is launched elsewhere.
inline constexpr ClassSet kRoundlessMissionClasses{47, 50, 60, 61};
inline constexpr ClassSet kMortarClasses{5, 38, 133, 152, 153, 200, 201, 202, 255};
inline constexpr ClassSet kRocketClasses{31, 43, 137, 151, 236, 245};
// The rocket launchers whose salvo is their rate of fire (245 fires as any other class).
inline constexpr ClassSet kSalvoRocketClasses{31, 43, 137, 151, 236};
inline constexpr ClassSet kObserverClasses{57, 63, 204, 229, 243};
inline constexpr ClassSet kFieldGunClasses{9, 21, 39, 184};
inline constexpr uint8_t kClassLightAircraft = 50;
inline constexpr uint8_t kClassMineletMrl = 210;
inline constexpr uint8_t kClassMineletArty = 211;

// The explosions of one fast volley, played together after it.
struct QueuedExplosion {
    int16_t x, y;
    int16_t explosion;
    int8_t repeat;
    int8_t spread;
};
inline constexpr int kQueuedExplosionSlots = 50;
// A volley shows at most this many explosions; later shells overwrite the entry after the last.
inline constexpr int kQueuedExplosionsShown = 49;
struct ExplosionQueue {
    int16_t count;
    QueuedExplosion entry[kQueuedExplosionSlots];
};
extern ExplosionQueue gQueuedExplosions;
// Adds a shell's explosion to the queue (the overflow entry takes every shell after the 49th).
void QueueExplosion(int16_t x, int16_t y, int16_t explosion, int8_t repeat, int8_t spread);

// The guns or tubes that fire in one volley of the unit (a light aircraft without a rate gets 9).
int16_t CountFiringGuns(int16_t unit);
// Lands the side's due support missions, unit by unit in index order.
void ResolveOffMapSupport(int16_t side);
