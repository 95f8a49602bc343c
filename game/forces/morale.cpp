// Troop quality, unit prices for quality, suppression and the surrender-or-disperse check.
#include "game/forces/morale.h"

#include <cmath>

#include "game/common/battlestate.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitcreate.h"
#include "game/forces/unitrules.h"
#include "game/shell/datapaths.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

// Rows the game gives for bands 7..12; earlier bands repeat band 7 (no battle date falls before
// 1946, so they are never read in play). Every nation without a row of its own fights at 70, the
// quality at which a unit costs its list price.
struct GivenRow {
    // Indexes both tables; because they are built at compile time, a nation of 100 or more here
    // stops the build instead of writing past the array.
    int nation;
    // Entry k belongs to band 7 + k, in this array and in the next.
    uint16_t experience[6];
    uint16_t morale[6];
};
constexpr GivenRow kGivenRows[] = {
    {0, {65, 65, 70, 75, 75, 75}, {65, 70, 70, 70, 70, 70}},
    {1, {60, 60, 60, 66, 66, 66}, {55, 60, 65, 70, 65, 70}},
    {9, {75, 75, 75, 75, 75, 75}, {75, 75, 75, 75, 75, 75}},
    {10, {60, 62, 62, 62, 62, 62}, {55, 70, 70, 75, 75, 70}},
    {15, {75, 75, 75, 75, 80, 80}, {75, 75, 75, 75, 75, 75}},
};
constexpr uint16_t kDefaultQuality = 70;

struct NationTables {
    uint16_t experience[kNationRows][kYearBands];
    uint16_t morale[kNationRows][kYearBands];
};

// The default goes in first and the given rows overwrite it, so the order of the two loops
// matters: swapped, every nation would end at 70.
constexpr NationTables BuildTables() {
    NationTables t{};
    for (int n = 0; n < kNationRows; ++n)
        for (int b = 0; b < kYearBands; ++b)
            t.experience[n][b] = t.morale[n][b] = kDefaultQuality;
    for (const GivenRow& row : kGivenRows)
        for (int b = 0; b < kYearBands; ++b) {
            // Nation 10 in band 9 takes entry 2: experience 62, morale 70. Bands 0 to 7 share
            // entry 0.
            int k = b < 7 ? 0 : b - 7;
            t.experience[row.nation][b] = row.experience[k];
            t.morale[row.nation][b] = row.morale[k];
        }
    return t;
}
constexpr NationTables kTables = BuildTables();

// Classes whose suppression AddSuppression keeps as a mere 0 or 1. The attacker list in
// CheckSurrenderOrDisperse is separate and lacks 50, 60 and 61, so a class added here does not
// reach it.
bool IsFixedWingClass(int c) {
    switch (c) {
    case 44:
    case 50:
    case 60:
    case 61:
    case 62:
    case 214:
    case 215:
    case 223:
    case 253:
        return true;
    default:
        return false;
    }
}

// Side 1 has its own preference; any other value reads that of side 0.
int16_t TroopQuality(int16_t side) {
    return side == 1 ? int16_t(gPref.PREF_TROOP_QUAL1) : int16_t(gPref.PREF_TROOP_QUAL0);
}

// Shows a battle message in the message bar in colour 14 and waits as battle messages do.
void ShowLossMessage(const char* format, const char* name) {
    ClearMessageBar();
    PrintAtInColours(16, 12, gTextColourMaps[2], format, name); // ink 14
    RefreshScreen();
    MessagePause();
    Delay(90);
}

} // namespace

const uint16_t (&gNationExperience)[kNationRows][kYearBands] = kTables.experience;
const uint16_t (&gNationMorale)[kNationRows][kYearBands] = kTables.morale;

// Year 44 gives 44 - 38 = 6 and year 79 gives 8 + 29 / 10 = 10. The test for 90 must come before
// the division, which would turn 120 into band 15, past the end of the tables.
int16_t YearBand(int16_t year) {
    if (year < 39) return 0;
    if (year <= 44) return int16_t(year - 38);
    if (year <= 49) return 7;
    if (year >= 90) return 12;
    return int16_t(8 + (year - 50) / 10);
}

int16_t BattleYearBand() {
    return YearBand(gScenario.year);
}

// A band outside 0..12 also reads as 70, so callers need not check either index.
uint8_t NationExperienceValue(int16_t nation, int16_t band) {
    if (nation < 0 || nation >= kNationRows || band < 0 || band >= kYearBands) return kDefaultQuality;
    return uint8_t(gNationExperience[nation][band] & 0xFF);
}

uint8_t NationMoraleValue(int16_t nation, int16_t band) {
    if (nation < 0 || nation >= kNationRows || band < 0 || band >= kYearBands) return kDefaultQuality;
    return uint8_t(gNationMorale[nation][band] & 0xFF);
}

