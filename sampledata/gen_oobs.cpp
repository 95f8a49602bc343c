// Order-of-battle files for the sample nations: weapons, unit entries and formations of the period
// 1946-2020, written with the game's own OOB writer. Every nation also has the crew entry (249) that
// bailed-out vehicle crews are made from and the boat entry (246) that carries a raft across water.
//
// Scales used throughout: one hex is 50 m, so ranges are in hexes; penetration and armour are in
// centimetres of plain steel (HEAT armour is the steel value raised by the armour's protection
// against shaped charges); years are counted from 1900.
#include "sampledata/generator.h"
#include "sampledata/icons.h"

#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A weapon as the tables write it, before Build copies it into the file's own layout. The helpers
// further down fill it by position, so reordering the fields means changing every helper and the
// one weapon that is written out by hand. The name is also the key by which the unit slots of the
// same nation find the weapon.
struct WeaponDef {
    const char* name;
    uint8_t cls, size, warhead;
    // Each pair goes to index 0 (HE) and index 1 (AP) of the file entry's arrays. An AP
    // penetration of kHeatRound is a mark and not a thickness; the true figure then stands in
    // heatPen.
    uint8_t penHE, penAP, killHE, killAP;
    // A range is a byte of 50 m hexes, so 255 hexes or 12,750 m is the most it can hold.
    uint8_t accuracy, range;
    // Weapons without such rounds leave these out and get 0 in all three.
    uint8_t sabotRange = 0, sabotPen = 0, heatPen = 0;
};

// The weapon's name is turned into its number while the unit is built, so a misspelt name stops
// the run there instead of leaving the slot empty. The two numbers are rounds carried, HE first.
struct Slot {
    const char* weapon; // name of a weapon of the same nation
    uint8_t he, ap;
};

// Filled by position in the tables. The M60A1 reads: class 59, 1962 to 1995, cost 200, size 5,
// crew 4, speed 16, three slots, seven armour values, HEAT armour at 100 per cent, lift 0, load
// 45, fire control 40, stabiliser 20, range finder 40, smoke 2, then 10 sabot and 13 HEAT rounds.
// Leaving out a value in the middle moves all later ones into the wrong field, and as they are
// small integers the compiler need not object.
struct UnitDef {
    // An empty role keeps the unit out of the role lookup, but its years still count for its
    // class, and through that for the formations that ask for a unit of this class.
    const char* role; // what formations ask for ("rifle", "mbt", ...): the first unit of a role is used
    const char* name;
    // Serves as an index into classMoveClass and classCategory, so it must be a class those tables
    // hold. Icon, unit sound and the years of formations follow from it as well.
    uint8_t cls;
    // Both ends belong to the span: 46 and 59 mean January 1946 to December 1959.
    uint8_t from, to; // years available
    uint16_t cost;
    uint8_t size, crew, speed;
    // The position in the list is the weapon's slot in the file. Build takes the first four and
    // passes over later ones without an error.
    std::vector<Slot> slots;
    uint8_t armour[7];   // hull front, side, rear, turret front, side, rear, top
    // Applied to all seven faces alike: 100 makes both sets of armour equal, while 170 turns 60 cm
    // of steel into 102 against shaped charges.
    uint8_t heatPercent; // HEAT armour as a percentage of the steel armour
    uint8_t lift = 0, load = 0;
    uint8_t fireControl = 0, stabiliser = 0, rangeFinder = 0, smoke = 0;
    uint8_t sabot = 0, heat = 0;
    uint16_t entry = 0; // 0: the next free entry
};

// A formation written in roles, not in unit numbers, so that one list serves every nation; Build
// puts in the nation's own unit for each role. The members keep their order in the file.
struct FormationDef {
    const char* name;
    uint8_t type; // 0 section, 1 platoon, 2 company, 3 combat group, 4 naval, 5 battalion HQ
    // Build reads at most ten members; an eleventh would be dropped without an error. One role or
    // sub-formation that the nation lacks is enough to leave out the whole formation.
    std::vector<const char*> members; // unit roles, or "@" + a formation name for a sub-formation
    int8_t experienceMod = 0, moraleMod = 0;
    uint8_t buyPage = 0; // 0 the page of the first member's class, 2 ARTILLERY
};

// All that Build needs for one file. The empty defaults let a nation start from its number and
// comment alone and fill in the lists afterwards. Israel sets neither map, so its formations keep
// the shared names and none of its vehicles swims.
struct NationDef {
    int16_t nation;
    const char* comment;
    std::vector<WeaponDef> weapons = {};
    std::vector<UnitDef> units = {};
    // The key is the name in kFormations, the value what the file shows. A key that matches no
    // formation is never looked up and so has no effect and raises no error.
    std::map<std::string, const char*> formationNames = {}; // the nation's names for the shared formations
    // Keys must be unit names of this nation, spelt the same way; Build stops at one that matches
    // no unit.
    std::map<std::string, uint8_t> swimmers = {}; // the nation's amphibious vehicles by name: speed afloat
};

// The formations every nation offers, in entry order; a sub-formation comes before the formations
// that hold it. A nation without a unit of some role simply lacks the formations that need it.
const FormationDef kFormations[] = {
    {"Rifle Platoon", 1, {"hq", "rifle", "rifle", "rifle", "mg", "at"}},
    {"Tank Platoon", 1, {"tank", "tank", "tank", "tank"}},
    // The purchase screen lists a formation of the default buy page on the page of its first
    // member's class, here the observer's (INFANTRY): the batteries name the ARTILLERY page.
    {"Mortar Section", 0, {"fo", "mortar", "mortar"}, 0, 0, 2},
    {"Scout Section", 0, {"scout", "scout"}},
    {"MBT Platoon", 1, {"mbt", "mbt", "mbt", "mbt"}},
    {"Mech Platoon", 1, {"hq", "apc", "mechrifle", "apc", "mechrifle", "apc", "mechrifle", "at"}},
    {"Engineer Sect", 0, {"eng", "eng"}},
    {"Sniper Team", 0, {"sniper"}},
    {"Artillery Bty", 0, {"fo", "offarty", "offarty"}, 0, 0, 2},
    {"SP Battery", 1, {"fo", "sparty", "sparty", "sparty"}, 0, 0, 2},
    {"Air Strike", 0, {"air"}},
    {"Attack Helos", 0, {"attackheli", "attackheli"}},
    {"Airmobile Plt", 1, {"utilheli", "rifle", "utilheli", "rifle", "utilheli", "rifle"}},
    {"AA Section", 0, {"spaa", "spaa", "manpad"}},
    {"ATGM Section", 0, {"atgm", "atgm"}},
    {"Transport Sect", 0, {"truck", "truck", "jeep"}},
    {"Landing Craft", 4, {"barge", "barge", "barge"}},
    {"Rifle Company",
     2,
     {"hq", "@Rifle Platoon", "@Rifle Platoon", "@Rifle Platoon", "@Mortar Section"},
     0,
     2},
    {"Tank Company", 2, {"mbt", "@MBT Platoon", "@MBT Platoon", "@MBT Platoon"}, 2, 0},
    {"Battle Group", 3, {"hq", "@MBT Platoon", "@Mech Platoon", "@Mech Platoon", "@Mortar Section"}, 3, 3},
    // Last, so that the formations before it keep their numbers in every nation.
    {"AT Gun Section", 0, {"atgun", "atgun"}, 0, 0, 2},
};

// Afloat a boat moves at its swim speed and a unit that cannot swim drowns on deep water, so every
// boat swims: a landing craft (the boats) about as fast as a tracked vehicle across country, an
// assault boat (the raft a river crossing launches) a little slower.
uint8_t SwimSpeed(const UnitDef& d, const NationDef& n) {
    // The move class is tested before the nation's map, so a unit that moves as a boat gets 8 even
    // if the map names it with another speed. New boats therefore need no entry among the
    // swimmers.
    if (classMoveClass[d.cls] == kMoveBoat) return 8;
    if (classMoveClass[d.cls] == kMoveAssaultBoat) return 6;
    // The lookup goes by the unit's name: the American M113 APC finds 4, while a tank that the map
    // does not name gets 0, which marks it as unable to swim.
    auto it = n.swimmers.find(d.name);
    return it == n.swimmers.end() ? 0 : it->second;
}

// The radio chance ends in 0: other last digits steer the purchase planner's weights.
uint8_t RadioChance(uint8_t cls) {
    // The chance depends on the category of the class, not on the single unit: categories 1 and 2
    // give 90, 4 and 5 give 30, and whatever is left gives 60. A value added here must again be a
    // multiple of ten.
    switch (classCategory[cls]) {
    case 1:
    case 2:
        return 90;
    case 4:
    case 5:
        return 30;
    default:
        return 60;
    }
}

