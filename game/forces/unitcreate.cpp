// Unit creation from OOB entries, re-initialisation from types, availability, the formation purchase
// plan with its weighted substitution, and buying formations.
#include "game/forces/unitcreate.h"

#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/forces/unitrules.h"
#include "game/shell/random.h"

UnitTypeRules gUnitTypeRules = UnitTypeRules::Game;
PurchasePlanRow gPurchasePlan[kPurchasePlanRows];
// Indexed by class code. Entry 0 means that no unit of the class is available.
uint16_t gBestOfClass[256];
uint8_t gAvailableUnit[1000];
// BuyFormation sets this and gBuyMoraleMod from the formation entry, and CreateUnitFromOob adds
// them to the unit's rolls. They are not reset after a purchase, so a later direct call of
// CreateUnitFromOob still adds the last values.
int8_t gBuyExperienceMod;
int8_t gBuyMoraleMod;
uint8_t gAllyBuy;
uint8_t gAllyNation[2];

namespace {

// A class list written as single codes and inclusive ranges.
struct ClassSet {
    bool has[256] = {};
    // A negative code closes a range opened by the code before it, so {11, -15, 18} sets 11 to 15
    // and 18. Every set here is constexpr, so a code above 255 would write outside the array and
    // fail to compile.
    constexpr ClassSet(std::initializer_list<int> codes) {
        const int* p = codes.begin();
        for (; p != codes.end(); ++p) {
            // A negative code with no start before it adds nothing.
            if (*p < 0) continue;
            if (p + 1 != codes.end() && *(p + 1) < 0) { // a, -b: the range a..b
                for (int c = *p; c <= -*(p + 1); ++c)
                    has[c] = true;
                // Steps over the range end, which has been used up together with its start.
                ++p;
            } else {
                has[*p] = true;
            }
        }
    }
    // The bounds test lets callers pass the -1 that UnitClassOf gives for an entry outside the
    // table.
    constexpr bool operator()(int c) const { return c >= 0 && c < 256 && has[c]; }
};

// Arm 1 (artillery) whatever the category.
constexpr ClassSet kArtilleryArmClasses{63, 229, 243, 57, 50, 46, 43, 38, 21, 204, 130};
// Leader rank 4.
constexpr ClassSet kRankFourClasses{63, 229, 243, 57, 50, 46, 204, 43};
// Never core units of a campaign.
constexpr ClassSet kNonCoreClasses{0, 41, 42, 43, 44, 46, 47, 50, 60, 61, 62, 214, 215, 223, 253};
// Smoke: the gun, mortar and rocket classes (156 is eligible but takes the plain roll).
constexpr ClassSet kSmokeGunClasses{5,    9,   10,  21,  31,   38,  130, 133, 137, 151,
                                    -155, 184, 196, 200, -202, 236, 245, 252, 255};
constexpr ClassSet kSmokeArmourClasses{11,  -15,  18,  32,  35,   -37, 39,  46,  52,  57, 59,
                                       102, -106, 108, 125, -127, 131, 132, 135, 139, 159};
constexpr ClassSet kSmokeCommandoClasses{83, -88, 96, -101, 111, 141, 145, 229, 246, 247, 250};
constexpr ClassSet kSmokeEngineerClasses{20, 140, 141, 145, 170, 171, 173, 174, 195, 250};
constexpr ClassSet kNoSmokeClasses{3, 49, 75, -80, 150, 178, 187, 188, 230, -233};
constexpr ClassSet kReserveSmokeClasses{160, 161, 189, -192};
// Not the last word: InitUnitFromType decides classes 26, 32, 57 and 59 afterwards by armour,
// capacity or rule set.
constexpr ClassSet kTransportClasses{0,    11,  23,   -25, 32,   34,   38,  41,   42,  53,
                                     57,   59,  108,  120, -127, 133,  136, 138,  167, 197,
                                     -199, 203, -205, 217, 219,  -222, 237, -239, 245, 251};
constexpr ClassSet kOffMapClasses{10, 31, 44, 50, 62, 155, 156, 210, 211, 214, 215, 223, 253};
constexpr ClassSet kIndirectClasses{5,   9,   10,  21,   31,  38,  43,  44,  62,  130, 133, 137, 151, -156,
                                    184, 196, 200, -202, 210, 211, 214, 215, 223, 236, 245, 252, 253, 255};
constexpr ClassSet kFootClasses{1,    -4,  7,    20,  29,   44,  45,  49,  50,   53,  -55, 60,
                                -63,  142, 146,  149, 150,  176, 177, 187, 188,  193, 194, 203,
                                -209, 212, -215, 221, -223, 229, 235, 242, -244, 249, 253, 254};
constexpr ClassSet kNoRaftClasses{3, 49, 150, 187, 188};
constexpr ClassSet kAirSortieClasses{44, 50, 62, 203, 214, 215, 221, 222, 223, 253};
constexpr ClassSet kNoRadioThreeClasses{44, 53, 203, 204, 205, 214, 221, 222, 223};

// Any side other than 1 maps to 0, so the result can index the two-element side arrays without a
// further check.
int16_t Side(int16_t side) {
    return side == 1 ? 1 : 0;
}

bool IsBeachAssault(int16_t side) {
    // The comparison relies on the order of the mission codes: those up to kMissionAdvance count
    // as attacking. A mission code added below it would change this test and the boat, river and
    // purchase limits.
    return gBeach && gScenario.mission[Side(side)] <= kMissionAdvance;
}

// OOB columns of the loaded image, checked against their tables.
int UnitClassOf(const uint8_t* image, int e) {
    return (e >= 0 && e < kOobUnitEntries) ? OobByte(image, kOobUnitClass, e) : -1;
}
int FirstWeaponClass(const uint8_t* image, int e) {
    int w = OobByte(image, kOobWeapons, e, 4, 0);
    return w < kOobWeaponEntries ? OobByte(image, kOobWeaponClass, w) : 0;
}
// The radio chance byte holds two values: its last decimal digit steers availability and choice,
// and the rest is the chance. A byte of 73 gives digit 3 here and chance 70 in BuyFormation.
int RadioDigit(const uint8_t* image, int e) {
    return OobByte(image, kOobRadioChance, e) % 10;
}
uint16_t FormationMember(const uint8_t* image, int f, int m) {
    return OobWord(image, kOobMembers, f, kOobFormationMembers, m);
}

// Whether an OOB unit entry can be bought in the battle's month and year by the side.
bool IsEntryAvailable(const uint8_t* image, int e, int16_t side) {
    int year = gScenario.year;
    int month = gScenario.month;
    int first = OobByte(image, kOobFirstYear, e);
    int last = OobByte(image, kOobLastYear, e);
    // A first year below 10 is raised to 10, and the first month is then tested in year 10.
    if (first < 10) first = 10;
    if (year < first || year > last) return false;
    // Months matter only in the first and last year, and both limits are inclusive: an entry
    // starting in month 6 of its first year is refused in month 5 and accepted in month 6.
    if (year == first && OobByte(image, kOobFirstMonth, e) > month) return false;
    if (year == last && OobByte(image, kOobLastMonth, e) < month) return false;
    // Weapon class 10 is tied to a beach assault. Without that weapon, off-map artillery is
    // refused during one, so the two tests exclude opposite cases.
    bool landingCraftWeapon = FirstWeaponClass(image, e) == 10;
    if (landingCraftWeapon && !IsBeachAssault(side)) return false;
    if (!landingCraftWeapon && IsOffMapArtilleryClass(UnitClassOf(image, e)) && IsBeachAssault(side))
        return false;
    return true;
}

// Nation an entry counts for: one costing 1000 points or more counts as nation 99.
int EntryNation(const uint8_t* image, int e) {
    // Raising the nation to 99 keeps dear entries out of the nation comparisons in Choose and
    // BuildAvailableUnitTable. Choose uses the plain nation for the entry the formation itself
    // names, so that one can still be bought.
    return OobWord(image, kOobCost, e) >= 1000 ? 99 : OobByte(image, kOobUnitNation, e);
}

// The lower weight wins a class in BuildAvailableUnitTable. At cost 100, digit 1 gives 900 and so
// rarely wins, digit 2 gives 60 and is favoured, and other digits give 100.
int32_t AvailabilityWeight(const uint8_t* image, int e) {
    int32_t w = OobWord(image, kOobCost, e);
    switch (RadioDigit(image, e)) {
    case 1:
        return w * 9;
    case 2:
        return int32_t(float(w) * 0.6f);
    default:
        return w;
    }
}

bool IsFormationAvailable(const uint8_t* image, int f) {
    return IsDateInRange(OobByte(image, kOobFromMonth, f), OobByte(image, kOobFromYear, f),
                         OobByte(image, kOobToMonth, f), OobByte(image, kOobToYear, f));
}

// State of one purchase plan.
struct Planner {
    const uint8_t* image;
    int16_t side;
    int formation;
    int row = 0;
    int group = 0;
    // Chosen entry per class, 0 while none is found. It lasts for one plan, so members of the same
    // class get the same entry.
    uint16_t choice[256] = {};

