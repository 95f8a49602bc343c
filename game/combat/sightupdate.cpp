#include "game/combat/sightupdate.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "game/combat/reaction.h"
#include "game/combat/sighting.h"
#include "game/combat/smoke.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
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
bool SpotsInRefresh(int16_t observer, int16_t target, const SpotFacts& facts) {
    UnitRecord& o = gUnit[observer];
    const UnitRecord& t = gUnit[target];
    const int16_t preference = o.side == 1 ? gPref.PREF_SPOT1 : gPref.PREF_SPOT0;
    if (gLoc[target].hidden != 0 || preference < 0 || o.unitClass == kClassDemolition ||
        t.unitClass == kClassDemolition) {
        const int32_t concealment = ConcealmentValue(observer, target, facts);
        const int32_t spotting = SpottingValue(observer, target, facts);
        return concealment <= spotting;
    }
    if (o.status < kStatusRetreating && o.movedForSighting < o.hexesMoved) o.movedForSighting = o.hexesMoved;
    return true;
}

// ---- the remembered sight lines of a refresh ----

// A line traced for the observer's look at the target is kept where the target's own look-out at
// the observer finds it: gMemo[target][observer], read along the row of the unit whose update runs.
// An entry is 0 (nothing kept) or the key of the budget and see-through flag the line was traced
// with, times two, plus 1 when it held. The keys are numbered as they come, afresh for each memo;
// forgetting the lines retires the keys in use, so that their entries no longer answer, and clears
// the memo only once many keys have been used.
uint8_t gMemo[kUnitSlots][kUnitSlots];
bool gPlaneValid = false; // the sight plane below
bool gMemoLive = false;
bool gMemoDirty = false;
constexpr int kMemoKeys = 127;
struct MemoKey {
    int16_t budget;
    bool seeThrough;
    bool live; // its entries answer (key 0, nothing kept, never does)
};
MemoKey gMemoKeys[kMemoKeys + 1];
int gMemoKeyCount = 0;

void ClearMemo() {
    std::memset(gMemo, 0, sizeof gMemo);
    for (int k = 1; k <= gMemoKeyCount; ++k)
        gMemoKeys[k].live = false;
    gMemoKeyCount = 0;
}

// A memo whose keys are half used is cleared, so that the keys are not used up by many losses.
constexpr int kMemoKeysBeforeClearing = 32;

// Whether a line kept for one budget and see-through flag answers for others (below): so when no
// budget left can wrap on its way, a line's steps being at most 400 hexes, every budget at most 999
// and the line stopping as soon as it is used up. Worked out once for the map a memo covers.
bool gAcrossBudgets = true;
bool gAcrossBudgetsKnown = false;

void ForgetSightLines() {
    gPlaneValid = false;
    gAcrossBudgetsKnown = false;
    if (!gMemoLive || !gMemoDirty) return;
    if (gMemoKeyCount >= kMemoKeysBeforeClearing) {
        ClearMemo();
    } else {
        for (int k = 1; k <= gMemoKeyCount; ++k)
            gMemoKeys[k].live = false;
    }
    gMemoDirty = false;
}

bool LinesAnswerAcrossBudgets() {
    if (!gAcrossBudgetsKnown) {
        gAcrossBudgets = true;
        for (int i = 0; i < kHexCount; ++i)
            if (gBlock[i].sightCost < -75 || gBlock[i].sightCost > 32000) gAcrossBudgets = false;
        gAcrossBudgetsKnown = true;
    }
    return gAcrossBudgets;
}

// What a kept entry says of the line for another budget and see-through flag: 1 it holds, 0 it is
// blocked, -1 unknown. A line's steps, its ground and its stops do not depend on either, and sight
// that sees through smoke is charged no more at any hex (a smoke's thinned charge is never above
// its full one), so a line that holds still holds with a larger budget or with see-through sight,
// and a blocked line stays blocked with a smaller budget or without.
int KeptOutcome(uint8_t kept, int16_t budget, bool seeThrough) {
    const MemoKey& k = gMemoKeys[kept >> 1];
    if (!k.live) return -1;
    if (!gAcrossBudgets && (budget != k.budget || seeThrough != k.seeThrough)) return -1;
    if (kept & 1) return budget >= k.budget && (seeThrough || !k.seeThrough) ? 1 : -1;
    return budget <= k.budget && (!seeThrough || k.seeThrough) ? 0 : -1;
}

// KeptOutcome without a branch on what was kept: which it is follows no pattern from one enemy to
// the next.
int KeptOutcomeFlat(uint8_t kept, int16_t budget, bool seeThrough) {
    const MemoKey& k = gMemoKeys[kept >> 1];
    const int same = int(budget == k.budget) & int(seeThrough == k.seeThrough);
    const int answers = int(k.live) & (int(gAcrossBudgets) | same);
    const int wider = int(budget >= k.budget) & (int(seeThrough) | int(!k.seeThrough));
    const int narrower = int(budget <= k.budget) & (int(!seeThrough) | int(k.seeThrough));
    const int holds = answers & (kept & 1) & wider;
    const int blocked = answers & int((kept & 1) == 0) & narrower;
    return 2 * holds + blocked - 1;
}

// The live key number 1..127 of a budget and flag, 0 when the keys are used up.
int MemoKeyOf(int16_t budget, bool seeThrough) {
    LinesAnswerAcrossBudgets(); // before the first line is kept

    for (int k = 1; k <= gMemoKeyCount; ++k) {
        const MemoKey& key = gMemoKeys[k];
        if (key.live && key.budget == budget && key.seeThrough == seeThrough) return k;
    }
    if (gMemoKeyCount == kMemoKeys) return 0;
    gMemoKeys[++gMemoKeyCount] = {budget, seeThrough, true};
    return gMemoKeyCount;
}