// Puts one nation's file together in memory and writes it at the end. The order is fixed, because
// each part refers to the one before by number: weapons first, then the units whose slots name
// them, then the formations made of units and of earlier formations. A mistake in the tables that
// is noticed on the way throws, and as nothing has been written by then, no half-made file
// results.
void Build(const sample::Context& ctx, const NationDef& n) {
    // Zero-filled at full size, so entries that the tables do not use stay all zeros.
    std::vector<uint8_t> image(kOobFileSize, 0);
    SetOobComment(image.data(), n.comment);

    // Weapon names to entry numbers, for this nation only. The same name may therefore stand for
    // different values elsewhere: the 125mm 2A46 has accuracy 60 in the Soviet table and 50 in the
    // Iraqi one.
    std::map<std::string, uint8_t> weaponEntry;
    // Numbers start at 1. A unit's unused slots hold 0, which must not be the number of a real
    // weapon.
    int nextWeapon = 1;
    for (const WeaponDef& d : n.weapons) {
        // Cleared before the name goes in, since strncpy adds no terminator when it fills all 15
        // characters, as it does for "Lee-Enfield No4". A longer name is cut in the file, while
        // the map keeps it whole as key.
        OobWeaponEntry w{};
        std::strncpy(w.name, d.name, 15);
        w.weaponClass = d.cls;
        w.weaponSize = d.size;
        w.warheadSize = d.warhead;
        // Index 0 is HE and index 1 AP, here, in the kill values and in the rounds of a unit's
        // slots. The three must agree.
        w.penetration[0] = d.penHE;
        w.penetration[1] = d.penAP;
        w.kill[0] = d.killHE;
        w.kill[1] = d.killAP;
        w.accuracy = d.accuracy;
        w.range = d.range;
        w.sabotRange = d.sabotRange;
        w.sabotPenetration = d.sabotPen;
        w.heatPenetration = d.heatPen;
        // Slots find a weapon by name alone, so a second weapon of that name would take over the
        // slots meant for the first.
        if (weaponEntry.count(d.name)) throw std::runtime_error(std::string("weapon named twice: ") + d.name);
        // Stored before the number moves on, so that the map and the file entry agree. The number
        // must fit a byte, which is also what a unit's slot holds.
        weaponEntry[d.name] = uint8_t(nextWeapon);
        PutOobWeapon(image.data(), nextWeapon++, w);
    }

    // Holds every unit by name, to catch doubles and to check the swimmers. The two maps after it
    // hold only the first unit of each role: its number for the member lists and its class for the
    // years.
    std::map<std::string, uint16_t> unitEntry;
    std::map<std::string, uint16_t> roleEntry;
    std::map<std::string, uint8_t> roleClass;
    int nextUnit = 1;
    for (const UnitDef& d : n.units) {
        // A fixed entry uses up no running number. In the American table the LCM-8 is 39, the boat
        // and the crew take 246 and 249, and the LCM-6 listed after them is 40. Numbers follow the
        // order of the list, so a unit put in the middle renumbers those behind it; the running
        // numbers must also stay below the fixed ones.
        const int e = d.entry ? d.entry : nextUnit++;
        OobUnitEntry u{};
        std::strncpy(u.name, d.name, 15);
        u.unitClass = d.cls;
        u.size = d.size;
        u.crew = d.crew;
        u.speed = d.speed;
        u.swimSpeed = SwimSpeed(d, n);
        // Slots beyond those listed keep number 0 and no rounds from the cleared entry. A unit
        // with an empty list, such as a truck, is unarmed and passes through here without a
        // lookup.
        for (size_t s = 0; s < d.slots.size() && s < 4; ++s) {
            auto it = weaponEntry.find(d.slots[s].weapon);
            if (it == weaponEntry.end())
                throw std::runtime_error(std::string("unknown weapon ") + d.slots[s].weapon);
            u.weapons[s] = it->second;
            u.rounds[s][0] = d.slots[s].he;
            u.rounds[s][1] = d.slots[s].ap;
            // Gives sounds 1 to 8 in turn by weapon number. The American M2 .50 HMG is weapon 7
            // and gets 8; the coaxial gun after it is weapon 8 and gets 1. A weapon inserted
            // further up changes the sounds of the later ones.
            u.weaponSounds[s] = uint8_t(1 + it->second % 8);
        }
        // The file holds fourteen values: seven of steel, then the same seven faces against shaped
        // charges.
        for (int i = 0; i < 7; ++i) {
            u.armour[i] = d.armour[i];
            // Whole-number division drops the fraction: the M113 Zelda's front of 5 at 110 per
            // cent stays 5, while the M1A2's hull of 80 at 180 per cent becomes 144. The limit
            // keeps the result inside a byte; without it 150 at 200 per cent would wrap from 300
            // to 44 instead of stopping at 255.
            u.armour[7 + i] = uint8_t(std::min(255, d.armour[i] * d.heatPercent / 100));
        }
        u.radioChance = RadioChance(d.cls);
        u.firstYear = d.from;
        u.lastYear = d.to;
        // The tables give years only, so a unit is available from the January of its first year to
        // the December of its last.
        u.firstMonth = 1;
        u.lastMonth = 12;
        u.cost = d.cost;
        // The nation is a 16-bit number in the table but a byte in the file, so it must not be
        // above 255.
        u.unitNation = uint8_t(n.nation);
        // The picture number is the entry number, so a unit that changes its place in the list
        // also changes its picture.
        u.pictureId = uint16_t(e);
        // The icon goes by class: two units of one class look the same on the map. The winter and
        // desert icons lie at fixed distances from the summer one, so all three sets must have the
        // same order.
        u.iconId = sample::IconOfClass(d.cls);
        u.winterIconId = uint16_t(u.iconId + sample::kWinterIconOffset);
        u.desertIconId = uint16_t(u.iconId + sample::kDesertIconOffset);
        u.vision = 0;
        u.fireControl = d.fireControl;
        u.stabiliser = d.stabiliser;
        u.rangeFinder = d.rangeFinder;
        u.sabotRounds = d.sabot;
        u.heatRounds = d.heat;
        u.rateOfFire = 1;
        u.liftCapacity = d.lift;
        u.loadCost = d.load;
        // Only the hull front decides. A halftrack with 2 there gets 2, while men on foot and
        // jeeps, whose armour is all zeros, get 0.
        u.survivability = d.armour[0] > 0 ? 2 : 0;
        u.smokeDischargers = d.smoke;
        // Gives sounds 1 to 6 by class: class 13 gets 2 and class 59 gets 6, the same in every
        // nation.
        u.unitSound = uint8_t(1 + d.cls % 6);
        // Names must be unique among the units of a nation, because the swimmers are found by
        // name. A unit may share its name with a weapon, as the 81mm Mortar does, since the two
        // have separate maps.
        if (unitEntry.count(d.name)) throw std::runtime_error(std::string("unit named twice: ") + d.name);
        unitEntry[d.name] = uint16_t(e);
        // The first unit of a role wins and later ones with the same role change nothing, so the
        // order of the table decides. The number and the class are set together, and the steps
        // below rely on finding a role in both maps or in neither.
        if (d.role && *d.role && !roleEntry.count(d.role))
            roleEntry[d.role] = uint16_t(e), roleClass[d.role] = d.cls;
        PutOobUnit(image.data(), e, u);
    }

    // Without this check a misspelt swimmer would raise no error, and the vehicle would simply get
    // swim speed 0.
    for (const auto& swimmer : n.swimmers)
        if (!unitEntry.count(swimmer.first)) throw std::runtime_error("no unit to swim: " + swimmer.first);

    // Formations: the shared list below, each with the nation's unit of every role it asks for.
    // A formation is available while all its members are: from the latest first year of a member's
    // class to the earliest last year, since the purchase takes any unit of the member's class.
    std::map<std::string, std::pair<int, int>> classYears; // by role: years any unit of its class exists
    // Widens a role's years to those of its whole class. The American "tank" role belongs to the
    // Sherman of 1946 to 1957, but the M48 is also of class 13 and lasts until 1975, so the role
    // counts as 1946 to 1975. This is why the later units of a class need no role of their own.
    for (const auto& [role, cls] : roleClass) {
        // Both start at the far end so that the first unit found replaces them. The unit that gave
        // the role its class is always among those compared, so at least one is found.
        int from = 255, to = 0;
        for (const UnitDef& o : n.units)
            if (o.cls == cls) from = std::min<int>(from, o.from), to = std::max<int>(to, o.to);
        classYears[role] = {from, to};
    }
    // Both maps hold only formations that were written, under their shared names. A sub-formation
    // this nation had to leave out is therefore not found, and the formations that hold it are
    // left out in turn.
    std::map<std::string, int> formationEntry;
    std::map<std::string, std::pair<int, int>> formationYears;
    // Counts written formations only, so the numbers in a file have no gaps, but one formation may
    // have different numbers in two nations. Its position in the shared list is not its number.
    int nextFormation = 1;
    for (const FormationDef& d : kFormations) {
        OobFormationEntry f{};
        // Starts with every year allowed and is narrowed by each member, the opposite of the class
        // years above, which start empty and are widened.
        int from = 0, to = 255;
        bool complete = true;
        for (size_t m = 0; m < d.members.size() && m < 10; ++m) {
            const std::string member = d.members[m];
            std::pair<int, int> years;
            // An "@" asks for a formation already written for this nation. It is found only if it
            // stands earlier in the shared list; placed later it would count as lacking, and this
            // formation would be left out without an error.
            if (member[0] == '@') {
                auto it = formationEntry.find(member.substr(1));
                if (it == formationEntry.end()) {
                    complete = false;
                    break;
                }
                // The added base tells a formation number from a unit number, as both share one
                // member list. The American Rifle Company holds unit 5, its platoon HQ, then this
                // base plus 1 three times and the base plus 3.
                f.members[m] = uint16_t(kOobSubFormation + it->second);
                // Cannot be missing here, since the entry and the years of a formation are
                // recorded together.
                years = formationYears[member.substr(1)];
            } else {
                auto it = roleEntry.find(member);
                if (it == roleEntry.end()) {
                    complete = false;
                    break;
                }
                // The file gets the number of the first unit of the role, even in years when that
                // unit is gone; the years, by contrast, are those of its class.
                f.members[m] = it->second;
                years = classYears[member];
            }
            // Keeps the years common to all members. The Soviet Mech Platoon starts in 1955 with
            // its riflemen, although its HQ exists from 1946. The Soviet Battle Group also needs
            // the MBT Platoon of 1958, so it runs from 1958 to 2020.
            from = std::max(from, years.first);
            to = std::min(to, years.second);
        }
        // A formation with a member lacking, or whose members never serve in the same year, is
        // passed over before it gets a number. It is not recorded either, so nothing later can
        // refer to it.
        if (!complete || from > to) continue;
        auto renamed = n.formationNames.find(d.name);
        // Only the name in the file changes. The maps below keep the shared name, so "@MBT
        // Platoon" is still found in an army that calls it Tank Troop. The entry was cleared
        // first, as for weapons and units, because strncpy may leave the end open.
        std::strncpy(f.name, renamed == n.formationNames.end() ? d.name : renamed->second, 15);
        f.country = uint8_t(n.nation);
        f.fromYear = uint8_t(from);
        f.toYear = uint8_t(to);
        f.fromMonth = 1;
        f.toMonth = 12;
        f.formType = d.type;
        f.buyPage = d.buyPage;
        f.experienceMod = d.experienceMod;
        f.moraleMod = d.moraleMod;
        // Recorded only now, when the formation is sure to be written. The number must be the one
        // passed to PutOobFormation below, which then moves it on.
        formationEntry[d.name] = nextFormation;
        formationYears[d.name] = {from, to};
        PutOobFormation(image.data(), nextFormation++, f);
    }

    // The finished image is checked before the file is touched, so tables that make a malformed
    // image stop the run instead of leaving a bad file behind.
    if (!IsOobImageValid(image.data())) throw std::runtime_error("malformed sample OOB");
    char rel[64];
    // The number is padded to three digits: nation 7 goes to obat007.obf and nation 44 to
    // obat044.obf.
    std::snprintf(rel, sizeof rel, "game data/oobs/obat%.3d.obf", int(n.nation));
    // A failed write is reported by the return value only; it is turned into an exception here so
    // that the run does not go on without the file.
    if (!WriteOobFile(ctx.Path(rel), image.data()))
        throw std::runtime_error(std::string("cannot write ") + rel);
}

// Men on foot: a squad weighs its men and 3 for its kit when carried.
UnitDef Foot(const char* role, const char* name, uint8_t cls, uint8_t from, uint8_t to, uint16_t cost,
             uint8_t men, std::vector<Slot> slots) {
    // Fixes what men on foot have in common: size 1, speed 6, no armour, no lift and load 3. The
    // men themselves go in as the crew, not into the load. With all armour 0 the HEAT percentage
    // of 100 has no effect, and Build gives survivability 0.
    return {role, name, cls, from, to, cost, 1, men, 6, std::move(slots), {}, 100, 0, 3};
}
// A crewed weapon moved by hand: slower and heavier.
UnitDef Team(const char* role, const char* name, uint8_t cls, uint8_t from, uint8_t to, uint16_t cost,
             uint8_t men, std::vector<Slot> slots) {
    // Differs from Foot in three numbers: size 2 instead of 1, speed 3 instead of 6 and load 6
    // instead of 3. The fields behind the load keep their defaults, so no such team has fire
    // control or smoke dischargers.
    return {role, name, cls, from, to, cost, 2, men, 3, std::move(slots), {}, 100, 0, 6};
}
// Works on its own copy and returns it with a fixed entry number, so it can wrap a unit made by
// Foot or one written out in braces. An entry of 0 would mean the next free number again.
UnitDef At(UnitDef u, uint16_t entry) {
    u.entry = entry;
    return u;
}