    // Chooses the entry bought for member e0 (stated at position m of the formation).
    int Choose(int e0, int m) {
        int c = UnitClassOf(image, e0);
        if (c < 0) return 0;
        if (choice[c] != 0) return choice[c];
        int nation0 = OobByte(image, kOobUnitNation, e0);
        int stated = FormationMember(image, formation, m);
        int current = -1;
        for (int e = 0; e < kOobUnitEntries; ++e) {
            if (OobByte(image, kOobUnitClass, e) != c) continue;
            int nation = e != e0 ? EntryNation(image, e) : OobByte(image, kOobUnitNation, e);
            // The class is the same for the whole loop, so for classes 42 and 216 every candidate
            // is skipped and the result is 0.
            if (nation != nation0 || c == 42 || c == kClassNoUnit) continue;
            if (!IsEntryAvailable(image, e, side)) continue;
            if (RadioDigit(image, e) == 3) {
                // Only ever the very entry the formation names, and then at once.
                if (kNoRadioThreeClasses(c) || e != stated) continue;
                current = e;
                break;
            }
            // The first candidate that qualifies takes the place without a draw.
            if (current < 0) {
                current = e;
                continue;
            }
            int32_t w = CandidateWeight(e, e0, current);
            int32_t cw = CurrentWeight(current, e0, e);
            // The current choice draws first, into a variable, because the order of two calls
            // within one comparison is not fixed by the language and the random sequence would
            // then depend on the compiler. The challenger wins when its draw is not above this
            // one, so a low weight helps it and a high weight harms the holder.
            int32_t keep = RandomModulo(cw);
            if (!(keep < RandomModulo(w))) current = e;
        }
        if (current < 0) return 0;
        choice[c] = uint16_t(current);
        return current;
    }

