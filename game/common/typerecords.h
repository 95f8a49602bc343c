// The unit-type and weapon records and their tables: every OOB unit and weapon entry that a unit of
// the battle uses, keyed by nation x 1000 + entry.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// Fields wider than a byte are stored in memory order: key 3005 is the bytes BD 0B 00 00, which a
// big-endian build would read as another number.
static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

// The counts fix the static tables at 300 x 101 = 30300 and 500 x 36 = 18000 bytes, with valid
// slots 0..299 and 0..499.
inline constexpr int kUnitTypeSlots = 300;
inline constexpr int kWeaponSlots = 500;

// The columns that a unit entry of an OOB file and a unit type of the battle share, in the order
// both records keep them (OobUnitEntry in game/forces/oobentries.h).
#define VASK_OOB_UNIT_COLUMNS                                                                                \
    uint8_t size;                                                                                            \
    uint8_t crew;                                                                                            \
    uint8_t weapons[4];   /* weapon entries in the same file, 0 = empty */                                   \
    uint8_t rounds[4][2]; /* HE, AP per slot */                                                              \
    uint8_t speed;                                                                                           \
    uint8_t armour[14]; /* seven steel facings, then seven HEAT facings */                                   \
    uint8_t era[7];                                                                                          \
    int8_t slope[6];                                                                                         \
    uint8_t radioChance;                                                                                     \
    uint8_t firstYear;                                                                                       \
    uint8_t lastYear;                                                                                        \
    uint16_t cost;                                                                                           \
    uint8_t unitNation;                                                                                      \
    uint16_t pictureId;                                                                                      \
    uint8_t vision;                                                                                          \
    uint8_t fireControl;                                                                                     \
    uint8_t sabotRounds;                                                                                     \
    uint8_t heatRounds;                                                                                      \
    uint8_t rateOfFire;                                                                                      \
    uint8_t stabiliser;                                                                                      \
    uint8_t rangeFinder;                                                                                     \
    uint8_t ewValue;                                                                                         \
    uint8_t liftCapacity;                                                                                    \
    uint8_t survivability;                                                                                   \
    uint8_t loadCost;

#pragma pack(push, 1)
// Packed without padding, so 16-bit fields can stand at odd offsets, such as icon at 21 and
// pictureId at 71. Read them through the record; an ordinary uint16_t pointer to one would be
// misaligned.
struct UnitTypeRecord {
    // Nation 12, entry 34 gives 12034; dividing by 1000 gives back the nation and the remainder
    // the entry, as long as entries stay below 1000. From nation 33 on the key no longer fits a
    // signed 16-bit value.
    int32_t key; // nation x 1000 + entry
    char name[16];
    uint8_t unitClass;
    uint16_t icon;
    // Expands in place to 61 bytes, offsets 23..83. Adding, widening or moving a column in the
    // macro shifts the fields behind it here, which the offset checks below catch, and changes the
    // OOB file entry's columns too.
    VASK_OOB_UNIT_COLUMNS
    uint8_t swimSpeed;
    // The added 1 keeps 0 free for "no override": a stored 1 means movement class 0 and a stored 3
    // class 2. Test for 0 before subtracting.
    uint8_t moveClassCode; // 0 = the class's movement class, else movement class + 1
    uint8_t smokeDischargers;
    uint8_t inUse;
    uint8_t firstMonth;
    uint8_t lastMonth;
    uint8_t unitSound;
    uint8_t weaponSounds[4];
    uint8_t spareA;
    uint8_t spareB;
    uint16_t winterIcon;
    uint16_t desertIcon;
};

struct WeaponRecord {
    // Built like the unit key but from the weapon's own entry number, so a unit and a weapon can
    // carry the same key; it is unique only within its table.
    int32_t key; // nation x 1000 + weapon entry
    char name[16];
    uint8_t weaponClass;
    uint8_t spare;
    uint8_t weaponSize;
    uint8_t warheadSize;
    // This array and kill share one ammunition order, so one index serves both: 2 reads the SABOT
    // penetration and the SABOT kill.
    uint8_t penetration[4]; // HE, AP, SABOT, HEAT
    // The last two values repeat others: AP kill 6 and warheadSize 4 give SABOT 6 and HEAT 4.
    // Changing either source means changing its copy as well.
    uint8_t kill[4];        // HE, AP, SABOT (= AP), HEAT (= warhead size)
    uint8_t accuracy;
    uint8_t range;
    uint8_t sabotRange;
    uint8_t inUse;
};
#pragma pack(pop)