// Weapons most armies share in kind; each nation names its own.
WeaponDef Rifle(const char* name, uint8_t kill = 4) {
    // Only the HE kill value differs between rifles: 4 for the older ones, 5 where the table says
    // so. Range 6 is 300 m.
    return {name, 1, 1, 1, 1, 1, kill, 1, 40, 6};
}
// Reaches 14 hexes or 700 m and kills twice as well as the plain rifle, 8 against 4. Models differ
// only in name.
WeaponDef Lmg(const char* name) {
    return {name, 2, 1, 1, 2, 2, 8, 2, 40, 14};
}
// The heaviest of the three machinegun kinds: 24 hexes or 1200 m, and an AP penetration of 4 where
// the light and the coaxial gun have 2.
WeaponDef Hmg(const char* name) {
    return {name, 3, 2, 1, 3, 4, 9, 4, 45, 24};
}
// Close to the light machinegun, but of class 5, with range 16 instead of 14 and HE kill 7 instead
// of 8.
WeaponDef CoaxMg(const char* name) {
    return {name, 5, 1, 1, 2, 2, 7, 2, 40, 16};
}
// Shaped-charge weapons: their AP rounds are HEAT rounds, which the AP penetration of kHeatRound
// tells the fire rules.
constexpr uint8_t kHeatRound = 222;
// The AP penetration is the mark kHeatRound, and the centimetres go into the last field. The two
// zeros before it are sabot range and penetration; without them the HEAT value would land in the
// sabot range.
WeaponDef Rocket(const char* name, uint8_t range, uint8_t heat) {
    return {name, 2, 1, 2, 0, kHeatRound, 6, 0, 35, range, 0, 0, heat};
}
// Marked as shaped charge in the same way as Rocket. Class and accuracy are left to the table,
// since missiles of class 13 and class 20 are both made here. A range of 75 for the TOW is 3750 m.
WeaponDef Atgm(const char* name, uint8_t cls, uint8_t range, uint8_t heat, uint8_t accuracy) {
    return {name, cls, 2, 4, 0, kHeatRound, 10, 0, accuracy, range, 0, 0, heat};
}
// Lives by its HE values, 6 for penetration and 12 for kill; both AP values are only 1. The table
// sets just the range, where 90 stands for 4500 m.
WeaponDef Mortar(const char* name, uint8_t range) {
    return {name, 3, 3, 3, 6, 1, 12, 1, 30, range};
}
// The AP value serves twice, as penetration and as kill, and the warhead is one below the size, so
// the size must be at least 1. A gun without sabot rounds gets sabot range 0 as well: the 76mm
// M1A2 has warhead 3 and no sabot values, the 120mm M256 has warhead 5, sabot range 50 and sabot
// penetration 65. The casts are needed because braces do not allow narrowing from int.
WeaponDef TankGun(const char* name, uint8_t cls, uint8_t size, uint8_t ap, uint8_t sabot, uint8_t heat,
                  uint8_t accuracy) {
    return {name, cls,      size, uint8_t(size - 1),       6,     ap,  14,
            ap,   accuracy, 50,   uint8_t(sabot ? 50 : 0), sabot, heat};
}
// Range 255 is the largest the byte can hold. All howitzers share one set of values, so the
// calibre in the name makes no difference to their effect.
WeaponDef Howitzer(const char* name) {
    return {name, 7, 8, 6, 10, 8, 20, 8, 30, 255};
}
// As with tank guns the AP value is both penetration and kill. The range of 40 hexes or 2000 m and
// the accuracy of 60 are the same for all of them.
WeaponDef Autocannon(const char* name, uint8_t ap) {
    return {name, 19, 2, 2, 3, ap, 8, ap, 60, 40};
}
// The table chooses only the name: the 20mm Vulcan and the 40mm Bofors shoot alike.
WeaponDef Flak(const char* name) {
    return {name, 4, 2, 2, 3, 5, 8, 5, 50, 30};
}
// Has no penetration by HE or AP and no kHeatRound mark; its HE kill is 10, and a penetration of
// 10 stands in the HEAT field. The teams that carry it therefore hold their missiles as HE rounds,
// such as 4 and 0.
WeaponDef Sam(const char* name, uint8_t range) {
    return {name, 12, 2, 2, 0, 0, 10, 0, 70, range, 0, 0, 10};
}
// Range 1 means the aircraft must come within a hex of its target, and this also holds for
// helicopters that carry such rockets.
WeaponDef AirRockets(const char* name) {
    return {name, 11, 3, 3, 5, 4, 14, 4, 30, 1};
}
// The same class and range as the air rockets, but double their size, warhead and HE penetration,
// with an HE kill of 22 against 14.
WeaponDef Bombs(const char* name) {
    return {name, 11, 6, 6, 10, 8, 22, 8, 30, 1};
}
// Two hexes or 100 m, with both AP values 0, so units carry it with HE rounds only.
WeaponDef Flame(const char* name) {
    return {name, 8, 1, 2, 2, 0, 10, 0, 40, 2};
}
// Used at one hex. Penetration is 8 for both kinds of round, while the kill value is 20 for HE and
// 8 for AP.
WeaponDef Charge(const char* name) {
    return {name, 25, 1, 4, 8, 8, 20, 8, 30, 1};
}

