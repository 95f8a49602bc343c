// The records of a battle's forces: units, formations and leaders, and their global tables. The
// tables are saved and recorded as raw memory images, so every byte of these layouts, reserved bytes
// included, is part of the file formats.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "game/common/special.h"

static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

inline constexpr int kUnitSlots = 1000;
inline constexpr int kFormationSlots = 400;
inline constexpr int kLeaderSlots = 1000;
inline constexpr int kUnitsPerSide = 500;
inline constexpr int kFormationsPerSide = 200;
inline constexpr int kWayPointsPerFormation = 125;
inline constexpr uint16_t kNoFireOrder = 0xFFFF;

// Unit status values.
enum : uint8_t {
    kStatusReady = 0,
    kStatusPinned = 1,
    kStatusRetreating = 2,
    kStatusRouted = 3,
    kStatusAbandoned = 4,
    kStatusDestroyed = 5,
    kStatusDestroyedBurning = 6,
};

// Ammunition kinds: the order of a unit's ammo counts and of a weapon's penetration and kill values.
enum : int { kAmmoHE = 0, kAmmoAP = 1, kAmmoSabot = 2, kAmmoHEAT = 3, kAmmoKinds = 4 };

// Hit locations of a unit's armour and reactive armour.
enum : int {
    kHitHullFront = 0,
    kHitHullSideA = 1,
    kHitHullSideB = 2,
    kHitHullRear = 3,
    kHitTurretFront = 4,
    kHitTurretSideA = 5,
    kHitTurretSideB = 6,
    kHitTurretRear = 7,
    kHitTop = 8,
    kHitLocations = 9,
};