// ---- the sight plane of a refresh ----

// What a sight line reads of each hex, packed and in hex-table order: while the memo lives the map
// does not change under its lines, so the refresh traces through this copy instead of the hex
// records. One cell serves sight that sees through smoke and sight that does not, so that both kinds
// of line share the cache. Worked out at the first line of a memo and dropped whenever the memo
// forgets.
struct SightCell {
    int16_t ground, top; // elevation, elevation + cover height
    int16_t cost;        // charged to a line below the top of the cover
    uint8_t smoke[2];    // the smoke's charge, to sight that does not / does see through it
};
// One column past the tables: the only hexes outside them a line between two hexes of the map can
// enter (doubled x up to 2 x 159 + 1 + an end offset of 1 is column 160 on an even row). A line
// stops there, so what those cells hold is never read as a hex's.
constexpr int kPlaneCells = kHexCount + kMapRows;
// And one more column, which only the steps past a line's end read.
SightCell gPlane[kPlaneCells + kMapRows];

void BuildSightPlane() {
    for (int i = 0; i < kHexCount; ++i) {
        const HexRecord& h = gBlock[i];
        const int16_t ground = h.elevation, top = int16_t(h.elevation + h.coverHeight), cost = h.sightCost;
        const uint8_t smoke = h.smoke;
        const uint8_t thinned = uint8_t(smoke == kSmokeBurning ? 15 : smoke / 15);
        gPlane[i] = {ground, top, cost, {smoke, thinned}};
    }
    gPlaneValid = true;
}

// The hex of each point in doubled coordinates (x 0..321, y 0..399: every point a line between two
// hexes of the map steps on), by the doubled-coordinate rule, so that a step finds its hex with one
// read from its position in this grid.
constexpr int kDoubledStride = 2 * kMapColumns + 2;
constexpr int kDoubledRows = 2 * kMapRows;
struct DoubledHexes {
    int16_t hex[kDoubledRows * kDoubledStride];
    DoubledHexes() {
        for (int y = 0; y < kDoubledRows; ++y)
            for (int x = 0; x < kDoubledStride; ++x) {
                const int hy = y >> 1, hx = (x - (hy & 1)) >> 1;
                hex[y * kDoubledStride + x] = int16_t(hx < 0 ? kHexCount : HexIndex(hx, hy));
            }
    }
};
const DoubledHexes gDoubledHexes;

// The slope of a line's height: level (both ends at one height), shallow (at most one height step a
// step) or steep.
enum : int { kLevel = 0, kShallow = 1, kSteep = 2 };

// The steps of a traced line in doubled coordinates: the axis whose delta is the step count moves
// every step, the other at most once a step (its delta never passes the step count), the height by
// the quotient of its accumulator, at most once a step when shallow, never when level; a hex is
// charged as the line enters it. The axes step with masks, where a branch would guess wrong every
// other step, and with the major axis fixed so that the loop's state stays in registers; a step
// that stays in its hex (about every other one) ends at once, before any cell is read.
template <bool kXMajor, int kSlope, int kSeeThrough>
int16_t StepOnPlane(const SightCell* plane, int x, int y, int h, int sx, int sy, int sh, int dMinor, int dh,
                    int steps, int last, int target, int16_t budget) {
    // The last step ends in the target's hex, so a line returns on entering a hex at the latest
    // there and needs no count of its steps (the set-up answers a line with both ends in one hex).
    // The accumulators are kept as the room left below the step count (count - 1 - accumulator), so
    // that an axis moves when its room goes negative.
    int roomMinor = steps - 1;
    int roomH = steps - 1 - steps / 2;
    uint16_t eh = uint16_t(steps / 2);
    // The position in the grid of doubled points, moved by the major axis's step every step and by
    // the minor axis's when it moves.
    const int16_t* const hexOf = gDoubledHexes.hex;
    int at = y * kDoubledStride + x;
    const int major = kXMajor ? sx : sy * kDoubledStride, minor = kXMajor ? sy * kDoubledStride : sx;
    for (;;) {
        roomMinor -= dMinor;
        const int m = roomMinor >> 31; // all ones when the minor axis moves
        at += major + (minor & m);
        roomMinor += steps & m;
        if constexpr (kSlope == kShallow) {
            roomH -= dh;
            const int mh = roomH >> 31;
            h += sh & mh; // between its ends, so within 16 bits
            roomH += steps & mh;
        } else if constexpr (kSlope == kSteep) {
            uint16_t e = uint16_t(eh + dh);
            if (e >= steps) {
                const uint16_t n = uint16_t(e / steps);
                h = int16_t(h + sh * n);
                e = uint16_t(e - n * steps);
            }
            eh = e;
        }
        const int hex = hexOf[at];
        // An entered hex: the line reached the target, left the tables, met the ground or used up
        // its budget. Between two checked ends hx lies in 0..160 and hy in 1..199 (the ends and
        // every step between them lie in doubled 2..320 by 2..399), so only column 160 is outside
        // the tables.
        if (hex == last) continue;
        if ((hex == target) | (hex >= kHexCount)) return budget;
        const SightCell& c = plane[hex];
        if (h < c.ground) return -1;
        // The smoke and the cost are charged as one: the same budget left, modulo 2^16.
        const int16_t left = int16_t(budget - (c.smoke[kSeeThrough] + (c.cost & -int(h < c.top))));
        if (left < 0) return left;
        budget = left;
        last = hex;
    }
}