    // Weight of a challenger, where less is better. The 4 added to the cost keeps every result
    // above zero, so it can serve as a modulus even for a free entry. The named entry at cost 96
    // weighs 100 / 4 = 25, while another plain entry of that cost weighs 100.
    int32_t CandidateWeight(int e, int e0, int current) const {
        int32_t w = OobWord(image, kOobCost, e) + 4;
        if (e == e0) return w / 4;
        int d = RadioDigit(image, e);
        if (d == 1) return w * 10;
        if (d == 2) return int32_t(float(w) * 0.5f);
        // An entry that leaves service more than four years before the current choice counts
        // double and so wins less often. With last years 60 and 70, 64 < 70 doubles it; with 60
        // and 64 it does not.
        if (OobByte(image, kOobLastYear, e) + 4 < OobByte(image, kOobLastYear, current)) return w * 2;
        return w;
    }

    // Weight of the holder against challenger e. The factors differ from those of CandidateWeight,
    // so swapping the two functions would change the odds: the named entry at cost 96 weighs 33 as
    // holder and 25 as challenger.
    int32_t CurrentWeight(int current, int e0, int e) const {
        int32_t w = OobWord(image, kOobCost, current) + 4;
        if (current == e0) return w / 3;
        int d = RadioDigit(image, current);
        if (d == 1) return w * 9;
        if (d == 2) return int32_t(float(w) * 0.6f);
        if (OobByte(image, kOobLastYear, current) + 4 < OobByte(image, kOobLastYear, e)) return w * 3;
        return w;
    }

    bool AddRow(int entry, int formEntry) {
        // Rows past the end are dropped and row stays put, so it never exceeds the table size.
        if (row >= kPurchasePlanRows) return false;
        gPurchasePlan[row] = {int16_t(entry), int16_t(group), int16_t(formEntry)};
        ++row;
        return true;
    }
};

} // namespace

int16_t SideNation(int16_t side) {
    return gScenario.nation[Side(side)];
}

int16_t TableNationOfSide(int16_t side) {
    // With gAllyBuy set, the experience and morale tables are read for the ally's nation, while
    // the unit's own nation and OOB file remain those of the side.
    return gAllyBuy ? gAllyNation[Side(side)] : SideNation(side);
}

int16_t MissionBonus() {
    // Either side's mission counts, so both sides get the same bonus. Defend is tested first and
    // beats delay when both occur.
    if (gScenario.mission[0] == kMissionDefend || gScenario.mission[1] == kMissionDefend) return 6;
    if (gScenario.mission[0] == kMissionDelay || gScenario.mission[1] == kMissionDelay) return 3;
    return 0;
}

// Finds the first free record and clears it, but leaves inUse at 0. The slot is thus not reserved:
// a second call returns the same one until CreateUnitFromOob marks it. Returns -1 when the side is
// full or no record is free.
int16_t NewUnitSlot(int16_t side) {
    if (CountUnits(side) >= kUnitsPerSide) return -1;
    for (int i = 0; i < kUnitSlots; ++i) {
        if (gUnit[i].inUse != 0) continue;
        UnitRecord& u = gUnit[i];
        std::memset(&u, 0, sizeof u);
        // Zero is a valid index, so the links need their own empty values after the clearing.
        u.unitType = kNoUnit;
        u.firstPassenger = -1;
        u.carriedBy = -1;
        u.fireOrder = kNoFireOrder;
        u.crewLink = kNoUnit;
        u.leader = kNoUnit;
        for (int k = 0; k < 4; ++k)
            u.reservedA7[k] = -1;
        u.side = uint8_t(Side(side));
        return int16_t(i);
    }
    return -1;
}

void SetUnitArmourFromType(int16_t unit) {
    const UnitTypeRecord* t = UnitTypeOf(unit);
    if (!t) return;
    // Maps nine hit locations to seven armour facings; locations 1 and 2 share facing 1, and 5 and
    // 6 share facing 4. The type stores seven steel values and then seven for HEAT, so location 6
    // reads armour[4] and armour[11].
    static constexpr int kFacing[kHitLocations] = {0, 1, 1, 2, 3, 4, 4, 5, 6};
    UnitRecord& u = gUnit[unit];
    for (int l = 0; l < kHitLocations; ++l) {
        int f = kFacing[l];
        uint8_t steel = t->armour[f];
        uint8_t heat = t->armour[7 + f];
        u.armour[l][kAmmoHE] = steel;
        u.armour[l][kAmmoAP] = steel;
        u.armour[l][kAmmoSabot] = steel;
        // A HEAT value of 0 means none is given, and the steel value is used.
        u.armour[l][kAmmoHEAT] = heat ? heat : steel;
        u.reactive[l] = t->era[f];
    }
}

