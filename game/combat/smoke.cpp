/*
 * Keeps a smoke density and an overlay tile for each hex, and resolves smoke shots that add to
 * them. AddHexSmoke is where tiles are chosen, so code that writes a density directly calls it
 * again with an amount of 0. A smoke order passes through FireSmokeAtHex slot by slot. The call
 * that finds gUnitFired at 0 fixes the aim in gSmokeAim and pays for the round, and later slots
 * place their clouds around that aim. LaySmokeTowardThreat writes such an order into the unit
 * before it calls FireWeapon.
 */
#include "game/combat/smoke.h"

#include <algorithm>

#include "game/combat/battlebar.h"
#include "game/combat/fireorder.h"
#include "game/combat/shots.h"
#include "game/combat/sighting.h"
#include "game/combat/unitstate.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/shots.h"
#include "game/map/terrain.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

SmokeAim gSmokeAim = {0, 0};

namespace {

// Firers whose smoke always scatters like an unobserved shot, spotter or not: rocket launchers.
constexpr ClassSet kUnobservedSmokeFirers{31, 151, 236, 137, 245, 43};
constexpr ClassSet kMortars{5, 38, 133, 152, 153, 200, 201, 202, 255};

int16_t SmokeTile(int16_t variant) {
    return int16_t(gTerrainDef[kTerrainSmoke].sheet * kTilesPerSheet + variant);
}

bool IsSmokeColumn(int16_t x, int16_t y) {
    return x >= 1 && x <= gMaxX - 2 && y >= 0 && y <= gMaxY - 1 && IsInHexTables(x, y);
}

// One drift share: s := min(d / 10, cap), taken from d and given to the neighbour in direction dir
// unless that lies on the map's outer ring.
void Drift(int16_t x, int16_t y, int16_t dir, int32_t cap, int32_t& d) {
    // The share leaves d even when the neighbour is an edge hex, so smoke blown off the map is
    // lost. Successive calls work on what is left: 40 gives 4, then 3 of 36, then 3 of 33, and
    // keeps 30.
    const int32_t s = std::min<int32_t>(d / 10, cap);
    d -= s;
    int16_t nx, ny;
    HexStep(WrapDirection(dir), 1, x, y, nx, ny);
    if (!IsEdgeHex(nx, ny)) AddHexSmoke(nx, ny, int16_t(s));
}

} // namespace

void AddHexSmoke(int16_t x, int16_t y, int16_t amount) {
    if (!IsSmokeColumn(x, y)) return;
    const int i = HexIndex(x, y);
    HexRecord& h = gBlock[i];
    // Fire shares the byte with smoke, so adding here would change or cap the value that marks the
    // hex as burning.
    if (h.smoke >= kSmokeBurning) return;
    const int32_t density = std::min<int32_t>(h.smoke + amount, kSmokeMax);
    h.smoke = uint8_t(std::max<int32_t>(density, 0));
    // A large amount picks a tile from 0 to 4 whatever the density. Otherwise the density decides:
    // 5 to 14 from 30 up, 15 to 19 from 15 up, and no tile below that.
    if (amount >= 49) {
        gSmoke[i] = SmokeTile(RandomBelow(5));
    } else if (h.smoke >= 30) {
        gSmoke[i] = SmokeTile(int16_t(RandomBelow(10) + 5));
    } else if (h.smoke >= 15) {
        gSmoke[i] = SmokeTile(int16_t(RandomBelow(5) + 15));
    } else {
        gSmoke[i] = kNoTile;
        return;
    }
    if (amount > 10) gSmokeShown = 1;
}

