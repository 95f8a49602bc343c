// The OOB editor's model of one nation's OOB file: the whole file in an OobImage, the columns the
// editor understands decoded into OobTables, and the load and save that move data between them.
// The columns are the one table of game/forces/ooblayout.h; every byte the editor does not
// interpret (whole columns, slot 0 of each column, the areas between) is written back as it was
// read, because a save packs the tables into the loaded image and writes the image.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/forces/ooblayout.h"

namespace oobeditor {

// Arrays of four are weapon slots 1..4 at indexes 0..3; arrays of seven are the facings HF, HS, HR,
// TF, TS, TR, Top.
struct OobUnit {
    std::string name; // at most 15 characters; empty marks an unused slot
    uint8_t unitClass = 0;
    uint16_t icon = 0;
    uint16_t picture = 0;
    uint8_t size = 0;
    uint8_t crew = 0;
    std::array<uint8_t, 4> weapon{}; // OOB weapon numbers, 0 = none
    std::array<uint8_t, 4> heRounds{};
    std::array<uint8_t, 4> apRounds{};
    uint8_t speed = 0;
    std::array<uint8_t, 7> steelArmour{};
    std::array<uint8_t, 7> heatArmour{};
    std::array<uint8_t, 7> eraArmour{}; // above 10: advanced, value - 10 charges
    uint8_t radio = 0;
    uint8_t firstYear = 0, lastYear = 0; // counted from 1900
    uint16_t cost = 0;
    uint8_t nation = 0;
    uint8_t fireControl = 0;
    uint8_t sabotRounds = 0, heatRounds = 0; // of weapon 1
    uint8_t stabiliser = 0;
    uint8_t survivability = 0;
    uint8_t vision = 0;
    uint8_t swimSpeed = 0;
    uint8_t smokeDischargers = 0;
    uint8_t rateOfFire = 0;
    uint8_t liftCapacity = 0;
    uint8_t loadCost = 0;
    uint8_t ew = 0;
    uint8_t rangeFinder = 0;
    uint8_t moveClass = 0; // 0 = the unit class's default
    uint8_t firstMonth = 0, lastMonth = 0;
    uint8_t unitSound = 0;
    std::array<uint8_t, 4> weaponSound{};
    uint8_t carriedByte1 = 0, carriedByte2 = 0; // not interpreted
    uint16_t winterIcon = 0, desertIcon = 0;
    bool operator==(const OobUnit&) const = default;
};

struct OobWeapon {
    std::string name; // as read (not trimmed); empty = unused
    uint8_t weaponClass = 0;
    uint8_t weaponSize = 0;
    uint8_t warheadSize = 0;
    uint8_t hePenetration = 0;
    uint8_t heKill = 0;
    uint8_t apPenetration = 0; // 222: fires HEAT rounds as its AP ammunition
    uint8_t apKill = 0;
    uint8_t accuracy = 0;
    uint8_t range = 0;
    uint8_t sabotRange = 0;
    uint8_t sabotPenetration = 0;
    uint8_t heatPenetration = 0;
    bool operator==(const OobWeapon&) const = default;
};

struct OobFormation {
    std::string name;
    uint8_t nation = 0;
    uint8_t fromYear = 0, fromMonth = 0;
    uint8_t untilYear = 0, untilMonth = 0;
    uint8_t buyPage = 0;
    uint8_t formationType = 0;         // 0 Section, 1 Platoon, 2 Company, 3 Combat Group, 4 Naval, 5 Bn HQ
    std::array<uint16_t, 10> member{}; // slots 1..10: 0 empty, 1..999 unit, 1000 + n formation n
    int8_t experienceModifier = 0, moraleModifier = 0;
    bool operator==(const OobFormation&) const = default;
};

// The editing copy of one nation; index 0 of each table is never used.
struct OobTables {
    std::string comment; // at most 80 characters
    std::array<OobUnit, kOobUnitEntries> units;
    std::array<OobWeapon, kOobWeaponEntries> weapons;
    std::array<OobFormation, kOobFormationEntries> formations;
};

// The most a file may hold to be loaded: the image keeps a whole file of up to this many bytes, so a
// longer one would be cut by a save.
inline constexpr size_t kOobImageBytes = 200000;

// The file as read, whole: kOobFileSize to kOobImageBytes bytes (bytesRead of them), of which the
// columns fill the first kOobFileSize. Before any load it is a whole file of zeros, so a save always
// writes a whole file; a save writes every byte of it, the ones past the columns as they were read.
struct OobImage {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kOobFileSize, 0);
    size_t bytesRead = 0;
};

// The editor's one image and tables, for the life of the program.
extern OobImage gImage;
extern OobTables gTables;

// The editor state the file code shares with the main window: the loaded nation and the OOB folder.
extern bool fileLoaded;
extern uint16_t loadedNation;
extern std::string oobFolder;

// "obat" + the nation with at least three digits + ".obf": "obat007.obf", "obat042.obf".
std::string NationFileName(int nation);
bool NationFileExists(int nation);

// Reads oobFolder + NationFileName(nation) and decodes it. 0 on success; 1 when the file cannot be
// opened (the box "Unable to find " + the file name), is shorter than 191,080 bytes or longer than
// the image (a box naming it), with the tables and the image left as they were. loadedNation is the
// caller's to set first.
int LoadNation(int nation);
// Tidies and packs the tables into the image and writes it over folder + the nation's file name, or
// + fileName cut to 12 characters, through a temporary file and a rename. 0 when written; 1, with a
// box naming the file, when it could not be (a file name that leaves the folder is refused).
int SaveNation(int nation, const std::string& folder);
int SaveNationAs(const std::string& fileName, const std::string& folder);

// The load's decoding of a whole file into the image and the tables (names trimmed as the load trims
// them) and its tidying. False, with nothing changed, for a file shorter than kOobFileSize or longer
// than kOobImageBytes.
bool DecodeImage(const std::vector<uint8_t>& bytes);

// Name tidying, run by load and save: names trimmed of blanks and control characters, and a nameless
// entry of the loaded nation (a unit only with class 0) given nation, years and months 0.
void TidyUnits();
void TidyFormations();
// The tables into gImage: the comment and weapons, then units with the off-map artillery classes'
// size set to 0, years written as 1..120 and months as 1..12, then formations with years as 1..120,
// the from-month as 1..12 and an until-month outside 1..12 as 12. The clamps change only the bytes.
void PackWeapons();
void PackUnits();
void PackFormations();

// A name as the load and the save hold it: at most 15 characters, without leading or trailing
// characters at or below the blank.
std::string TrimName(const std::string& name);

} // namespace oobeditor