template <int kSlope, int kSeeThrough>
int16_t StepOnPlaneFrom(const SightCell* plane, int x, int y, int16_t h, int sx, int sy, int16_t sh, int dx,
                        int dy, uint16_t dh, int steps, int last, int target, int16_t budget) {
    if (dx >= dy)
        return StepOnPlane<true, kSlope, kSeeThrough>(plane, x, y, h, sx, sy, sh, dy, dh, steps, last, target,
                                                      budget);
    return StepOnPlane<false, kSlope, kSeeThrough>(plane, x, y, h, sx, sy, sh, dx, dh, steps, last, target,
                                                   budget);
}

inline void SetUpPlaneAxis(int16_t from, int16_t to, int16_t& sign, uint16_t& delta) {
    sign = to < from ? int16_t(-1) : int16_t(1);
    delta = to < from ? uint16_t(from - to) : uint16_t(to - from);
}

// The walk of a traced line on the plane, in doubled coordinates from its start offset.
struct PlaneWalk {
    int16_t x, y, h, sx, sy, sh;
    uint16_t dx, dy, dh, steps;
    int from, target;
};

// TraceSightLine's set-up of a line: -1 when an end lies off the map (the line is blocked), 1 when
// both ends lie in one hex (the line holds with its whole budget), 0 when the walk is to be made.
int SetUpPlaneWalk(int16_t x1, int16_t y1, int16_t h1, int16_t x2, int16_t y2, int16_t h2, PlaneWalk& w) {
    const int32_t maxX = (gMaxX < kMapColumns ? gMaxX : kMapColumns) - 1;
    const int32_t maxY = (gMaxY < kMapRows ? gMaxY : kMapRows) - 1;
    if (x1 < 1 || y1 < 1 || x2 < 1 || y2 < 1 || x1 > maxX || x2 > maxX || y1 > maxY || y2 > maxY) return -1;
    static constexpr int8_t kEndOffset[6][4] = {{1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0},
                                                {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}};
    static constexpr int16_t kDiagonal[4] = {1, 2, 5, 4};
    const int16_t X1 = int16_t(2 * x1 + (y1 & 1)), Y1 = int16_t(2 * y1);
    const int16_t X2 = int16_t(2 * x2 + (y2 & 1)), Y2 = int16_t(2 * y2);
    // HexDirectionToward: the lowest direction its rule marks.
    const int dX = X2 - X1, dY = Y2 - Y1;
    const int across = 2 * (dX < 0 ? -dX : dX), down = 3 * (dY < 0 ? -dY : dY);
    const int16_t diagonal = kDiagonal[(dX < 0 ? 1 : 0) + (dY < 0 ? 2 : 0)];
    const int16_t straight = dX < 0 ? 3 : 0;
    const int16_t d = across < down ? diagonal : across == down && diagonal < straight ? diagonal : straight;

    w.x = int16_t(X1 + kEndOffset[d][0]);
    w.y = int16_t(Y1 + kEndOffset[d][1]);
    w.h = h1;
    SetUpPlaneAxis(w.x, int16_t(X2 + kEndOffset[d][2]), w.sx, w.dx);
    SetUpPlaneAxis(w.y, int16_t(Y2 + kEndOffset[d][3]), w.sy, w.dy);
    SetUpPlaneAxis(h1, h2, w.sh, w.dh);
    w.steps = w.dx >= w.dy ? w.dx : w.dy;
    w.from = HexIndex(x1, y1);
    w.target = HexIndex(x2, y2);
    // The last step ends in the target's hex, so a line returns on entering a hex at the latest
    // there; one that starts in the target's hex never leaves it.
    return w.from == w.target ? 1 : 0;
}

template <int kSeeThrough> int16_t WalkOnPlaneWith(const PlaneWalk& w, int16_t budget) {
    if (w.dh == 0)
        return StepOnPlaneFrom<kLevel, kSeeThrough>(gPlane, w.x, w.y, w.h, w.sx, w.sy, w.sh, w.dx, w.dy, w.dh,
                                                    w.steps, w.from, w.target, budget);
    if (w.dh < w.steps)
        return StepOnPlaneFrom<kShallow, kSeeThrough>(gPlane, w.x, w.y, w.h, w.sx, w.sy, w.sh, w.dx, w.dy,
                                                      w.dh, w.steps, w.from, w.target, budget);
    return StepOnPlaneFrom<kSteep, kSeeThrough>(gPlane, w.x, w.y, w.h, w.sx, w.sy, w.sh, w.dx, w.dy, w.dh,
                                                w.steps, w.from, w.target, budget);
}

int16_t WalkOnPlane(const PlaneWalk& w, int16_t budget, bool seeThrough) {
    return seeThrough ? WalkOnPlaneWith<1>(w, budget) : WalkOnPlaneWith<0>(w, budget);
}

// TraceSightLine through the plane: the same end offsets, steps and charges, so the same budget left.
int16_t TraceOnPlane(int16_t x1, int16_t y1, int16_t h1, int16_t x2, int16_t y2, int16_t h2, int16_t budget,
                     bool seeThrough) {
    PlaneWalk w;
    const int set = SetUpPlaneWalk(x1, y1, h1, x2, y2, h2, w);
    if (set != 0) return set < 0 ? int16_t(-1) : budget;
    return WalkOnPlane(w, budget, seeThrough);
}

