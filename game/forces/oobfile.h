// Order-of-battle files: one nation's weapons, unit entries and formations in a fixed 191,080-byte
// image stored column by column (entry n of a column at offset + n x width), little-endian, with no
// magic number. The game keeps the last file it read in one image buffer.
#pragma once

#include <cstdint>
#include <string>

inline constexpr uint32_t kOobFileSize = 191080;
inline constexpr int kOobWeaponEntries = 250;     // the editor writes 1..249
inline constexpr int kOobUnitEntries = 1000;      // the editor writes 1..999
inline constexpr int kOobFormationEntries = 1000; // the editor writes 1..999
inline constexpr int kOobNameLength = 15;
inline constexpr int kOobCommentLength = 80;
inline constexpr int kOobFormationMembers = 10;
inline constexpr uint16_t kOobSubFormation = 1000; // a member of 1000 + k names formation entry k
inline constexpr int kOobCrewEntry = 249;          // the unit entry a bailed-out crew is made from

// Column offsets. Each column holds one value per entry; the width of the value is given beside it.
// Weapon columns (250 entries).
inline constexpr uint32_t kOobComment = 0;             // char[80]
inline constexpr uint32_t kOobWeaponName = 80;         // char[15]
inline constexpr uint32_t kOobWeaponClass = 3830;      // u8
inline constexpr uint32_t kOobWeaponSpare = 4080;      // u8
inline constexpr uint32_t kOobWeaponSize = 4330;       // u8
inline constexpr uint32_t kOobWarheadSize = 4580;      // u8
inline constexpr uint32_t kOobPenetration = 4830;      // u8[2]: HE, AP
inline constexpr uint32_t kOobKill = 5330;             // u8[2]: HE, AP
inline constexpr uint32_t kOobAccuracy = 5830;         // u8
inline constexpr uint32_t kOobRange = 6080;            // u8
inline constexpr uint32_t kOobSabotRange = 6330;       // u8
inline constexpr uint32_t kOobSabotPenetration = 6580; // u8
inline constexpr uint32_t kOobHeatPenetration = 6830;  // u8
inline constexpr uint32_t kOobWeaponReserved = 7080;   // 3000 bytes
// Unit columns (1000 entries).
inline constexpr uint32_t kOobUnitName = 10080;         // char[15]
inline constexpr uint32_t kOobUnitClass = 25080;        // u8
inline constexpr uint32_t kOobUnitSpareA = 26080;       // u8
inline constexpr uint32_t kOobUnitSize = 27080;         // u8
inline constexpr uint32_t kOobCrew = 28080;             // u8
inline constexpr uint32_t kOobWeapons = 29080;          // u8[4]
inline constexpr uint32_t kOobRounds = 33080;           // u8[4][2]: HE, AP per slot
inline constexpr uint32_t kOobSpeed = 41080;            // u8
inline constexpr uint32_t kOobArmour = 42080;           // u8[14]
inline constexpr uint32_t kOobEra = 56080;              // u8[7]
inline constexpr uint32_t kOobSlope = 63080;            // i8[6]
inline constexpr uint32_t kOobRadioChance = 69080;      // u8
inline constexpr uint32_t kOobFirstYear = 70080;        // u8
inline constexpr uint32_t kOobLastYear = 71080;         // u8
inline constexpr uint32_t kOobCost = 72080;             // u16
inline constexpr uint32_t kOobUnitNation = 74080;       // u8
inline constexpr uint32_t kOobPictureId = 75080;        // u16
inline constexpr uint32_t kOobVision = 77080;           // u8
inline constexpr uint32_t kOobFireControl = 78080;      // u8
inline constexpr uint32_t kOobSabotRounds = 79080;      // u8
inline constexpr uint32_t kOobHeatRounds = 80080;       // u8
inline constexpr uint32_t kOobRateOfFire = 81080;       // u8
inline constexpr uint32_t kOobStabiliser = 82080;       // u8
inline constexpr uint32_t kOobRangeFinder = 83080;      // u8
inline constexpr uint32_t kOobEwValue = 84080;          // u8
inline constexpr uint32_t kOobLiftCapacity = 85080;     // u8
inline constexpr uint32_t kOobSurvivability = 86080;    // u8
inline constexpr uint32_t kOobLoadCost = 87080;         // u8
inline constexpr uint32_t kOobIconId = 88080;           // u16
inline constexpr uint32_t kOobSwimSpeed = 90080;        // u8
inline constexpr uint32_t kOobMoveClassCode = 91080;    // u8
inline constexpr uint32_t kOobSmokeDischargers = 92080; // u8
inline constexpr uint32_t kOobFirstMonth = 93080;       // u8
inline constexpr uint32_t kOobLastMonth = 94080;        // u8
inline constexpr uint32_t kOobUnitSound = 95080;        // u8
inline constexpr uint32_t kOobWeaponSounds = 96080;     // u8[4]
inline constexpr uint32_t kOobUnitSpareB = 100080;      // u8
inline constexpr uint32_t kOobWinterIconId = 101080;    // u16
inline constexpr uint32_t kOobDesertIconId = 103080;    // u16
inline constexpr uint32_t kOobUnitReserved = 105080;    // 26000 bytes
// Formation columns (1000 entries).
inline constexpr uint32_t kOobFormationName = 131080;     // char[15]
inline constexpr uint32_t kOobCountry = 146080;           // u8
inline constexpr uint32_t kOobFromYear = 147080;          // u8
inline constexpr uint32_t kOobToYear = 148080;            // u8
inline constexpr uint32_t kOobBuyPage = 149080;           // u8
inline constexpr uint32_t kOobFormType = 150080;          // u8
inline constexpr uint32_t kOobMembers = 151080;           // u16[10]
inline constexpr uint32_t kOobFromMonth = 171080;         // u8
inline constexpr uint32_t kOobToMonth = 172080;           // u8
inline constexpr uint32_t kOobExperienceMod = 173080;     // i8
inline constexpr uint32_t kOobMoraleMod = 174080;         // i8
inline constexpr uint32_t kOobFormationReserved = 175080; // 16000 bytes