// The widest table after the shared list: it has a unit for every role except "atgun", so the AT
// Gun Section is the only formation that fails for want of a role.
NationDef UsArmy() {
    NationDef n{12, "U.S. Army, 1946-2020: sample order of battle"};
    // The position in this list is the weapon's number and also decides its sound, so a new weapon
    // belongs at the end. A name used in a slot below must be spelt exactly as here.
    n.weapons = {
        Rifle("M1 Garand"),
        Rifle("M16 Rifle", 5),
        Rifle("M4 Carbine", 5),
        Lmg("BAR M1918"),
        Lmg("M60 GPMG"),
        Lmg("M249 SAW"),
        Hmg("M2 .50 HMG"),
        CoaxMg("Coax .30 MG"),
        Rocket("M20 Bazooka", 3, 25),
        Rocket("M72 LAW", 4, 30),
        Atgm("M47 Dragon", 13, 20, 50, 55),
        Atgm("TOW", 13, 75, 80, 70),
        Atgm("Javelin", 20, 50, 90, 80),
        Mortar("81mm Mortar", 90),
        TankGun("76mm M1A2", 6, 4, 12, 0, 0, 45),
        TankGun("90mm M41", 6, 5, 17, 0, 25, 50),
        TankGun("105mm M68", 7, 5, 20, 40, 45, 60),
        TankGun("120mm M256", 7, 6, 25, 65, 60, 70),
        Autocannon("25mm M242", 8),
        Howitzer("155mm Howitzer"),
        AirRockets("Hydra Rockets"),
        AirRockets("HVAR Rockets"),
        Bombs("Mk82 Bombs"),
        Flak("20mm Vulcan"),
        Sam("Stinger", 100),
        Flame("M2 Flamethrower"),
        Charge("Demo Charge"),
        Atgm("Hellfire", 13, 160, 95, 80),
    };
    // Units follow each other by role, with the role on the first of each kind and successors left
    // empty. The LCM-6 at the end shows the effect: it has no role, but as it shares class 41 with
    // the LCM-8 of 1959 the Landing Craft formation is offered from 1946.
    n.units = {
        Foot("rifle", "Rifle Squad 46", 68, 46, 59, 30, 9, {{"M1 Garand", 20, 0}, {"BAR M1918", 15, 0}}),
        Foot("", "Rifle Squad 60", 68, 60, 84, 34, 9,
             {{"M16 Rifle", 20, 0}, {"M60 GPMG", 15, 0}, {"M72 LAW", 0, 2}}),
        Foot("", "Rifle Squad 85", 68, 85, 120, 38, 9,
             {{"M4 Carbine", 20, 0}, {"M249 SAW", 15, 0}, {"M72 LAW", 0, 2}}),
        Foot("mechrifle", "Mech Rifle Sqd", 69, 60, 120, 36, 9,
             {{"M16 Rifle", 20, 0}, {"M60 GPMG", 15, 0}, {"M72 LAW", 0, 2}}),
        Foot("hq", "Platoon HQ", 55, 46, 120, 25, 4, {{"M1 Garand", 15, 0}}),
        Foot("fo", "Forward Obs", 63, 46, 120, 30, 3, {{"M1 Garand", 10, 0}}),
        Foot("eng", "Engineer Squad", 20, 46, 120, 40, 8,
             {{"M1 Garand", 15, 0}, {"M2 Flamethrower", 4, 0}, {"Demo Charge", 3, 0}}),
        Foot("sniper", "Sniper Team", 45, 46, 120, 25, 2, {{"M1 Garand", 20, 0}}),
        Team("mg", "MG Team", 4, 46, 120, 22, 3, {{"M2 .50 HMG", 30, 0}}),
        Team("at", "Bazooka Team", 2, 46, 59, 20, 2, {{"M20 Bazooka", 0, 6}}),
        Team("", "LAW Team", 2, 60, 120, 22, 2, {{"M72 LAW", 0, 6}}),
        Team("atgm", "Dragon Team", 206, 75, 120, 45, 3, {{"M47 Dragon", 0, 4}}),
        Team("", "Javelin Team", 206, 96, 120, 60, 2, {{"Javelin", 0, 4}}),
        Team("manpad", "Stinger Team", 29, 81, 120, 50, 2, {{"Stinger", 4, 0}}),
        Team("mortar", "81mm Mortar", 5, 46, 120, 35, 5, {{"81mm Mortar", 40, 0}}),
        {"tank",
         "M4A3E8 Sherman",
         13,
         46,
         57,
         120,
         4,
         5,
         14,
         {{"76mm M1A2", 30, 20}, {"Coax .30 MG", 40, 0}, {"M2 .50 HMG", 20, 0}},
         {10, 4, 4, 9, 6, 5, 2},
         100,
         0,
         35,
         10,
         5,
         10,
         0},
        {"",
         "M48 Patton",
         13,
         53,
         75,
         160,
         5,
         4,
         16,
         {{"90mm M41", 30, 25}, {"Coax .30 MG", 40, 0}, {"M2 .50 HMG", 20, 0}},
         {20, 8, 5, 18, 8, 6, 3},
         100,
         0,
         40,
         20,
         10,
         20,
         0,
         0,
         6},
        {"mbt",
         "M60A1",
         59,
         62,
         95,
         200,
         5,
         4,
         16,
         {{"105mm M68", 30, 20}, {"Coax .30 MG", 40, 0}, {"M2 .50 HMG", 20, 0}},
         {25, 9, 5, 25, 10, 6, 3},
         100,
         0,
         45,
         40,
         20,
         40,
         2,
         10,
         13},
        {"",
         "M1 Abrams",
         59,
         81,
         94,
         300,
         5,
         4,
         20,
         {{"105mm M68", 20, 10}, {"Coax .30 MG", 40, 0}, {"M2 .50 HMG", 20, 0}},
         {60, 15, 8, 60, 15, 8, 4},
         170,
         0,
         50,
         80,
         80,
         80,
         2,
         20,
         15},
        {"",
         "M1A2 Abrams",
         59,
         92,
         120,
         380,
         5,
         4,
         20,
         {{"120mm M256", 15, 10}, {"Coax .30 MG", 40, 0}, {"M2 .50 HMG", 20, 0}},
         {80, 18, 8, 85, 18, 8, 5},
         180,
         0,
         50,
         90,
         90,
         90,
         2,
         20,
         15},
        {"apc",
         "M3 Halftrack",
         24,
         46,
         59,
         45,
         4,
         2,
         18,
         {{"M2 .50 HMG", 30, 0}},
         {2, 1, 1, 0, 0, 0, 0},
         100,
         13,
         20},
        {"",
         "M113 APC",
         25,
         60,
         120,
         60,
         4,
         2,
         18,
         {{"M2 .50 HMG", 30, 0}},
         {4, 3, 3, 0, 0, 0, 1},
         100,
         13,
         25},
        {"",
         "M2 Bradley",
         25,
         83,
         120,
         150,
         5,
         3,
         18,
         {{"25mm M242", 40, 30}, {"TOW", 0, 6}, {"Coax .30 MG", 30, 0}},
         {8, 4, 3, 6, 4, 3, 2},
         130,
         9,
         30,
         60,
         40,
         40,
         2},
        {"scout",
         "M8 Greyhound",
         11,
         46,
         64,
         60,
         3,
         4,
         24,
         {{"76mm M1A2", 10, 10}, {"Coax .30 MG", 30, 0}},
         {3, 2, 1, 3, 2, 2, 0},
         100,
         0,
         20},
        {"",
         "M706 Commando",
         11,
         63,
         95,
         70,
         3,
         3,
         26,
         {{"M2 .50 HMG", 40, 0}, {"Coax .30 MG", 30, 0}},
         {3, 2, 2, 3, 2, 2, 1},
         100,
         4,
         20},
        {"",
         "M1127 Stryker",
         11,
         96,
         120,
         120,
         4,
         3,
         26,
         {{"M2 .50 HMG", 40, 0}},
         {6, 4, 3, 0, 0, 0, 1},
         140,
         9,
         30,
         40},
        {"jeep", "Jeep", 26, 46, 90, 10, 2, 1, 28, {}, {}, 100, 4, 10},
        {"", "HMMWV", 26, 85, 120, 15, 2, 2, 28, {{"M2 .50 HMG", 20, 0}}, {}, 100, 4, 12},
        {"truck", "2.5t Truck", 27, 46, 120, 15, 4, 1, 24, {}, {}, 100, 122, 22},
        {"sparty",
         "M109 SP How",
         21,
         63,
         120,
         150,
         5,
         6,
         14,
         {{"155mm Howitzer", 30, 0}, {"M2 .50 HMG", 20, 0}},
         {3, 2, 2, 3, 2, 2, 1},
         100},
        {"offarty", "155mm Battery", 155, 46, 120, 120, 0, 0, 0, {{"155mm Howitzer", 40, 0}}, {}, 100},
        {"spaa",
         "M163 VADS",
         22,
         68,
         120,
         80,
         4,
         4,
         18,
         {{"20mm Vulcan", 60, 0}},
         {4, 3, 3, 1, 1, 1, 0},
         100},
        {"attackheli",
         "AH-1 Cobra",
         203,
         67,
         100,
         200,
         4,
         2,
         60,
         {{"Hydra Rockets", 14, 0}, {"TOW", 0, 8}},
         {},
         100,
         0,
         0,
         50},
        {"",
         "AH-64 Apache",
         203,
         86,
         120,
         320,
         4,
         2,
         60,
         {{"Hydra Rockets", 19, 0}, {"Hellfire", 0, 16}},
         {1, 1, 1, 0, 0, 0, 1},
         100,
         0,
         0,
         80},
        {"utilheli", "UH-1 Huey", 204, 62, 120, 90, 5, 3, 55, {{"Coax .30 MG", 30, 0}}, {}, 100, 15},
        {"air", "F-51 Mustang", 44, 46, 53, 150, 3, 1, 100, {{"HVAR Rockets", 8, 0}}, {}, 100},
        {"", "F-4 Phantom", 44, 61, 95, 250, 4, 2, 100, {{"Mk82 Bombs", 6, 0}}, {}, 100},
        {"",
         "A-10 Thunderbolt",
         44,
         77,
         120,
         280,
         4,
         1,
         90,
         {{"Mk82 Bombs", 6, 0}, {"Hydra Rockets", 14, 0}},
         {2, 2, 2, 0, 0, 0, 2},
         100},
        {"barge",
         "LCM-8 Landing",
         41,
         59,
         120,
         40,
         6,
         4,
         8,
         {{"M2 .50 HMG", 20, 0}},
         {1, 1, 1, 0, 0, 0, 0},
         100,
         250,
         0},
        At(Foot("", "Crew", 54, 46, 120, 5, 3, {{"M4 Carbine", 6, 0}}), kOobCrewEntry),
        At({"", "Assault Boat", 42, 46, 120, 10, 2, 2, 6, {}, {}, 100, 12, 0}, 246),
        // The landing craft before the LCM-8, so that a landing of the 1950s has its boats.
        {"", "LCM-6 Landing", 41, 46, 58, 40, 6, 4, 8, {}, {1, 1, 1, 0, 0, 0, 0}, 100, 250, 0},
    };
    // The platoon of older tanks becomes Medium Tank Plt, and the MBT Platoon takes over the name
    // Tank Platoon. The Tank Company still gets the right one, because it asks for "@MBT Platoon"
    // by the shared name on the left.
    n.formationNames = {{"Tank Platoon", "Medium Tank Plt"}, {"MBT Platoon", "Tank Platoon"}};
    // The names must match the unit list above letter for letter, including the "APC" of the M113.
    n.swimmers = {{"M113 APC", 4}, {"M2 Bradley", 3}, {"M706 Commando", 4}};
    return n;
}

// Has no unit for the roles "utilheli" and "atgun", so the Airmobile Plt and the AT Gun Section
// are left out of this file.
NationDef BritishArmy() {
    NationDef n{7, "British Army, 1946-2020: sample order of battle"};
    // The same helpers as elsewhere with this army's names and figures. The 17pdr has neither
    // sabot nor HEAT; the 20pdr has HEAT of 25 but sabot 0, so its sabot range is 0 too.
    n.weapons = {
        Rifle("Lee-Enfield No4"),
        Rifle("L1A1 SLR", 5),
        Rifle("L85 Rifle", 5),
        Lmg("Bren LMG"),
        Lmg("L7 GPMG"),
        Lmg("L86 LSW"),
        Hmg("Vickers MMG"),
        CoaxMg("Coax Besa MG"),
        Rocket("PIAT", 2, 20),
        Rocket("Carl Gustav", 8, 40),
        Rocket("LAW 80", 10, 60),
        Atgm("Milan", 13, 40, 70, 65),
        Atgm("Javelin", 20, 50, 90, 80),
        Mortar("3in Mortar", 55),
        Mortar("81mm L16", 110),
        TankGun("17pdr", 6, 4, 15, 0, 0, 50),
        TankGun("20pdr", 6, 5, 19, 0, 25, 55),
        TankGun("105mm L7", 7, 5, 20, 40, 45, 60),
        TankGun("120mm L11", 7, 6, 22, 55, 55, 65),
        TankGun("120mm L30", 7, 6, 25, 65, 60, 75),
        Autocannon("30mm Rarden", 9),
        Howitzer("25pdr Gun"),
        Howitzer("155mm AS90"),
        AirRockets("RP-3 Rockets"),
        Bombs("1000lb Bombs"),
        Flak("40mm Bofors"),
        Sam("Starstreak", 110),
        Charge("Demo Charge"),
    };
    // Successors take over where the older unit ends: the 3in Mortar serves until 1964 and the
    // 81mm from 1965. Both are of class 5, so the Mortar Section runs from 1946 to 2020, although
    // only the first carries the role.
    n.units = {
        Foot("rifle", "Rifle Section", 68, 46, 59, 30, 8, {{"Lee-Enfield No4", 20, 0}, {"Bren LMG", 15, 0}}),
        Foot("", "Rifle Sect SLR", 68, 60, 86, 34, 8, {{"L1A1 SLR", 20, 0}, {"L7 GPMG", 15, 0}}),
        Foot("", "Rifle Sect SA80", 68, 87, 120, 38, 8,
             {{"L85 Rifle", 20, 0}, {"L86 LSW", 15, 0}, {"LAW 80", 0, 2}}),
        Foot("mechrifle", "Mech Section", 69, 60, 120, 36, 8, {{"L1A1 SLR", 20, 0}, {"L7 GPMG", 15, 0}}),
        Foot("hq", "Platoon HQ", 55, 46, 120, 25, 4, {{"L1A1 SLR", 15, 0}}),
        Foot("fo", "FOO Party", 63, 46, 120, 30, 3, {{"L1A1 SLR", 10, 0}}),
        Foot("eng", "Sapper Section", 20, 46, 120, 40, 8, {{"L1A1 SLR", 15, 0}, {"Demo Charge", 3, 0}}),
        Foot("sniper", "Sniper Pair", 45, 46, 120, 25, 2, {{"Lee-Enfield No4", 20, 0}}),
        Team("mg", "MMG Section", 4, 46, 120, 22, 3, {{"Vickers MMG", 30, 0}}),
        Team("at", "PIAT Team", 2, 46, 55, 18, 2, {{"PIAT", 0, 5}}),
        Team("", "Carl Gustav Tm", 2, 56, 120, 24, 2, {{"Carl Gustav", 4, 6}}),
        Team("atgm", "Milan Team", 206, 78, 120, 45, 3, {{"Milan", 0, 4}}),
        Team("", "Javelin Team", 206, 105, 120, 60, 2, {{"Javelin", 0, 4}}),
        Team("manpad", "Starstreak Tm", 29, 97, 120, 55, 2, {{"Starstreak", 4, 0}}),
        Team("mortar", "3in Mortar", 5, 46, 64, 30, 4, {{"3in Mortar", 40, 0}}),
        Team("", "81mm Mortar", 5, 65, 120, 35, 5, {{"81mm L16", 40, 0}}),
        {"tank",
         "Comet",
         13,
         46,
         58,
         130,
         4,
         5,
         15,
         {{"17pdr", 30, 25}, {"Coax Besa MG", 40, 0}},
         {10, 5, 3, 10, 6, 5, 2},
         100,
         0,
         35,
         10,
         5,
         10},
        {"mbt",
         "Centurion Mk5",
         59,
         50,
         80,
         190,
         5,
         4,
         13,
         {{"20pdr", 30, 25}, {"Coax Besa MG", 40, 0}},
         {18, 7, 5, 20, 10, 7, 3},
         100,
         0,
         45,
         20,
         10,
         20,
         2},
        {"",
         "Chieftain Mk5",
         59,
         67,
         95,
         240,
         5,
         4,
         13,
         {{"120mm L11", 25, 15}, {"Coax Besa MG", 40, 0}},
         {35, 10, 6, 40, 12, 8, 4},
         110,
         0,
         60,
         40,
         30,
         50,
         2,
         10,
         10},
        {"",
         "Challenger 2",
         59,
         98,
         120,
         380,
         5,
         4,
         17,
         {{"120mm L30", 20, 15}, {"Coax Besa MG", 40, 0}},
         {85, 18, 8, 85, 20, 8, 5},
         190,
         0,
         60,
         90,
         90,
         90,
         2,
         20,
         10},
        {"apc",
         "Universal Carr",
         24,
         46,
         59,
         35,
         3,
         2,
         16,
         {{"Bren LMG", 30, 0}},
         {1, 1, 1, 0, 0, 0, 0},
         100,
         5,
         12},
        {"", "FV432", 25, 63, 120, 60, 4, 2, 17, {{"L7 GPMG", 30, 0}}, {4, 3, 3, 0, 0, 0, 1}, 100, 12, 25},
        {"",
         "Warrior",
         25,
         88,
         120,
         150,
         5,
         3,
         19,
         {{"30mm Rarden", 40, 30}, {"L7 GPMG", 30, 0}},
         {9, 5, 4, 6, 4, 3, 2},
         130,
         9,
         30,
         60,
         30,
         40,
         2},
        {"scout",
         "Daimler AC",
         11,
         46,
         60,
         55,
         3,
         3,
         24,
         {{"Coax Besa MG", 30, 0}},
         {3, 2, 1, 3, 2, 2, 0},
         100},
        {"", "Ferret", 11, 52, 95, 50, 2, 2, 28, {{"L7 GPMG", 30, 0}}, {2, 2, 1, 2, 1, 1, 0}, 100},
        {"", "Scimitar", 11, 71, 120, 90, 3, 3, 26, {{"30mm Rarden", 40, 30}}, {3, 2, 1, 3, 2, 2, 0}, 100},
        {"jeep", "Land Rover", 26, 48, 120, 10, 2, 1, 28, {}, {}, 100, 4, 10},
        {"truck", "Bedford Truck", 27, 46, 120, 15, 4, 1, 24, {}, {}, 100, 122, 22},
        {"sparty",
         "Abbot SPG",
         21,
         65,
         95,
         120,
         4,
         4,
         15,
         {{"25pdr Gun", 30, 0}},
         {2, 1, 1, 2, 1, 1, 0},
         100},
        {"", "AS90 SPG", 21, 93, 120, 170, 5, 5, 15, {{"155mm AS90", 30, 0}}, {3, 2, 2, 3, 2, 2, 1}, 100},
        {"offarty", "25pdr Battery", 155, 46, 120, 100, 0, 0, 0, {{"25pdr Gun", 40, 0}}, {}, 100},
        {"spaa",
         "Bofors Truck",
         181,
         46,
         90,
         50,
         4,
         5,
         20,
         {{"40mm Bofors", 60, 0}},
         {1, 1, 1, 0, 0, 0, 0},
         100},
        {"air", "Typhoon FB", 44, 46, 50, 140, 3, 1, 100, {{"RP-3 Rockets", 8, 0}}, {}, 100},
        {"", "Harrier GR3", 44, 69, 110, 250, 4, 1, 90, {{"1000lb Bombs", 4, 0}}, {}, 100},
        {"attackheli", "Lynx AH7", 203, 78, 120, 200, 4, 3, 60, {{"L7 GPMG", 30, 0}}, {}, 100, 9, 0, 50},
        {"barge",
         "LCT Mk8",
         41,
         46,
         120,
         40,
         6,
         4,
         8,
         {{"40mm Bofors", 20, 0}},
         {1, 1, 1, 0, 0, 0, 0},
         100,
         250,
         0},
        At(Foot("", "Crew", 54, 46, 120, 5, 3, {{"L1A1 SLR", 6, 0}}), kOobCrewEntry),
        At({"", "Assault Boat", 42, 46, 120, 10, 2, 2, 6, {}, {}, 100, 12, 0}, 246),
    };
    // Renames five of the shared formations. Both tank platoons get names of their own, Armoured
    // Troop for the older tanks and Tank Troop for the MBTs; a formation not named here keeps its
    // shared name.
    n.formationNames = {{"Rifle Platoon", "Inf Platoon"},
                        {"Tank Platoon", "Armoured Troop"},
                        {"MBT Platoon", "Tank Troop"},
                        {"Rifle Company", "Inf Company"},
                        {"Tank Company", "Tank Squadron"}};
    n.swimmers = {{"FV432", 3}};
    return n;
}

