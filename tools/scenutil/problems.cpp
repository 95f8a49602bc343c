// Problem-unit checks and the problem list.
#include "tools/scenutil/problems.h"

#include <cstdio>

#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/forces/oobfile.h"
#include "platform/winsys/files.h"
#include "tools/scenutil/fixer.h"

namespace scenutil {

namespace {

// Callers must test for null before reading the record; the bounds check keeps a damaged unit from
// indexing past the table.
const WeaponRecord* WeaponAt(int32_t index) {
    return index >= 0 && index < kWeaponSlots ? &gWeaponTable[index] : nullptr;
}

} // namespace

// Compares with the -1 marker and not with zero, because weapon index 0 can itself be recorded as
// a problem. A unit number out of range has no problem.
bool ProblemChecks::HasWeaponProblem(int unit) const {
    if (unit < 0 || unit >= kUnits) return false;
    for (int32_t w : weapon[size_t(unit)])
        if (w != kNoWeaponProblem) return true;
    return false;
}

bool ProblemChecks::HasAmmoProblem(int unit) const {
    if (unit < 0 || unit >= kUnits) return false;
    for (const auto& slot : ammo[size_t(unit)])
        for (uint8_t bad : slot)
            if (bad) return true;
    return false;
}

bool IsAmmoExemptClass(int unitClass) {
    return unitClass == 44 || unitClass == 214 || unitClass == 215 || unitClass == 223;
}

// Both tables are reset for all units first, so marks of an earlier run vanish and units not in
// use end up without any.
void CheckUnitWeapons(ProblemChecks& checks) {
    for (auto& unit : checks.weapon)
        unit.fill(kNoWeaponProblem);
    for (auto& unit : checks.ammo)
        for (auto& slot : unit)
            slot.fill(0);
    for (int n = 0; n < kUnits; ++n) {
        const UnitRecord& u = gUnit[n];
        if (u.inUse != 1) continue;
        for (int j = 0; j < 4; ++j) {
            const int32_t w = u.weapon[j];
            if (w == -1) continue;
            const WeaponRecord* W = WeaponAt(w);
            // A slot that points outside the weapon table holds no weapon the game can find.
            if (!W) {
                // The index itself is the mark, which lets the problem list print it. With no
                // record to compare against, the ammunition checks are skipped.
                checks.weapon[size_t(n)][size_t(j)] = w;
                continue;
            }
            const uint8_t* rounds = u.ammo[j];
            // Added up as a 32-bit value: four byte counts can reach 1020.
            const int32_t sum =
                int32_t(rounds[kAmmoHE]) + rounds[kAmmoAP] + rounds[kAmmoSabot] + rounds[kAmmoHEAT];
            const bool named = W->name[0] != 0;
            // A named weapon needs at least one round and an unnamed entry must have none. An
            // unnamed entry with no rounds therefore passes.
            if ((!named && sum > 0) || (named && sum == 0)) checks.weapon[size_t(n)][size_t(j)] = w;
            auto& bad = checks.ammo[size_t(n)][size_t(j)];
            // HE is judged by the kill value, the other three kinds by penetration.
            if (rounds[kAmmoHE] > 0 && W->kill[kAmmoHE] == 0) bad[kAmmoHE] = 1;
            if (rounds[kAmmoAP] > 0 && !IsAmmoExemptClass(u.unitClass)) {
                const uint8_t ap = W->penetration[kAmmoAP];
                // An AP value of 222 is accepted only when the weapon also has a HEAT value: 222
                // with HEAT 20 passes, 222 with HEAT 0 is marked.
                if (ap == 0 || (ap == 222 && W->penetration[kAmmoHEAT] == 0)) bad[kAmmoAP] = 1;
            }
            // Sabot and HEAT rounds are judged in the first slot only; in slots 1 to 3 they still
            // count towards the sum above.
            if (j == 0 && rounds[kAmmoSabot] > 0 && W->penetration[kAmmoSabot] == 0) bad[kAmmoSabot] = 1;
            if (j == 0 && rounds[kAmmoHEAT] > 0 && W->penetration[kAmmoHEAT] == 0) bad[kAmmoHEAT] = 1;
        }
    }
}

bool IsOobEntryEmpty(int nation, int entry) {
    if (entry < 0 || entry >= kOobUnitEntries || nation < 0) return true;
    const uint8_t* image = LoadOobFile(int16_t(nation));
    // The loader keeps the last file it read when this one fails: that file's entry says nothing.
    if (!image || gOobNation != nation) return true;
    // Names lie one after another at a fixed length, so a zero first byte means the entry has no
    // name.
    return image[kOobUnitName + uint32_t(entry) * kOobNameLength] == 0;
}

// Weapon and ammunition findings replace the OOB answer: a unit with an empty entry and a bad
// weapon slot reads "Yes - Wpn ", with no hint of the entry.
std::string ProblemText(int unit, const ProblemChecks& checks, bool& problem) {
    const UnitRecord& u = gUnit[unit];
    std::string text = IsOobEntryEmpty(u.nation, u.oobEntry) ? "Yes" : "No";
    const bool weapon = checks.HasWeaponProblem(unit), ammo = checks.HasAmmoProblem(unit);
    if (weapon && ammo)
        text = "Yes - Wpn + Ammo";
    else if (ammo)
        text = "Yes - Ammo ";
    else if (weapon)
        text = "Yes - Wpn ";
    problem = text.rfind("Yes", 0) == 0;
    return text;
}

std::vector<std::string> ProblemListLines(const std::string& loaded, const Grid& grid,
                                          const ProblemChecks& checks) {
    static const char* const kKinds[4] = {" bad HE Ammo>", " bad AP Ammo>", " bad Sabot Ammo>",
                                          " bad HEAT Ammo>"};
    std::vector<std::string> lines = {loaded, "===========================", ""};
    for (int n = 0; n < kUnits; ++n) {
        const int row = n + 1;
        // Unit n stands in grid row n + 1. The choice of units comes from the grid's text but the
        // details from checks, so both must stem from the same fill.
        if (Lower(grid.Cell(kColProblem, row)).find("yes") == std::string::npos) continue;
        // Unit 7 gives "007 - ": six characters and the terminator, which leaves one byte to
        // spare.
        char number[8];
        std::snprintf(number, sizeof number, "%3.3d - ", n);
        std::string line = number + grid.Cell(kColName, row) + " - OOB " + grid.Cell(kColNation, row) + " " +
                           grid.Cell(kColNationName, row) + " " + " (OOB Index " +
                           grid.Cell(kColOobIndex, row) + ")";
        // Slots are counted from 1 in the text: index 517 in the first slot gives " [Weapon slot 1
        // = 517]". One unit can collect several such notes on its line.
        for (int i = 0; i < 4; ++i)
            if (checks.weapon[size_t(n)][size_t(i)] != kNoWeaponProblem)
                line += " [Weapon slot " + std::to_string(i + 1) + " = " +
                        std::to_string(checks.weapon[size_t(n)][size_t(i)]) + "]";
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                if (checks.ammo[size_t(n)][size_t(j)][size_t(k)])
                    line += " <Slot " + std::to_string(j + 1) + kKinds[k];
        lines.push_back(line);
    }
    return lines;
}

// The whole text is built in memory and handed over in a single write.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return winsys::WriteFileAtomic(path, text.data(), text.size());
}

} // namespace scenutil
