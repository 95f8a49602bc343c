#include "game/combat/sightupdate.h"

#include <cstring>

#include "game/combat/reaction.h"
#include "game/combat/sighting.h"
#include "game/combat/smoke.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/saveglobals.h"
#include "game/forces/classset.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/shell/heap.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

bool gSightingShortcuts = true;

namespace {

// Aircraft that a radar observer holds at the stand-off range during a stand-off attack, and those
// whose spotting does not spread the word.
constexpr ClassSet kStandoffAircraft{44, 60, 61, 62, 214, 223, 253};
constexpr ClassSet kNoWordPassed{44, 223};
constexpr uint8_t kLcgClass = 46;
constexpr int16_t kStandoffSightRange = 50;
constexpr uint8_t kDestroyedSignature = 20;

int16_t UnitsToScan() {
    return gUnitCount < 0 ? 0 : gUnitCount > kUnitSlots ? int16_t(kUnitSlots) : gUnitCount;
}

bool IsOffMapForSighting(int16_t unit) {
    return gLoc[unit].x < 0 || gLoc[unit].x >= kSightingColumns;
}

bool IsEnemy(int16_t a, int16_t b) {
    return gUnit[a].side != gUnit[b].side;
}

// The unit, its ID tag and its dug-in marker are shown to the enemy, for the replay too.
void RevealUnit(int16_t unit) {
    gLoc[unit].hidden = 0;
    gLoc[kObjIdTagFirst + unit].hidden = 0;
    gLoc[kObjEntrenchFirst + unit].hidden = 0;
    RecordEvent(kEventMapObject, int32_t(unit));
    RecordEvent(kEventMapObject, int32_t(kObjEntrenchFirst + unit));
}

bool Spots(int16_t observer, int16_t target) {
    const int32_t concealment = ConcealmentValue(observer, target);
    const int32_t spotting = SpottingValue(observer, target);
    return concealment <= spotting;
}

// Spots for two counted units of the refresh, without working out the values when the answer is
// known: a target already spotted has concealment 0, and a spotting value is never negative while
// the observer side's spotting preference is not. Only the spotting value's own change is made (the
// observer's moved-last-turn value raised).
bool SpotsInRefresh(int16_t observer, int16_t target) {
    UnitRecord& o = gUnit[observer];
    const UnitRecord& t = gUnit[target];
    const int16_t preference = o.side == 1 ? gPref.PREF_SPOT1 : gPref.PREF_SPOT0;
    if (gLoc[target].hidden != 0 || preference < 0 || o.unitClass == kClassDemolition ||
        t.unitClass == kClassDemolition)
        return Spots(observer, target);
    if (o.status < kStatusRetreating && o.movedForSighting < o.hexesMoved) o.movedForSighting = o.hexesMoved;
    return true;
}

// ---- the remembered sight lines of a refresh ----

// A line traced for the observer's look at the target is kept where the target's own look-out at
// the observer finds it: gMemo[target][observer], read along the row of the unit whose update runs.
// An entry is 0 (nothing kept) or the key of the budget and see-through flag the line was traced
// with, times two, plus 1 when it held. The keys are numbered as they come, afresh for each memo.
uint8_t gMemo[kUnitSlots][kUnitSlots];
bool gMemoLive = false;
bool gMemoDirty = false;
constexpr int kMemoKeys = 127;
struct MemoKey {
    int16_t budget;
    bool seeThrough;
};
MemoKey gMemoKeys[kMemoKeys + 1];
int gMemoKeyCount = 0;

void ForgetSightLines() {
    if (!gMemoLive || !gMemoDirty) return;
    std::memset(gMemo, 0, sizeof gMemo);
    gMemoDirty = false;
}

// The key number 1..127 of a budget and flag, 0 when the keys are used up.
int MemoKeyOf(int16_t budget, bool seeThrough) {
    for (int k = 1; k <= gMemoKeyCount; ++k)
        if (gMemoKeys[k].budget == budget && gMemoKeys[k].seeThrough == seeThrough) return k;
    if (gMemoKeyCount == kMemoKeys) return 0;
    gMemoKeys[++gMemoKeyCount] = {budget, seeThrough};
    return gMemoKeyCount;
}

// Whether the line between the two ends holds (TraceSightLineBothWays is not negative). Its
// outcome is the same from either end, so a line traced for one observer serves the other when
// both trace it with the same budget and see-through flag.
bool SightLineHolds(int16_t observer, int16_t target, int16_t h1, int16_t h2, int16_t budget, bool seeThrough) {
    const MapObjectRecord& a = gLoc[observer];
    const MapObjectRecord& b = gLoc[target];
    const int key = gMemoLive ? MemoKeyOf(budget, seeThrough) : 0;
    if (key != 0) {
        const uint8_t kept = gMemo[observer][target];
        if (kept >> 1 == key) return (kept & 1) != 0;
    }
    const bool clear = TraceSightLineBothWays(a.x, a.y, b.x, b.y, h1, h2, budget, seeThrough) >= 0;
    if (key != 0) {
        gMemo[target][observer] = uint8_t(key << 1 | (clear ? 1 : 0));
        gMemoDirty = true;
    }
    return clear;
}

// SightRange of one unit by another, step for step, with its line through the memo.
int16_t SightRangeOfUnit(int16_t observer, int16_t target) {
    int16_t budget = VisionRangeCapped(observer);
    const MapObjectRecord& from = gLoc[observer];
    const MapObjectRecord& to = gLoc[target];
    const int16_t r = RangeInHexes(from.x, from.y, to.x, to.y);
    if (r == 0) return 0;
    if (r > VisionRange(observer)) {
        const bool radarOnAircraft =
            gUnit[target].inUse == 1 && gUnit[target].flying && gUnit[observer].fireControl >= 100;
        if (!radarOnAircraft) return kCannotSee;
        if (UnitHeight(target) > 0) budget = 999;
    }
    const int16_t h1 = UnitHeight(observer), h2 = UnitHeight(target);
    if (!SightLineHolds(observer, target, h1, h2, budget, CanSpotBeyondVisibility(observer, target)))
        return kCannotSee;
    return r;
}

// The reach of the unit's look-out: its vision range, and whether its radar holds flying targets
// at any range.
struct LookOut {
    int16_t vision;
    bool radar;
};

// An observer that takes no part in the update: not in use, abandoned or destroyed (with flag 0
// also routed), carried, or off the map.
bool LeftOut(bool inUse, uint8_t status, bool carried, int16_t flag, int16_t x) {
    return !inUse || status > kStatusRouted || carried || (flag == kSightSkipRouted && status > kStatusRetreating) ||
           x < 0 || x >= kSightingColumns;
}

// ---- the roster of a refresh ----

// What the look-out updates of a refresh read of every other unit before anything else, kept
// compact while the memo lives: the same values the unit records hold, taken again after any loss.
struct RosterEntry {
    int16_t x, y;
    uint8_t side;
    uint8_t status;
    uint8_t bits;
};
enum : uint8_t {
    kRosterInUse = 1,
    kRosterCarried = 2,
    kRosterUnmanned = 4, // no men left (and not a demolition charge): the next update destroys it
    kRosterFlying = 8,
    kRosterDemolition = 16,
    kRosterMayRaise = 32, // hidden, with a moved-last-turn value below this turn's hexes moved
};
RosterEntry gRoster[kUnitSlots];
bool gRosterValid = false;
int16_t gRosterCount = 0;

uint8_t MayRaiseBit(int16_t o) {
    const UnitRecord& r = gUnit[o];
    return r.movedForSighting < r.hexesMoved && r.unitClass != kClassDemolition && gLoc[o].hidden != 0
               ? kRosterMayRaise
               : 0;
}

void BuildRoster(int16_t n) {
    for (int16_t o = 0; o < n; ++o) {
        const UnitRecord& r = gUnit[o];
        uint8_t bits = 0;
        if (r.inUse == 1) bits |= kRosterInUse;
        if (r.carriedBy >= 0) bits |= kRosterCarried;
        if (r.men == 0 && r.unitClass != kClassDemolition) bits |= kRosterUnmanned;
        if (r.flying) bits |= kRosterFlying;
        if (r.unitClass == kClassDemolition) bits |= kRosterDemolition;
        bits |= MayRaiseBit(o);
        gRoster[o] = {gLoc[o].x, gLoc[o].y, r.side, r.status, bits};
    }
    gRosterValid = true;
    gRosterCount = n;
}

void ForgetRemembered() {
    ForgetSightLines();
    gRosterValid = false;
}

// ---- the steps of an update ----

// Every unit c of the side the reactor fires at that sees the reactor spots it; friends of the
// unit that do not react themselves lay smoke toward it.
void PassTheWord(int16_t unit, int16_t reactor) {
    const int16_t n = UnitsToScan();
    for (int16_t c = 0; c < n; ++c) {
        const UnitRecord& rc = gUnit[c];
        if (rc.inUse != 1 || rc.men == 0 || rc.side == gUnit[reactor].side || rc.status > kStatusPinned ||
            IsOffMapForSighting(c))
            continue;
        if (!Spots(c, reactor) || !CanSeeAtRange(SightRange(c, reactor, VisionRange(c)))) continue;
        RevealUnit(reactor);
        gLosList[c][reactor] = 1;
        const bool friendOfUnit = rc.formation == gUnit[unit].formation || rc.unitClass == kLcgClass;
        if (!friendOfUnit || c == unit) continue;
        if (ReactToSighting(c, reactor) != 0) continue;
        if (gUnit[c].smokeAmmo > 0 && gShotRange > 5) LaySmokeTowardThreat(c, reactor);
    }
}

// The enemy o looks at the unit, may react, and passes the word; whether o now sees it.
uint8_t EnemyLooksAtUnit(int16_t unit, int16_t o, int16_t mode) {
    if (!Spots(o, unit)) return 0;
    uint8_t seen = 0;
    int16_t r = SightRange(o, unit, VisionRange(o));
    if (kStandoffAircraft.Has(gUnit[unit].unitClass) && gStandoffAttack && gUnit[o].fireControl >= 100)
        r = kStandoffSightRange;
    if (CanSeeAtRange(r)) {
        RevealUnit(unit);
        seen = 1;
    }
    bool reacts = true;
    if (gMissileInFlight) {
        // A far observer sees the launch more readily than a near one, if it is trained to.
        reacts = RandomBelow(100) <= r && RandomBelow(100) <= gUnit[o].experience;
    }
    const int16_t result = reacts ? ReactToSighting(o, unit) : 0;
    if (result > 0 && mode == kSightAfterMove && !kNoWordPassed.Has(gUnit[unit].unitClass) &&
        (gFireRevealOff == 0 || gCompSide == gUnit[unit].side || gCompSide == 3))
        PassTheWord(unit, o);
    return seen;
}

// The unit looks at the enemy o; whether it sees it. memo: the line may come from the memo.
uint8_t UnitLooksAtEnemy(int16_t unit, int16_t o, bool memo) {
    if (!(memo ? SpotsInRefresh(unit, o) : Spots(unit, o))) return 0;
    const int16_t r = memo ? SightRangeOfUnit(unit, o) : SightRange(unit, o, VisionRange(unit));
    if (!CanSeeAtRange(r)) return 0;
    if (gLoc[o].hidden == 1) {
        gLoc[o].hidden = 0;
        gLoc[kObjIdTagFirst + o].hidden = 0;
        gUndoMove.unit = kNoUnit; // a move that revealed an enemy cannot be taken back
    }
    gLoc[kObjEntrenchFirst + o].hidden = 0;
    RecordEvent(kEventMapObject, int32_t(o));
    RecordEvent(kEventMapObject, int32_t(kObjEntrenchFirst + o));
    return 1;
}

// Whether an enemy on the map with men and in use has the unit in sight.
bool SeenByAnEnemy(int16_t unit) {
    const int16_t n = UnitsToScan();
    for (int16_t o = 0; o < n; ++o) {
        if (gLosList[o][unit] != 1) continue;
        const UnitRecord& ro = gUnit[o];
        if (ro.inUse == 1 && ro.men > 0 && IsEnemy(o, unit) && !IsOffMapForSighting(o)) return true;
    }
    return false;
}

// The look-out of one unit inside a memo scope: the unit against every other unit, reading the
// roster; an enemy within its sight is looked at by the full rules. The same writes and calls in the
// same order as the plain loop.
void LookOutWithRoster(int16_t unit, int16_t flag, const LookOut& look) {
    const int16_t n = UnitsToScan();
    if (!gRosterValid || gRosterCount != n) BuildRoster(n);
    UnitRecord& ru = gUnit[unit];
    const uint8_t side = ru.side;
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    bool observerMayRaise = ru.movedForSighting < ru.hexesMoved && ru.status < kStatusRetreating;
    for (int16_t o = 0; o < n; ++o) {
        RosterEntry& e = gRoster[o];
        if (LeftOut(e.bits & kRosterInUse, e.status, e.bits & kRosterCarried, flag, e.x)) {
            gLosList[o][unit] = 0;
            continue;
        }
        if (e.bits & kRosterUnmanned) {
            DestroyUnit(o, 1, -1);
            gUnit[o].fireSignature = kDestroyedSignature;
            gLosList[unit][o] = 0;
            ForgetRemembered(); // the loss may have set the hex burning, blown it up or hurt others
            BuildRoster(n);
            observerMayRaise = ru.movedForSighting < ru.hexesMoved && ru.status < kStatusRetreating;
            continue;
        }
        if (e.side == side) {
            gLosList[unit][o] = 0;
            continue;
        }
        const bool radarHolds = look.radar && (e.bits & kRosterInUse) && (e.bits & kRosterFlying);
        const int dx = ux > e.x ? ux - e.x : e.x - ux;
        const int dy = uy > e.y ? uy - e.y : e.y - uy;
        bool beyond = !radarHolds && (dy > look.vision || dx - 1 > look.vision);
        if (!beyond && !radarHolds) {
            const int16_t r = RangeInHexes(ux, uy, e.x, e.y);
            beyond = r != 0 && r > look.vision;
        }
        if (beyond) {
            // The concealment and spotting values this look would have asked raise the
            // moved-last-turn values of both units.
            if (e.bits & kRosterDemolition) {
                gLosList[unit][o] = 0;
                continue;
            }
            if (e.bits & kRosterMayRaise) {
                UnitRecord& t = gUnit[o];
                if (gLoc[o].hidden != 0 && t.movedForSighting < t.hexesMoved) t.movedForSighting = t.hexesMoved;
                e.bits = uint8_t((e.bits & ~kRosterMayRaise) | MayRaiseBit(o));
            }
            if (observerMayRaise) {
                ru.movedForSighting = ru.hexesMoved;
                observerMayRaise = false;
            }
            gLosList[unit][o] = 0;
            continue;
        }
        gLosList[unit][o] = UnitLooksAtEnemy(unit, o, true);
        e.bits = uint8_t((e.bits & ~kRosterMayRaise) | MayRaiseBit(o));
        observerMayRaise = ru.movedForSighting < ru.hexesMoved && ru.status < kStatusRetreating;
    }
}

} // namespace

