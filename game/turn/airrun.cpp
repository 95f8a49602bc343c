/*
 * Moves one aircraft over the hex map and holds the rules its runs have in common. An AirFlight
 * carries the position, heading, altitude and step count: PlaceAtEntry sets the start, Step
 * advances while Flying holds, TurnToExit points the aircraft outward, and EndAtBase or Crash
 * settles what becomes of it. EntryHeading has to run before ExitHeading, because for a computer
 * side it picks the exit too. The free functions choose entry and exit, launch a side's
 * transports, take air units and their loads off the map, and fill the aircraft's row of gLosList.
 */
#include "game/turn/air.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/combat/messages.h"
#include "game/combat/unitstate.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/shots.h"
#include "game/map/viewstate.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/airflight.h"
#include "game/turn/offmap.h"
#include "game/turn/turnmessages.h"

// Turns the eight entry and exit zones into the six hex directions, so two pairs coincide: zones 3
// and 4 both give 1, zones 0 and 7 both give 4.
const int16_t AirZoneDirection[8] = {4, 5, 0, 1, 1, 2, 3, 4};

namespace {
constexpr uint16_t kSmokeTrailShape = 1480;
constexpr int16_t kCrashExplosion = 1526;
constexpr int kPassengerLinks = 12;
} // namespace

int16_t AirDamageCapacity(int16_t unit) {
    return gUnit[unit].armour[kHitHullFront][kAmmoHE];
}

int16_t EngineSound(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    if (u.speed < 9) return 7;
    return u.size >= 5 ? 201 : 84;
}

int16_t SpeedBand(int16_t speed) {
    return speed <= 20 ? 1 : speed <= 89 ? 2 : 3;
}

AirFlight::AirFlight(int16_t aircraft, int16_t preferredDelay) : unit(aircraft), delay_(gPref.PREF_DELAY, preferredDelay) {
    // A straight flight crosses the map in fewer steps than this; the turns of a run add at most a
    // few circuits.
    cap_ = int16_t(std::min<int32_t>(30000, 8 * (gMaxX + gMaxY) + 400));
    gTextBackground = 0;
}

// Happens on every way out of a run, so the cursor is shown again and the order cleared even after
// a crash or an early return.
AirFlight::~AirFlight() {
    gCursorHidden = 0;
    gUnit[unit].fireOrder = kOrderNone;
}

void ClampAirTarget(int16_t unit) {
    UnitRecord& u = gUnit[unit];
    // One coordinate off the map is enough to clamp both. On a 40 wide map column 200 becomes 38,
    // while a target at column 0 stays there if its row is on the map.
    if (u.targetX >= gMaxX || u.targetY >= gMaxY) {
        u.targetX = uint8_t(std::clamp<int32_t>(u.targetX, 1, std::max<int32_t>(1, gMaxX - 2)));
        u.targetY = uint8_t(std::clamp<int32_t>(u.targetY, 1, std::max<int32_t>(1, gMaxY - 2)));
    }
}

bool AirFlight::Flying() const {
    // The outer ring already ends the flight: on a 40 wide map columns 1 to 38 keep it going. The
    // cap stops a run that would circle forever.
    return !ended && steps < cap_ && x > 0 && x < gMaxX - 1 && y > 0 && y < gMaxY - 1;
}

bool AirFlight::DamagedToCapacity() const {
    return gUnit[unit].damage >= AirDamageCapacity(unit);
}

int16_t AirFlight::EntryHeading() {
    UnitRecord& u = gUnit[unit];
    if (u.airEntry > 7 || u.airExit > 7) {
        u.airEntry = 1;
        u.airExit = 4;
    }
    // For a computer side the stored values are hex directions from 0 to 5, not zones, so they
    // bypass the table. ExitHeading makes the same test and relies on the exit chosen here.
    if (u.side < 2 && gComputerPlayer[u.side]) {
        ChooseAirEntryExit(unit);
        return int16_t(u.airEntry % 6);
    }
    return AirZoneDirection[u.airEntry];
}

int16_t AirFlight::ExitHeading() {
    const UnitRecord& u = gUnit[unit];
    if (u.side < 2 && gComputerPlayer[u.side]) return int16_t(u.airExit % 6);
    return AirZoneDirection[std::min<int>(u.airExit, 7)];
}

