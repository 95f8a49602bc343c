// The building blocks of the sample orders of battle: a nation's weapons, unit entries and their
// weapon slots as the OOB generator writes them, and the makers of the kinds of unit and weapon that
// most armies share. The nations are written in gen_oobs.cpp and gen_oobs_nato.cpp.
//
// Scales used throughout: one hex is 50 m, so ranges are in hexes; penetration and armour are in
// centimetres of plain steel (HEAT armour is the steel value raised by the armour's protection
// against shaped charges); years are counted from 1900.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sampleoob {

struct WeaponDef {
    const char* name;
    uint8_t cls, size, warhead;
    uint8_t penHE, penAP, killHE, killAP;
    uint8_t accuracy, range;
    uint8_t sabotRange = 0, sabotPen = 0, heatPen = 0;
};

struct Slot {
    const char* weapon; // name of a weapon of the same nation
    uint8_t he, ap;
};

struct UnitDef {
    const char* role; // what formations ask for ("rifle", "mbt", ...): the first unit of a role is used
    const char* name;
    uint8_t cls;
    uint8_t from, to; // years available
    uint16_t cost;
    uint8_t size, crew, speed;
    std::vector<Slot> slots;
    uint8_t armour[7];   // hull front, side, rear, turret front, side, rear, top
    uint8_t heatPercent; // HEAT armour as a percentage of the steel armour
    // lift: the kind carried in the hundreds (2 vehicles) and the weight below; load: the weight
    // carried. A landing craft of lift 255 takes a vehicle of up to 55, the most any craft can: no
    // sample vehicle weighs more.
    uint8_t lift = 0, load = 0;
    uint8_t fireControl = 0, stabiliser = 0, rangeFinder = 0, smoke = 0;
    uint8_t sabot = 0, heat = 0;
    uint16_t entry = 0; // 0: the next free entry
};

struct NationDef {
    int16_t nation;
    const char* comment;
    std::vector<WeaponDef> weapons = {};
    std::vector<UnitDef> units = {};
    std::map<std::string, const char*> formationNames = {}; // the nation's names for the shared formations
    std::map<std::string, uint8_t> swimmers = {}; // the nation's amphibious vehicles by name: speed afloat
};

// Men on foot: a squad weighs its men and 3 for its kit when carried.
inline UnitDef Foot(const char* role, const char* name, uint8_t cls, uint8_t from, uint8_t to, uint16_t cost,
                    uint8_t men, std::vector<Slot> slots) {
    return {role, name, cls, from, to, cost, 1, men, 6, std::move(slots), {}, 100, 0, 3};
}
// A crewed weapon moved by hand: slower and heavier.
inline UnitDef Team(const char* role, const char* name, uint8_t cls, uint8_t from, uint8_t to, uint16_t cost,
                    uint8_t men, std::vector<Slot> slots) {
    return {role, name, cls, from, to, cost, 2, men, 3, std::move(slots), {}, 100, 0, 6};
}
inline UnitDef At(UnitDef u, uint16_t entry) {
    u.entry = entry;
    return u;
}

// Weapons most armies share in kind; each nation names its own.
inline WeaponDef Rifle(const char* name, uint8_t kill = 4) {
    return {name, 1, 1, 1, 1, 1, kill, 1, 40, 6};
}
inline WeaponDef Lmg(const char* name) {
    return {name, 2, 1, 1, 2, 2, 8, 2, 40, 14};
}
inline WeaponDef Hmg(const char* name) {
    return {name, 3, 2, 1, 3, 4, 9, 4, 45, 24};
}
inline WeaponDef CoaxMg(const char* name) {
    return {name, 5, 1, 1, 2, 2, 7, 2, 40, 16};
}
// Shaped-charge weapons: their AP rounds are HEAT rounds, which the AP penetration of kHeatRound
// tells the fire rules.
inline constexpr uint8_t kHeatRound = 222;
inline WeaponDef Rocket(const char* name, uint8_t range, uint8_t heat) {
    return {name, 2, 1, 2, 0, kHeatRound, 6, 0, 35, range, 0, 0, heat};
}
inline WeaponDef Atgm(const char* name, uint8_t cls, uint8_t range, uint8_t heat, uint8_t accuracy) {
    return {name, cls, 2, 4, 0, kHeatRound, 10, 0, accuracy, range, 0, 0, heat};
}
inline WeaponDef Mortar(const char* name, uint8_t range) {
    return {name, 3, 3, 3, 6, 1, 12, 1, 30, range};
}
inline WeaponDef TankGun(const char* name, uint8_t cls, uint8_t size, uint8_t ap, uint8_t sabot, uint8_t heat,
                         uint8_t accuracy) {
    return {name, cls,      size, uint8_t(size - 1),       6,     ap,  14,
            ap,   accuracy, 50,   uint8_t(sabot ? 50 : 0), sabot, heat};
}
inline WeaponDef Howitzer(const char* name) {
    return {name, 7, 8, 6, 10, 8, 20, 8, 30, 255};
}
inline WeaponDef Autocannon(const char* name, uint8_t ap) {
    return {name, 19, 2, 2, 3, ap, 8, ap, 60, 40};
}
inline WeaponDef Flak(const char* name) {
    return {name, 4, 2, 2, 3, 5, 8, 5, 50, 30};
}
inline WeaponDef Sam(const char* name, uint8_t range) {
    return {name, 12, 2, 2, 0, 0, 10, 0, 70, range, 0, 0, 10};
}
inline WeaponDef AirRockets(const char* name) {
    return {name, 11, 3, 3, 5, 4, 14, 4, 30, 1};
}
inline WeaponDef Bombs(const char* name) {
    return {name, 11, 6, 6, 10, 8, 22, 8, 30, 1};
}
inline WeaponDef Flame(const char* name) {
    return {name, 8, 1, 2, 2, 0, 10, 0, 40, 2};
}
inline WeaponDef Charge(const char* name) {
    return {name, 25, 1, 4, 8, 8, 20, 8, 30, 1};
}

// The smaller NATO armies, in gen_oobs_nato.cpp.
NationDef CanadianArmy();
NationDef NorwegianArmy();

} // namespace sampleoob