// While set, a plane that is not up to date is not built: the lines are traced on the hex records
// with the same result, for a look-out that is still to destroy units, each of which would make the
// plane be built afresh.
bool gTraceOnRecords = false;

// TraceSightLineBothWays through the plane.
int16_t TraceBothWaysOnPlane(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t h1, int16_t h2,
                             int16_t budget, bool seeThrough) {
    if (!gPlaneValid) {
        if (gTraceOnRecords) return TraceSightLineBothWays(x1, y1, x2, y2, h1, h2, budget, seeThrough);
        BuildSightPlane();
    }
    const int16_t forward = TraceOnPlane(x1, y1, h1, x2, y2, h2, budget, seeThrough);
    if (forward < 0) return forward;
    return TraceOnPlane(x2, y2, h2, x1, y1, h1, budget, seeThrough);
}

// Whether the line between the two ends holds, traced, and kept for the target's look at the
// observer: the outcome is the same from either end, so a line traced for one observer serves the
// other when both trace it with the same budget and see-through flag.
bool TraceAndKeep(int16_t observer, int16_t target, int16_t h1, int16_t h2, int16_t budget, bool seeThrough) {
    const MapObjectRecord& a = gLoc[observer];
    const MapObjectRecord& b = gLoc[target];
    const int key = gMemoLive ? MemoKeyOf(budget, seeThrough) : 0;
    const bool clear = TraceBothWaysOnPlane(a.x, a.y, b.x, b.y, h1, h2, budget, seeThrough) >= 0;
    if (key != 0) {
        gMemo[target][observer] = uint8_t(key << 1 | (clear ? 1 : 0));
        gMemoDirty = true;
    }
    return clear;
}

// Whether the line between the two ends holds (TraceSightLineBothWays is not negative), from the
// memo when it answers.
bool SightLineHolds(int16_t observer, int16_t target, int16_t h1, int16_t h2, int16_t budget,
                    bool seeThrough) {
    if (gMemoLive) {
        const int outcome = KeptOutcome(gMemo[observer][target], budget, seeThrough);
        if (outcome >= 0) return outcome == 1;
    }
    return TraceAndKeep(observer, target, h1, h2, budget, seeThrough);
}

// What the refresh already knows of a look: the range (-1 when not worked out), both ends' heights,
// the observer's vision range and sight budget, whether the line with that budget holds (when
// worked out), and what the spotting rules read of the pair.
enum : int8_t { kLineUnknown = -1, kLineBlocked = 0, kLineHolds = 1 };
struct KnownLook {
    int16_t range, h1, h2, vision, budget;
    int8_t line;
    SpotFacts facts;
};

// SightRange of one unit by another, step for step, with its line through the memo.
int16_t SightRangeOfUnit(int16_t observer, int16_t target, const KnownLook& k) {
    int16_t budget = k.budget;
    const MapObjectRecord& from = gLoc[observer];
    const MapObjectRecord& to = gLoc[target];
    const int16_t r = k.range >= 0 ? k.range : RangeInHexes(from.x, from.y, to.x, to.y);
    if (r == 0) return 0;
    if (r > k.vision) {
        const bool radarOnAircraft =
            gUnit[target].inUse == 1 && gUnit[target].flying && gUnit[observer].fireControl >= 100;
        if (!radarOnAircraft) return kCannotSee;
        if (k.h2 > 0) budget = 999;
    }
    const int16_t h1 = k.h1, h2 = k.h2;
    if (k.line != kLineUnknown && budget == k.budget) return k.line == kLineHolds ? r : kCannotSee;
    if (!SightLineHolds(observer, target, h1, h2, budget, k.facts.beyond)) return kCannotSee;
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
    return !inUse || status > kStatusRouted || carried ||
           (flag == kSightSkipRouted && status > kStatusRetreating) || x < 0 || x >= kSightingColumns;
}

// ---- the roster of a refresh ----

// What the look-out updates of a refresh read of every other unit before anything else, kept
// compact while the memo lives: the same values the unit records hold, taken again after any loss.
struct RosterEntry {
    int16_t x, y;
    int16_t height; // UnitHeight
    uint8_t side;
    uint8_t status;
    uint8_t bits;
    uint8_t smoke; // SmokeAroundUnit
};
enum : uint8_t {
    kRosterInUse = 1,
    kRosterCarried = 2,
    kRosterUnmanned = 4, // no men left (and not a demolition charge): the next update destroys it
    kRosterFlying = 8,
    kRosterDemolition = 16,
    kRosterMayRaise = 32, // hidden, with a moved-last-turn value below this turn's hexes moved
    kRosterInTables = 64, // its hex lies inside the hex tables
    kRosterInCover = 128, // its hex gives concealing cover
};
RosterEntry gRoster[kUnitSlots];
bool gRosterValid = false;
int16_t gRosterCount = 0;
// Units without men that an update with flag 0 / flag 1 would destroy.
int16_t gRosterUnmanned[2] = {0, 0};
int16_t gRosterLastUnmanned[2] = {-1, -1}; // and the last of them

void ForgetTakingPart();

uint8_t MayRaiseBit(int16_t o) {
    const UnitRecord& r = gUnit[o];
    return r.movedForSighting < r.hexesMoved && r.unitClass != kClassDemolition && gLoc[o].hidden != 0
               ? kRosterMayRaise
               : 0;
}