// Walks outward from the target point along the entry heading until the border margin or maxSteps
// stops it; 0 means no step limit. From column 80 heading east, 60 steps give column 140. The
// caller sets tx and ty beforehand.
void AirFlight::PlaceAtEntry(int16_t maxSteps, int16_t margin, bool inclusive) {
    const int16_t h = EntryHeading();
    int16_t ex = tx, ey = ty;
    auto nearEdge = [&](int16_t a, int16_t b) {
        return inclusive ? (a <= margin || a >= gMaxX - margin || b <= margin || b >= gMaxY - margin)
                         : (a < margin + 1 || a >= gMaxX - margin || b < margin + 1 || b >= gMaxY - margin);
    };
    // At least one step, so a target point next to the border puts the entry on the outer ring.
    for (int32_t n = 0; maxSteps == 0 || n < maxSteps; ++n) {
        HexStep(h, 1, ex, ey, ex, ey);
        if (nearEdge(ex, ey) || ex < 0 || ey < 0 || ex >= gMaxX || ey >= gMaxY) break;
    }
    x = ex;
    y = ey;
    heading = HexDirection(ex, ey, tx, ty);
    // Without a usable direction back to the target, the aircraft flies the reverse of the outward
    // walk.
    if (heading < 0 || heading > 5) heading = WrapDirection(int16_t(h + 3));
    UnitRecord& u = gUnit[unit];
    gLoc[unit].direction0 = heading;
    u.hullBearing = uint16_t(HexBearing(ex, ey, tx, ty));
    gCursorHidden = 1;
    if (IsOnMap(ex, ey)) PlaceObject(unit, ex, ey);
    gLoc[unit].hidden = 0;
    gCursorX = ex;
    gCursorY = ey;
}

void AirFlight::Step() {
    gLoc[unit].direction0 = heading;
    HexStep(heading, 1, x, y, x, y);
    ++steps;
    ++sinceSighting;
    if (IsOnMap(x, y)) {
        PlaceObject(unit, x, y);
        KeepSetting<int16_t> moving(gCurrentPlayer, viewSide);
        KeepHexInView(x, y);
    }
    gUnit[unit].altitude = altitude;
    gLoc[unit].height = altitude;
}

void AirFlight::Centre() {
    if (!IsOnMap(x, y)) return;
    CentreViewOnHex(x, y, true, viewSide);
    gCursorX = x;
    gCursorY = y;
    DrawOverviewMap(viewSide, true);
}

void AirFlight::GroundFire(int32_t interval, bool requireBelowCapacity) {
    const UnitRecord& u = gUnit[unit];
    // The comparison is strict: after a reset to 0, an interval of 3 allows the next update on the
    // fourth step.
    if (sinceSighting > interval && u.status < kStatusDestroyed && (!requireBelowCapacity || !DamagedToCapacity())) {
        UpdateUnitSighting(unit, 1, 0);
        sinceSighting = 0;
    }
}

void AirFlight::GoDown(bool waitFirst, bool aimUnreachable) {
    UnitRecord& u = gUnit[unit];
    goingDown = true;
    // EndAtBase tests for this status, so an aircraft that leaves the map while going down counts
    // as destroyed, not as finished.
    u.status = kStatusRetreating;
    gLoc[unit].shape1 = kSmokeTrailShape;
    gLoc[unit].direction1 = gLoc[unit].direction0;
    u.turretBearing = u.hullBearing;
    gLoc[unit].hidden = 0;
    gCursorX = x;
    gCursorY = y;
    if (IsOnMap(x, y)) {
        PlaceObject(unit, x, y);
        KeepSetting<int16_t> moving(gCurrentPlayer, viewSide);
        KeepHexInView(x, y);
    }
    if (waitFirst) Delay(40);
    PlayCombatSound(5);
    SupportBarOpen(kAnnounceInk);
    PrintAt(12, 4, "%.15s GOING DOWN ***", u.name);
    ShowMessageBar();
    CloseMessageBar();
    u.fireOrder = kOrderNone;
    if (aimUnreachable) {
        u.targetX = 0;
        // No hex on the map has this column, so the falling aircraft never arrives at its target
        // point.
        tx = int16_t(gMaxX + 1);
    }
}

void AirFlight::Crash(uint32_t afterBlast, uint32_t afterCursor) {
    UnitRecord& u = gUnit[unit];
    crashed = true;
    ended = true;
    const int16_t cx = x, cy = y;
    gShotSound = 0;
    AnimateShot(cx, cy, cx, cy, true, kCrashExplosion, -1);
    RemoveObject(unit);
    u.damage = u.cost;
    DestroyUnit(unit, 1, -1);
    ApplyBlastToHex(cx, cy, 999, 1);
    if (afterBlast) Delay(afterBlast);
    gShotSound = 47;
    AnimateShot(cx, cy, cx, cy, true, kCrashExplosion, -1);
    gCursorX = cx;
    gCursorY = cy;
    KeepCursorInView();
    Delay(afterCursor);
    PlayCombatSound(4);
    MessagePause();
}

void AirFlight::TurnToExit() {
    heading = ExitHeading();
    int16_t nx, ny;
    HexStep(heading, 1, x, y, nx, ny);
    const int16_t b = HexBearing(x, y, nx, ny);
    gUnit[unit].hullBearing = uint16_t(b);
    gUnit[unit].turretBearing = uint16_t(b);
}

void AirFlight::EndAtBase() {
    UnitRecord& u = gUnit[unit];
    RemoveObject(unit);
    // A retreating aircraft does not get home: it is lost with its crew.
    if (u.status == kStatusRetreating) {
        u.status = kStatusDestroyed;
        u.men = 0;
    } else if (u.status < kStatusDestroyed) {
        u.finished = 1;
    }
    u.targetX = 0;
    u.fireOrder = kOrderNone;
}

