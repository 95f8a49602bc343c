/*
 * Judges whether a weapon slot is worth firing at a target, and picks the map shapes of foot
 * units, teams and guns. SlotSuitsTarget settles hex orders first, then armoured targets, and last
 * soft units, where slots without HE rounds may face random restraint. Its draws depend on range,
 * cover and who plays the firer, so reordering the conditions shifts the random sequence.
 * UpdateUnitIcon is separate: it reads the men and side colour and writes to the unit's map
 * object.
 */
#include "game/combat/unitkind.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

constexpr ClassSet kCloseSupportFirers{15, 18, 39, 104, 106};
constexpr ClassSet kIconAntiTankTeams{2, 29, 142, 146, 165, 206, 207, 208, 209, 212, 213, 244};
constexpr ClassSet kIconMachineGunTeams{4, 7, 144, 149, 176, 177, 193, 194, 254};
constexpr ClassSet kIconCavalry{3, 150};
constexpr ClassSet kIconLeftAlone{49, 172, 179, 187, 188};

// Icon shapes by side colour 0..4.
constexpr uint16_t kFootBase[5] = {1000, 1100, 1200, 1300, 5500};
constexpr uint16_t kAntiTankTeam[5] = {1042, 1142, 1242, 1342, 5542};
constexpr uint16_t kMachineGunTeam[5] = {1060, 1160, 1260, 1360, 5560};
constexpr uint16_t kCavalryBase[5] = {1057, 1157, 1257, 1357, 5557};
constexpr uint16_t kGunCrewBase[5] = {2812, 2912, 3012, 3112, 5612};

constexpr bool IsUnitCode(int16_t code) {
    return code >= 0 && code < kUnitSlots;
}

int Category(const UnitRecord& u) {
    return classCategory[u.unitClass];
}

bool IsGuidedAntiTank(const WeaponRecord* w) {
    return w && kAntiTankGuided.Has(w->weaponClass);
}

// 3 stands for both sides; a value such as 2 matches neither, so no side is restrained as a
// computer player.
bool ComputerPlaysSide(int side) {
    return gCompSide == 3 || gCompSide == side;
}

// A unit off the map has no hex record and gets no flags, so it counts as standing in the open.
uint32_t HexFlagsOf(int16_t unit) {
    const HexRecord* h = HexAt(gLoc[unit].x, gLoc[unit].y);
    return h ? h->flags : 0;
}

} // namespace

bool SlotSuitsTarget(int16_t firer, int16_t target, int16_t slot) {
    if (!IsUnitCode(firer) || slot < 0 || slot > 3) return false;
    const UnitRecord& f = gUnit[firer];
    const uint8_t* rounds = f.ammo[slot];
    const WeaponRecord* w = UnitWeapon(firer, slot);
    const int warhead = w ? w->warheadSize : 0;

    // Hex orders with rounds of their own.
    if (target == 1002 && f.smokeAmmo > 0) return true;
    // With smoke rounds left the answer is final here, even if the slot has HE. Without them the
    // order falls through to the plain HE rule below.
    if (target == 1003 && f.smokeAmmo > 0) return slot == 0 || warhead > 3;
    if ((target == 1001 || target == 1004) && rounds[kAmmoHE] > 0) return true;
    if (target == 1006 && rounds[kAmmoAP] > 0) return true;
    if (target >= 1001) return rounds[kAmmoHE] > 0;
    // Codes that are no unit, such as -1 and 1000, are not soft either and leave here, before the
    // target is looked up in the unit table.
    if (!IsSoftTarget(target))
        return rounds[kAmmoHE] > 0 || rounds[kAmmoAP] > 0 || rounds[kAmmoSabot] > 0 || rounds[kAmmoHEAT] > 0;

    // A soft target unit.
    const UnitRecord& t = gUnit[target];
    const int d = HexDistance(gLoc[firer].x, gLoc[firer].y, gLoc[target].x, gLoc[target].y);
    const int targetCategory = Category(t);
    bool suits = rounds[kAmmoHE] > 0;
    if (!suits && !t.vehicle &&
        (targetCategory == kCategoryGun || targetCategory == kCategoryInfantry ||
         targetCategory == kCategoryTeam) &&
        w && w->kill[kAmmoHE] > 0) {
        // HEAT decides as soon as there is any: 4 HEAT rounds fail even beside 5 AP rounds that
        // would do.
        if (rounds[kAmmoHEAT] > 0)
            suits = rounds[kAmmoHEAT] >= 5;
        else
            suits = rounds[kAmmoAP] >= 5 && w->penetration[kAmmoAP] == 222;

        if (suits && gSightingUpdateActive == 1) {
            // Reaction fire holds back its anti-armour rounds at long range.
            if (d > 20) {
                // The draw runs from 0 to 98, so close-support firers pass 31 times in 99 and
                // others 11 times.
                const int p = kCloseSupportFirers.Has(f.unitClass) ? 30 : 10;
                if (RandomBelow(99) > p) suits = false;
            }
            // Drawn even when the test above has already failed, so beyond both limits two draws
            // are used.
            if (d > w->range / 2 && RandomBelow(99) > 30) suits = false;
            if (IsGuidedAntiTank(w) && targetCategory != kCategoryGun) suits = false;
        }
        if (suits && gSightingUpdateActive == 0 && ComputerPlaysSide(f.side) &&
            (targetCategory == kCategoryInfantry || targetCategory == kCategoryTeam)) {
            const uint32_t flags = HexFlagsOf(target);
            if (t.dugIn || (flags & (kHexBuilding | kHexWoodenBuilding)) != 0) {
                if (d > 15) {
                    if (RandomBelow(99) < 80) suits = false;
                    if (d > 25 && suits && RandomBelow(99) < 50) suits = false;
                }
                if (IsGuidedAntiTank(w)) {
                    suits = false;
                    // Undoes the refusal for draws of 86 to 98, 13 in 99. The range is tested
                    // first, so from 11 hexes on nothing is drawn.
                    if (d < 11 && RandomModulo(99) > 85) suits = true;
                }
                // Point-blank range overrides the refusals above, but their draws have been used
                // by then.
                if (d < 4) suits = true;
            } else {
                if (IsGuidedAntiTank(w)) suits = false;
                const int limit = d < 6 ? 33 : 66;
                // Refuses 33 times in 99 under 6 hexes and 66 times in 99 from there on.
                if (RandomBelow(99) < limit) suits = false;
            }
        }
    }
    // Comes last so that anti-armour rounds suit ground vehicles and helicopters whatever was
    // decided above; other aircraft still need HE.
    if (((t.vehicle && !t.flying) || IsHelicopterClass(t.unitClass)) &&
        (rounds[kAmmoAP] > 0 || rounds[kAmmoSabot] > 0 || rounds[kAmmoHEAT] > 0))
        suits = true;
    return suits;
}