SightLineMemo::SightLineMemo() {
    gMemoLive = true;
    gMemoDirty = true;
    gMemoKeyCount = 0;
    ForgetRemembered();
}

SightLineMemo::~SightLineMemo() {
    ForgetRemembered();
    gMemoLive = false;
}

void UpdateUnitSighting(int16_t unit, int16_t mode, int16_t flag) {
    if (gDeploymentActive || unit < 0 || unit >= UnitsToScan() || gUnit[unit].unitClass == kClassDemolition ||
        gSightingUpdateActive)
        return;
    gSightingUpdateActive = 1;
    const bool othersLook = mode == kSightAfterMove || mode == kSightAfterFire;
    const bool unitLooks = mode == kSightAfterMove || mode == kSightLookOut;
    // Reactions may change anything on the map: lines remembered before them no longer hold.
    const bool shortcuts = gSightingShortcuts && gMemoLive && mode == kSightLookOut;
    if (othersLook) ForgetRemembered();
    const int16_t n = UnitsToScan();
    if (shortcuts) {
        const LookOut look{VisionRange(unit), gUnit[unit].fireControl >= 100};
        LookOutWithRoster(unit, flag, look);
    } else {
        for (int16_t o = 0; o < n; ++o) {
            const UnitRecord& ro = gUnit[o];
            if (LeftOut(ro.inUse == 1, ro.status, ro.carriedBy >= 0, flag, gLoc[o].x)) {
                gLosList[o][unit] = 0;
                continue;
            }
            if (ro.men == 0 && ro.unitClass != kClassDemolition) {
                DestroyUnit(o, 1, -1);
                gUnit[o].fireSignature = kDestroyedSignature;
                gLosList[unit][o] = 0;
                ForgetRemembered(); // the loss may have set the hex burning, blown it up or hurt others
                continue;
            }
            // Pairs of one side carry no meaning; they hold 0.
            const bool enemy = IsEnemy(o, unit);
            if (othersLook) gLosList[o][unit] = enemy ? EnemyLooksAtUnit(unit, o, mode) : 0;
            if (unitLooks) gLosList[unit][o] = enemy ? UnitLooksAtEnemy(unit, o, false) : 0;
        }
    }

    if (othersLook) {
        const uint8_t hidden = SeenByAnEnemy(unit) ? 0 : 1;
        gLoc[unit].hidden = hidden;
        gLoc[kObjIdTagFirst + unit].hidden = hidden;
        gCursorX = gLoc[unit].x;
        gCursorY = gLoc[unit].y;
        if (mode == kSightAfterFire && hidden == 0) KeepCursorInView();
        ForgetRemembered();
    }
    gSightingUpdateActive = 0;
    CheckBlockHeap();
}