namespace {

bool OlderRules() {
    return gUnitTypeRules == UnitTypeRules::Older;
}

void RollSmokeAmmo(UnitRecord& u) {
    int c = u.unitClass;
    // The slot number comes from pointer arithmetic, so u must be an element of gUnit and not a
    // copy.
    const WeaponRecord* w0 = UnitWeapon(int16_t(&u - gUnit), 0);
    int warhead = w0 ? w0->warheadSize : 0;
    int bonus = MissionBonus();
    bool infantry = classCategory[c] == kCategoryInfantry;
    int32_t smoke = 0;
    if (kSmokeGunClasses(c)) {
        // If RandomOneTo(3) gives 1 to 3 and RandomBelow(3) gives 0 to 2, the total is 5 to 11
        // before the mission bonus.
        smoke = RandomOneTo(3);
        smoke += RandomOneTo(3);
        smoke += RandomBelow(3);
        smoke += bonus + 3;
    } else if (infantry) {
        // Slot 0 gets the larger roll, so formationSlot must be set before the unit is
        // initialised.
        smoke = u.formationSlot == 0 ? RandomOneTo(3) + 2 : RandomOneTo(2) + 1;
        if (bonus > 0) smoke += 1;
        if (kSmokeCommandoClasses(c)) smoke += RandomBelow(3) + 1;
        if (kSmokeEngineerClasses(c)) smoke += RandomBelow(3) + 1;
    } else if (c == 156 || (warhead > 3 && (kSmokeArmourClasses(c) || (OlderRules() && c == 19)))) {
        smoke = RandomOneTo(3);
        smoke += RandomOneTo(3);
        smoke += bonus;
    }
    u.smokeAmmo = uint8_t(ClampToRange(smoke, 0, 255));
}

bool KeepsCoreLoadout(const UnitRecord& u) {
    return u.keepLoadout == 1 && gScenario.keepCore == 1;
}

} // namespace

// Loads a unit's values from its type. With rearm it refills ammunition and rolls smoke; with
// fullInit it also resets battle state and copies the type's ratings. The class flags at the end
// are worked out on every call. An invalid slot is ignored.
void InitUnitFromType(int16_t unit, bool rearm, bool fullInit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    // The weapons are saved before registration so that slots a core unit held empty can be
    // emptied again afterwards, ammunition included.
    int16_t before[4];
    std::memcpy(before, u.weapon, sizeof before);
    RegisterUnitType(unit, 0, 0);
    const UnitTypeRecord* t = UnitTypeOf(unit);
    if (!t) return; // no type: the unit keeps what it holds, with unitType at none
    if (KeepsCoreLoadout(u))
        for (int k = 0; k < 4; ++k)
            if (before[k] == -1) {
                u.weapon[k] = -1;
                std::memset(u.ammo[k], 0, sizeof u.ammo[k]);
            }
    int c = t->unitClass;
    u.unitClass = t->unitClass;
    // The type's code is offset by one so that 0 can mean the class default: code 4 gives movement
    // class 3, tracked.
    u.moveClass = t->moveClassCode == 0 ? classMoveClass[c] : uint8_t(t->moveClassCode - 1);

    if (rearm) {
        for (int k = 0; k < 4; ++k) {
            u.weaponActive[k] = 1;
            u.ammo[k][kAmmoHE] = t->rounds[k][0];
            u.ammo[k][kAmmoAP] = t->rounds[k][1];
            u.ammo[k][kAmmoSabot] = 0;
            u.ammo[k][kAmmoHEAT] = 0;
        }
        // Sabot and HEAT rounds go to weapon 0 only; the other slots were just set to none.
        if (t->sabotRounds) u.ammo[0][kAmmoSabot] = t->sabotRounds;
        if (t->heatRounds) u.ammo[0][kAmmoHEAT] = t->heatRounds;
        // Off-map artillery has the HE load of its first weapon repeated in the other three slots.
        if (IsOffMapArtilleryClass(uint16_t(c)))
            for (int k = 1; k < 4; ++k)
                u.ammo[k][kAmmoHE] = u.ammo[0][kAmmoHE];
        RollSmokeAmmo(u);
    }
    // Runs even without rearm and overrides the roll above, so these classes get their fixed or
    // small smoke load on every call.
    if (kNoSmokeClasses(c))
        u.smokeAmmo = 0;
    else if (kReserveSmokeClasses(c))
        u.smokeAmmo = uint8_t(RandomOneTo(2));
    else if (c == kClassCrew)
        u.smokeAmmo = 1;
    // Needs inUse already set, which CreateUnitFromOob does before calling. The older rules let
    // such units keep their smoke.
    if (u.inUse == 1 && !OlderRules()) {
        const WeaponRecord* w0 = UnitWeapon(unit, 0);
        if (w0 && (w0->weaponClass == 13 || w0->weaponClass == 20 || w0->weaponClass == 21)) u.smokeAmmo = 0;
    }

    if (fullInit) {
        // Cleared here, before the river test near the end may set it to 1; the other way round,
        // rafts would be lost.
        u.carriesBoat = c == kClassBargeCarrier ? 1 : 0;
        u.hitsTaken = 0;
        u.dischargersHeld = 0;
        const WeaponRecord* w0 = UnitWeapon(unit, 0);
        u.engageRange = w0 ? w0->range : 0;
        // The roll is made before slot 0 is considered, so the first unit uses up a random number
        // too although its radio is certain.
        bool radioRoll = RandomOneTo(90) < t->radioChance;
        u.radio = (radioRoll || u.formationSlot == 0) ? 1 : 0;
        u.unitSound = t->unitSound;
        u.vision = t->vision;
        u.rateOfFire = t->rateOfFire;
        u.stabiliser = t->stabiliser;
        u.rangeFinder = t->rangeFinder;
        u.ewValue = t->ewValue;
        u.fireControl = t->fireControl;
        u.capacity = t->liftCapacity;
        u.loadWeight = t->loadCost;
        std::memcpy(u.weaponSound, t->weaponSounds, sizeof u.weaponSound);
        u.suppression = 0;
        u.retreatMark = 0;
        std::memset(u.shots, 0, sizeof u.shots);
        u.fireExposure = 0;
        u.revealedByFire = 0;
        u.rangingCount = 0;
        u.damage = 0;
        u.drownExempt = 0;
        u.fireOrder = kNoFireOrder;
        std::memcpy(u.name, t->name, 15);
        // Must come before the transport tests below, which read the unit's armour for classes 26,
        // 32 and 57.
        SetUnitArmourFromType(unit);
        u.speed = t->speed;
        u.men = t->crew;
        u.swimSpeed = t->swimSpeed;
        int cat = classCategory[c];
        bool noDischargers = cat == kCategoryInfantry || cat == kCategoryTeam || cat == kCategoryOffMapNaval;
        u.smokeDischargers = noDischargers ? 0 : t->smokeDischargers;
    }

    // A full initialisation takes cost and size from the type unless the scenario keeps the core.
    // Otherwise only zero values are filled, so a cost that BuyFormation has set survives a later
    // partial call.
    if (fullInit && gScenario.keepCore != 1) {
        u.cost = t->cost;
        u.size = t->size;
    } else {
        if (u.cost == 0) u.cost = t->cost;
        if (u.size == 0) u.size = t->size;
    }

    if (!KeepsCoreLoadout(u)) {
        u.icon = t->icon;
        u.winterIcon = t->winterIcon;
        u.desertIcon = t->desertIcon;
        if (fullInit) u.size = t->size; // a re-initialisation without fullInit keeps the size
    } else {
        // The icon comes first because the winter and desert icons fall back on it when the type
        // has none.
        if (u.icon == 0) u.icon = t->icon;
        if (u.winterIcon == 0) u.winterIcon = t->winterIcon ? uint16_t(t->winterIcon) : uint16_t(u.icon);
        if (u.desertIcon == 0) u.desertIcon = t->desertIcon ? uint16_t(t->desertIcon) : uint16_t(u.icon);
    }
    u.picture = t->pictureId;
    u.survivability = t->survivability;

    u.flying = IsAircraftClass(uint16_t(c)) ? 1 : 0;
    bool transport = kTransportClasses(c);
    // These tests replace the answer of the class list. Class 59 counts as a transport with a
    // capacity of 1 to 4, so 4 passes and 5 does not, and never under the older rules.
    if (c == 32) transport = u.armour[kHitTurretFront][kAmmoAP] != 0;
    if (c == 57) transport = OlderRules() || u.armour[kHitHullFront][kAmmoAP] != 0;
    if (c == 59) transport = !OlderRules() && u.capacity >= 1 && u.capacity <= 4;
    if (c == 26) transport = u.armour[kHitTurretFront][kAmmoAP] != 0;
    u.transport = transport ? 1 : 0;
    u.offMap = kOffMapClasses(c) ? 1 : 0;
    u.indirectFire = kIndirectClasses(c) ? 1 : 0;
    // Tests the movement class after the type's own code has been applied, so a foot class moved
    // by another code counts as a vehicle.
    u.vehicle = u.moveClass != 0 ? 1 : 0;
    u.finished = u.offMap;

    int cat = classCategory[c];
    bool foot = cat == kCategoryInfantry || cat == kCategoryTeam || kFootClasses(c);
    u.crewed = foot ? 0 : 1;
    // On a wide river, foot units of an attacking side carry a boat, except those flying or in
    // kNoRaftClasses.
    if (foot && gScenario.mission[Side(u.side)] <= kMissionAdvance && gWideRiver == 1 && !u.flying &&
        !kNoRaftClasses(c))
        u.carriesBoat = 1;

    // Done last so that it overrides the speeds and vision copied from the type.
    if (c == kClassDemolition) {
        u.speed = 0;
        u.swimSpeed = 0;
        u.vision = 0;
    }
}