void DecaySmoke() {
    // The side directions can fall to -1 or rise to 6 here; Drift wraps them.
    const int16_t drift = int16_t(gScenario.windDirection % 6);
    for (int16_t x = 1; x <= gMaxX - 2; ++x)
        for (int16_t y = 0; y < gMaxY; ++y) {
            if (!IsInHexTables(x, y)) continue;
            HexRecord& h = gBlock[HexIndex(x, y)];
            int32_t d = h.smoke;
            if (d >= 1 && d <= kSmokeMax) {
                // Only smoke is thinned and rolled for; a fire skips this block and goes on to
                // drift with its full value.
                h.smoke = uint8_t(MulFactor(d, 0.7));
                AddHexSmoke(x, y, 0);
                // d still holds the density from before thinning. A hex that drifts therefore ends
                // with that value less its shares: 100 gives away 10, 5 and 5 and keeps 80.
                if (!(RandomBelow(100) <= 25)) d = 0;
            }
            if (d > 7) {
                Drift(x, y, drift, 10, d);
                Drift(x, y, int16_t(drift - 1), 5, d);
                Drift(x, y, int16_t(drift + 1), 5, d);
                // A burning hex gives smoke away without being used up, so its own value is not
                // written back.
                if (h.smoke < kSmokeBurning) {
                    h.smoke = uint8_t(d);
                    AddHexSmoke(x, y, 0);
                }
            }
        }
}

void ScatterHex(int16_t n, int16_t x, int16_t y, int16_t& outX, int16_t& outY) {
    outX = x;
    outY = y;
    if (IsEdgeHex(x, y)) return;
    // Steps may cancel out, so n is the greatest distance and not the usual one. The position is
    // brought into range only after the last step.
    for (int16_t i = 0; i < n; ++i)
        HexStep(RandomBelow(6), 1, outX, outY, outX, outY);
    if (outX < 0) outX = 1;
    if (outX >= gMaxX) outX = int16_t(gMaxX - 1);
    if (outY < 0) outY = 0;
    if (outY >= gMaxY) outY = int16_t(gMaxY - 1);
}

