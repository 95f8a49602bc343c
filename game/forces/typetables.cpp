/*
 * Keeps the unit types and weapons in use as entries of two shared tables, copied from the nation
 * files and found by a key of nation and entry. Units hold table indexes, so units of one type
 * share an entry. Registering a unit copies its type first and then resolves its four weapons. No
 * holder count is stored: removing a unit scans all unit slots and frees the entries that nobody
 * holds any more. Clearing the tables leaves the indexes in the units stale until each unit is
 * registered again.
 */
#include "game/forces/typetables.h"

#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"

#include <cstring>

// Nation 10 with entry 249 gives 10249. Keys stay distinct as long as entries are below 1000, and
// the 32-bit type is needed because nation 40 would already give 40000.
int32_t OobKey(int16_t nation, int16_t entry) {
    return int32_t(nation) * 1000 + entry;
}

// Returns the slot holding the key, else the first free one, else -1 for a full table. The caller
// has to look at inUse to tell a match from a free slot. The scan cannot stop at the first gap,
// since freed slots leave holes in front of live entries.
int16_t FindUnitTypeSlot(int32_t key) {
    int16_t firstFree = -1;
    for (int16_t i = 0; i < kUnitTypeSlots; ++i) {
        if (gUnitTypeTable[i].inUse) {
            if (gUnitTypeTable[i].key == key) return i;
        } else if (firstFree < 0) {
            firstFree = i;
        }
    }
    return firstFree;
}

int16_t FindWeaponSlot(int32_t key) {
    int16_t firstFree = -1;
    for (int16_t i = 0; i < kWeaponSlots; ++i) {
        if (gWeaponTable[i].inUse) {
            if (gWeaponTable[i].key == key) return i;
        } else if (firstFree < 0) {
            firstFree = i;
        }
    }
    return firstFree;
}

// Clears the mark alone; the key and data stay behind, which is harmless because the searches test
// inUse before the key. Out-of-range indexes, -1 among them, are ignored.
void FreeUnitTypeSlot(int16_t index) {
    if (index >= 0 && index < kUnitTypeSlots) gUnitTypeTable[index].inUse = 0;
}

void FreeWeaponSlot(int16_t index) {
    if (index >= 0 && index < kWeaponSlots) gWeaponTable[index].inUse = 0;
}

void ClearTypeTables() {
    std::memset(gUnitTypeTable, 0, sizeof gUnitTypeTable);
    std::memset(gWeaponTable, 0, sizeof gWeaponTable);
}