RosterEntry RosterEntryOf(int16_t o) {
    const UnitRecord& r = gUnit[o];
    uint8_t bits = 0;
    if (r.inUse == 1) bits |= kRosterInUse;
    if (r.carriedBy >= 0) bits |= kRosterCarried;
    if (r.men == 0 && r.unitClass != kClassDemolition) bits |= kRosterUnmanned;
    if (r.flying) bits |= kRosterFlying;
    if (r.unitClass == kClassDemolition) bits |= kRosterDemolition;
    bits |= MayRaiseBit(o);
    if (IsInHexTables(gLoc[o].x, gLoc[o].y)) bits |= kRosterInTables;
    if (HexConcealsUnit(o)) bits |= kRosterInCover;
    return {gLoc[o].x, gLoc[o].y, UnitHeight(o), r.side, r.status, bits, SmokeAroundUnit(o)};
}

void BuildRoster(int16_t n) {
    int16_t unmanned[2] = {0, 0}, last[2] = {-1, -1};
    for (int16_t o = 0; o < n; ++o) {
        const UnitRecord& r = gUnit[o];
        gRoster[o] = RosterEntryOf(o);
        const uint8_t bits = gRoster[o].bits;
        if (bits & kRosterUnmanned) {
            const bool carried = r.carriedBy >= 0;
            for (int f = 0; f < 2; ++f)
                if (!LeftOut(r.inUse == 1, r.status, carried, int16_t(f), gLoc[o].x)) {
                    ++unmanned[f];
                    last[f] = o;
                }
        }
    }
    for (int f = 0; f < 2; ++f) {
        gRosterUnmanned[f] = unmanned[f];
        gRosterLastUnmanned[f] = last[f];
    }
    gRosterValid = true;
    gRosterCount = n;
    ForgetTakingPart();
}

// ---- who takes part in a look-out of a refresh ----

// For each update flag, the slots an update leaves out, and for each side the enemies that take
// part, in slot order with what the first pass reads of them: taken from the roster and dropped
// with it, so that the first pass runs over the enemies alone without a branch per slot.
struct TakingPart {
    bool valid = false;
    int16_t count = 0;
    int16_t slot[kUnitSlots];
    // Enemies only: doubled coordinates, whether a demolition charge, and the few that need more
    // than the range: outside the hex tables, held by radar, or with a raise still to make.
    int16_t doubledX[kUnitSlots], doubledY[kUnitSlots];
    uint8_t notDemolition[kUnitSlots];
    // Whether sight that sees through smoke because radar holds flying targets does so for them.
    uint8_t sight[kUnitSlots];
    int16_t outsideCount = 0, flyingCount = 0, mayRaiseCount = 0;
    int16_t outside[kUnitSlots], flying[kUnitSlots], mayRaise[kUnitSlots];
};
enum : uint8_t { kEnemyFlying = 1 };
TakingPart gLeftOutSlots[2];     // by flag: the slots left out (only slot and count are used)
TakingPart gEnemiesTaking[2][2]; // by flag and the observer's side

void ForgetTakingPart() {
    for (int f = 0; f < 2; ++f) {
        gLeftOutSlots[f].valid = false;
        gEnemiesTaking[f][0].valid = gEnemiesTaking[f][1].valid = false;
    }
}

bool RosterLeftOut(const RosterEntry& e, int16_t flag) {
    return LeftOut(e.bits & kRosterInUse, e.status, e.bits & kRosterCarried, flag, e.x);
}

const TakingPart& LeftOutSlots(int16_t flag, int16_t n) {
    TakingPart& l = gLeftOutSlots[flag == kSightSkipRouted ? 0 : 1];
    if (l.valid) return l;
    l.count = 0;
    for (int16_t o = 0; o < n; ++o)
        if (RosterLeftOut(gRoster[o], flag)) l.slot[l.count++] = o;
    l.valid = true;
    return l;
}

// The roster's moved-last-turn bits only ever clear while it lives (the values only rise, hidden
// units are only revealed), so the list of enemies that may still raise only shrinks.
TakingPart& EnemiesTakingPart(int16_t flag, uint8_t side, int16_t n) {
    TakingPart& l = gEnemiesTaking[flag == kSightSkipRouted ? 0 : 1][side];
    if (l.valid) return l;
    l.count = l.outsideCount = l.flyingCount = l.mayRaiseCount = 0;
    for (int16_t o = 0; o < n; ++o) {
        const RosterEntry& e = gRoster[o];
        if (e.side == side || RosterLeftOut(e, flag)) continue;
        const int16_t i = l.count++;
        l.slot[i] = o;
        l.doubledX[i] = int16_t(2 * e.x + (e.y & 1));
        l.doubledY[i] = int16_t(2 * e.y);
        l.notDemolition[i] = (e.bits & kRosterDemolition) ? 0 : 1;
        l.sight[i] = (e.bits & kRosterFlying) ? kEnemyFlying : 0;
        if (!(e.bits & kRosterInTables)) l.outside[l.outsideCount++] = i;
        if ((e.bits & kRosterInUse) && (e.bits & kRosterFlying)) l.flying[l.flyingCount++] = i;
        if (e.bits & kRosterMayRaise) l.mayRaise[l.mayRaiseCount++] = i;
    }
    l.valid = true;
    return l;
}

void ForgetRemembered() {
    ForgetSightLines();
    gRosterValid = false;
}