// The one army here with an "atgun" unit, and so the only file that gets the AT Gun Section.
NationDef SovietArmy() {
    NationDef n{11, "Soviet and Russian Army, 1946-2020: sample order of battle"};
    // The 73mm 2A28 is written out by hand because TankGun would fix its range at 50 and give it
    // an AP value. Here it has range 25, the kHeatRound mark and a HEAT penetration of 35. The two
    // towed guns stand last so that the weapons before them keep their numbers and sounds.
    n.weapons = {
        Rifle("PPSh-41 SMG"),
        Rifle("AK-47", 5),
        Rifle("AK-74", 5),
        Lmg("DP-28 LMG"),
        Lmg("RPK LMG"),
        Lmg("PKM GPMG"),
        Hmg("DShK HMG"),
        CoaxMg("Coax PKT MG"),
        Rocket("RPG-2", 3, 25),
        Rocket("RPG-7", 6, 40),
        Atgm("AT-3 Sagger", 13, 60, 55, 45),
        Atgm("AT-4 Spigot", 13, 40, 65, 65),
        Atgm("AT-5 Spandrel", 13, 80, 75, 70),
        Mortar("82mm Mortar", 60),
        Mortar("120mm Mortar", 150),
        TankGun("85mm D-5T", 6, 4, 14, 0, 0, 45),
        TankGun("100mm D-10T", 6, 5, 18, 30, 35, 50),
        TankGun("115mm U-5TS", 7, 5, 20, 40, 45, 50),
        TankGun("125mm 2A46", 7, 6, 24, 55, 60, 60),
        Autocannon("30mm 2A42", 8),
        {"73mm 2A28", 6, 3, 3, 3, kHeatRound, 8, 0, 40, 25, 0, 0, 35},
        Howitzer("122mm Howitzer"),
        Howitzer("152mm Howitzer"),
        AirRockets("S-5 Rockets"),
        Bombs("FAB-250 Bombs"),
        Flak("23mm ZU-23"),
        Sam("SA-7 Strela", 90),
        Sam("SA-16 Igla", 105),
        Flame("LPO-50 Flamer"),
        Charge("Demo Charge"),
        TankGun("57mm ZiS-2", 6, 3, 13, 0, 0, 50),
        TankGun("100mm MT-12", 7, 5, 19, 30, 35, 55),
    };
    // The three armoured carriers, BTR-152, BTR-60PB and BMP-1, share class 23, so the "apc" role
    // counts from 1950 to 2020. The two towed guns likewise share class 6 and cover 1946 to 2020
    // between them.
    n.units = {
        Foot("rifle", "Rifle Squad 46", 68, 46, 59, 26, 9,
             {{"PPSh-41 SMG", 20, 0}, {"DP-28 LMG", 15, 0}, {"RPG-2", 0, 2}}),
        Foot("", "Rifle Squad 60", 68, 60, 79, 30, 9,
             {{"AK-47", 20, 0}, {"RPK LMG", 15, 0}, {"RPG-7", 2, 3}}),
        Foot("", "Rifle Squad 80", 68, 80, 120, 34, 9,
             {{"AK-74", 20, 0}, {"PKM GPMG", 15, 0}, {"RPG-7", 2, 3}}),
        Foot("mechrifle", "Motor Rifle Sqd", 69, 55, 120, 32, 8,
             {{"AK-47", 20, 0}, {"RPK LMG", 15, 0}, {"RPG-7", 2, 3}}),
        Foot("hq", "Platoon HQ", 55, 46, 120, 22, 4, {{"AK-47", 15, 0}}),
        Foot("fo", "Artillery FO", 63, 46, 120, 28, 3, {{"AK-47", 10, 0}}),
        Foot("eng", "Sapper Squad", 20, 46, 120, 36, 8,
             {{"AK-47", 15, 0}, {"LPO-50 Flamer", 4, 0}, {"Demo Charge", 3, 0}}),
        Foot("sniper", "Sniper", 45, 46, 120, 22, 2, {{"AK-47", 20, 0}}),
        Team("mg", "HMG Team", 4, 46, 120, 20, 3, {{"DShK HMG", 30, 0}}),
        Team("at", "RPG Team", 2, 46, 120, 18, 2, {{"RPG-7", 2, 6}}),
        Team("atgm", "Sagger Team", 206, 63, 90, 35, 3, {{"AT-3 Sagger", 0, 4}}),
        Team("", "Spigot Team", 206, 80, 120, 45, 3, {{"AT-4 Spigot", 0, 4}}),
        Team("manpad", "Strela Team", 29, 68, 90, 40, 2, {{"SA-7 Strela", 4, 0}}),
        Team("", "Igla Team", 29, 83, 120, 50, 2, {{"SA-16 Igla", 4, 0}}),
        Team("mortar", "82mm Mortar", 5, 46, 120, 28, 5, {{"82mm Mortar", 40, 0}}),
        Team("", "120mm Mortar", 152, 46, 120, 40, 6, {{"120mm Mortar", 30, 0}}),
        {"tank",
         "T-34/85",
         13,
         46,
         60,
         100,
         4,
         5,
         15,
         {{"85mm D-5T", 30, 20}, {"Coax PKT MG", 40, 0}},
         {9, 6, 5, 9, 7, 5, 2},
         100,
         0,
         32,
         10,
         0,
         5},
        {"mbt",
         "T-55",
         59,
         58,
         95,
         150,
         4,
         4,
         15,
         {{"100mm D-10T", 25, 15}, {"Coax PKT MG", 40, 0}},
         {20, 8, 5, 20, 12, 6, 3},
         100,
         0,
         36,
         20,
         10,
         15,
         0,
         4,
         6},
        {"",
         "T-62",
         59,
         63,
         95,
         170,
         4,
         4,
         15,
         {{"115mm U-5TS", 20, 10}, {"Coax PKT MG", 40, 0}},
         {22, 8, 5, 24, 12, 6, 3},
         100,
         0,
         38,
         30,
         10,
         20,
         0,
         10,
         10},
        {"",
         "T-72B",
         59,
         85,
         120,
         260,
         4,
         3,
         17,
         {{"125mm 2A46", 20, 12}, {"Coax PKT MG", 40, 0}},
         {52, 12, 6, 55, 15, 7, 4},
         150,
         0,
         40,
         60,
         40,
         50,
         2,
         10,
         12},
        {"",
         "T-90A",
         59,
         104,
         120,
         340,
         4,
         3,
         18,
         {{"125mm 2A46", 20, 12}, {"Coax PKT MG", 40, 0}},
         {70, 15, 7, 75, 18, 8, 5},
         180,
         0,
         42,
         80,
         70,
         80,
         2,
         15,
         12},
        {"apc",
         "BTR-152",
         23,
         50,
         70,
         35,
         4,
         2,
         24,
         {{"DShK HMG", 30, 0}},
         {1, 1, 1, 0, 0, 0, 0},
         100,
         17,
         20},
        {"",
         "BTR-60PB",
         23,
         61,
         95,
         55,
         4,
         2,
         26,
         {{"DShK HMG", 40, 0}, {"Coax PKT MG", 40, 0}},
         {2, 1, 1, 1, 1, 1, 1},
         100,
         13,
         22},
        {"",
         "BMP-1",
         23,
         67,
         120,
         110,
         4,
         3,
         18,
         {{"73mm 2A28", 20, 20}, {"AT-3 Sagger", 0, 4}, {"Coax PKT MG", 40, 0}},
         {4, 2, 2, 4, 2, 2, 1},
         100,
         11,
         30,
         0,
         0,
         10,
         0},
        {"scout", "BA-64", 11, 46, 60, 40, 2, 2, 26, {{"DP-28 LMG", 30, 0}}, {1, 1, 1, 1, 1, 1, 0}, 100},
        {"",
         "BRDM-2",
         11,
         63,
         120,
         60,
         3,
         4,
         28,
         {{"DShK HMG", 40, 0}, {"Coax PKT MG", 30, 0}},
         {2, 1, 1, 1, 1, 1, 0},
         100,
         3,
         20},
        {"jeep", "UAZ-469", 26, 46, 120, 10, 2, 1, 28, {}, {}, 100, 4, 10},
        {"truck", "ZiL-157 Truck", 27, 46, 120, 15, 4, 1, 24, {}, {}, 100, 122, 22},
        {"sparty",
         "2S1 Gvozdika",
         21,
         72,
         120,
         120,
         4,
         4,
         17,
         {{"122mm Howitzer", 30, 0}},
         {2, 1, 1, 2, 1, 1, 0},
         100},
        {"",
         "2S3 Akatsiya",
         21,
         71,
         120,
         150,
         5,
         4,
         15,
         {{"152mm Howitzer", 30, 0}},
         {2, 2, 1, 2, 2, 1, 0},
         100},
        {"offarty", "122mm Battery", 155, 46, 120, 100, 0, 0, 0, {{"122mm Howitzer", 40, 0}}, {}, 100},
        {"spaa", "ZSU-23-4", 22, 65, 120, 90, 4, 4, 15, {{"23mm ZU-23", 60, 0}}, {2, 1, 1, 1, 1, 1, 0}, 100},
        {"air",
         "Il-10 Shturmovik",
         44,
         46,
         56,
         130,
         3,
         2,
         90,
         {{"S-5 Rockets", 8, 0}},
         {2, 1, 1, 0, 0, 0, 1},
         100},
        {"",
         "Su-25 Frogfoot",
         44,
         81,
         120,
         260,
         4,
         1,
         90,
         {{"FAB-250 Bombs", 6, 0}, {"S-5 Rockets", 16, 0}},
         {2, 2, 2, 0, 0, 0, 2},
         100},
        {"attackheli",
         "Mi-24 Hind",
         203,
         73,
         120,
         240,
         5,
         3,
         60,
         {{"S-5 Rockets", 16, 0}, {"AT-3 Sagger", 0, 4}},
         {2, 1, 1, 0, 0, 0, 1},
         100,
         8,
         0,
         40},
        {"utilheli", "Mi-8 Hip", 204, 67, 120, 100, 5, 3, 55, {{"S-5 Rockets", 8, 0}}, {}, 100, 24},
        {"barge",
         "Landing Barge",
         41,
         46,
         120,
         40,
         6,
         4,
         8,
         {{"DShK HMG", 20, 0}},
         {1, 1, 1, 0, 0, 0, 0},
         100,
         250,
         0},
        // Towed anti-tank guns, after the rest so that every older entry keeps its number.
        Team("atgun", "57mm ZiS-2 Gun", 6, 46, 64, 40, 5, {{"57mm ZiS-2", 20, 25}}),
        Team("", "100mm MT-12 Gun", 6, 65, 120, 60, 6, {{"100mm MT-12", 20, 20}}),
        At(Foot("", "Crew", 54, 46, 120, 5, 3, {{"AK-47", 6, 0}}), kOobCrewEntry),
        At({"", "Assault Boat", 42, 46, 120, 10, 2, 2, 6, {}, {}, 100, 12, 0}, 246),
    };
    n.formationNames = {{"Mech Platoon", "Motor Rifle Plt"}, {"Tank Company", "Tank Company"}};
    // Three vehicles swim, the two wheeled ones at 5 and the BMP-1 at 4. The BTR-152 is not named
    // and so gets 0, although it is of the same class.
    n.swimmers = {{"BTR-60PB", 5}, {"BMP-1", 4}, {"BRDM-2", 5}};
    return n;
}