namespace {

// A name field of a table takes the 15 name bytes and the byte that follows them in the image.
void CopyName(char (&to)[16], const uint8_t* image, uint32_t column, int entry) {
    std::memcpy(to, image + column + uint32_t(entry) * kOobNameLength, 16);
}

void CopyWeapon(WeaponRecord& w, const uint8_t* img, int16_t nation, int e) {
    w.key = OobKey(nation, int16_t(e));
    CopyName(w.name, img, kOobWeaponName, e);
    w.weaponClass = OobByte(img, kOobWeaponClass, e);
    w.spare = OobByte(img, kOobWeaponSpare, e);
    w.weaponSize = OobByte(img, kOobWeaponSize, e);
    w.warheadSize = OobByte(img, kOobWarheadSize, e);
    // The file interleaves these values, two bytes for each weapon, so the last two arguments give
    // the group's width and the place within it.
    w.penetration[0] = OobByte(img, kOobPenetration, e, 2, 0);
    w.penetration[1] = OobByte(img, kOobPenetration, e, 2, 1);
    w.penetration[2] = OobByte(img, kOobSabotPenetration, e);
    w.penetration[3] = OobByte(img, kOobHeatPenetration, e);
    w.kill[0] = OobByte(img, kOobKill, e, 2, 0);
    w.kill[1] = OobByte(img, kOobKill, e, 2, 1);
    // The file supplies two kill bytes for four entries: the third repeats the second, and the
    // fourth is the warhead size. That field must therefore be read before this point.
    w.kill[2] = w.kill[1];
    w.kill[3] = w.warheadSize;
    w.accuracy = OobByte(img, kOobAccuracy, e);
    w.range = OobByte(img, kOobRange, e);
    w.sabotRange = OobByte(img, kOobSabotRange, e);
    w.inUse = 1;
}

void CopyUnitType(UnitTypeRecord& t, const uint8_t* img, int16_t nation, int e) {
    t.key = OobKey(nation, int16_t(e));
    CopyName(t.name, img, kOobUnitName, e);
    t.unitClass = OobByte(img, kOobUnitClass, e);
    t.icon = OobWord(img, kOobIconId, e);
    t.size = OobByte(img, kOobUnitSize, e);
    t.crew = OobByte(img, kOobCrew, e);
    // Each weapon has a pair of round counts within 8 bytes, at 2s and 2s + 1; weapon 3 uses bytes
    // 6 and 7.
    for (int s = 0; s < 4; ++s) {
        t.weapons[s] = OobByte(img, kOobWeapons, e, 4, s);
        t.rounds[s][0] = OobByte(img, kOobRounds, e, 8, 2 * s);
        t.rounds[s][1] = OobByte(img, kOobRounds, e, 8, 2 * s + 1);
    }
    t.speed = OobByte(img, kOobSpeed, e);
    for (int i = 0; i < 14; ++i)
        t.armour[i] = OobByte(img, kOobArmour, e, 14, i);
    for (int i = 0; i < 7; ++i)
        t.era[i] = OobByte(img, kOobEra, e, 7, i);
    // Slopes are signed, unlike the other byte fields: a stored 246 becomes -10.
    for (int i = 0; i < 6; ++i)
        t.slope[i] = int8_t(OobByte(img, kOobSlope, e, 6, i));
    t.radioChance = OobByte(img, kOobRadioChance, e);
    t.firstYear = OobByte(img, kOobFirstYear, e);
    t.lastYear = OobByte(img, kOobLastYear, e);
    t.cost = OobWord(img, kOobCost, e);
    t.unitNation = OobByte(img, kOobUnitNation, e);
    t.pictureId = OobWord(img, kOobPictureId, e);
    t.vision = OobByte(img, kOobVision, e);
    t.fireControl = OobByte(img, kOobFireControl, e);
    t.sabotRounds = OobByte(img, kOobSabotRounds, e);
    t.heatRounds = OobByte(img, kOobHeatRounds, e);
    t.rateOfFire = OobByte(img, kOobRateOfFire, e);
    t.stabiliser = OobByte(img, kOobStabiliser, e);
    t.rangeFinder = OobByte(img, kOobRangeFinder, e);
    t.ewValue = OobByte(img, kOobEwValue, e);
    t.liftCapacity = OobByte(img, kOobLiftCapacity, e);
    t.survivability = OobByte(img, kOobSurvivability, e);
    t.loadCost = OobByte(img, kOobLoadCost, e);
    t.swimSpeed = OobByte(img, kOobSwimSpeed, e);
    t.moveClassCode = OobByte(img, kOobMoveClassCode, e);
    // Foot soldiers, weapon teams and off-map or naval units carry no smoke dischargers.
    const uint8_t category = classCategory[t.unitClass];
    // The category comes from the class read above, so the class has to be copied first.
    const bool noDischargers =
        category == kCategoryInfantry || category == kCategoryTeam || category == kCategoryOffMapNaval;
    t.smokeDischargers = noDischargers ? 0 : OobByte(img, kOobSmokeDischargers, e);
    t.inUse = 1;
    t.firstMonth = OobByte(img, kOobFirstMonth, e);
    t.lastMonth = OobByte(img, kOobLastMonth, e);
    t.unitSound = OobByte(img, kOobUnitSound, e);
    for (int s = 0; s < 4; ++s)
        t.weaponSounds[s] = OobByte(img, kOobWeaponSounds, e, 4, s);
    t.spareA = OobByte(img, kOobUnitSpareA, e);
    t.spareB = OobByte(img, kOobUnitSpareB, e);
    t.winterIcon = OobWord(img, kOobWinterIconId, e);
    t.desertIcon = OobWord(img, kOobDesertIconId, e);
}

// Tests the range only; the slot may still be out of use.
bool IsUnitIndex(int16_t unit) {
    return unit >= 0 && unit < kUnitSlots;
}

} // namespace