void FireSmokeAtHex(int16_t firer, int16_t slot, int16_t x, int16_t y) {
    if (firer < 0 || firer >= kUnitSlots || slot < 0 || slot > 3) return;
    UnitRecord& f = gUnit[firer];
    // rangingCount rises once per fire call, so after four calls the next first slot drops the
    // order.
    if (f.smokeAmmo == 0 || (slot == 0 && f.rangingCount >= 4)) {
        f.fireOrder = kNoFireOrder;
        f.rangingCount = 0;
        return;
    }
    const int16_t weapon = f.weapon[slot];
    if (weapon < 0 || weapon >= kWeaponSlots) return;
    const WeaponRecord& w = gWeaponTable[weapon];
    // Warhead 2 gives 40, raised to 60; warhead 4 gives 80; warhead 6 gives 120, cut to 90.
    const int16_t amount = int16_t(std::clamp<int32_t>(20 * w.warheadSize, 60, 90));

    int16_t spotter = int16_t(f.spotter);
    if (f.spotter >= kUnitSlots) {
        spotter = -1;
    } else if (gUnit[spotter].status >= kStatusRetreating) {
        f.spotter = kNoUnit;
        spotter = -1;
    }

    int16_t s = 9;
    // s counts scatter steps. A firer that spots for itself qualifies whatever its class. Both
    // rolls must be within the spotter's experience for 2 steps: at 50 that is 51 in 100 twice,
    // about 26%.
    if (spotter == firer || (f.fireSignature > 0 && !kUnobservedSmokeFirers.Has(f.unitClass) && spotter >= 0)) {
        const int16_t first = RandomBelow(100);
        const int16_t second = RandomBelow(100);
        const int e = gUnit[spotter].experience;
        s = first <= e && second <= e ? 2 : 4;
    }

    int16_t ox = gLoc[firer].x, oy = gLoc[firer].y;
    int16_t d;
    if (!IsOffMapNow(f)) {
        const bool seen = spotter >= 0 && CanSeeAtRange(SightRange(spotter, int16_t(-x), int16_t(-y)));
        if (seen) s /= 2;
        d = HexDistance(x, y, ox, oy);
        if (d < 30) s /= 2;
        // Being seen and being within 30 hexes each halve the walk, as 9 to 4 to 2, but only the
        // direct fire case below can go under 2.
        s = std::max<int16_t>(s, 2);
        if (f.fireOrder == 1003 && seen && !kMortars.Has(f.unitClass) && d < w.accuracy) {
            const int16_t roll = RandomBelow(int16_t(d + 100));
            s = roll < f.experience || d < 6 ? 0 : 1;
        }
        AddHexSmoke(ox, oy, w.warheadSize);
    } else {
        // An off-map firer has no hex to shoot from, so the shot is drawn from halfway between its
        // side's map edge and the target. A distance of 99 leaves the scatter unreduced.
        const bool leftEdge = f.side <= 1 && gScenario.mapSide[f.side] == 0;
        ox = leftEdge ? int16_t(x / 2) : int16_t((x + gMaxX) / 2);
        oy = y;
        d = 99;
    }

    int16_t ax = x, ay = y;
    if (gUnitFired == 0) {
        if (d > 1 && s > 0) ScatterHex(s, x, y, ax, ay);
        gSmokeAim = {ax, ay};
    } else {
        // Slots 1 to 3 land in the same column as the first cloud, one row less, one more and two
        // more.
        static constexpr int16_t kRowShift[4] = {0, -1, 1, 2};
        ax = gSmokeAim.x;
        ay = int16_t(gSmokeAim.y + kRowShift[slot]);
    }

    BarText(18, 14, classCategory[f.unitClass] == kCategoryInfantry ? "%.15s making SMOKE\n" : "%.15s firing SMOKE\n",
            f.name);
    RefreshBar();
    EndBarText();

    RecordShotsFired(firer, slot, 1, gFireRevealOff ? 0 : 1);
    if (gUnitFired == 0) {
        --f.smokeAmmo;
        ++f.rangingCount;
        gUnitFired = 1;
    }

    if (gPref.PREF_ANIM_LEVEL < 2) {
        ox = ax;
        oy = ay;
    }
    if (slot == 0 || gPref.PREF_ANIM_LEVEL > 0) {
        ClampToHomeEdge(firer, ox, oy);
        gShotSound = 0;
        // The preference is switched off only for this shot and must be restored afterwards.
        const int16_t keep = gPref.PREF_ANIMATION;
        if (gPref.PREF_FAST_ART) gPref.PREF_ANIMATION = 0;
        AnimateShot(ox, oy, ax, ay, true, 1500, gPref.PREF_FAST_ART ? 0 : -1);
        gPref.PREF_ANIMATION = keep;
    }
    AddHexSmoke(ax, ay, amount);
    KeepCursorInView();
}

void LaySmokeTowardThreat(int16_t unit, int16_t threat) {
    if (unit < 0 || threat < 0 || unit >= gUnitCount || threat >= gUnitCount) return;
    UnitRecord& u = gUnit[unit];
    if (classCategory[u.unitClass] >= kCategoryGun) return;
    const int16_t w0 = u.weapon[0];
    if (w0 < 0 || w0 >= kWeaponSlots || gWeaponTable[w0].warheadSize <= 3) return;
    const MapObjectRecord& a = gLoc[unit];
    const MapObjectRecord& t = gLoc[threat];
    if (HexDistance(a.x, a.y, t.x, t.y) <= 4) return;
    const int mx = ((a.x + t.x) / 2 + t.x) / 2;
    const int my = ((a.y + t.y) / 2 + t.y) / 2;
    // The target fields are single bytes, hence the clamp.
    u.targetX = uint8_t(std::clamp(mx, 0, 255));
    u.targetY = uint8_t(std::clamp(my, 0, 255));
    u.rangingCount = 0;
    // Naming the unit as its own spotter gives FireSmokeAtHex its short scatter.
    u.spotter = uint16_t(unit);
    u.fireOrder = 1003;
    u.missionTimer = 0;
    FireWeapon(unit, -1);
}