void UpdateUnitIcon(int16_t unit) {
    if (unit < 0 || unit >= gUnitCount || unit >= kUnitSlots || gUnit[unit].inUse != 1) return;
    const UnitRecord& u = gUnit[unit];
    const int c = u.unitClass;
    const int category = classCategory[c];
    if (kIconLeftAlone.Has(c)) return;
    if (category != kCategoryGun && category != kCategoryInfantry && category != kCategoryTeam) return;
    MapObjectRecord& o = gLoc[unit];
    if (c == 16 && (u.speed > 0 || u.moveClass != kMoveFoot)) {
        o.shape1 = kNoShape;
        return;
    }
    const int m = std::min<int>(u.men, 13);
    if (m == 0) {
        o.shape1 = kNoShape;
        return;
    }
    // The colour tables have five entries, so an unknown side or colour must leave the shapes as
    // they are.
    if (u.side > 1) return;
    const int colour = gSideColour[u.side];
    if (colour < 0 || colour > 4) return;
    if (kIconAntiTankTeams.Has(c)) {
        o.shape0 = kAntiTankTeam[colour];
        o.shape1 = kNoShape;
        o.direction1 = 0;
    } else if (kIconMachineGunTeams.Has(c)) {
        o.shape0 = kMachineGunTeam[colour];
        o.shape1 = kNoShape;
        o.direction1 = 0;
    } else if (kIconCavalry.Has(c)) {
        // Fewer than 4 men use the base shape, 4 to 7 the one 3 below it, 8 or more the one 6
        // below.
        const int n = std::min(m / 4, 2);
        o.shape0 = uint16_t(kCavalryBase[colour] - 3 * n);
        o.shape1 = kNoShape;
        o.direction1 = 0;
    } else if (category == kCategoryGun) {
        // The gun itself keeps its hull shape; the crew stands beside it, facing the same way.
        const int n = std::min(m / 2 + 1, 4);
        // One man gives 1 step of 3 and six or more give 4: for colour 0, 2809 down to 2800.
        o.shape1 = uint16_t(kGunCrewBase[colour] - 3 * n);
        o.direction1 = o.direction0;
    } else {
        // 13 men give the base shape and each man fewer adds 3, so 12 men of colour 0 give 1003.
        o.shape0 = uint16_t(kFootBase[colour] + 39 - 3 * m);
        o.shape1 = kNoShape;
        o.direction1 = 0;
    }
}