// The size checks catch what the offset checks cannot: a field added after desertIcon moves no
// other field, yet the record would grow past 99 + 2 = 101.
static_assert(sizeof(UnitTypeRecord) == 101);
static_assert(sizeof(WeaponRecord) == 36);
// The message is built from the arguments, so a failed check names its field, as in
// "UnitTypeRecord::cost".
#define VASK_AT(rec, field, off) static_assert(offsetof(rec, field) == (off), #rec "::" #field)
VASK_AT(UnitTypeRecord, key, 0);
VASK_AT(UnitTypeRecord, name, 4);
VASK_AT(UnitTypeRecord, unitClass, 20);
VASK_AT(UnitTypeRecord, icon, 21);
VASK_AT(UnitTypeRecord, size, 23);
VASK_AT(UnitTypeRecord, crew, 24);
VASK_AT(UnitTypeRecord, weapons, 25);
VASK_AT(UnitTypeRecord, rounds, 29);
VASK_AT(UnitTypeRecord, speed, 37);
VASK_AT(UnitTypeRecord, armour, 38);
VASK_AT(UnitTypeRecord, era, 52);
VASK_AT(UnitTypeRecord, slope, 59);
VASK_AT(UnitTypeRecord, radioChance, 65);
VASK_AT(UnitTypeRecord, firstYear, 66);
VASK_AT(UnitTypeRecord, lastYear, 67);
VASK_AT(UnitTypeRecord, cost, 68);
VASK_AT(UnitTypeRecord, unitNation, 70);
VASK_AT(UnitTypeRecord, pictureId, 71);
VASK_AT(UnitTypeRecord, vision, 73);
VASK_AT(UnitTypeRecord, fireControl, 74);
VASK_AT(UnitTypeRecord, sabotRounds, 75);
VASK_AT(UnitTypeRecord, heatRounds, 76);
VASK_AT(UnitTypeRecord, rateOfFire, 77);
VASK_AT(UnitTypeRecord, stabiliser, 78);
VASK_AT(UnitTypeRecord, rangeFinder, 79);
VASK_AT(UnitTypeRecord, ewValue, 80);
VASK_AT(UnitTypeRecord, liftCapacity, 81);
VASK_AT(UnitTypeRecord, survivability, 82);
VASK_AT(UnitTypeRecord, loadCost, 83);
// First field behind the shared columns: 23 + 61 = 84. If this check fails while the one for size
// holds, the macro's total width has changed.
VASK_AT(UnitTypeRecord, swimSpeed, 84);
VASK_AT(UnitTypeRecord, moveClassCode, 85);
VASK_AT(UnitTypeRecord, smokeDischargers, 86);
VASK_AT(UnitTypeRecord, inUse, 87);
VASK_AT(UnitTypeRecord, firstMonth, 88);
VASK_AT(UnitTypeRecord, lastMonth, 89);
VASK_AT(UnitTypeRecord, unitSound, 90);
VASK_AT(UnitTypeRecord, weaponSounds, 91);
VASK_AT(UnitTypeRecord, spareA, 95);
VASK_AT(UnitTypeRecord, spareB, 96);
VASK_AT(UnitTypeRecord, winterIcon, 97);
VASK_AT(UnitTypeRecord, desertIcon, 99);
VASK_AT(WeaponRecord, key, 0);
VASK_AT(WeaponRecord, name, 4);
VASK_AT(WeaponRecord, weaponClass, 20);
VASK_AT(WeaponRecord, spare, 21);
VASK_AT(WeaponRecord, weaponSize, 22);
VASK_AT(WeaponRecord, warheadSize, 23);
VASK_AT(WeaponRecord, penetration, 24);
VASK_AT(WeaponRecord, kill, 28);
VASK_AT(WeaponRecord, accuracy, 32);
VASK_AT(WeaponRecord, range, 33);
VASK_AT(WeaponRecord, sabotRange, 34);
VASK_AT(WeaponRecord, inUse, 35);
#undef VASK_AT

// Slots are not indexed by key: a key such as 12034 lies far beyond slot 299.
extern UnitTypeRecord gUnitTypeTable[kUnitTypeSlots];
extern WeaponRecord gWeaponTable[kWeaponSlots];