#pragma pack(push, 1)
struct UnitRecord {
    char name[16];               // 15 characters, not necessarily terminated: print with "%.15s"
    uint8_t unitClass;           // class code 0..255
    uint8_t reserved11;          // kept when copied
    uint16_t icon;               // summer icon
    uint16_t formation;          // index into gForm
    uint8_t formationSlot;       // 0 = the formation's headquarters
    uint8_t rangingCount;        // shots already aimed at the current target
    uint8_t moveDirection;       // 0..5, 9 = none
    uint8_t size;                // target size
    int16_t weapon[4];           // index into gWeaponTable, -1 empty
    uint8_t slotHit[4];          // 1 = the slot's weapon was knocked out
    uint8_t weaponActive[4];     // 1 = may be used
    uint8_t shots[4];            // shots fired this turn
    uint8_t ammo[4][kAmmoKinds]; // per slot: HE, AP, SABOT, HEAT rounds
    uint8_t armour[kHitLocations][kAmmoKinds];
    uint8_t reactive[kHitLocations]; // 1..10 reactive, above 10 advanced reactive of value - 10
    uint8_t slope[6];                // degrees: hull front, side, rear, turret front, side, rear
    uint8_t reserved71[3];
    uint8_t men;
    uint8_t speed;
    uint8_t suppression; // 0..99
    uint8_t experience;
    uint8_t morale;
    uint8_t status; // kStatus...
    uint16_t damage;
    uint16_t fireOrder; // 65535 none, 0..999 a unit, 1001.. hex missions at targetX/targetY
    uint8_t reserved7e;
    uint8_t engageRange; // maximum fire range in hexes
    uint8_t vision;
    int16_t firstPassenger; // first unit of the carried chain, -1 none
    uint8_t movesUsed;
    uint8_t radio;
    uint8_t fireControl;
    uint16_t cost;
    uint16_t leader; // index into gLeader, 65535 none
    uint8_t targetX;
    uint8_t targetY;
    uint8_t missionTimer; // planned air or artillery mission; 222 and 255 are planner marks
    uint16_t spotter;
    uint8_t hqLink; // 0, 1 or 2
    uint8_t smokeAmmo;
    uint8_t carriesBoat;
    uint16_t picture;
    uint16_t hullBearing;   // degrees
    uint16_t turretBearing; // degrees
    uint8_t hexesMoved;     // hexes moved this turn
    uint8_t bargePlan;
    uint8_t aiTargeted;
    uint16_t aiObjective;
    uint8_t aiHandled;
    uint8_t movedForSighting;
    uint16_t veteranCount;
    uint8_t keepLoadout;
    uint8_t nation;    // OOB file the unit came from
    uint16_t oobEntry; // entry in that file (249 = crew)
    uint16_t unitType; // index into gUnitTypeTable, 65535 none
    int16_t reservedA7[4];
    int16_t carriedBy; // carrier, -1 none
    uint8_t inUse;
    uint8_t dugIn;
    uint8_t reverseMark;  // read by the reverse move, never set by any rule
    uint8_t finished;     // done for this turn ("off the map now" for some callers; not offMap below)
    uint8_t campaignCore; // 1 = a campaign core unit, carried from battle to battle
    uint8_t side;
    uint8_t rateOfFire;
    uint8_t stabiliser;
    uint8_t rangeFinder;
    uint8_t ewValue;
    uint8_t capacity;
    uint8_t drownExempt; // nonzero: the unit does not drown on deep water; 0 at creation
    uint8_t loadWeight;
    uint16_t crewLink; // crew of a vehicle or vehicle of a crew, 65535 none
    uint8_t swimSpeed;
    uint8_t fireExposure;
    uint8_t revealedByFire;
    uint8_t survivability;
    uint8_t moveClass; // 0..8
    uint8_t flying;
    uint8_t transport;
    uint8_t offMap; // class flag: air strikes and off-map artillery
    uint8_t indirectFire;
    uint8_t landingPending;
    uint8_t vehicle;
    uint8_t crewed;
    uint8_t weaponNation[4]; // 0 = the unit's own file
    uint8_t weaponEntry[4];
    uint8_t smokeDischargers;
    uint8_t airEntry;
    uint8_t airExit;
    int16_t altitude; // 0, 1 or 2 for helicopters and aircraft
    uint8_t reservedD9[2];
    uint8_t unitSound;
    uint8_t weaponSound[4];
    uint8_t tableNation;
    uint8_t auxStatus; // 0, 1 aux, 2 fixed
    uint8_t retreatMark;
    uint8_t reservedE3;
    uint8_t aiGoalX;
    uint8_t aiGoalY;
    uint8_t reinforceTurn;
    uint8_t reinforceChance;
    uint8_t entryX;
    uint8_t entryY;
    uint8_t reservedEA;
    uint8_t unloadedThisTurn;
    uint8_t pickMark;
    uint8_t reservedED;
    uint8_t fireSignature;
    uint16_t heldOffMap;
    uint16_t savedShape0;
    uint16_t savedShape1;
    uint8_t unloadFlag; // scratch mark: 13 while a hit unloads; the rebuild screen's old-core mark 1
    uint8_t dischargersHeld;
    uint8_t aiGoalTurn;
    uint16_t winterIcon; // 0 = use icon
    uint16_t desertIcon; // 0 = use icon
    uint8_t hitsTaken;
    uint8_t reservedFD[8];
};

struct FormationRecord {
    char name[16];
    uint16_t oobFormation;
    uint16_t parentHq;
    uint16_t commandUnit; // 65535 none
    uint16_t orders;      // 12 after purchase
    uint16_t orderValue;  // 10 after purchase
    uint16_t hqUnit;      // 65535 none
    uint16_t side;
    uint16_t designator;
    uint8_t campaignMode; // the purchase stage (gCamp) the formation was bought at
    uint8_t reactionTurn; // 99 after purchase
    uint8_t reserved22;
    uint8_t inUse;
    // These two bytes hold the formation's rally hex (column, row) wherever they are used.
    uint8_t fireSettingA;
    uint8_t fireSettingB;
    uint8_t reserved26[2];
    uint8_t spare;
    uint8_t reserved29[7];
    uint16_t buyMark; // 99 after purchase
    uint8_t hqLevel;  // 0 platoon, 1 company, 2 battalion, 3 battle group
    int8_t experienceMod;
    int8_t moraleMod;
    uint8_t reserved35[7];
};