// RangeInHexes of two hexes inside the hex tables, inline: the same doubled-coordinate rule.
inline int16_t RangeInTables(int x0, int y0, int x1, int y1) {
    const int dX = 2 * (x1 - x0) + (y1 & 1) - (y0 & 1), dY = 2 * (y1 - y0);
    const unsigned across = unsigned(dX < 0 ? -dX : dX), down = unsigned(dY < 0 ? -dY : dY);
    const unsigned r = down >> 1; // and across >= r where the second form is taken
    // Masked, not branched: which form applies follows no pattern from one unit to the next.
    const unsigned second = 0u - unsigned(2 * across >= down);
    return int16_t(r + (((across - r) >> 1) & second));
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
        // A look beyond sight fails whatever the spotting: only the values' writes are made.
        if (LookIsBeyondSight(c, reactor)) {
            RaiseAsSpottingWould(c, reactor);
            continue;
        }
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
    const bool standoff =
        kStandoffAircraft.Has(gUnit[unit].unitClass) && gStandoffAttack && gUnit[o].fireControl >= 100;
    // A look beyond sight sees nothing whatever the values; when the reaction it leads to declines at
    // once as well, only the values' writes are made.
    if (!standoff && !gMissileInFlight && LookIsBeyondSight(o, unit) && ReactionDeclinesAtOnce(o, unit)) {
        RaiseAsSpottingWould(o, unit);
        return 0;
    }
    if (!Spots(o, unit)) return 0;
    uint8_t seen = 0;
    int16_t r = SightRange(o, unit, VisionRange(o));
    if (standoff) r = kStandoffSightRange;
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

// The unit looks at the enemy o; whether it sees it. known: a look of the refresh, whose line may
// come from the memo.
uint8_t UnitLooksAtEnemy(int16_t unit, int16_t o, const KnownLook* known) {
    // A look beyond sight fails whatever the spotting: only the values' writes are made.
    if (!known && LookIsBeyondSight(unit, o)) {
        RaiseAsSpottingWould(unit, o);
        return 0;
    }
    if (!(known ? SpotsInRefresh(unit, o, known->facts) : Spots(unit, o))) return 0;
    const int16_t r = known ? SightRangeOfUnit(unit, o, *known) : SightRange(unit, o, VisionRange(unit));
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
// The look-out with the roster when no unit is to be destroyed and the unit's hex is inside the
// tables: first every slot's sighting entries are cleared and the enemies within sight listed, then
// they are looked at in slot order. Nothing a look reads is written by the first pass but the
// moved-last-turn values, which the looks raise to the same maximum before reading them.
int16_t gLooks[kUnitSlots], gLookEnemies[kUnitSlots], gLookRanges[kUnitSlots], gRanges[kUnitSlots],
    gToTrace[kUnitSlots];
int8_t gLookLines[kUnitSlots];
uint8_t gLookBeyond[kUnitSlots]; // the look sees through smoke
uint8_t gWithin[kUnitSlots + 8];
uint8_t gLeftOutEntries[kUnitSlots];
int8_t gKeptSays[2][2 * kMemoKeys + 2]; // KeptOutcomeFlat of each memo entry, for the look-out's budget

// What the spotting rules read of the observer, the same for every enemy it looks at.
struct ObserverFacts {
    bool beyondAll; // spots beyond the visibility whatever the target
    bool radar;     // and flying targets with its radar
    bool carried;   // its distances are its carrier's
    int16_t height;
    uint8_t smoke;
};

ObserverFacts ObserverFactsOf(int16_t unit) {
    const UnitRecord& r = gUnit[unit];
    return {r.vision >= 40, r.fireControl >= 100, r.carriedBy >= 0 && r.carriedBy < kUnitSlots,
            gRoster[unit].height, gRoster[unit].smoke};
}

// SpotFactsOf for the observer and an enemy that takes part (never carried), from the roster; range
// is the hex distance between their map objects, -1 when not worked out.
SpotFacts FactsOfPair(const ObserverFacts& of, int16_t unit, int16_t o, const RosterEntry& e, int16_t range) {
    const bool beyond = of.beyondAll || (of.radar && (e.bits & kRosterFlying));
    const int16_t distance = range >= 0 && !of.carried ? range : UnitDistance(unit, o);
    return {beyond, distance, (e.bits & kRosterInCover) != 0, of.height, e.height, of.smoke};
}

void LookOutInTwoPasses(int16_t unit, int16_t flag, const LookOut& look, int16_t n) {
    UnitRecord& ru = gUnit[unit];
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    // The unit's row is cleared for every slot that takes part, the column for every slot left out:
    // the row cleared whole with the left-out slots' entries put back, then the column (which
    // crosses the row at the unit's own entry).
    uint8_t* row = gLosList[unit];
    const TakingPart& leftOut = LeftOutSlots(flag, n);
    for (int i = 0; i < leftOut.count; ++i)
        gLeftOutEntries[i] = row[leftOut.slot[i]];
    std::memset(row, 0, size_t(n));
    for (int i = 0; i < leftOut.count; ++i)
        row[leftOut.slot[i]] = gLeftOutEntries[i];
    for (int i = 0; i < leftOut.count; ++i)
        gLosList[leftOut.slot[i]][unit] = 0;

    TakingPart& enemies = EnemiesTakingPart(flag, ru.side, n);
    // The ranges of all the enemies at once (RangeInHexes by the doubled-coordinate rule, as for
    // hexes inside the tables), then those that need more.
    const int uX = 2 * ux + (uy & 1), uY = 2 * uy;
    const int count = enemies.count;
    {
        // In 16 bits, eight enemies to a vector: doubled coordinates lie in 0..399, so every
        // value below does too, and twice the across distance within 800.
        const int16_t* __restrict doubledX = enemies.doubledX;
        const int16_t* __restrict doubledY = enemies.doubledY;
        int16_t* __restrict ranges = gRanges;
        const int16_t ox = int16_t(uX), oy = int16_t(uY);
        for (int i = 0; i < count; ++i) {
            const int16_t dX = int16_t(doubledX[i] - ox), dY = int16_t(doubledY[i] - oy);
            const int16_t across = int16_t(dX < 0 ? -dX : dX), down = int16_t(dY < 0 ? -dY : dY);
            const int16_t r = int16_t(down >> 1); // and across >= r where the second form is taken
            const int16_t second = int16_t(-int16_t(int16_t(2 * across) >= down));
            ranges[i] = int16_t(r + (int16_t(int16_t(across - r) >> 1) & second));
        }
    }
    for (int j = 0; j < enemies.outsideCount; ++j) {
        const int i = enemies.outside[j];
        const RosterEntry& e = gRoster[enemies.slot[i]];
        gRanges[i] = RangeInHexes(ux, uy, e.x, e.y);
    }
    if (look.radar)
        for (int j = 0; j < enemies.flyingCount; ++j)
            gRanges[enemies.flying[j]] = -1; // its radar holds the target whatever the range
    // Which enemies are within sight, a byte each; then the looks in slot order, taken from the set
    // bytes eight at a time, so that the enemies beyond sight cost no step of their own.
    int anyBeyond = 0;
    const int16_t vision = look.vision;
    for (int i = 0; i < count; ++i) {
        const int16_t range = gRanges[i];
        const int beyond = int(range > vision) & int(range != 0);
        gWithin[i] = uint8_t(1 - beyond);
        anyBeyond |= beyond & enemies.notDemolition[i];
    }
    std::memset(gWithin + count, 0, 8);
    const int16_t budget = VisionRangeCapped(unit);
    const ObserverFacts of = ObserverFactsOf(unit);
    // The lines of the looks within sight first, from the targets' own looks where those answer, the
    // rest traced and kept for them: nothing a look writes is read by a line. What each memo entry
    // in use says for the unit's budget, without and with see-through sight:
    const uint8_t* memo = gMemo[unit];
    const int entries = 2 * gMemoKeyCount + 2;
    for (int kept = 0; kept < entries; ++kept) {
        gKeptSays[0][kept] = int8_t(KeptOutcomeFlat(uint8_t(kept), budget, false));
        gKeptSays[1][kept] = int8_t(KeptOutcomeFlat(uint8_t(kept), budget, true));
    }
    // The unit's sight sees through smoke for every enemy, or for those its radar holds.
    const uint8_t beyondAll = of.beyondAll ? 1 : 0;
    const uint8_t beyondFor = of.radar ? kEnemyFlying : 0;
    int k = 0, toTrace = 0;
    for (int base = 0; base < count; base += 8) {
        uint64_t word;
        std::memcpy(&word, gWithin + base, sizeof word);
        while (word != 0) {
            const int i = base + (std::countr_zero(word) >> 3);
            const int16_t o = enemies.slot[i];
            const int16_t range = gRanges[i];
            const int beyond = beyondAll | int((enemies.sight[i] & beyondFor) != 0);
            const int within = int(range > 0);
            const int outcome = gKeptSays[beyond][memo[o]];
            gLooks[k] = o;
            gLookEnemies[k] = int16_t(i);
            gLookRanges[k] = range;
            gLookLines[k] = int8_t(within ? outcome : kLineUnknown);
            gLookBeyond[k] = uint8_t(beyond);
            gToTrace[toTrace] = int16_t(k);
            toTrace += within & int(outcome < 0);
            // Where the line is kept for the target: fetched ahead of the write, which falls in
            // another row of the memo for every target.
            __builtin_prefetch(&gMemo[o][unit], 1);
            ++k;
            word &= word - 1;
        }
    }
    // The concealment value a look beyond sight would have asked raises the target's moved-last-turn
    // value.
    int kept = 0;
    for (int j = 0; j < enemies.mayRaiseCount; ++j) {
        const int i = enemies.mayRaise[j];
        const int16_t o = enemies.slot[i];
        RosterEntry& e = gRoster[o];
        if (!(e.bits & kRosterMayRaise)) continue;
        const int16_t range = gRanges[i];
        if (range > vision && range != 0) {
            UnitRecord& t = gUnit[o];
            if (gLoc[o].hidden != 0 && t.movedForSighting < t.hexesMoved) t.movedForSighting = t.hexesMoved;
            e.bits = uint8_t((e.bits & ~kRosterMayRaise) | MayRaiseBit(o));
            if (!(e.bits & kRosterMayRaise)) continue;
        }
        enemies.mayRaise[kept++] = int16_t(i);
    }
    enemies.mayRaiseCount = int16_t(kept);
    // And the spotting value the observer's.
    if (anyBeyond && ru.movedForSighting < ru.hexesMoved && ru.status < kStatusRetreating)
        ru.movedForSighting = ru.hexesMoved;
    const bool observerMayRaise = ru.status < kStatusRetreating;
    if (toTrace > 0) {
        if (!gPlaneValid) BuildSightPlane();
        const MapObjectRecord& a = gLoc[unit];
        int key[2] = {-1, -1}; // by the flag
        for (int j = 0; j < toTrace; ++j) {
            const int i = gToTrace[j];
            const int16_t o = gLooks[i];
            const int16_t h2 = gRoster[o].height;
            const bool seeThrough = gLookBeyond[i] != 0;
            const bool holds =
                TraceBothWaysOnPlane(a.x, a.y, gLoc[o].x, gLoc[o].y, of.height, h2, budget, seeThrough) >= 0;
            gLookLines[i] = holds ? kLineHolds : kLineBlocked;
            // A target before the unit has had its look-out in a refresh in slot order: only those
            // after it are kept for (any other order keeps fewer lines, with the same results).
            if (!gMemoLive || o < unit) continue;
            int& key1 = key[seeThrough ? 1 : 0];
            if (key1 < 0) key1 = MemoKeyOf(budget, seeThrough);
            if (key1 != 0) {
                gMemo[o][unit] = uint8_t(key1 << 1 | (holds ? 1 : 0));
                gMemoDirty = true;
            }
        }
    }
    // The looks in slot order. A blocked line sees nothing whatever the spotting: only the
    // concealment and spotting values' raises of both units are made (the values are worked out only
    // for a line that holds), and its sighting entry stays as cleared. The target's raise is due only
    // while its roster bit is set and leaves nothing more to raise; the unit's, never for a
    // demolition charge, is made once after the looks: each look whose values are worked out raises
    // the unit's value itself before it reads it, so none reads it otherwise.
    int raiseForBlocked = 0;
    for (int i = 0; i < k; ++i) {
        const int16_t o = gLooks[i];
        RosterEntry& e = gRoster[o];
        const int8_t line = gLookLines[i];
        if (line == kLineBlocked) {
            if (e.bits & kRosterMayRaise) {
                UnitRecord& t = gUnit[o];
                if (gLoc[o].hidden != 0 && t.movedForSighting < t.hexesMoved)
                    t.movedForSighting = t.hexesMoved;
                e.bits = uint8_t(e.bits & ~kRosterMayRaise);
            }
            raiseForBlocked |= enemies.notDemolition[gLookEnemies[i]];
            continue;
        }
        const int16_t range = gLookRanges[i];
        const KnownLook known{
            range, of.height, e.height, look.vision, budget, line, FactsOfPair(of, unit, o, e, range)};
        gLosList[unit][o] = UnitLooksAtEnemy(unit, o, &known);
        // A cleared bit stays clear (see EnemiesTakingPart).
        if (e.bits & kRosterMayRaise) e.bits = uint8_t((e.bits & ~kRosterMayRaise) | MayRaiseBit(o));
    }
    if (raiseForBlocked && observerMayRaise && ru.movedForSighting < ru.hexesMoved)
        ru.movedForSighting = ru.hexesMoved;
}

void LookOutWithRoster(int16_t unit, int16_t flag, const LookOut& look) {
    const int16_t n = UnitsToScan();
    if (!gRosterValid || gRosterCount != n) BuildRoster(n);
    // The enemies of the two sides are listed; a unit of any other side takes the slot-by-slot loop.
    if (gRosterUnmanned[flag == kSightSkipRouted ? 0 : 1] == 0 && IsInHexTables(gLoc[unit].x, gLoc[unit].y) &&
        gUnit[unit].side < 2) {
        LookOutInTwoPasses(unit, flag, look, n);
        return;
    }
    UnitRecord& ru = gUnit[unit];
    const uint8_t side = ru.side;
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    bool observerMayRaise = ru.movedForSighting < ru.hexesMoved && ru.status < kStatusRetreating;
    const bool unitInTables = IsInHexTables(ux, uy);
    const int16_t budget = VisionRangeCapped(unit);
    ObserverFacts of = ObserverFactsOf(unit);
    // After a loss the unit's own roster entry is worked out afresh at once, the others slot by
    // slot as the loop reaches them (no look changes what an entry holds but the moved-last-turn
    // bit, which only ever clears), and the roster is built whole at the next look-out; until the
    // last unit to be destroyed is met the lines are traced on the hex records.
    const int16_t lastUnmanned = gRosterLastUnmanned[flag == kSightSkipRouted ? 0 : 1];
    bool lost = false;
    for (int16_t o = 0; o < n; ++o) {
        gTraceOnRecords = o < lastUnmanned;
        if (lost) gRoster[o] = RosterEntryOf(o);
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
            lost = true;
            gRoster[unit] = RosterEntryOf(unit);
            of = ObserverFactsOf(unit);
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
        int16_t range = -1;
        if (!beyond && !radarHolds) {
            range = unitInTables && (e.bits & kRosterInTables) ? RangeInTables(ux, uy, e.x, e.y)
                                                               : RangeInHexes(ux, uy, e.x, e.y);
            beyond = range != 0 && range > look.vision;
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
                if (gLoc[o].hidden != 0 && t.movedForSighting < t.hexesMoved)
                    t.movedForSighting = t.hexesMoved;
                e.bits = uint8_t((e.bits & ~kRosterMayRaise) | MayRaiseBit(o));
            }
            if (observerMayRaise) {
                ru.movedForSighting = ru.hexesMoved;
                observerMayRaise = false;
            }
            gLosList[unit][o] = 0;
            continue;
        }
        const KnownLook known{range,
                              of.height,
                              e.height,
                              look.vision,
                              budget,
                              kLineUnknown,
                              FactsOfPair(of, unit, o, e, range)};
        gLosList[unit][o] = UnitLooksAtEnemy(unit, o, &known);
        e.bits = uint8_t((e.bits & ~kRosterMayRaise) | MayRaiseBit(o));
        observerMayRaise = ru.movedForSighting < ru.hexesMoved && ru.status < kStatusRetreating;
    }
    gTraceOnRecords = false;
}

} // namespace

SightLineMemo::SightLineMemo() {
    gMemoLive = true;
    ClearMemo();
    gMemoDirty = false;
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
            if (unitLooks) gLosList[unit][o] = enemy ? UnitLooksAtEnemy(unit, o, nullptr) : 0;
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