// Fills a slot from an OOB entry. The caller sets formationSlot first, because the radio and smoke
// rolls depend on it, and checks unitType afterwards, since a type that cannot be registered is
// not reported. A slot outside the table is ignored.
void CreateUnitFromOob(int16_t unit, int16_t entry, int16_t side, bool withLeader) {
    if (unit < 0 || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    u.inUse = 1;
    u.side = uint8_t(Side(side));
    u.nation = uint8_t(SideNation(side));
    u.tableNation = uint8_t(TableNationOfSide(side));
    u.oobEntry = uint16_t(entry);
    u.keepLoadout = 0;
    u.fireSignature = 0;
    RegisterUnitType(unit, 0, 0);

    // Computed wide and clamped: a low table value less the rolls must not wrap to a top value.
    int32_t experience, morale;
    // The base is either the nation's table value for the battle's year band or one fixed
    // preference per side, used for both experience and morale.
    if (gPref.PREF_COUNTRY_EXP == 1) {
        int16_t band = BattleYearBand();
        experience = NationExperienceValue(u.tableNation, band);
        morale = NationMoraleValue(u.tableNation, band);
    } else {
        experience = morale = side == 1 ? int16_t(gPref.PREF_TROOP_QUAL1) : int16_t(gPref.PREF_TROOP_QUAL0);
    }
    // One draw down and one up keep the average at the base, with small shifts likelier than large
    // ones.
    experience -= RandomBelow(10);
    experience += RandomBelow(10);
    experience += gBuyExperienceMod;
    morale -= RandomBelow(10);
    morale += RandomBelow(10);
    morale += gBuyMoraleMod;
    u.experience = uint8_t(ClampToRange(experience, 0, 255));
    u.morale = uint8_t(ClampToRange(morale, 0, 95));

    u.aiObjective = 0xFFFF;
    u.status = kStatusReady;
    const UnitTypeRecord* t = UnitTypeOf(unit);
    if (t) u.unitClass = t->unitClass;
    u.pickMark = gPickMark;
    // The bonus comes after the clamp to 95, so fortifications can reach 125, which still fits the
    // byte. The class must therefore be known before InitUnitFromType is called.
    if (u.unitClass == kClassFortifications) u.morale = uint8_t(u.morale + 30);

    InitUnitFromType(unit, true, true);
    SetUnitArmourFromType(unit);
    std::memset(u.slope, 0, sizeof u.slope);

    int c = u.unitClass;
    int cat = classCategory[c];
    int16_t arm = 2;
    if (cat == kCategoryInfantry || cat == kCategoryTeam)
        arm = 0;
    else if (cat == kCategoryGun || cat == kCategoryOffMapNaval)
        arm = 1;
    // Overrides the arm found by category, so these classes get an artillery leader even if they
    // fly or drive.
    if (kArtilleryArmClasses(c)) arm = 1;

    if (withLeader) {
        int16_t leader = CreateLeader(side, arm, 2, unit);
        if (leader >= 0) {
            gLeader[leader].unit = uint16_t(unit);
            u.leader = uint16_t(leader);
            u.veteranCount = 0;
            // The first matching case sets the rank: air, off-map naval and listed classes 4,
            // other artillery 3, soft targets of arm 2 a draw between 2 and 3, the rest 2.
            // BuyFormation replaces it for the first unit of each formation.
            uint8_t rank = 2;
            if (classMoveClass[c] == kMoveAir || cat == kCategoryOffMapNaval || kRankFourClasses(c))
                rank = 4;
            else if (arm == 1)
                rank = 3;
            else if (arm == 2 && IsSoftTarget(unit))
                rank = RandomOneTo(2) == 1 ? 2 : 3;
            gLeader[leader].rank = rank;
        }
    }
    if (gCamp == 1) u.campaignCore = kNonCoreClasses(c) ? 0 : 1;
    u.dugIn = 0;
    u.status = kStatusReady;
    CountUnits(side);
}

// Marks the entries the side can buy now and finds the lowest-weighted one per class. Both tables
// are cleared before the file is loaded, so a failed load leaves nothing available and no data of
// the other side.
void BuildAvailableUnitTable(int16_t side) {
    std::memset(gAvailableUnit, 0, sizeof gAvailableUnit);
    std::memset(gBestOfClass, 0, sizeof gBestOfClass);
    const uint8_t* image = LoadOobFile(SideNation(side));
    if (!image) return; // nothing is available from a file that cannot be read
    int nation = SideNation(side);
    for (int e = 0; e < kOobUnitEntries; ++e) {
        if (EntryNation(image, e) != nation || !IsEntryAvailable(image, e, side)) continue;
        gAvailableUnit[e] = 1;
        int c = OobByte(image, kOobUnitClass, e);
        int holder = gBestOfClass[c];
        // The holder's weight ignores the digit 3, which makes an entry ninety times dearer.
        int32_t w = RadioDigit(image, e) == 3 ? int32_t(OobWord(image, kOobCost, e)) * 90
                                              : AvailabilityWeight(image, e);
        // The equal sign lets the later entry win a tie: with two plain entries of cost 80, the
        // higher number stays.
        if (holder == 0 || w <= AvailabilityWeight(image, holder)) gBestOfClass[c] = uint16_t(e);
    }
}

// Represents a formation by its first member, followed one sub-formation level down, and returns
// the best available entry of that member's class. BuildAvailableUnitTable must have run for the
// side beforehand. Returns 0 if no unit can be found.
uint16_t AvailableUnitForFormation(int16_t formation) {
    if (formation < 0 || formation >= kOobFormationEntries || gOobNation < 0) return 0;
    const uint8_t* image = gOobImage;
    int member = FormationMember(image, formation, 0);
    if (member >= kOobSubFormation) {
        int sub = member - kOobSubFormation;
        if (sub >= kOobFormationEntries) return 0;
        member = FormationMember(image, sub, 0);
    }
    if (member <= 0 || member >= kOobUnitEntries) return 0;
    return gBestOfClass[OobByte(image, kOobUnitClass, member)];
}

// Fills gPurchasePlan with one row per unit and returns the total price. BuyFormation reads these
// rows, so it must follow a plan for the same side and formation. On failure the plan is left
// empty and the price is 0.
int32_t PlanFormationPurchase(int16_t formation, int16_t side) {
    std::memset(gPurchasePlan, 0, sizeof gPurchasePlan);
    const uint8_t* image = LoadOobFile(SideNation(side));
    if (!image || formation < 0 || formation >= kOobFormationEntries) return 0;
    if (!IsFormationAvailable(image, formation)) return 0;
    Planner p{image, side, formation};
    int type = OobByte(image, kOobFormType, formation);
    // A formation of type 5 uses its first member only.
    int members = type == 5 ? 1 : kOobFormationMembers;
    for (int m = 0; m < members; ++m) {
        int e = FormationMember(image, formation, m);
        if (e <= 0) continue;
        if (p.row >= kPurchasePlanRows) break;
        if (e < kOobSubFormation) {
            // A row is added even when Choose finds nothing. Its entry 0 adds no cost and is
            // skipped when buying, while its formEntry keeps the plan from ending there.
            p.AddRow(p.Choose(e, m), formation);
            continue;
        }
        int k = e - kOobSubFormation;
        // Types 0 and 1 do not expand sub-formations. Type 3 accepts only those of type 0, and
        // type 2 those of type 0 or 1; others are passed over.
        if (type < 2 || k >= kOobFormationEntries || !IsFormationAvailable(image, k)) continue;
        int subType = OobByte(image, kOobFormType, k);
        if (type == 3 && subType != 0) continue;
        if (type == 2 && subType > 1) continue;
        // Every accepted sub-formation gets a new group number, which makes BuyFormation open a
        // new formation for it.
        ++p.group;
        int previous = -1;
        for (int j = 0; j < kOobFormationMembers; ++j) {
            int ej = FormationMember(image, k, j);
            if (ej <= 0 || ej >= kOobSubFormation) {
                previous = ej;
                continue; // sub-formations reach one level only
            }
            if (p.row >= kPurchasePlanRows) break;
            // A repeat of the member just handled copies the row above instead of searching again,
            // even when that row holds 0.
            int chosen = (ej == previous && p.row > 0) ? gPurchasePlan[p.row - 1].unitEntry : p.Choose(ej, m);
            p.AddRow(chosen, k);
            previous = ej;
        }
    }
    int32_t total = 0;
    // The bytes are signed: 246 means -10.
    int8_t moraleMod = int8_t(OobByte(image, kOobMoraleMod, formation));
    int8_t experienceMod = int8_t(OobByte(image, kOobExperienceMod, formation));
    for (const PurchasePlanRow& r : gPurchasePlan)
        if (r.unitEntry > 0)
            total += UnitPurchaseCost(OobWord(image, kOobCost, r.unitEntry), side, moraleMod, experienceMod);
    return total;
}

// Carries out the plan: opens a formation per group, creates the units that fit budget and limits,
// names leaders and headquarters, then clears formations that got no unit. A row too dear is
// skipped, not the end, so a cheaper later one may still be bought.
void BuyFormation(int16_t side, int16_t formation) {
    int16_t count = CountUnits(side);
    // An attacking side gets nothing more once it has 351 units at a beach or 401 at a wide river.
    if (gBeach && count >= 351 && gScenario.mission[Side(side)] <= kMissionAdvance) return;
    if (gWideRiver && count >= 401 && gScenario.mission[Side(side)] <= kMissionAdvance) return;
    const uint8_t* image = LoadOobFile(SideNation(side));
    if (!image || formation < 0 || formation >= kOobFormationEntries) return;
    const int cap = gCamp == 1 ? 200 : kUnitsPerSide;
    bool hasSub = false;
    for (int m = 0; m < kOobFormationMembers; ++m)
        if (FormationMember(image, formation, m) >= kOobSubFormation) hasSub = true;
    bool hasAirStrike = FormationHasAirStrikeUnit(formation, false);
    gBuyExperienceMod = int8_t(OobByte(image, kOobExperienceMod, formation));
    gBuyMoraleMod = int8_t(OobByte(image, kOobMoraleMod, formation));

    int16_t started[kPurchasePlanRows];
    bool filled[kPurchasePlanRows] = {};
    int startedCount = 0;
    int16_t form = -1;
    int16_t candidate = -1;
    int previousGroup = -1;
    int16_t firstUnit = -1; // first unit of the whole purchase
    bool formationHasUnit = false;
    // Counts through the whole purchase, not per formation, so only its first unit has slot 0 with
    // the certain radio and larger smoke roll.
    uint8_t slotCounter = 0;

    for (int r = 0; r < kPurchasePlanRows; ++r) {
        const PurchasePlanRow& row = gPurchasePlan[r];
        if (row.formEntry <= 0 || row.formEntry >= kOobFormationEntries) break; // the plan ends here
        // Asking for a slot reserves nothing, so rows skipped below do not use slots up.
        int16_t unit = NewUnitSlot(side);
        if (unit < 0) break;
        int16_t units = CountUnits(side);
        if (units > cap) break;
        int32_t cost = 0;
        bool hasEntry = row.unitEntry > 0 && row.unitEntry < kOobUnitEntries;
        if (hasEntry)
            cost = UnitPurchaseCost(OobWord(image, kOobCost, row.unitEntry), side, gBuyMoraleMod,
                                    gBuyExperienceMod);
        if (row.group != previousGroup) {
            form = NewFormation(side);
            if (form < 0) return;
            previousGroup = row.group;
            started[startedCount++] = form;
            FormationRecord& f = gForm[form];
            f.reactionTurn = 99;
            gFormCon[form] = 0;
            std::memset(f.name, 0, sizeof f.name);
            std::memcpy(f.name, OobName(image, kOobFormationName, row.formEntry), kOobNameLength);
            for (WayPoint& w : gWay[form])
                w = {0xFFFF, 0xFFFF};
            f.hqLevel = 0;
            candidate = unit;
            formationHasUnit = false;
        }
        if (!hasEntry || int32_t(gSpent) + cost > gAllowed || units >= cap) continue;
        gSpent = uint16_t(gSpent + cost);
        UnitRecord& u = gUnit[unit];
        // The formation's headquarters is its first unit bought, so it is always a member.
        if (!formationHasUnit) candidate = unit;
        // Formation and slot number go in before creation because InitUnitFromType reads the slot
        // number.
        u.formation = uint16_t(form);
        u.formationSlot = slotCounter;
        CreateUnitFromOob(unit, row.unitEntry, side, true);
        if (u.unitType == kNoUnit) {
            // A unit whose type could not be registered cannot fight: it is not bought.
            RemoveUnit(unit);
            gSpent = uint16_t(gSpent - cost);
            continue;
        }
        if (slotCounter < 255) ++slotCounter;
        // Replaces the type's cost with the price paid, modifiers included, which ForceValueOfSide
        // then adds up.
        u.cost = uint16_t(ClampToRange(cost, 0, 0xFFFF));
        FormationRecord& f = gForm[form];
        f.experienceMod = gBuyExperienceMod;
        f.moraleMod = gBuyMoraleMod;
        f.hqUnit = uint16_t(candidate);
        f.oobFormation = uint16_t(row.formEntry);
        f.campaignMode = uint8_t(gCamp);
        f.buyMark = 99;
        f.orderValue = 10;
        f.orders = 12;
        f.inUse = 1;
        filled[startedCount - 1] = true;

        // The rest of the loop sets up command and runs once per formation, for its first unit.
        if (formationHasUnit) continue;
        formationHasUnit = true;
        // The first unit of each formation commands it; with sub-formations the purchase's first
        // unit commands the whole purchase.
        LeaderRecord* leader = u.leader < kLeaderSlots ? &gLeader[u.leader] : nullptr;
        int formType = OobByte(image, kOobFormType, formation);
        if (firstUnit < 0 && hasSub) {
            // Rank 6, or 7 on the draw; a combat group (type 3) then takes 5: the draw is made
            // every time.
            int rank = RandomOneTo(3) == 1 ? 7 : 6;
            if (formType == 3) rank = 5;
            if (leader) {
                leader->rank = uint8_t(rank);
                leader->rally = AddToRating(leader->rally, rank);
            }
            f.commandUnit = uint16_t(unit);
            f.parentHq = uint16_t(FirstUnitOfSide(side));
            f.hqLevel = 1;
        } else {
            int rowType = OobByte(image, kOobFormType, row.formEntry);
            int rank;
            if (rowType == 0) {
                rank = 3;
                // For a formation of type 0 this replaces the radio set at creation, even for slot
                // 0. The last digit is taken off first, so a byte of 73 compares the draw with 70.
                int chance = OobByte(image, kOobRadioChance, row.unitEntry);
                u.radio = RandomBelow(90) < chance - chance % 10 ? 1 : 0;
            } else {
                rank = RandomOneTo(4) == 1 ? 4 : 5;
            }
            if (leader) {
                leader->rank = uint8_t(rank);
                leader->rally = AddToRating(leader->rally, rank);
            }
            f.commandUnit = uint16_t(unit);
            // With sub-formations, later formations report to the purchase's first unit; otherwise
            // they report to the side's first unit.
            f.parentHq = uint16_t(hasSub && firstUnit >= 0 ? firstUnit : FirstUnitOfSide(side));
        }
        // Set only after the branches above, which use a negative value to recognise the first
        // unit.
        if (firstUnit < 0) firstUnit = unit;
    }

    // Formations are opened before it is known whether a unit can be paid for, so those still
    // empty are released here.
    for (int i = 0; i < startedCount; ++i)
        if (!filled[i]) ClearFormation(started[i]);
    if (firstUnit < 0) return;
    int16_t firstForm = -1;
    for (int i = 0; i < startedCount && firstForm < 0; ++i)
        if (filled[i]) firstForm = started[i];
    uint16_t hq = gForm[firstForm].hqUnit;
    if (hq >= kUnitSlots) return;
    // When the purchase supplies the side's first unit, its leader takes rank 8 and the formation
    // level 3, over the values set in the loop.
    if (int16_t(hq) == FirstUnitOfSide(side)) {
        uint16_t l = gUnit[hq].leader;
        if (l < kLeaderSlots) {
            gLeader[l].rank = 8;
            gLeader[l].rally = AddToRating(gLeader[l].rally, 10);
        }
        gForm[firstForm].hqLevel = 3;
    }
    int hqClass = gUnit[hq].unitClass;
    // One purchase uses at most one point of air control, however many aircraft it holds. Without
    // an air-strike unit the headquarters' class must be listed, so a glider, class 47, costs
    // none.
    if ((classMoveClass[hqClass] == kMoveAir || hasAirStrike) && gAirControl[Side(side)] > 0 &&
        !gNoSortieMode && (hasAirStrike || kAirSortieClasses(hqClass)))
        gAirControl[Side(side)] -= 1;
}

int32_t ForceValueOfSide(int16_t side) {
    int32_t total = 0;
    for (const UnitRecord& u : gUnit)
        if (u.inUse == 1 && u.side == side) total += u.cost;
    return total;
}

void RemoveAllUnitsOfSide(int16_t side) {
    for (int i = 0; i < kUnitSlots; ++i)
        if (gUnit[i].inUse == 1 && gUnit[i].side == side) RemoveUnit(int16_t(i));
    for (int i = 0; i < gUnitCount && i < kUnitSlots; ++i)
        RemoveObject(int16_t(kObjEntrenchFirst + i));
}

void RemoveAllFormationsOfSide(int16_t side) {
    // The side is compared as given, without Side(), so a value other than 0 or 1 is not mapped to
    // side 0 here.
    for (int f = 0; f < kFormationSlots; ++f)
        if (gForm[f].inUse == 1 && gForm[f].side == uint16_t(side)) ClearFormation(int16_t(f));
}

int16_t PickLocationForBattle(int16_t a, int16_t b, int16_t c, int16_t d) {
    return PickBattleLocation(a, b, c, d);
}