struct LeaderRecord {
    char name[16];
    uint16_t unit;
    uint8_t nation;
    uint8_t rank;
    int8_t rally;
    int8_t command[3]; // infantry, artillery, armour
    uint8_t reserved18;
    uint8_t campaignState;
    uint8_t rallyStrain;
    uint16_t kills;
    uint8_t inUse;
    uint8_t reserved1e[10];
};

// A way-point of a formation's route; 65535 = unused.
struct WayPoint {
    uint16_t x;
    uint16_t y;
};
#pragma pack(pop)

static_assert(sizeof(UnitRecord) == 261);
static_assert(sizeof(FormationRecord) == 60);
static_assert(sizeof(LeaderRecord) == 40);
static_assert(sizeof(WayPoint) == 4);

#define VASK_AT(rec, field, off) static_assert(offsetof(rec, field) == (off), #rec "::" #field)
VASK_AT(UnitRecord, name, 0x00);
VASK_AT(UnitRecord, unitClass, 0x10);
VASK_AT(UnitRecord, reserved11, 0x11);
VASK_AT(UnitRecord, icon, 0x12);
VASK_AT(UnitRecord, formation, 0x14);
VASK_AT(UnitRecord, formationSlot, 0x16);
VASK_AT(UnitRecord, rangingCount, 0x17);
VASK_AT(UnitRecord, moveDirection, 0x18);
VASK_AT(UnitRecord, size, 0x19);
VASK_AT(UnitRecord, weapon, 0x1a);
VASK_AT(UnitRecord, slotHit, 0x22);
VASK_AT(UnitRecord, weaponActive, 0x26);
VASK_AT(UnitRecord, shots, 0x2a);
VASK_AT(UnitRecord, ammo, 0x2e);
VASK_AT(UnitRecord, armour, 0x3e);
VASK_AT(UnitRecord, reactive, 0x62);
VASK_AT(UnitRecord, slope, 0x6b);
VASK_AT(UnitRecord, reserved71, 0x71);
VASK_AT(UnitRecord, men, 0x74);
VASK_AT(UnitRecord, speed, 0x75);
VASK_AT(UnitRecord, suppression, 0x76);
VASK_AT(UnitRecord, experience, 0x77);
VASK_AT(UnitRecord, morale, 0x78);
VASK_AT(UnitRecord, status, 0x79);
VASK_AT(UnitRecord, damage, 0x7a);
VASK_AT(UnitRecord, fireOrder, 0x7c);
VASK_AT(UnitRecord, reserved7e, 0x7e);
VASK_AT(UnitRecord, engageRange, 0x7f);
VASK_AT(UnitRecord, vision, 0x80);
VASK_AT(UnitRecord, firstPassenger, 0x81);
VASK_AT(UnitRecord, movesUsed, 0x83);
VASK_AT(UnitRecord, radio, 0x84);
VASK_AT(UnitRecord, fireControl, 0x85);
VASK_AT(UnitRecord, cost, 0x86);
VASK_AT(UnitRecord, leader, 0x88);
VASK_AT(UnitRecord, targetX, 0x8a);
VASK_AT(UnitRecord, targetY, 0x8b);
VASK_AT(UnitRecord, missionTimer, 0x8c);
VASK_AT(UnitRecord, spotter, 0x8d);
VASK_AT(UnitRecord, hqLink, 0x8f);
VASK_AT(UnitRecord, smokeAmmo, 0x90);
VASK_AT(UnitRecord, carriesBoat, 0x91);
VASK_AT(UnitRecord, picture, 0x92);
VASK_AT(UnitRecord, hullBearing, 0x94);
VASK_AT(UnitRecord, turretBearing, 0x96);
VASK_AT(UnitRecord, hexesMoved, 0x98);
VASK_AT(UnitRecord, bargePlan, 0x99);
VASK_AT(UnitRecord, aiTargeted, 0x9a);
VASK_AT(UnitRecord, aiObjective, 0x9b);
VASK_AT(UnitRecord, aiHandled, 0x9d);
VASK_AT(UnitRecord, movedForSighting, 0x9e);
VASK_AT(UnitRecord, veteranCount, 0x9f);
VASK_AT(UnitRecord, keepLoadout, 0xa1);
VASK_AT(UnitRecord, nation, 0xa2);
VASK_AT(UnitRecord, oobEntry, 0xa3);
VASK_AT(UnitRecord, unitType, 0xa5);
VASK_AT(UnitRecord, reservedA7, 0xa7);
VASK_AT(UnitRecord, carriedBy, 0xaf);
VASK_AT(UnitRecord, inUse, 0xb1);
VASK_AT(UnitRecord, dugIn, 0xb2);
VASK_AT(UnitRecord, reverseMark, 0xb3);
VASK_AT(UnitRecord, finished, 0xb4);
VASK_AT(UnitRecord, campaignCore, 0xb5);
VASK_AT(UnitRecord, side, 0xb6);
VASK_AT(UnitRecord, rateOfFire, 0xb7);
VASK_AT(UnitRecord, stabiliser, 0xb8);
VASK_AT(UnitRecord, rangeFinder, 0xb9);
VASK_AT(UnitRecord, ewValue, 0xba);
VASK_AT(UnitRecord, capacity, 0xbb);
VASK_AT(UnitRecord, drownExempt, 0xbc);
VASK_AT(UnitRecord, loadWeight, 0xbd);
VASK_AT(UnitRecord, crewLink, 0xbe);
VASK_AT(UnitRecord, swimSpeed, 0xc0);
VASK_AT(UnitRecord, fireExposure, 0xc1);
VASK_AT(UnitRecord, revealedByFire, 0xc2);
VASK_AT(UnitRecord, survivability, 0xc3);
VASK_AT(UnitRecord, moveClass, 0xc4);
VASK_AT(UnitRecord, flying, 0xc5);
VASK_AT(UnitRecord, transport, 0xc6);
VASK_AT(UnitRecord, offMap, 0xc7);
VASK_AT(UnitRecord, indirectFire, 0xc8);
VASK_AT(UnitRecord, landingPending, 0xc9);
VASK_AT(UnitRecord, vehicle, 0xca);
VASK_AT(UnitRecord, crewed, 0xcb);
VASK_AT(UnitRecord, weaponNation, 0xcc);
VASK_AT(UnitRecord, weaponEntry, 0xd0);
VASK_AT(UnitRecord, smokeDischargers, 0xd4);
VASK_AT(UnitRecord, airEntry, 0xd5);
VASK_AT(UnitRecord, airExit, 0xd6);
VASK_AT(UnitRecord, altitude, 0xd7);
VASK_AT(UnitRecord, reservedD9, 0xd9);
VASK_AT(UnitRecord, unitSound, 0xdb);
VASK_AT(UnitRecord, weaponSound, 0xdc);
VASK_AT(UnitRecord, tableNation, 0xe0);
VASK_AT(UnitRecord, auxStatus, 0xe1);
VASK_AT(UnitRecord, retreatMark, 0xe2);
VASK_AT(UnitRecord, reservedE3, 0xe3);
VASK_AT(UnitRecord, aiGoalX, 0xe4);
VASK_AT(UnitRecord, aiGoalY, 0xe5);
VASK_AT(UnitRecord, reinforceTurn, 0xe6);
VASK_AT(UnitRecord, reinforceChance, 0xe7);
VASK_AT(UnitRecord, entryX, 0xe8);
VASK_AT(UnitRecord, entryY, 0xe9);
VASK_AT(UnitRecord, reservedEA, 0xea);
VASK_AT(UnitRecord, unloadedThisTurn, 0xeb);
VASK_AT(UnitRecord, pickMark, 0xec);
VASK_AT(UnitRecord, reservedED, 0xed);
VASK_AT(UnitRecord, fireSignature, 0xee);
VASK_AT(UnitRecord, heldOffMap, 0xef);
VASK_AT(UnitRecord, savedShape0, 0xf1);
VASK_AT(UnitRecord, savedShape1, 0xf3);
VASK_AT(UnitRecord, unloadFlag, 0xf5);
VASK_AT(UnitRecord, dischargersHeld, 0xf6);
VASK_AT(UnitRecord, aiGoalTurn, 0xf7);
VASK_AT(UnitRecord, winterIcon, 0xf8);
VASK_AT(UnitRecord, desertIcon, 0xfa);
VASK_AT(UnitRecord, hitsTaken, 0xfc);
VASK_AT(UnitRecord, reservedFD, 0xfd);

