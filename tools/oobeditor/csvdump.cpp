/*
 * Turns the loaded OOB tables into three comma-separated reports and writes each one to disk. Each
 * text builder writes a header, then walks its table from slot 1 upwards: a slot with an empty
 * name becomes a filler row, and any other slot has its fields streamed into a Row. The builders
 * return the whole text in memory and touch no files, so the Dump functions only pair a builder
 * with WriteDump. All of them read the shared gTables and loadedNation at the moment of the call,
 * so a nation must be loaded first.
 */
#include "tools/oobeditor/csvdump.h"

#include <cerrno>
#include <cstdio>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"

namespace oobeditor {

namespace {

constexpr const char* kEol = "\r\n";

// Collects one line cell by cell. The comma goes in after the cell, so a finished row ends in a
// comma and the next cell can be appended without asking whether it is the first.
struct Row {
    std::string text;
    Row& operator<<(const std::string& cell) {
        text += cell;
        text += ',';
        return *this;
    }
    // Byte and 16-bit table fields are promoted to int and land here, so a stored 65 prints as
    // "65" and not as the letter A.
    Row& operator<<(int n) { return *this << std::to_string(n); }
};

// The first three cells of every row, and the filler of an unused one.
Row Start(int slot) {
    Row r;
    r << int(loadedNation) << NationName(loadedNation) << slot;
    return r;
}
std::string Unused(int slot, int fillers) {
    // Most rows of a dump are these: their filler cells are made in one piece.
    std::string cells(2 * size_t(fillers), ',');
    // Every even position becomes a dash and the odd ones stay commas: 3 fillers start as six
    // commas and end as "-,-,-,".
    for (size_t i = 0; i < cells.size(); i += 2)
        cells[i] = '-';
    return Start(slot).text + "XUNUSEDX," + cells + kEol;
}

// The name of an OOB weapon number; weapon numbers run 1..249, so 0 and 250..255 have none.
std::string WeaponName(int weapon) {
    return weapon >= 1 && weapon < kOobWeaponEntries ? gTables.weapons[size_t(weapon)].name : std::string();
}

// What a formation member points at: a unit's name in brackets, a formation's name, or nothing for
// an empty slot and for values that name neither (formation 0 and 2000 upwards).
std::string MemberDescription(int m) {
    if (m >= 1 && m <= 999) return "[" + gTables.units[size_t(m)].name + "]";
    if (m >= 1001 && m <= 1999) return gTables.formations[size_t(m - 1000)].name;
    return std::string();
}

// A failed write ends here as a warning box and nothing is returned to the caller, which is why
// DumpNationCsv carries on with its next file.
void WriteDump(const std::string& path, const std::string& text) {
    if (!winsys::WriteFileAtomic(path, text.data(), text.size()))
        forms::WarningBox(forms::WithReason("Unable to open csv output file " + path, errno), "Warning");
}

// The order must match the index order of the armour arrays, because UnitsCsv prints those arrays
// from front to back under these headings.
const char* const kFacings[7] = {"HF", "HS", "HR", "TF", "TS", "TR", "Top"};

} // namespace

std::string DumpFileName(int nation, const char* kind) {
    char name[48];
    // The precision in %.2d sets a minimum number of digits, not a maximum: 7 gives "07" and 100
    // stays "100".
    std::snprintf(name, sizeof name, "obatDUMP%.2d%s.csv", nation, kind);
    return name;
}

std::string UnitsCsv() {
    std::string header =
        "Nation ID,Nationality,OB Slot No,Name,Nation,Class ID,Class,Cost,Size,Crew,Speed,"
        "Swim Spd,Move Class ID,Move Class,Radio%,Survivability,Lift Cap,Load Cost,"
        "1st Month Avail,1st Year Avail,Last Month Avail,Last Year Avail,Fire Control,"
        "Stabiliser,Vision,Nr S/D,Rate of Fire,EW,Range Finder,"
        "Weapon 1,Wpn 1 Name,Wpn1 HE Rds,Wpn1 AP Rds,Wpn1 HEAT Rds,Wpn1 SABOT Rds,Wpn1 Sound";
    // Weapon 1 is spelled out above because it alone has HEAT and SABOT columns; weapons 2 to 4
    // share this five-column pattern.
    for (int w = 2; w <= 4; ++w) {
        const std::string n = std::to_string(w);
        header +=
            ",Weapon " + n + ",Wpn " + n + " Name,Wpn" + n + " HE Rds,Wpn" + n + " AP Rds,Wpn" + n + " Sound";
    }
    // Adds 3 x 7 = 21 armour columns. The comma leads here because the header built so far ends
    // without one.
    for (const char* kind : {"Steel", "HEAT", "ERA"})
        for (const char* facing : kFacings)
            header += std::string(",") + kind + " " + facing;
    header += ",Unit Sound,Graphic (Icon) ID,Picture (LBM) ID";
    std::string out = header + kEol;
    for (int s = 1; s < kOobUnitEntries; ++s) {
        const OobUnit& u = gTables.units[size_t(s)];
        if (u.name.empty()) {
            // 71 fillers complete the row: slot data takes 3 cells, XUNUSEDX takes 1, and 3 + 1 +
            // 71 equals the 75 columns of the header.
            out += Unused(s, 71);
            continue;
        }
        Row r = Start(s);
        r << u.name << u.nation << u.unitClass << UnitClassName(u.unitClass) << u.cost << u.size << u.crew
          << u.speed << u.swimSpeed << u.moveClass << MoveClassName(u.moveClass) << u.radio << u.survivability
          << u.liftCapacity << u.loadCost << u.firstMonth << u.firstYear << u.lastMonth << u.lastYear
          << u.fireControl << u.stabiliser << u.vision << u.smokeDischargers << u.rateOfFire << u.ew
          << u.rangeFinder;
        // A unit stores one HEAT and one SABOT count, and both are printed with the first weapon
        // to match the header.
        r << u.weapon[0] << WeaponName(u.weapon[0]) << u.heRounds[0] << u.apRounds[0] << u.heatRounds
          << u.sabotRounds << u.weaponSound[0];
        for (size_t w = 1; w < 4; ++w)
            r << u.weapon[w] << WeaponName(u.weapon[w]) << u.heRounds[w] << u.apRounds[w] << u.weaponSound[w];
        // Steel, HEAT, ERA is the order of the header loop above; change one and the other must
        // follow.
        for (const auto* armour : {&u.steelArmour, &u.heatArmour, &u.eraArmour})
            for (uint8_t v : *armour)
                r << v;
        r << u.unitSound << u.icon << u.picture;
        out += r.text + kEol;
    }
    return out;
}

std::string WeaponsCsv() {
    std::string out =
        "Nation ID,Nationality,OB Slot No,Name,Weapon Class,Weapon Size,Warhead Size,HE Pen,HE Kill,"
        "AP Pen,AP Kill,Accuracy,Range,Sabot Range,Sabot Pen,HEAT Pen,";
    out += kEol;
    for (int s = 1; s < kOobWeaponEntries; ++s) {
        const OobWeapon& w = gTables.weapons[size_t(s)];
        if (w.name.empty()) {
            out += Unused(s, 16);
            continue;
        }
        Row r = Start(s);
        r << w.name << w.weaponClass << w.weaponSize << w.warheadSize << w.hePenetration << w.heKill
          << w.apPenetration << w.apKill << w.accuracy << w.range << w.sabotRange << w.sabotPenetration
          << w.heatPenetration;
        out += r.text + kEol;
    }
    return out;
}

std::string FormationsCsv() {
    std::string out = "Nation ID,Nationality,OB Slot No,Name,Country,Form Type,FT Desc,Buy Page,BP Desc,"
                      "Avail From Mo,Avail From Yr,Avail To Mo,Avail To Yr,Exp Mod,Mor Mod,";
    for (int s = 1; s <= 9; ++s)
        out += "Subunit 0" + std::to_string(s) + ",Description" + std::to_string(s) + ",";
    // The tenth pair is added apart from the loop, since its number needs no leading zero and its
    // description heading carries no number.
    out += "Subunit 10,Description,";
    out += kEol;
    for (int s = 1; s < kOobFormationEntries; ++s) {
        const OobFormation& f = gTables.formations[size_t(s)];
        if (f.name.empty()) {
            out += Unused(s, 30);
            continue;
        }
        Row r = Start(s);
        r << f.name << f.nation << f.formationType << FormationTypeName(f.formationType) << f.buyPage
          << BuyPageName(f.buyPage) << f.fromMonth << f.fromYear << f.untilMonth << f.untilYear
          << f.experienceModifier << f.moraleModifier;
        // Each member fills two cells, the stored number and its meaning: 5 is followed by unit
        // 5's name in brackets, 1003 by the name of formation 3.
        for (uint16_t m : f.member)
            r << m << MemberDescription(m);
        out += r.text + kEol;
    }
    return out;
}

void DumpUnitsCsv(const std::string& path) {
    WriteDump(path, UnitsCsv());
}

void DumpWeaponsCsv(const std::string& path) {
    WriteDump(path, WeaponsCsv());
}

void DumpFormationsCsv(const std::string& path) {
    WriteDump(path, FormationsCsv());
}

// The nation number goes into the file names only. The rows take theirs from loadedNation, so
// callers should pass the nation that is loaded.
void DumpNationCsv(int nation, const std::string& folder) {
    DumpUnitsCsv(winsys::PathIn(folder, DumpFileName(nation, "unit")));
    DumpWeaponsCsv(winsys::PathIn(folder, DumpFileName(nation, "wpns")));
    DumpFormationsCsv(winsys::PathIn(folder, DumpFileName(nation, "fmns")));
}

} // namespace oobeditor
