// The cost calculator's own file code: an OOB file of either family read whole into its buffer and
// written back whole, the family told by the file name, and the fields the cost rules read, all
// through the game's one column table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/forces/ooblayout.h"

namespace unitcost {

using OobBuffer = std::vector<uint8_t>; // always kOobFileSize bytes

// Reads the first kOobFileSize bytes of the file; false, with buffer unchanged, when the file is
// missing, unreadable or shorter.
bool ReadOobBuffer(const std::string& path, OobBuffer& buffer);
// Writes the whole buffer through a temporary file, so a failed write keeps the old file.
bool WriteOobBufferFile(const std::string& path, const OobBuffer& buffer);
// An older-era file: its name (not its folder) begins with "kfob", in any case.
bool IsOlderEraFileName(const std::string& path);
// The file-name part of a path.
std::string FileNamePart(const std::string& path);
std::string FolderPart(const std::string& path);
std::string LowerCase(std::string text);
// The file's leading text: the bytes up to the first zero byte.
std::string LeadingText(const OobBuffer& buffer);

// The fields of one unit slot (1..999) and one weapon slot that the rules read. Weapon numbers of
// 250 and more have no row in the weapon columns; their fields read as 0.
struct UnitFields {
    const uint8_t* image;
    int u;

    std::string Name() const { return Field(kOobUnitName); }
    uint8_t Byte(uint32_t column) const { return OobByte(image, column, u); }
    uint8_t Class() const { return Byte(kOobUnitClass); }
    uint8_t Size() const { return Byte(kOobUnitSize); }
    uint8_t Crew() const { return Byte(kOobCrew); }
    uint8_t Speed() const { return Byte(kOobSpeed); }
    uint8_t Weapon(int slot) const { return OobByte(image, kOobWeapons, u, 4, slot); }
    uint8_t HeRounds(int slot) const { return OobByte(image, kOobRounds, u, 8, 2 * slot); }
    uint8_t ApRounds(int slot) const { return OobByte(image, kOobRounds, u, 8, 2 * slot + 1); }
    uint8_t Steel(int facing) const { return OobByte(image, kOobArmour, u, 14, facing); }
    uint8_t HeatArmour(int facing) const { return OobByte(image, kOobArmour, u, 14, 7 + facing); }
    uint8_t Era(int facing) const { return OobByte(image, kOobEra, u, 7, facing); }
    uint16_t Cost() const { return OobWord(image, kOobCost, u); }

  private:
    std::string Field(uint32_t column) const;
};

struct WeaponFields {
    const uint8_t* image;
    int w;

    bool Exists() const { return w >= 0 && w < kOobWeaponEntries; }
    std::string Name() const;
    uint8_t Byte(uint32_t column) const { return Exists() ? OobByte(image, column, w) : 0; }
    uint8_t Class() const { return Byte(kOobWeaponClass); }
    uint8_t Warhead() const { return Byte(kOobWarheadSize); }
    uint8_t HePenetration() const { return Exists() ? OobByte(image, kOobPenetration, w, 2, 0) : 0; }
    uint8_t ApPenetration() const { return Exists() ? OobByte(image, kOobPenetration, w, 2, 1) : 0; }
    uint8_t HeKill() const { return Exists() ? OobByte(image, kOobKill, w, 2, 0) : 0; }
    uint8_t Accuracy() const { return Byte(kOobAccuracy); }
    uint8_t Range() const { return Byte(kOobRange); }
    uint8_t SabotRange() const { return Byte(kOobSabotRange); }
    uint8_t SabotPenetration() const { return Byte(kOobSabotPenetration); }
    uint8_t HeatPenetration() const { return Byte(kOobHeatPenetration); }
};

} // namespace unitcost