// Returns the shared slot of the weapon, or -1 for a bad entry, an unreadable file or a full
// table.
int16_t RegisterWeapon(int16_t nation, int16_t entry) {
    if (nation < 0 || entry < 0 || entry >= kOobWeaponEntries) return -1;
    // An unreadable file must not put the previously loaded nation's weapon under this key.
    const uint8_t* img = LoadOobFile(nation);
    if (!img) return -1;
    const int16_t slot = FindWeaponSlot(OobKey(nation, entry));
    if (slot < 0) return -1;
    // A weapon already present is left as it is, so new file values do not reach it until its slot
    // has been freed or the tables cleared. Unit types are treated differently and are copied
    // again each time.
    if (!gWeaponTable[slot].inUse) CopyWeapon(gWeaponTable[slot], img, nation, entry);
    return slot;
}

// A weaponNation of 0 means that the weapon is still to be looked up in the unit's own entry. The
// lookup stores nation and entry, so for a nonzero nation the next call takes the other branch.
void RegisterUnitWeapons(int16_t unit) {
    if (!IsUnitInUse(unit)) return;
    UnitRecord& u = gUnit[unit];
    const int16_t nation = u.nation;
    const bool ownEntryOk = u.oobEntry < kOobUnitEntries;
    for (int s = 0; s < 4; ++s) {
        int16_t index = -1;
        if (u.weaponNation[s] == 0) {
            // The unit's own entry names the weapon; without its file the slot stays empty.
            const uint8_t* img = ownEntryOk ? LoadOobFile(nation) : nullptr;
            // Entry 0 stands for no weapon and leaves the index at -1. The file is asked for on
            // each pass, since an earlier pass may have loaded another nation's.
            const uint8_t e = img ? OobByte(img, kOobWeapons, u.oobEntry, 4, s) : 0;
            if (e != 0) {
                index = RegisterWeapon(nation, e);
                u.weaponNation[s] = uint8_t(nation);
                u.weaponEntry[s] = e;
            }
        } else {
            // A weapon taken from another nation's file keeps coming from there.
            index = RegisterWeapon(u.weaponNation[s], u.weaponEntry[s]);
            // Brings the unit's own nation file back after the foreign one.
            LoadOobFile(nation);
        }
        u.weapon[s] = index;
    }
}

// A unit of 0 or more overrides the nation and entry arguments with its own. With a negative unit
// the type alone is registered, no weapons are resolved and no record is changed.
int16_t RegisterUnitType(int16_t unit, int16_t nation, int16_t entry) {
    if (unit >= kUnitSlots) return -1;
    if (unit >= 0) {
        nation = gUnit[unit].nation;
        entry = int16_t(gUnit[unit].oobEntry);
    }
    if (nation < 0 || entry < 0) return -1;
    int16_t slot = -1;
    const uint8_t* img = entry < kOobUnitEntries ? LoadOobFile(nation) : nullptr;
    if (img) {
        slot = FindUnitTypeSlot(OobKey(nation, entry));
        if (slot >= 0) {
            // Always copied, so a rewritten file's values reach a type that is already present.
            CopyUnitType(gUnitTypeTable[slot], img, nation, entry);
            // The weapons come after the type has been copied from img, because resolving them may
            // load another nation's file.
            if (unit >= 0) RegisterUnitWeapons(unit);
        }
    }
    // Written on failure too, so the unit does not keep an index to an older type. Slot 0 is a
    // valid type, which is why a separate marker is needed.
    if (IsUnitIndex(unit)) gUnit[unit].unitType = slot < 0 ? kNoUnit : uint16_t(slot);
    return slot;
}