VASK_AT(FormationRecord, name, 0x00);
VASK_AT(FormationRecord, oobFormation, 0x10);
VASK_AT(FormationRecord, parentHq, 0x12);
VASK_AT(FormationRecord, commandUnit, 0x14);
VASK_AT(FormationRecord, orders, 0x16);
VASK_AT(FormationRecord, orderValue, 0x18);
VASK_AT(FormationRecord, hqUnit, 0x1a);
VASK_AT(FormationRecord, side, 0x1c);
VASK_AT(FormationRecord, designator, 0x1e);
VASK_AT(FormationRecord, campaignMode, 0x20);
VASK_AT(FormationRecord, reactionTurn, 0x21);
VASK_AT(FormationRecord, reserved22, 0x22);
VASK_AT(FormationRecord, inUse, 0x23);
VASK_AT(FormationRecord, fireSettingA, 0x24);
VASK_AT(FormationRecord, fireSettingB, 0x25);
VASK_AT(FormationRecord, reserved26, 0x26);
VASK_AT(FormationRecord, spare, 0x28);
VASK_AT(FormationRecord, reserved29, 0x29);
VASK_AT(FormationRecord, buyMark, 0x30);
VASK_AT(FormationRecord, hqLevel, 0x32);
VASK_AT(FormationRecord, experienceMod, 0x33);
VASK_AT(FormationRecord, moraleMod, 0x34);
VASK_AT(FormationRecord, reserved35, 0x35);

