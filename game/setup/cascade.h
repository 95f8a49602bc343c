// Shared words of the location picker's blocks: the pairing, the current choice and the small
// option setters the blocks are written in. Internal to the picker's files.
#pragma once

#include <cstdint>

#include "game/common/gamestate.h"
#include "game/common/scenario.h"
#include "game/map/mapgen.h"
#include "game/setup/locationpicker.h"
#include "game/shell/random.h"

namespace cascade {

// Nation numbers the blocks name.
enum : int {
    kEgypt = 1,
    kPoland,
    kSyria,
    kIsrael,
    kJapan,
    kFrance,
    kGB,
    kPLO,
    kJordan,
    kIran,
    kRussia,
    kUSArmy,
    kUSMC,
    kChina,
    kAustralia,
    kGulfStates,
    kIraq,
    kIndia,
    kNKorea,
    kSKorea,
    kTaiwan,
    kMujahadeen,
    kNVietnam,
    kSVietnam,
    kPakistan,
    kAfghanistan,
    kBelgium,
    kNetherlands,
    kNorway,
    kCanada,
    kGreece,
    kTurkey,
    kSpain,
    kItaly,
    kDenmark,
    kDDR,
    kCzechoslovakia,
    kHungary,
    kRomania,
    kLibya,
    kYugoslavia,
    kGreen,
    kRed,
    kGermany,
    kArgentina,
    kAustria,
    kCyprus,
    kBrazil,
    kCuba,
    kAlgeria,
    kSlovakia,
    kSouthAfrica,
    kSwitzerland,
    kThailand,
    kAlbania,
    kAngola,
    kBosnia,
    kCambodia,
    kChile,
    kCroatia,
    kNigeria,
    kChad,
    kEthiopia,
    kSaudiArabia,
    kFinland,
    kSweden,
    kSudan,
    kLebanon,
    kKenya,
    kChechnya,
    kIndonesia,
    kVietCong,
    kPortugal,
    kMalaysia,
    kZimbabwe,
    kSouthYemen,
    kYemen,
    kEritrea,
    kUkraine,
    kUnitedNations,
    kMozambique,
    kEcuador,
    kElSalvador,
    kNicaragua,
    kPeru,
    kRhodesia,
    kBulgaria,
    kSomalia,
    kTanzania,
    kUganda,
    kUruguay,
    kParaguay,
};

// One call of the picker: the pairing, the current choice and the opening band roll.
struct Pick {
    int year, month, a, b;
    int row = -1;
    int band = 0;
    bool Has(int n) const { return a == n || b == n; }
    // The other nation of the pair against n (n itself when both play it).
    int Opp(int n) const { return a == n ? b : a; }
};

// A block's steps; true when the picker must return its choice at once.
using BlockSteps = bool (*)(Pick& p);

// A fresh RandomBelow(n) and RandomOneTo(n) draw.
inline int D(int n) {
    return RandomBelow(int16_t(n));
}
inline int D1(int n) {
    return RandomOneTo(int16_t(n));
}

inline int Month() {
    return gScenario.month;
}
// A date window with years written in full.
inline bool Date(int m1, int y1, int m2, int y2) {
    return IsDateInRange(int16_t(m1), int16_t(y1 - 1900), int16_t(m2), int16_t(y2 - 1900));
}
inline bool In(int n, std::initializer_list<int> list) {
    for (int v : list)
        if (v == n) return true;
    return false;
}

inline void Town(int n) {
    gTownDensity = int16_t(n);
}
inline int TownNow() {
    return gTownDensity;
}
inline void Name(const char* s) {
    StorePickedLocationName(s);
}
inline void NoName() {
    ClearPickedLocationName();
}
// The generator's railway chance, as SetRailwayChance sets it (the map editor's screen owns that).
inline void Rail(int n) {
    gRailwayChance = int16_t(n >= 0 && n <= 100 ? n : 0);
}
inline void Season(int n) {
    gSeasonCode = int16_t(n);
}
inline void Arid(int v = 1) {
    gAridTerrain = uint8_t(v);
}
inline void Savannah(int v = 1) {
    gSavannahTerrain = uint8_t(v);
}
inline void Freeze() {
    gFreezeRivers = 1;
}
inline void AltBuildings(int v = 1) {
    gAltBuildings = uint8_t(v);
}
inline void FieldsA(int v = 1) {
    gAltFieldsA = uint8_t(v);
}
inline void FieldsB(int v = 1) {
    gAltFieldsB = uint8_t(v);
}
inline void RoadsideOff() {
    gRoadsideMode = 255;
}
inline void RoadsideDefault() {
    gRoadsideMode = -1;
}
inline void RoadsideZero() {
    gRoadsideMode = 0;
}

// December to February season 2; November and March season 2 when d99 > 60. With freeze, freeze
// as well when the season is then 2 and the month January or February.
void ColdSeason(bool freeze = false);
// The desert row: arid passes 0 (and sets arid), not arid passes 1.
inline int DesertRow(bool arid) {
    return PickMiddleEastDesertRow(arid ? 0 : 1);
}
// Row 96, then rows 101, 94, 86, 83, 76, 73, 91, 80, 85, 87 and 89 each in place of the current one
// when its own d99 > step, then row 200 when d99 > 70. townAt96 is set with row 96 when above 0.
int IndochinaRows(int step, int townAt96 = 0);

} // namespace cascade