int16_t NationalExperience(int16_t side) {
    if (gPref.PREF_COUNTRY_EXP == 0) return TroopQuality(side);
    return NationExperienceValue(SideNation(side), BattleYearBand());
}

// With the national tables off, morale starts from a flat 70 and the troop-quality preference sets
// experience alone. The modifiers may push either sum below 0 or above 99; the factor functions
// accept any value.
int32_t UnitPurchaseCost(int32_t cost, int16_t side, int16_t moraleMod, int16_t experienceMod) {
    int32_t morale, experience;
    if (gPref.PREF_COUNTRY_EXP == 0) {
        morale = 70 + moraleMod;
        experience = TroopQuality(side) + experienceMod;
    } else {
        // Prices look the nation up through TableNationOfSide, where NationalExperience uses
        // SideNation: a side buying from its ally pays for the ally's quality.
        int16_t nation = TableNationOfSide(side);
        int16_t band = BattleYearBand();
        morale = NationMoraleValue(nation, band) + moraleMod;
        experience = NationExperienceValue(nation, band) + experienceMod;
    }
    int32_t v = AdjustCostForQuality(morale, experience, cost);
    return v < 1 ? 1 : v;
}

namespace {

// Each limit belongs to the band above it: 10 gives 0.333 and 11 gives 0.4.
float ExperienceFactor(int32_t x) {
    if (x < 11) return 0.333f;
    if (x < 20) return 0.4f;
    if (x < 30) return 0.45f;
    if (x < 40) return 0.5f;
    if (x < 50) return 0.6f;
    if (x < 55) return 0.7f;
    if (x < 60) return 0.8f;
    if (x < 65) return 0.9f;
    if (x < 70) return 0.95f;
    if (x >= 135) return 1.666f;
    // 70-74 is 1.0, and every further five points add 0.05, up to 1.6 for 130-134.
    static constexpr float kSteps[] = {1.0f,  1.05f, 1.1f,  1.15f, 1.2f,  1.25f, 1.3f,
                                       1.35f, 1.4f,  1.45f, 1.5f,  1.55f, 1.6f};
    // The tests above leave x in 70..134, so the index runs from 0 to 12, the last of the 13
    // steps: 134 gives 64 / 5 = 12, a factor of 1.6.
    return kSteps[(x - 70) / 5];
}

float MoraleFactor(int32_t m) {
    if (m < 41) return 0.666f;
    if (m < 50) return 0.75f;
    if (m < 55) return 0.8f;
    if (m < 60) return 0.85f;
    if (m < 65) return 0.9f;
    if (m < 70) return 0.95f;
    if (m < 80) return 1.0f;
    if (m < 89) return 1.05f;
    if (m < 91) return 1.0f; // 89 and 90 fall between the bands and stay unscaled
    return 1.15f;
}

} // namespace

// Works in two steps with a floor of 1 after each. Cost 1 at experience 5 and morale 40 falls to
// 0.333, is lifted to 1, falls to 0.666, rounds down to 0 and is lifted to 1 again.
int32_t AdjustCostForQuality(int32_t morale, int32_t experience, int32_t cost) {
    float c = float(cost);
    float v = c * ExperienceFactor(experience);
    if (v < 1.0f) v = 1.0f;
    v *= MoraleFactor(morale);
    // Rounding goes away from the list price, so a small cost still shows the difference: 1 x 1.05
    // becomes 2 and 10 x 0.95 becomes 9. Keep this in float: 100 x 0.95f lands on exactly 95
    // there, while in double it falls just short and would round down to 94.
    if (v > c)
        v = std::ceil(v);
    else if (v < c)
        v = std::floor(v);
    if (v < 1.0f) v = 1.0f;
    // A cost is stored in 16 bits; a dearer result would wrap to a cheap unit.
    if (v > 65535.0f) v = 65535.0f;
    return int32_t(v);
}

// A slot outside the table counts as 1. The fivefold scaling comes after the 16-bit cap, so the
// result can exceed 65535.
int32_t UnitPointValue(int16_t unit, bool scale) {
    if (unit < 0 || unit >= kUnitSlots) return 1;
    const UnitRecord& u = gUnit[unit];
    int32_t v = AdjustCostForQuality(u.morale, u.experience, u.cost);
    if (scale && gSpecialBattle >= 4) v *= 5;
    return v < 1 ? 1 : v;
}

