// Change unit data.
#include "tools/scenutil/changeunit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/forces/formations.h"
#include "game/forces/morale.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/startup.h"

namespace scenutil {

namespace {

// Text beyond 159 characters is cut. The arguments are taken by value, so packed record fields can
// be passed without binding a reference to them.
std::string Format(const char* format, auto... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Side 1 uses the second nation entry; any other value falls to the first.
int SideNationOf(int side) {
    return gScenario.nation[side == 1 ? 1 : 0];
}

// The side nation's file, or null when it cannot be read (the loader then still holds another).
const uint8_t* SideOob(int side) {
    const int nation = SideNationOf(side);
    const uint8_t* image = LoadOobFile(int16_t(nation));
    return image && gOobNation == nation ? image : nullptr;
}

std::string WeaponName(int16_t index) {
    // In a unit record -1 marks an empty weapon slot; in the OOB file 0 does, so TypeClick tests
    // for that instead.
    if (index == -1) return " ---";
    // An index outside the weapon table names no weapon.
    if (index < 0 || index >= kWeaponSlots) return Format("(no weapon %d)", int(index));
    return Format("%.15s", gWeaponTable[index].name);
}

} // namespace

std::string OobUnreadableMessage(int nation) {
    return Format("The OOB file of nation %d cannot be read: no unit was changed.", nation);
}

// Rebuilds both lists, units first, because that pass collects the problem classes by which the
// type list can be filtered. With no readable OOB file the units are still listed and the type
// list stays empty.
void ChangeUnitWindow::FillUnitLists() {
    problemClass.fill(0);
    unitLines.clear();
    const uint8_t* image = SideOob(side);
    oobReadable = image != nullptr;
    // Every record adds exactly one line, even when unused or hidden, so a line number is also a
    // unit number; UnitClick depends on this.
    for (int n = 0; n < kUnits; ++n) {
        const UnitRecord& u = gUnit[n];
        if (u.inUse != 1) {
            unitLines.push_back(Format("%3.3d %s", n, "---"));
            continue;
        }
        if (u.side != side) {
            unitLines.push_back(Format("%3.3d %s", n, "-Enemy Unit-"));
            continue;
        }
        if (showProblemUnits) {
            // The verdict is read from the grid, not worked out here, so the grid must be filled
            // before this runs.
            const std::string& problem = fixer_.grid.Cell(kColProblem, n + 1);
            if (problem.find_first_of("Yy") == std::string::npos) {
                unitLines.push_back(Format("%3.3d %s", n, "-Non Problem Unit-"));
                continue;
            }
            problemClass[u.unitClass] = 1;
        }
        // A formation number beyond the table is passed on as -1 instead of being used as an
        // index.
        const std::string place =
            std::string(FormationDesignator(int16_t(u.formation < kFormationSlots ? u.formation : -1))) +
            std::to_string(u.formationSlot);
        unitLines.push_back(Format("%3.3d - %s - %.15s - OOB index: %3.3d Class: %3.3d %s", n, place.c_str(),
                                   u.name, int(u.oobEntry), int(u.unitClass), kUnitClassNames[u.unitClass]));
    }

    typeLines.clear();
    targetSlotOfRow.clear();
    if (image) {
        const int nation = SideNationOf(side), year = gScenario.year, month = gScenario.month;
        // Going through the classes outside and the entries inside sorts the types by class, then
        // by entry number.
        for (int c = 0; c < 256; ++c) {
            if (showProblemClasses && !problemClass[size_t(c)]) continue;
            for (int e = 0; e < kOobUnitEntries; ++e) {
                if (OobByte(image, kOobUnitNation, e) != nation || OobByte(image, kOobUnitClass, e) != c)
                    continue;
                const int first = OobByte(image, kOobFirstYear, e), last = OobByte(image, kOobLastYear, e);
                if (year < first || year > last) continue;
                // Months count only in the first and last year. An entry from month 5 of year 60
                // is skipped in month 4 of year 60 but offered in month 1 of year 61.
                if (first == year && OobByte(image, kOobFirstMonth, e) > month) continue;
                if (last == year && OobByte(image, kOobLastMonth, e) < month) continue;
                char name[16] = {};
                std::memcpy(name, image + kOobUnitName + uint32_t(e) * kOobNameLength, kOobNameLength);
                typeLines.push_back(Format("%.15s  - Class: %3.3d %s", name, c, kUnitClassNames[c]));
                // Pushed together with the line above, so a row of the type list leads back to its
                // OOB entry.
                targetSlotOfRow.push_back(int16_t(e));
            }
        }
    }
    // The old row may no longer exist in the new list, so the selection is dropped before row 0 is
    // tried.
    selectedType = -1;
    if (!typeLines.empty()) TypeClick(0);
    UnitClick(0);
}

void ChangeUnitWindow::UnitClick(int line) {
    if (line < 0 || line >= kUnits) return;
    selectedUnit = line;
    // Cleared before the test below, so clicking an unused record blanks the details of the
    // previous unit.
    unitDetails = UnitDetails{};
    const UnitRecord& u = gUnit[line];
    if (u.inUse != 1) return;
    unitDetails.name = Format("%.15s", u.name);
    unitDetails.unitClass = Format("Class: %3.3d %s", int(u.unitClass), kUnitClassNames[u.unitClass]);
    unitDetails.men = "Men : " + std::to_string(u.men);
    unitDetails.cost = "Cost @70: " + std::to_string(u.cost);
    for (int k = 0; k < 4; ++k)
        unitDetails.weapons[size_t(k)] = WeaponName(u.weapon[k]);
}

void ChangeUnitWindow::TypeClick(int line) {
    if (line < 0 || line >= int(targetSlotOfRow.size())) return;
    // The file is asked for again at each use, since the loader may by now hold another nation's.
    const uint8_t* image = SideOob(side);
    if (!image) return;
    selectedType = line;
    const int e = targetSlotOfRow[size_t(line)];
    char name[16] = {};
    std::memcpy(name, image + kOobUnitName + uint32_t(e) * kOobNameLength, kOobNameLength);
    const int c = OobByte(image, kOobUnitClass, e);
    typeDetails.name = name;
    typeDetails.unitClass = Format("Class: %3.3d %s", c, kUnitClassNames[c]);
    typeDetails.men = "Men : " + std::to_string(OobByte(image, kOobCrew, e));
    typeDetails.cost = "Cost @70: " + std::to_string(OobWord(image, kOobCost, e));
    typeDetails.oobSlot = "OOB Slot: " + std::to_string(e);
    for (int k = 0; k < 4; ++k) {
        const int w = OobByte(image, kOobWeapons, e, 4, k);
        if (w == 0) {
            typeDetails.weapons[size_t(k)] = " ---";
        } else if (w >= kOobWeaponEntries) {
            typeDetails.weapons[size_t(k)] = Format("(no weapon %d)", w);
        } else {
            char weapon[16] = {};
            std::memcpy(weapon, image + kOobWeaponName + uint32_t(w) * kOobNameLength, kOobNameLength);
            typeDetails.weapons[size_t(k)] = weapon;
        }
    }
}

// Rebuilds the unit from the OOB entry and then puts back what should survive: experience, morale
// and, if asked, the name. These are saved first because creation writes over the record.
void ChangeUnitWindow::ChangeUnit(int unit, int slot) {
    UnitRecord& u = gUnit[unit];
    const uint8_t experience = u.experience, morale = u.morale;
    char name[16];
    std::memcpy(name, u.name, sizeof name);
    const int32_t oldCost = u.cost;
    u.damage = 0;
    for (int k = 0; k < 4; ++k) {
        u.weapon[k] = -1;
        u.reservedA7[k] = -1;
        u.weaponNation[k] = 0;
        u.weaponEntry[k] = 0;
    }
    CreateUnitFromOob(int16_t(unit), int16_t(slot), int16_t(u.side), false);
    const uint8_t* image = LoadOobFile(int16_t(SideNationOf(u.side)));
    // If the file cannot be read, the old cost stands in for the new one, so the difference is 0
    // and nothing is charged.
    const int32_t cost =
        image ? UnitPurchaseCost(OobWord(image, kOobCost, slot), int16_t(u.side), 0, 0) : oldCost;
    // The unit's old cost comes back: only the difference is charged. The points spent stay within
    // 0..65535, and the money moves by exactly what they moved, so the two stay in step.
    const int32_t spent = std::clamp<int32_t>(int32_t(gSpent) + (cost - oldCost), 0, 65535);
    // Must run before gSpent is updated, as it needs the old total. With 100 spent, going from
    // cost 40 to 55 makes it 115 and takes 15 from the money; with 20 spent, going from 40 to 10
    // stops at 0 and returns 20, not 30.
    gMoney -= spent - int32_t(gSpent);
    gSpent = uint16_t(spent);
    u.experience = experience;
    u.morale = morale;
    // The field has 16 bits, so a larger cost is held at 65535 instead of wrapping.
    u.cost = uint16_t(std::clamp<int32_t>(cost, 0, 65535));
    if (keepNames) std::memcpy(u.name, name, sizeof name);
}

// Turns every ticked unit in use on the shown side into the selected type. An unreadable file is
// reported before anything is changed, and with no type selected nothing happens.
void ChangeUnitWindow::OkClick() {
    if (!SideOob(side)) {
        Tell(OobUnreadableMessage(SideNationOf(side)));
        return;
    }
    if (selectedType < 0 || selectedType >= int(targetSlotOfRow.size())) return;
    const int slot = targetSlotOfRow[size_t(selectedType)];
    for (int n = 0; n < kUnits; ++n) {
        if (gUnit[n].inUse != 1 || gUnit[n].side != side || !ticked[size_t(n)]) continue;
        ChangeUnit(n, slot);
        // The tick is removed once used, so a second OK does not change the same unit again.
        ticked[size_t(n)] = false;
    }
    // The grid comes first, because FillUnitLists reads its problem column.
    fixer_.ClearReportGrid();
    fixer_.FillReportGrid();
    // FillUnitLists ends by selecting unit 0, so the user's selection is kept here and restored
    // afterwards.
    const int selected = selectedUnit;
    FillUnitLists();
    UnitClick(selected);
}

} // namespace scenutil
