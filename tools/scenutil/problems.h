// Problem-unit checks of a loaded scenario: an OOB entry that is empty in its nation's file, a
// weapon slot whose weapon and ammunition do not fit together, ammunition the weapon cannot fire;
// the text of the grid's "Problem?" column and the lines of the problem list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/scenutil/grid.h"

namespace scenutil {

inline constexpr int kNoWeaponProblem = -1;

struct ProblemChecks {
    // Per unit and weapon slot: -1, or the slot's weapon index when the slot is a weapon problem.
    std::array<std::array<int32_t, 4>, kUnits> weapon;
    // Per unit, weapon slot and kind (HE, AP, sabot, HEAT): 1 marks bad ammunition.
    std::array<std::array<std::array<uint8_t, 4>, 4>, kUnits> ammo;

    bool HasWeaponProblem(int unit) const;
    bool HasAmmoProblem(int unit) const;
};

// Fighter-bomber, SEAD aircraft, gunship aircraft and COIN fighter: their AP rounds are never bad.
bool IsAmmoExemptClass(int unitClass);
// Fills both tables for every unit in use. Weapon index 0 is a weapon like any other; an index
// outside the weapon table (other than -1, the empty slot) is a weapon problem and is not looked up.
void CheckUnitWeapons(ProblemChecks& checks);
// True when the unit name of the entry is empty in the nation's file, when the entry lies outside
// the file, or when the file cannot be read (the entry cannot be found then either).
bool IsOobEntryEmpty(int nation, int entry);
// The "Problem?" text of a unit in use; problem is set when the text starts with "Yes".
std::string ProblemText(int unit, const ProblemChecks& checks, bool& problem);
// The problem list: the loaded slot's text, a rule, an empty line, then one line per grid row whose
// "Problem?" cell says yes.
std::vector<std::string> ProblemListLines(const std::string& loaded, const Grid& grid,
                                          const ProblemChecks& checks);
// Writes the lines, each ended by carriage return and line feed; false when the file fails.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

} // namespace scenutil