// Value i (0-based) of entry n in a column whose values are count bytes wide: offset + n x count + i.
// Callers give entries inside the column's table; the image is kOobFileSize bytes.
inline uint8_t OobByte(const uint8_t* image, uint32_t column, int entry, int count = 1, int i = 0) {
    return image[column + uint32_t(entry) * uint32_t(count) + uint32_t(i)];
}
inline void SetOobByte(uint8_t* image, uint32_t column, int entry, uint8_t value, int count = 1, int i = 0) {
    image[column + uint32_t(entry) * uint32_t(count) + uint32_t(i)] = value;
}
// 16-bit value i of entry n in a column of count words per entry.
inline uint16_t OobWord(const uint8_t* image, uint32_t column, int entry, int count = 1, int i = 0) {
    const uint32_t at = column + 2u * (uint32_t(entry) * uint32_t(count) + uint32_t(i));
    return uint16_t(image[at] | (image[at + 1] << 8));
}
inline void SetOobWord(uint8_t* image, uint32_t column, int entry, uint16_t value, int count = 1, int i = 0) {
    const uint32_t at = column + 2u * (uint32_t(entry) * uint32_t(count) + uint32_t(i));
    image[at] = uint8_t(value);
    image[at + 1] = uint8_t(value >> 8);
}
// The 15 name bytes of an entry in a name column (not terminated).
inline const char* OobName(const uint8_t* image, uint32_t column, int entry) {
    return reinterpret_cast<const char*>(image + column + uint32_t(entry) * kOobNameLength);
}
// Writes a name as 15 bytes, 0-padded (longer names are cut).
void SetOobName(uint8_t* image, uint32_t column, int entry, const char* name);
// A slot is unused when its name is empty.
inline bool IsOobEntryUsed(const uint8_t* image, uint32_t nameColumn, int entry) {
    return OobName(image, nameColumn, entry)[0] != 0;
}

// Whether every index the image holds points inside its tables: unit weapon entries below 250 and
// formation members below 1000 + 1000 (units 1..999, sub-formations 0..999).
bool IsOobImageValid(const uint8_t* image);

// The image of the file last loaded and its nation (-1 when none).
extern uint8_t gOobImage[kOobFileSize];
extern int16_t gOobNation;

// "game data/oobs/obat%.3d.obf" for nation 0..999; the older-era "game data/oobs/Kfob%3.3d.obf".
std::string OobFilePath(int16_t nation);
std::string OlderEraOobFilePath(int16_t nation);
// True when the file name (last path component, lower-cased) contains "kfob": the older-era files,
// same layout, other cost rules.
bool IsOlderEraOobFile(const std::string& path);

// The image of the nation's file, read into gOobImage unless it already holds that nation; null when
// the file is missing, shorter than kOobFileSize bytes or malformed (gOobImage and gOobNation are
// then left as they were).
uint8_t* LoadOobFile(int16_t nation);
// Reads any OOB file (a path of the game folder) into image, which must hold kOobFileSize bytes.
// A longer file is read by its first kOobFileSize bytes. False, with image unchanged, for a missing,
// short or malformed file.
bool ReadOobFile(const std::string& path, uint8_t* image);
// Writes a whole image atomically (the old file survives a failed write), the comment 0-padded
// after its text. False on failure.
bool WriteOobFile(const std::string& path, const uint8_t* image);
// Forgets the cached nation, so the next LoadOobFile reads its file again (after a file was rewritten).
void ForgetOobCache();