// Works out the new suppression, then derives the status from it and morale alone. An amount of 0
// therefore just brings the status up to date.
void AddSuppression(int16_t unit, int16_t amount) {
    if (unit < 0 || unit >= gUnitCount || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    if (u.unitClass == 134 || u.status >= kStatusAbandoned || u.reinforceTurn != 0) return;
    bool wasSuppressed = u.suppression != 0;
    int32_t m = u.morale;
    // Aircraft of these classes ignore the amount and keep their status; suppression shrinks to a
    // flag for whether there was any.
    if (IsFixedWingClass(u.unitClass)) {
        u.suppression = wasSuppressed ? 1 : 0;
        return;
    }
    int32_t a = amount;
    // The roll comes first in the test, so each call that gets here uses one random number even
    // when the amount cannot be halved. At morale 70 about 70 calls in 300 halve it.
    if (RandomBelow(300) < m && a > 1 && a < 99 && u.status < kStatusRouted) a /= 2;
    // A second chance for a pinned unit, taken on the amount left by the first: 4 can become 2 and
    // then 1.
    if (u.status == kStatusPinned && a > 1 && a < 4 && RandomBelow(100) <= m) a /= 2;
    int32_t s = int32_t(u.suppression) + a;
    // Recovery cannot clear suppression completely: 5 with an amount of -500 ends at 1, while a
    // unit at 0 stays at 0.
    if (s < 1) s = wasSuppressed ? 1 : 0;
    if (s > 99) s = 99;
    // Limits are tested from the gravest down. At morale 70 they are 35, 22 and 7, so 36 routs, 23
    // retreats, 8 pins and 7 leaves the unit ready.
    uint8_t status;
    if (u.unitClass == 47) {
        status = kStatusReady;
    } else if (s > (5 * m + 5) / 10) {
        status = kStatusRouted;
    } else if (s > (3 * m + 10) / 10) {
        status = kStatusRetreating;
    } else if (s > (m + 5) / 10) {
        status = kStatusPinned;
        int c = u.unitClass;
        bool mounted = c == 3 || c == 49 || c == 150 || c == 187 || c == 188;
        if (!u.vehicle && !u.flying && !mounted) u.hexesMoved = 0;
    } else {
        status = kStatusReady;
    }
    // With morale rules off the suppression is still stored below; it just has no effect on the
    // status.
    if (gPref.PREF_MORALE == 0) {
        status = kStatusReady;
        u.retreatMark = 0;
    }
    u.status = status;
    u.suppression = uint8_t(s);
}

void AddSuppressionIfReady(int16_t unit, int16_t amount) {
    if (unit < 0 || unit >= gUnitCount || unit >= kUnitSlots) return;
    const UnitRecord& u = gUnit[unit];
    if (u.status != kStatusReady || u.reinforceTurn != 0) return;
    AddSuppression(unit, amount);
}

// Attacker exemptions come first, then the morale roll, then the target's own exemptions. Damage
// of three times the men or more disperses the unit; below that it may surrender to a nearby
// enemy.
bool CheckSurrenderOrDisperse(int16_t unit, int16_t attacker, bool allowSurrender) {
    if (unit < 0 || unit >= kUnitSlots) return false;
    UnitRecord& u = gUnit[unit];
    if (attacker >= 0 && attacker < kUnitSlots) {
        const UnitRecord& a = gUnit[attacker];
        if (a.flying) {
            int c = a.unitClass;
            if (c == 44 || c == 62 || c == 214 || c == 215 || c == 223 || c == 253) return false;
            if (RandomOneTo(99) > 50) return false;
        }
        if (a.unitClass == 134) return false;
    }
    if (u.unitClass == 134) return false;
    int32_t morale = u.morale > 95 ? 95 : u.morale;
    if (RandomBelow(100) > morale) return false;
    if (u.crewed || u.flying) return false;

    bool lost = false;
    bool dispersed = false;
    if (u.damage < 3 * int32_t(u.men)) {
        // A unit that meets this test is not considered for surrender, even when the roll spares
        // it.
        if (u.unitClass == 54 && u.men < 2 && u.status > kStatusRetreating) {
            if (RandomBelow(99) > 60) dispersed = true;
        } else if (allowSurrender && float(u.men) <= 0.66f * float(u.damage)) {
            // One enemy within a hex whose status is below Retreating is enough. The break keeps
            // the message from repeating for further enemies.
            for (int16_t other = 0; other < gUnitCount && other < kUnitSlots; ++other) {
                const UnitRecord& o = gUnit[other];
                if (!o.inUse || o.side == u.side || o.status >= kStatusRetreating) continue;
                if (UnitDistance(unit, other) > 1) continue;
                ShowLossMessage("%.15s SURRENDERS !!!", u.name);
                lost = true;
                break;
            }
        }
    } else {
        dispersed = true;
    }
    if (dispersed) {
        if (gLoc[unit].hidden == 0) ShowLossMessage("%.15s Survivors disperse !!!", u.name);
        lost = true;
    }
    if (!lost) return false;
    // DestroyUnit runs while men still holds the old count; the count and the shape are cleared
    // after it, before the shock spreads.
    DestroyUnit(unit, 1, attacker);
    u.men = 0;
    gLoc[unit].shape1 = kNoShape;
    SpreadLossShock(unit);
    return true;
}
