// One OOB entry at a time: the columns of a weapon, unit or formation entry gathered into a plain
// record, and packed back into an image at the same offsets. The game's tests and the sample data
// build images through these; the game itself reads the columns directly.
#pragma once

#include <cstdint>

#include "game/common/typerecords.h"

// Packed so that two entries compare equal byte for byte.
#pragma pack(push, 1)

struct OobWeaponEntry {
    char name[16]; // 15 characters used
    uint8_t weaponClass;
    uint8_t spare;
    uint8_t weaponSize;
    uint8_t warheadSize;
    uint8_t penetration[2]; // HE, AP
    uint8_t kill[2];        // HE, AP
    uint8_t accuracy;
    uint8_t range;
    uint8_t sabotRange;
    uint8_t sabotPenetration;
    uint8_t heatPenetration;
};

struct OobUnitEntry {
    char name[16]; // 15 characters used
    uint8_t unitClass;
    uint8_t spareA;
    VASK_OOB_UNIT_COLUMNS
    uint16_t iconId;
    uint8_t swimSpeed;
    uint8_t moveClassCode;
    uint8_t smokeDischargers;
    uint8_t firstMonth;
    uint8_t lastMonth;
    uint8_t unitSound;
    uint8_t weaponSounds[4];
    uint8_t spareB;
    uint16_t winterIconId;
    uint16_t desertIconId;
};

struct OobFormationEntry {
    char name[16]; // 15 characters used
    uint8_t country;
    uint8_t fromYear;
    uint8_t toYear;
    uint8_t buyPage;
    uint8_t formType;
    uint16_t members[10]; // 1..999 unit entries, 1000 + k formation entry k, 0 empty
    uint8_t fromMonth;
    uint8_t toMonth;
    int8_t experienceMod;
    int8_t moraleMod;
};

#pragma pack(pop)

// Entry out of its table: false and nothing touched (the get functions then give a zeroed entry).
bool PutOobWeapon(uint8_t* image, int entry, const OobWeaponEntry& w);
bool PutOobUnit(uint8_t* image, int entry, const OobUnitEntry& u);
bool PutOobFormation(uint8_t* image, int entry, const OobFormationEntry& f);
OobWeaponEntry GetOobWeapon(const uint8_t* image, int entry);
OobUnitEntry GetOobUnit(const uint8_t* image, int entry);
OobFormationEntry GetOobFormation(const uint8_t* image, int entry);
// The 80-byte comment, 0-padded.
void SetOobComment(uint8_t* image, const char* text);