// Starts in 1956, so no formation here can be offered earlier. With no unit for the roles "tank",
// "sniper", "air", "utilheli", "manpad" and "barge", the formations that ask for them are left
// out; the AA Section falls too, although the Gepard fills its "spaa" part.
NationDef Bundeswehr() {
    NationDef n{44, "Bundeswehr, 1956-2020: sample order of battle"};
    // The PzF 44 Lanze and the Panzerfaust 3 are both of the Rocket kind; the newer one has twice
    // the range and HEAT penetration, 8 and 70 against 4 and 35.
    n.weapons = {
        Rifle("G3 Rifle", 5),
        Rifle("G36 Rifle", 5),
        Lmg("MG3"),
        Hmg("M2 .50 HMG"),
        CoaxMg("Coax MG3"),
        Rocket("Panzerfaust 3", 8, 70),
        Rocket("PzF 44 Lanze", 4, 35),
        Atgm("Milan", 13, 40, 70, 65),
        Mortar("120mm Mortar", 150),
        TankGun("90mm BK", 6, 5, 17, 0, 25, 55),
        TankGun("105mm L7A3", 7, 5, 20, 40, 45, 65),
        TankGun("120mm Rh L44", 7, 6, 25, 62, 58, 75),
        Autocannon("20mm Rh202", 6),
        Howitzer("155mm M109G"),
        Flak("35mm Oerlikon"),
        Atgm("HOT", 13, 80, 80, 70),
        Charge("Demo Charge"),
    };
    // The jeep role starts only with the Iltis of 1979, which is therefore the first year of the
    // Transport Sect, although the truck is there from 1956. The Landungsboot has no role, so it
    // is a unit of its own but makes no Landing Craft formation; as the crew and boat entries use
    // no running number, it is entry 23.
    n.units = {
        Foot("rifle", "Jaeger Group", 68, 56, 97, 32, 8,
             {{"G3 Rifle", 20, 0}, {"MG3", 15, 0}, {"PzF 44 Lanze", 0, 2}}),
        Foot("", "Jaeger Group 98", 68, 98, 120, 38, 8,
             {{"G36 Rifle", 20, 0}, {"MG3", 15, 0}, {"Panzerfaust 3", 0, 2}}),
        Foot("mechrifle", "PzGren Group", 69, 56, 120, 36, 6,
             {{"G3 Rifle", 20, 0}, {"MG3", 15, 0}, {"PzF 44 Lanze", 0, 2}}),
        Foot("hq", "Zug HQ", 55, 56, 120, 25, 4, {{"G3 Rifle", 15, 0}}),
        Foot("fo", "Beobachter", 63, 56, 120, 30, 3, {{"G3 Rifle", 10, 0}}),
        Foot("eng", "Pionier Group", 20, 56, 120, 40, 8, {{"G3 Rifle", 15, 0}, {"Demo Charge", 3, 0}}),
        Team("mg", "MG Team", 4, 56, 120, 22, 3, {{"M2 .50 HMG", 30, 0}}),
        Team("at", "Panzerfaust Tm", 2, 56, 120, 22, 2, {{"PzF 44 Lanze", 0, 6}}),
        Team("atgm", "Milan Team", 206, 77, 120, 45, 3, {{"Milan", 0, 4}}),
        Team("mortar", "120mm Mortar", 152, 56, 120, 40, 6, {{"120mm Mortar", 30, 0}}),
        {"mbt",
         "M48A2G",
         59,
         58,
         80,
         160,
         5,
         4,
         16,
         {{"90mm BK", 30, 25}, {"Coax MG3", 40, 0}},
         {20, 8, 5, 18, 8, 6, 3},
         100,
         0,
         40,
         20,
         10,
         20},
        {"",
         "Leopard 1A4",
         59,
         65,
         100,
         220,
         5,
         4,
         20,
         {{"105mm L7A3", 30, 20}, {"Coax MG3", 40, 0}},
         {14, 6, 4, 16, 8, 6, 3},
         100,
         0,
         45,
         50,
         50,
         50,
         2,
         10,
         10},
        {"",
         "Leopard 2A4",
         59,
         80,
         120,
         340,
         5,
         4,
         21,
         {{"120mm Rh L44", 20, 12}, {"Coax MG3", 40, 0}},
         {70, 15, 8, 75, 18, 8, 5},
         170,
         0,
         50,
         90,
         90,
         90,
         2,
         20,
         12},
        {"apc",
         "HS.30",
         25,
         59,
         75,
         80,
         4,
         3,
         17,
         {{"20mm Rh202", 40, 20}},
         {5, 2, 2, 3, 2, 2, 1},
         100,
         6,
         25},
        {"",
         "Marder 1A3",
         25,
         71,
         120,
         140,
         5,
         3,
         19,
         {{"20mm Rh202", 40, 30}, {"Milan", 0, 4}, {"Coax MG3", 30, 0}},
         {8, 4, 3, 6, 4, 3, 2},
         120,
         6,
         30,
         60,
         30,
         30,
         2},
        {"scout",
         "Luchs 8x8",
         11,
         75,
         120,
         90,
         4,
         4,
         28,
         {{"20mm Rh202", 40, 20}},
         {3, 2, 1, 2, 2, 1, 0},
         100},
        {"jeep", "Iltis", 26, 79, 120, 10, 2, 1, 28, {}, {}, 100, 4, 10},
        {"truck", "MAN 5t Truck", 27, 56, 120, 15, 4, 1, 24, {}, {}, 100, 122, 22},
        {"sparty",
         "M109A3G",
         21,
         65,
         120,
         150,
         5,
         6,
         14,
         {{"155mm M109G", 30, 0}},
         {3, 2, 2, 3, 2, 2, 1},
         100},
        {"offarty", "155mm Battery", 155, 56, 120, 120, 0, 0, 0, {{"155mm M109G", 40, 0}}, {}, 100},
        {"spaa",
         "Gepard",
         22,
         76,
         120,
         150,
         5,
         3,
         19,
         {{"35mm Oerlikon", 60, 0}},
         {5, 3, 2, 3, 2, 2, 1},
         100},
        {"attackheli", "PAH-1", 203, 80, 120, 200, 4, 2, 60, {{"HOT", 0, 6}}, {}, 100},
        At(Foot("", "Crew", 54, 56, 120, 5, 3, {{"G3 Rifle", 6, 0}}), kOobCrewEntry),
        At({"", "Assault Boat", 42, 56, 120, 10, 2, 2, 6, {}, {}, 100, 12, 0}, 246),
        // Landing craft of the navy, which carry the army across the sea.
        {"", "Landungsboot", 41, 56, 120, 40, 6, 4, 8, {}, {1, 1, 1, 0, 0, 0, 0}, 100, 250, 0},
    };
    // The right side must fit into 15 characters; "Panzer Kompanie" fills them exactly.
    n.formationNames = {{"Rifle Platoon", "Jaeger Zug"},
                        {"Mech Platoon", "PzGren Zug"},
                        {"MBT Platoon", "Panzer Zug"},
                        {"Tank Company", "Panzer Kompanie"}};
    n.swimmers = {{"Luchs 8x8", 5}};
    return n;
}