void ResetSightingAndAirUnits() {
    for (auto& row : gLosList) std::fill(std::begin(row), std::end(row), uint8_t(0));
    for (int16_t u = 0; u < UnitsToScan(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse == 1) gLoc[u].hidden = 1;
        const uint8_t c = r.unitClass;
        if (r.flying && !r.finished && (c == 60 || c == 50 || c == 61 || c == 47)) {
            r.indirectFire = 1;
            RemoveObject(u);
            r.offMap = 1;
            r.finished = 1;
            gLoc[u].hidden = 1;
            r.dugIn = 0;
            MarkPassengersOffMap(u);
        }
    }
}

void MarkPassengersOffMap(int16_t carrier) {
    if (!IsTableUnit(carrier)) return;
    int16_t p = gUnit[carrier].firstPassenger;
    // The load is a chain through firstPassenger. The count ends a chain that loops on itself
    // after 13 links, and a link back to the carrier ends it at once.
    for (int links = 0; links <= kPassengerLinks && IsTableUnit(p) && p != carrier; ++links) {
        gUnit[p].finished = 1;
        gUnit[p].dugIn = 0;
        p = gUnit[p].firstPassenger;
    }
}

void ChooseAirEntryExit(int16_t unit) {
    if (!IsTableUnit(unit)) return;
    UnitRecord& u = gUnit[unit];
    if (u.moveClass != kMoveAir) return;
    const int16_t y = u.targetY;
    const bool top = y < 15, bottom = y > gMaxY - 15;
    const int16_t d = BestApproachDirection(unit);
    if (d >= 0 && d <= 5) {
        static const int8_t kExit[6] = {3, 5, 4, 0, 2, 1};
        int16_t exit = kExit[d];
        // From the middle rows entries 0 and 3 leave on the opposite side. Near the top or bottom
        // edge, within about 15 rows, the exit bends to another direction instead.
        if (d == 0) exit = top ? 4 : bottom ? 2 : 3;
        if (d == 3) exit = top ? 5 : bottom ? 1 : 0;
        u.airEntry = uint8_t(d);
        u.airExit = uint8_t(exit);
        return;
    }
    const uint8_t side = u.side < 2 ? u.side : 0;
    if (gScenario.mapSide[side] == 0) {
        u.airEntry = 2;
        u.airExit = 4;
        // The draw is made even when the edge rule below replaces both values, so the fallback
        // uses one random number either way.
        if (RandomBelow(1000) < 500) u.airEntry = 4, u.airExit = 2;
        if (top || bottom) {
            u.airEntry = 3;
            u.airExit = 1;
            // The exit changes later than the edge rule starts: row 12 keeps 1, row 10 gets 5.
            if (y < 11) u.airExit = 5;
        }
    } else {
        u.airEntry = 1;
        u.airExit = 5;
        if (RandomBelow(1000) < 500) u.airEntry = 5, u.airExit = 1;
        if (top || bottom) {
            u.airEntry = 0;
            u.airExit = 2;
            if (y < 11) u.airExit = 4;
        }
    }
}

void LaunchAirTransportRuns(int16_t side) {
    gUnitFired = 0;
    ApplyScreenSize();
    FillSupportScreenBlack();
    for (int16_t unit = 0; unit < UnitsToScan(); ++unit) {
        UnitRecord& u = gUnit[unit];
        const uint8_t c = u.unitClass;
        if (u.inUse != 1 || u.side != side || !(c == 47 || c == 60 || c == 61) || u.fireOrder != kOrderBombard ||
            u.missionTimer >= 6)
            continue;
        u.missionTimer = 0;
        // On turn 0 the first due transport is put off and the whole launch ends, so the
        // transports after it keep their timers.
        if (gScenario.turn == 0) {
            u.missionTimer = 6;
            return;
        }
        KeepSetting<uint8_t> active(gAirRunActive, 1);
        if (c == 47)
            FlyToLandingZone(unit);
        else
            FlyParaDrop(unit);
    }
}

void AircraftForwardSighting(int16_t aircraft) {
    if (aircraft < 0 || aircraft >= gUnitCount || !IsTableUnit(aircraft)) return;
    const UnitRecord& a = gUnit[aircraft];
    for (int16_t u = 0; u < UnitsToScan(); ++u) {
        gLosList[aircraft][u] = 0;
        if (u == aircraft || gUnit[u].inUse != 1 || gLoc[u].hidden != 0) continue;
        const MapObjectRecord &ao = gLoc[aircraft], &uo = gLoc[u];
        if (HexDistance(ao.x, ao.y, uo.x, uo.y) >= 15) continue;
        if (TraceSightLineBothWays(ao.x, ao.y, uo.x, uo.y, UnitHeight(aircraft), UnitHeight(u), 30,
                                   CanSpotBeyondVisibility(aircraft, u)) < 0)
            continue;
        // Only what lies ahead is marked: the bearing must be within 11 of the hull's.
        if (AngleDifference(HexBearing(ao.x, ao.y, uo.x, uo.y), int16_t(a.hullBearing)) < 11) gLosList[aircraft][u] = 1;
    }
}
