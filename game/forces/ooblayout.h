// The layout of order-of-battle files: one nation's weapons, unit entries and formations in a fixed
// 191,080-byte image stored column by column (entry n of a column at offset + n x width),
// little-endian, with no magic number. This one column table serves every reader and writer of the
// files: the game's loader, its entry records, the data editor and the calculators.
#pragma once

#include <cstdint>
#include <cstring>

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
inline void SetOobName(uint8_t* image, uint32_t column, int entry, const char* name) {
    uint8_t* at = image + column + uint32_t(entry) * kOobNameLength;
    std::memset(at, 0, kOobNameLength);
    if (!name) return;
    size_t n = 0;
    while (n < size_t(kOobNameLength) && name[n] != 0)
        ++n;
    std::memcpy(at, name, n);
}
// A slot is unused when its name is empty.
inline bool IsOobEntryUsed(const uint8_t* image, uint32_t nameColumn, int entry) {
    return OobName(image, nameColumn, entry)[0] != 0;
}

// Every column of the file in file order: its start, the bytes each entry takes and the number of
// entries. The areas no reader interprets are columns too, so that the table covers the file.
struct OobColumn {
    uint32_t start;
    uint32_t width;
    uint32_t entries;
    constexpr uint32_t end() const { return start + width * entries; }
};
inline constexpr OobColumn kOobColumns[] = {
    {kOobComment, kOobCommentLength, 1},
    {kOobWeaponName, kOobNameLength, kOobWeaponEntries},
    {kOobWeaponClass, 1, kOobWeaponEntries},
    {kOobWeaponSpare, 1, kOobWeaponEntries},
    {kOobWeaponSize, 1, kOobWeaponEntries},
    {kOobWarheadSize, 1, kOobWeaponEntries},
    {kOobPenetration, 2, kOobWeaponEntries},
    {kOobKill, 2, kOobWeaponEntries},
    {kOobAccuracy, 1, kOobWeaponEntries},
    {kOobRange, 1, kOobWeaponEntries},
    {kOobSabotRange, 1, kOobWeaponEntries},
    {kOobSabotPenetration, 1, kOobWeaponEntries},
    {kOobHeatPenetration, 1, kOobWeaponEntries},
    {kOobWeaponReserved, 3000, 1},
    {kOobUnitName, kOobNameLength, kOobUnitEntries},
    {kOobUnitClass, 1, kOobUnitEntries},
    {kOobUnitSpareA, 1, kOobUnitEntries},
    {kOobUnitSize, 1, kOobUnitEntries},
    {kOobCrew, 1, kOobUnitEntries},
    {kOobWeapons, 4, kOobUnitEntries},
    {kOobRounds, 8, kOobUnitEntries},
    {kOobSpeed, 1, kOobUnitEntries},
    {kOobArmour, 14, kOobUnitEntries},
    {kOobEra, 7, kOobUnitEntries},
    {kOobSlope, 6, kOobUnitEntries},
    {kOobRadioChance, 1, kOobUnitEntries},
    {kOobFirstYear, 1, kOobUnitEntries},
    {kOobLastYear, 1, kOobUnitEntries},
    {kOobCost, 2, kOobUnitEntries},
    {kOobUnitNation, 1, kOobUnitEntries},
    {kOobPictureId, 2, kOobUnitEntries},
    {kOobVision, 1, kOobUnitEntries},
    {kOobFireControl, 1, kOobUnitEntries},
    {kOobSabotRounds, 1, kOobUnitEntries},
    {kOobHeatRounds, 1, kOobUnitEntries},
    {kOobRateOfFire, 1, kOobUnitEntries},
    {kOobStabiliser, 1, kOobUnitEntries},
    {kOobRangeFinder, 1, kOobUnitEntries},
    {kOobEwValue, 1, kOobUnitEntries},
    {kOobLiftCapacity, 1, kOobUnitEntries},
    {kOobSurvivability, 1, kOobUnitEntries},
    {kOobLoadCost, 1, kOobUnitEntries},
    {kOobIconId, 2, kOobUnitEntries},
    {kOobSwimSpeed, 1, kOobUnitEntries},
    {kOobMoveClassCode, 1, kOobUnitEntries},
    {kOobSmokeDischargers, 1, kOobUnitEntries},
    {kOobFirstMonth, 1, kOobUnitEntries},
    {kOobLastMonth, 1, kOobUnitEntries},
    {kOobUnitSound, 1, kOobUnitEntries},
    {kOobWeaponSounds, 4, kOobUnitEntries},
    {kOobUnitSpareB, 1, kOobUnitEntries},
    {kOobWinterIconId, 2, kOobUnitEntries},
    {kOobDesertIconId, 2, kOobUnitEntries},
    {kOobUnitReserved, 26000, 1},
    {kOobFormationName, kOobNameLength, kOobFormationEntries},
    {kOobCountry, 1, kOobFormationEntries},
    {kOobFromYear, 1, kOobFormationEntries},
    {kOobToYear, 1, kOobFormationEntries},
    {kOobBuyPage, 1, kOobFormationEntries},
    {kOobFormType, 1, kOobFormationEntries},
    {kOobMembers, 2 * kOobFormationMembers, kOobFormationEntries},
    {kOobFromMonth, 1, kOobFormationEntries},
    {kOobToMonth, 1, kOobFormationEntries},
    {kOobExperienceMod, 1, kOobFormationEntries},
    {kOobMoraleMod, 1, kOobFormationEntries},
    {kOobFormationReserved, 16000, 1},
};

// Each column starts where the one before ends, and the last ends at the end of the file, so no two
// offsets overlap and every accessor of a listed column stays inside the image.
constexpr bool OobColumnsTileTheFile() {
    uint32_t at = 0;
    for (const OobColumn& c : kOobColumns) {
        if (c.start != at) return false;
        at = c.end();
    }
    return at == kOobFileSize;
}
static_assert(OobColumnsTileTheFile());

// The column that starts at the offset; a start the table does not hold does not compile.
consteval OobColumn OobColumnAt(uint32_t start) {
    for (const OobColumn& c : kOobColumns)
        if (c.start == start) return c;
    throw "not a column of the OOB file";
}