// Starts in 1948. Neither the formation names nor the swimmers are set, so the shared names stand
// and only boats get a swim speed.
NationDef Israel() {
    NationDef n{4, "Israel Defense Forces, 1948-2020: sample order of battle"};
    // The Spike is of class 20 and not 13, which the Atgm helper takes as its second value. The
    // 75mm CN-75 has neither sabot nor HEAT rounds.
    n.weapons = {
        Rifle("Mauser K98"),
        Rifle("FN FAL", 5),
        Rifle("Galil ARM", 5),
        Lmg("MG34"),
        Lmg("FN MAG"),
        Hmg("M2 .50 HMG"),
        CoaxMg("Coax .30 MG"),
        Rocket("M20 Bazooka", 3, 25),
        Rocket("M72 LAW", 4, 30),
        Atgm("Spike", 20, 80, 90, 80),
        Mortar("81mm Mortar", 90),
        TankGun("75mm CN-75", 6, 4, 12, 0, 0, 45),
        TankGun("105mm M68", 7, 5, 20, 40, 45, 60),
        TankGun("120mm MG251", 7, 6, 25, 62, 58, 75),
        Howitzer("155mm Howitzer"),
        Charge("Demo Charge"),
    };
    // Shows how the class of a role's first unit sets the years. The "apc" role belongs to the
    // halftrack of class 24, which ends in 1980; the M113 Zelda is of class 25 and does not count
    // for it. With riflemen from 1956 the Mech Platoon is thus offered from 1956 to 1980.
    n.units = {
        Foot("rifle", "Rifle Squad 48", 68, 48, 64, 28, 8, {{"Mauser K98", 20, 0}, {"MG34", 15, 0}}),
        Foot("", "Rifle Squad 65", 68, 65, 120, 34, 8,
             {{"Galil ARM", 20, 0}, {"FN MAG", 15, 0}, {"M72 LAW", 0, 2}}),
        Foot("mechrifle", "Mech Squad", 69, 56, 120, 34, 8, {{"FN FAL", 20, 0}, {"FN MAG", 15, 0}}),
        Foot("hq", "Platoon HQ", 55, 48, 120, 25, 4, {{"FN FAL", 15, 0}}),
        Foot("fo", "Forward Obs", 63, 48, 120, 30, 3, {{"FN FAL", 10, 0}}),
        Foot("eng", "Engineer Squad", 20, 48, 120, 40, 8, {{"FN FAL", 15, 0}, {"Demo Charge", 3, 0}}),
        Team("mg", "MG Team", 4, 48, 120, 22, 3, {{"M2 .50 HMG", 30, 0}}),
        Team("at", "Bazooka Team", 2, 48, 64, 20, 2, {{"M20 Bazooka", 0, 6}}),
        Team("", "LAW Team", 2, 65, 120, 22, 2, {{"M72 LAW", 0, 6}}),
        Team("mortar", "81mm Mortar", 5, 48, 120, 35, 5, {{"81mm Mortar", 40, 0}}),
        {"tank",
         "Sherman M50",
         13,
         56,
         75,
         110,
         4,
         5,
         13,
         {{"75mm CN-75", 30, 20}, {"Coax .30 MG", 40, 0}},
         {10, 4, 4, 9, 6, 5, 2},
         100,
         0,
         35},
        {"mbt",
         "Shot Kal",
         59,
         67,
         100,
         200,
         5,
         4,
         14,
         {{"105mm M68", 30, 20}, {"Coax .30 MG", 40, 0}},
         {20, 8, 5, 22, 10, 7, 3},
         100,
         0,
         45,
         30,
         20,
         30,
         2},
        {"",
         "Merkava Mk4",
         59,
         104,
         120,
         380,
         5,
         4,
         18,
         {{"120mm MG251", 20, 12}, {"Coax .30 MG", 40, 0}},
         {80, 20, 10, 80, 20, 10, 6},
         180,
         2,
         55,
         90,
         90,
         90,
         2,
         20,
         12},
        {"apc",
         "M3 Halftrack",
         24,
         48,
         80,
         40,
         4,
         2,
         18,
         {{"M2 .50 HMG", 30, 0}},
         {2, 1, 1, 0, 0, 0, 0},
         100,
         13,
         20},
        {"",
         "M113 Zelda",
         25,
         70,
         120,
         60,
         4,
         2,
         18,
         {{"M2 .50 HMG", 30, 0}},
         {5, 3, 3, 0, 0, 0, 1},
         110,
         13,
         25},
        {"jeep", "Jeep", 26, 48, 120, 10, 2, 1, 28, {}, {}, 100, 4, 10},
        {"truck", "Truck", 27, 48, 120, 15, 4, 1, 24, {}, {}, 100, 122, 22},
        {"offarty", "155mm Battery", 155, 48, 120, 120, 0, 0, 0, {{"155mm Howitzer", 40, 0}}, {}, 100},
        Team("atgm", "Spike Team", 206, 98, 120, 55, 2, {{"Spike", 0, 4}}),
        At(Foot("", "Crew", 54, 48, 120, 5, 3, {{"FN FAL", 6, 0}}), kOobCrewEntry),
        At({"", "Assault Boat", 42, 48, 120, 10, 2, 2, 6, {}, {}, 100, 12, 0}, 246),
        // Landing craft of the navy, which carry the army across the sea.
        {"", "LCT Landing", 41, 48, 120, 40, 6, 4, 8, {}, {1, 1, 1, 0, 0, 0, 0}, 100, 250, 0},
    };
    return n;
}

// Uses several Soviet weapon names with values of its own. That is possible because Build starts
// new maps for each nation.
NationDef Iraq() {
    NationDef n{17, "Iraqi Army, 1946-2020: sample order of battle"};
    // The same guns shoot less well than in the Soviet table: the 100mm D-10T has accuracy 45
    // instead of 50, and the 125mm 2A46 has sabot penetration 45 instead of 55.
    n.weapons = {
        Rifle("Lee-Enfield No4"),
        Rifle("AK-47", 5),
        Lmg("Bren LMG"),
        Lmg("RPK LMG"),
        Hmg("DShK HMG"),
        CoaxMg("Coax PKT MG"),
        Rocket("PIAT", 2, 20),
        Rocket("RPG-7", 6, 40),
        Mortar("82mm Mortar", 60),
        TankGun("85mm D-5T", 6, 4, 14, 0, 0, 40),
        TankGun("100mm D-10T", 6, 5, 18, 30, 35, 45),
        TankGun("125mm 2A46", 7, 6, 22, 45, 55, 50),
        Howitzer("122mm Howitzer"),
        Flak("23mm ZU-23"),
        Charge("Demo Charge"),
    };
    // No unit has the role "manpad", so the AA Section is left out even though the ZU-23 Truck
    // could fill the rest. The Mech Platoon begins in 1966 with the BTR-60PB, three years after
    // its riflemen.
    n.units = {
        Foot("rifle", "Rifle Squad 46", 68, 46, 62, 24, 9, {{"Lee-Enfield No4", 20, 0}, {"Bren LMG", 15, 0}}),
        Foot("", "Rifle Squad 63", 68, 63, 120, 28, 9,
             {{"AK-47", 20, 0}, {"RPK LMG", 15, 0}, {"RPG-7", 2, 3}}),
        Foot("mechrifle", "Mech Squad", 69, 63, 120, 28, 8,
             {{"AK-47", 20, 0}, {"RPK LMG", 15, 0}, {"RPG-7", 2, 3}}),
        Foot("hq", "Platoon HQ", 55, 46, 120, 20, 4, {{"AK-47", 15, 0}}),
        Foot("fo", "Forward Obs", 63, 46, 120, 25, 3, {{"AK-47", 10, 0}}),
        Foot("eng", "Engineer Squad", 20, 46, 120, 32, 8, {{"AK-47", 15, 0}, {"Demo Charge", 3, 0}}),
        Team("mg", "HMG Team", 4, 46, 120, 18, 3, {{"DShK HMG", 30, 0}}),
        Team("at", "PIAT Team", 2, 46, 62, 14, 2, {{"PIAT", 0, 5}}),
        Team("", "RPG Team", 2, 63, 120, 16, 2, {{"RPG-7", 2, 6}}),
        Team("mortar", "82mm Mortar", 5, 46, 120, 25, 5, {{"82mm Mortar", 40, 0}}),
        {"tank",
         "T-34/85",
         13,
         55,
         91,
         90,
         4,
         5,
         15,
         {{"85mm D-5T", 30, 20}, {"Coax PKT MG", 40, 0}},
         {9, 6, 5, 9, 7, 5, 2},
         100,
         0,
         32},
        {"mbt",
         "T-55",
         59,
         60,
         120,
         140,
         4,
         4,
         15,
         {{"100mm D-10T", 25, 15}, {"Coax PKT MG", 40, 0}},
         {20, 8, 5, 20, 12, 6, 3},
         100,
         0,
         36,
         10,
         0,
         10},
        {"",
         "T-72 Asad Babil",
         59,
         80,
         120,
         220,
         4,
         3,
         17,
         {{"125mm 2A46", 20, 12}, {"Coax PKT MG", 40, 0}},
         {40, 10, 6, 42, 14, 7, 4},
         130,
         0,
         38,
         40,
         20,
         30},
        {"apc",
         "BTR-60PB",
         23,
         66,
         120,
         50,
         4,
         2,
         26,
         {{"DShK HMG", 40, 0}},
         {2, 1, 1, 1, 1, 1, 1},
         100,
         13,
         22},
        {"jeep", "Utility Car", 26, 46, 120, 10, 2, 1, 28, {}, {}, 100, 4, 10},
        {"truck", "Truck", 27, 46, 120, 15, 4, 1, 24, {}, {}, 100, 122, 22},
        {"offarty", "122mm Battery", 155, 46, 120, 90, 0, 0, 0, {{"122mm Howitzer", 40, 0}}, {}, 100},
        {"spaa",
         "ZU-23 Truck",
         181,
         60,
         120,
         45,
         4,
         5,
         20,
         {{"23mm ZU-23", 60, 0}},
         {1, 1, 1, 0, 0, 0, 0},
         100},
        At(Foot("", "Crew", 54, 46, 120, 5, 3, {{"AK-47", 6, 0}}), kOobCrewEntry),
        At({"", "Assault Boat", 42, 46, 120, 10, 2, 2, 6, {}, {}, 100, 12, 0}, 246),
    };
    n.swimmers = {{"BTR-60PB", 5}};
    return n;
}