VASK_AT(LeaderRecord, name, 0x00);
VASK_AT(LeaderRecord, unit, 0x10);
VASK_AT(LeaderRecord, nation, 0x12);
VASK_AT(LeaderRecord, rank, 0x13);
VASK_AT(LeaderRecord, rally, 0x14);
VASK_AT(LeaderRecord, command, 0x15);
VASK_AT(LeaderRecord, reserved18, 0x18);
VASK_AT(LeaderRecord, campaignState, 0x19);
VASK_AT(LeaderRecord, rallyStrain, 0x1a);
VASK_AT(LeaderRecord, kills, 0x1b);
VASK_AT(LeaderRecord, inUse, 0x1d);
VASK_AT(LeaderRecord, reserved1e, 0x1e);
#undef VASK_AT

extern UnitRecord gUnit[kUnitSlots];
extern int16_t gUnitCount; // 1 + the highest unit index in use
extern FormationRecord gForm[kFormationSlots];
extern LeaderRecord gLeader[kLeaderSlots];
extern WayPoint gWay[kFormationSlots][kWayPointsPerFormation];
extern uint8_t gFormCon[kFormationSlots];
// Experience points earned in battle, which a campaign carries from battle to battle: per unit
// slot, and per leader slot rally, infantry, artillery and armour points. The save blocks gLeadExp
// and gUnitExp hold slots 0..499; slots 500..999 of both travel in one further block, staged in
// gExpUpper around each save and load (the tables are not side by side in memory).
inline constexpr int kExperienceSlots = 1000;
inline constexpr int kExperienceSlotsPerBlock = 500;
extern uint16_t gLeadExp[kExperienceSlots][4];
extern uint16_t gUnitExp[kExperienceSlots];
#pragma pack(push, 1)
struct ExperienceUpperSlots {
    uint16_t unit[kExperienceSlots - kExperienceSlotsPerBlock];
    uint16_t leader[kExperienceSlots - kExperienceSlotsPerBlock][4];
};
#pragma pack(pop)
static_assert(sizeof(ExperienceUpperSlots) == 5000);
extern ExperienceUpperSlots gExpUpper;
// Copies slots 500..999 of both tables into gExpUpper (before a save), back out of it (after a load
// that held the block), or clears them (after a load of an older file without it).
void StageUpperExperience();
void PlaceUpperExperience();
void ClearUpperExperience();

// True for a unit index 0..999 whose slot is in use.
inline bool IsUnitInUse(int unit) {
    return unit >= 0 && unit < kUnitSlots && gUnit[unit].inUse == 1;
}