// The count is taken first because the loop below runs up to gUnitCount. After the tables are
// cleared the old type indexes mean nothing, so each one is reset before its unit is set up again.
void RebuildTypeTables(int16_t fullInit) {
    const OobReadScope reads;
    CountUnits(-1);
    ClearTypeTables();
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        if (gUnit[u].inUse != 1) continue;
        gUnit[u].unitType = kNoUnit;
        InitUnitFromType(u, false, fullInit != 0);
    }
    PlaceUnitIdTags();
}

// The unit is marked unused at the start, so the scans for holders further down do not count it.
// Its weapon and type indexes are noted first and released at the end.
void RemoveUnit(int16_t unit) {
    if (!IsUnitInUse(unit)) return;
    UnitRecord& u = gUnit[unit];
    u.inUse = 0;
    u.dugIn = 0;
    int16_t weapons[4];
    for (int s = 0; s < 4; ++s)
        weapons[s] = u.weapon[s];
    const uint16_t type = u.unitType;

    MapObjectRecord& object = gLoc[unit];
    // The old hex is saved before the position is wiped, since RestackHex needs it to close the
    // gap.
    const int16_t x = object.x, y = object.y;
    object.x = -1;
    object.y = -1;
    ForgetUnitHex(unit);
    object.stackIndex = 0;
    object.stackCount = 0;
    RestackHex(x, y); // the units left on the hex close up
    // The freed slot is named by nothing a later unit in it would inherit: a vehicle no longer names
    // its crew, and fire aimed at the slot stops.
    const uint16_t partner = u.crewLink;
    // The partner's link is cut only if it points back here; one that names some other unit stays.
    if (partner < kUnitSlots && gUnit[partner].crewLink == uint16_t(unit)) gUnit[partner].crewLink = kNoUnit;
    for (UnitRecord& other : gUnit)
        if (other.inUse == 1 && other.fireOrder == uint16_t(unit)) other.fireOrder = kNoFireOrder;
    // Each unit slot has a matching wreck object, which leaves the map together with the unit.
    gLoc[kObjWreckFirst + unit].x = -1;
    gLoc[kObjWreckFirst + unit].y = -1;

    // An entry is freed once no unit left in the battle holds it. Every slot is looked at: a unit
    // made during the battle (a launched raft, a bailed-out crew) may stand above gUnitCount until
    // the count is next taken, and freeing its type under it would hand the type to another unit.
    int weaponHolders[4] = {};
    int typeHolders = 0;
    for (int16_t o = 0; o < kUnitSlots; ++o) {
        if (gUnit[o].inUse != 1) continue;
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < 4; ++k)
                if (gUnit[o].weapon[k] == weapons[s]) ++weaponHolders[s];
        if (gUnit[o].unitType == type) ++typeHolders;
    }
    // If a unit holds the same weapon in two slots, both counts are 0 and it is freed twice, which
    // changes nothing the second time. Empty slots hold -1 and are skipped.
    for (int s = 0; s < 4; ++s)
        if (weaponHolders[s] == 0 && weapons[s] >= 0) FreeWeaponSlot(weapons[s]);
    if (typeHolders == 0 && type < kUnitTypeSlots) FreeUnitTypeSlot(int16_t(type));

    ReleaseLeader(unit, false);
}

// Returns null for a bad slot, a unit without a type or a freed entry. The pointer leads into the
// shared table, so its contents change once the entry is freed and filled with another type.
const UnitTypeRecord* UnitTypeOf(int16_t unit) {
    if (!IsUnitIndex(unit)) return nullptr;
    const uint16_t t = gUnit[unit].unitType;
    if (t >= kUnitTypeSlots || !gUnitTypeTable[t].inUse) return nullptr;
    return &gUnitTypeTable[t];
}

// Null covers an empty weapon slot as well as bad arguments, so callers have to test the result
// before reading it.
const WeaponRecord* UnitWeapon(int16_t unit, int slot) {
    if (!IsUnitIndex(unit) || slot < 0 || slot >= 4) return nullptr;
    const int16_t w = gUnit[unit].weapon[slot];
    if (w < 0 || w >= kWeaponSlots || !gWeaponTable[w].inUse) return nullptr;
    return &gWeaponTable[w];
}