// Lacks only the roles "attackheli", "barge" and "atgun", and so goes without Attack Helos,
// Landing Craft and the AT Gun Section.
NationDef CanadianArmy() {
    NationDef n{30, "Canadian Army, 1946-2020: sample order of battle"};
    // The 76mm L23 of the Cougar has HEAT penetration 22 but no sabot, so TankGun leaves its sabot
    // range at 0.
    n.weapons = {
        Rifle("Lee-Enfield No4"),
        Rifle("C1A1 Rifle", 5),
        Rifle("C7 Rifle", 5),
        Lmg("Bren LMG"),
        Lmg("C2A1 LMG"),
        Lmg("C9 LMG"),
        Hmg("Browning .50"),
        CoaxMg("Coax C6 MG"),
        Rocket("PIAT", 2, 20),
        Rocket("Carl Gustav", 8, 40),
        Rocket("M72 LAW", 4, 30),
        Atgm("TOW", 13, 75, 80, 70),
        Atgm("Eryx", 13, 12, 70, 65),
        Mortar("3in Mortar", 55),
        Mortar("81mm Mortar", 90),
        TankGun("76mm M1A1", 6, 4, 12, 0, 0, 45),
        TankGun("20pdr", 6, 5, 19, 0, 25, 55),
        TankGun("105mm L7", 7, 5, 20, 40, 45, 60),
        TankGun("120mm L44", 7, 6, 25, 65, 60, 72),
        TankGun("76mm L23", 6, 4, 10, 0, 22, 45),
        Autocannon("25mm M242", 8),
        Howitzer("25pdr Gun"),
        Howitzer("155mm M109"),
        AirRockets("HVAR Rockets"),
        Bombs("Mk82 Bombs"),
        Flak("40mm Bofors"),
        Sam("Blowpipe", 60),
        Sam("Starburst", 100),
        Charge("Demo Charge"),
    };
    // The Kangaroo and the M113A2 are both of class 25 and follow each other in 1962 and 1963, so
    // the "apc" role covers 1946 to 2020. The Grizzly and the LAV III are of class 23 and add
    // nothing to those years. The AA Section waits for the Blowpipe of 1975.
    n.units = {
        Foot("rifle", "Rifle Section", 68, 46, 57, 30, 8, {{"Lee-Enfield No4", 20, 0}, {"Bren LMG", 15, 0}}),
        Foot("", "Rifle Sect C1", 68, 58, 87, 34, 8, {{"C1A1 Rifle", 20, 0}, {"C2A1 LMG", 15, 0}}),
        Foot("", "Rifle Sect C7", 68, 88, 120, 38, 8,
             {{"C7 Rifle", 20, 0}, {"C9 LMG", 15, 0}, {"M72 LAW", 0, 2}}),
        Foot("mechrifle", "Mech Section", 69, 46, 120, 36, 8,
             {{"C1A1 Rifle", 20, 0}, {"C2A1 LMG", 15, 0}, {"M72 LAW", 0, 2}}),
        Foot("hq", "Platoon HQ", 55, 46, 120, 25, 4, {{"C1A1 Rifle", 15, 0}}),
        Foot("fo", "FOO Party", 63, 46, 120, 30, 3, {{"C1A1 Rifle", 10, 0}}),
        Foot("eng", "Field Engineers", 20, 46, 120, 40, 8, {{"C1A1 Rifle", 15, 0}, {"Demo Charge", 3, 0}}),
        Foot("sniper", "Sniper Pair", 45, 46, 120, 25, 2, {{"Lee-Enfield No4", 20, 0}}),
        Team("mg", "HMG Detachment", 4, 46, 120, 22, 3, {{"Browning .50", 30, 0}}),
        Team("at", "PIAT Team", 2, 46, 54, 18, 2, {{"PIAT", 0, 5}}),
        Team("", "Carl G Team", 2, 55, 120, 24, 2, {{"Carl Gustav", 4, 6}}),
        Team("atgm", "TOW Detachment", 206, 76, 120, 50, 3, {{"TOW", 0, 4}}),
        Team("", "Eryx Team", 206, 93, 120, 45, 2, {{"Eryx", 0, 4}}),
        Team("manpad", "Blowpipe Det", 29, 75, 89, 45, 2, {{"Blowpipe", 4, 0}}),
        Team("", "Starburst Det", 29, 90, 120, 55, 2, {{"Starburst", 4, 0}}),
        Team("mortar", "3in Mortar", 5, 46, 62, 30, 4, {{"3in Mortar", 40, 0}}),
        Team("", "81mm Mortar", 5, 63, 120, 35, 5, {{"81mm Mortar", 40, 0}}),
        {"tank",
         "Sherman M4A2",
         13,
         46,
         56,
         115,
         4,
         5,
         14,
         {{"76mm M1A1", 30, 20}, {"Coax C6 MG", 40, 0}, {"Browning .50", 20, 0}},
         {10, 4, 4, 9, 6, 5, 2},
         100,
         0,
         35,
         10,
         5,
         10},
        {"mbt",
         "Centurion Mk5",
         59,
         52,
         78,
         190,
         5,
         4,
         13,
         {{"20pdr", 30, 25}, {"Coax C6 MG", 40, 0}},
         {18, 7, 5, 20, 10, 7, 3},
         100,
         0,
         45,
         20,
         10,
         20,
         2},
        {"",
         "Leopard C1",
         59,
         78,
         99,
         230,
         5,
         4,
         18,
         {{"105mm L7", 25, 20}, {"Coax C6 MG", 40, 0}},
         {20, 8, 5, 24, 10, 6, 3},
         110,
         0,
         60,
         40,
         40,
         50,
         2,
         10,
         10},
        {"",
         "Leopard C2",
         59,
         100,
         120,
         260,
         5,
         4,
         18,
         {{"105mm L7", 25, 20}, {"Coax C6 MG", 40, 0}},
         {28, 10, 6, 34, 12, 7, 4},
         130,
         0,
         70,
         60,
         60,
         60,
         2,
         15,
         10},
        {"",
         "Leopard 2A4M",
         59,
         107,
         120,
         370,
         5,
         4,
         19,
         {{"120mm L44", 22, 15}, {"Coax C6 MG", 40, 0}},
         {80, 16, 8, 82, 18, 8, 5},
         180,
         0,
         70,
         90,
         90,
         90,
         2,
         20,
         10},
        {"apc",
         "Kangaroo APC",
         25,
         46,
         62,
         40,
         4,
         2,
         14,
         {{"Browning .50", 30, 0}},
         {4, 3, 2, 0, 0, 0, 0},
         100,
         11,
         20},
        {"",
         "M113A2",
         25,
         63,
         120,
         60,
         4,
         2,
         17,
         {{"Browning .50", 30, 0}},
         {4, 3, 3, 0, 0, 0, 1},
         100,
         12,
         25},
        {"",
         "Grizzly AVGP",
         23,
         77,
         105,
         60,
         4,
         3,
         26,
         {{"Browning .50", 40, 0}},
         {2, 2, 1, 1, 1, 1, 1},
         100,
         10,
         24},
        {"",
         "LAV III",
         23,
         99,
         120,
         140,
         5,
         3,
         26,
         {{"25mm M242", 40, 30}, {"Coax C6 MG", 30, 0}},
         {7, 4, 3, 4, 3, 3, 2},
         140,
         9,
         30,
         50,
         30,
         40,
         2},
        {"scout",
         "Staghound AC",
         11,
         46,
         56,
         60,
         3,
         4,
         24,
         {{"Coax C6 MG", 30, 0}},
         {4, 2, 1, 4, 2, 2, 0},
         100},
        {"", "Ferret Scout", 11, 52, 85, 50, 2, 2, 28, {{"Coax C6 MG", 30, 0}}, {2, 2, 1, 2, 1, 1, 0}, 100},
        {"",
         "Cougar AVGP",
         11,
         77,
         105,
         90,
         4,
         3,
         26,
         {{"76mm L23", 30, 10}, {"Coax C6 MG", 30, 0}},
         {2, 2, 1, 2, 1, 1, 1},
         100},
        {"",
         "Coyote Recce",
         11,
         96,
         120,
         130,
         4,
         4,
         27,
         {{"25mm M242", 40, 30}, {"Coax C6 MG", 30, 0}},
         {5, 3, 2, 3, 2, 2, 1},
         130},
        {"jeep", "Jeep", 26, 46, 84, 10, 2, 1, 28, {}, {}, 100, 4, 10},
        {"", "Iltis", 26, 85, 120, 12, 2, 1, 28, {}, {}, 100, 4, 10},
        {"truck", "MLVW Truck", 27, 46, 120, 15, 4, 1, 24, {}, {}, 100, 122, 22},
        {"sparty",
         "M109 SP How",
         21,
         68,
         120,
         150,
         5,
         6,
         14,
         {{"155mm M109", 30, 0}, {"Browning .50", 20, 0}},
         {3, 2, 2, 3, 2, 2, 1},
         100},
        {"offarty", "25pdr Battery", 155, 46, 120, 100, 0, 0, 0, {{"25pdr Gun", 40, 0}}, {}, 100},
        {"spaa",
         "Bofors Truck",
         181,
         46,
         120,
         50,
         4,
         5,
         20,
         {{"40mm Bofors", 60, 0}},
         {1, 1, 1, 0, 0, 0, 0},
         100},
        {"air", "Mustang FB", 44, 46, 56, 150, 3, 1, 100, {{"HVAR Rockets", 8, 0}}, {}, 100},
        {"", "CF-104 Fighter", 44, 62, 86, 240, 4, 1, 110, {{"Mk82 Bombs", 4, 0}}, {}, 100},
        {"", "CF-18 Hornet", 44, 82, 120, 280, 4, 1, 110, {{"Mk82 Bombs", 6, 0}}, {}, 100},
        {"utilheli", "CH-136 Kiowa", 204, 71, 96, 80, 4, 2, 55, {{"Coax C6 MG", 20, 0}}, {}, 100, 9},
        {"", "CH-146 Griffon", 204, 95, 120, 100, 5, 3, 55, {{"Coax C6 MG", 30, 0}}, {}, 100, 15},
        At(Foot("", "Crew", 54, 46, 120, 5, 3, {{"C1A1 Rifle", 6, 0}}), kOobCrewEntry),
        At({"", "Assault Boat", 42, 46, 120, 10, 2, 2, 6, {}, {}, 100, 12, 0}, 246),
    };
    n.formationNames = {
        {"Tank Platoon", "Sherman Troop"}, {"MBT Platoon", "Tank Troop"}, {"Tank Company", "Tank Squadron"}};
    // The two wheeled AVGP vehicles swim at 5 and the tracked M113A2 at 4; the LAV III is not
    // named and gets 0.
    n.swimmers = {{"M113A2", 4}, {"Grizzly AVGP", 5}, {"Cougar AVGP", 5}};
    return n;
}

// All seven tables are made before the first file is written, then built one after the other. An
// exception from Build ends the loop, so the nations before it already have their files and those
// after it do not. The seven nation numbers are also used in the tables of gen_names.cpp, and a
// number changed here must be changed there too.
void WriteOobs(const sample::Context& ctx) {
    for (const NationDef& n :
         {UsArmy(), BritishArmy(), SovietArmy(), Bundeswehr(), Israel(), Iraq(), CanadianArmy()})
        Build(ctx, n);
}

} // namespace

SAMPLE_STEP(oobs, 30, WriteOobs);
