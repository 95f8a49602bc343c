/*
 * Flies a glider from its entry point to its landing zone and settles how it comes down. The
 * flight may scatter the zone, then steps the glider on under ground fire until it arrives,
 * crashes or gives up. On arrival the hazard of the hex, built from visibility, terrain, obstacles
 * and damage, is set against a roll to choose a crash, a heavy landing or a good one. The run's
 * position and end flags live in the AirFlight object, while results go into the shared unit and
 * map object tables.
 */
#include "game/combat/shots.h"
#include "game/forces/transport.h"
#include "game/shell/arith.h"
#include "game/turn/airruncommon.h"
#include "game/turn/engineers.h"

namespace {

constexpr uint16_t kGliderWreckShape = 1483;

int16_t CappedExperience(const UnitRecord& u) {
    return std::min<int16_t>(u.experience, 95);
}

// Half the crew's experience, at most 95: an experience of 100 succeeds on draws below 50.
int16_t HalfExperience(const UnitRecord& u) {
    return std::min<int16_t>(u.experience / 2, 95);
}

} // namespace

// The count comes from direction1 of the marker on the hex: 3 teeth give 40 + 45 = 85. A hex set
// in gDragon but without a marker still gives 40.
int32_t DragonsTeethHazard(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y) || gDragon[HexIndex(x, y)] != 1) return 0;
    int32_t teeth = 0;
    for (int i = kObjDragonFirst; i < kObjDragonFirst + kObjDragonCount; ++i)
        if (gLoc[i].x == x && gLoc[i].y == y) {
            teeth = gLoc[i].direction1;
            break;
        }
    return 40 + 15 * teeth;
}

// The sum is not capped at 100, because the landing looks at how far the roll falls short of it.
int32_t GliderHazard(int16_t glider, int16_t x, int16_t y) {
    const int32_t vis = gScenario.visibility;
    int32_t h = 5;
    if (vis < 6) h += 15;
    if (vis < 10) h += 5;
    if (vis < 25) h += 5;
    const HexRecord* hex = HexAt(x, y);
    const uint32_t fl = hex ? hex->flags : 0;
    // Water replaces the sum so far, so it has to come before the other terrain, which still adds
    // to it.
    if (fl & kHexWater) h = 95;
    if (fl & kHexTrench) h += 15;
    if (fl & (kHexRough | kHexSwamp)) h += 25;
    if (fl & kHexHedgerow) h += 25;
    if (fl & kHexStoneBridge) h += 30;
    if (fl & (kHexWoodBridge | kHexStream)) h += 50;
    if (fl & (kHexImpassable | kHexTrees)) h += 70;
    if (fl & (kHexBuilding | kHexWoodenBuilding)) h += 70;
    // Scales only what has been gathered so far; teeth, wire and damage follow at full value.
    // Trees on a slope at visibility 12 give (10 + 70) x 1.5 = 120, and a damage of 2 makes it
    // 140.
    if (fl & kHexSlope) h = MulFactor(h, 1.5);
    h += DragonsTeethHazard(x, y);
    if (IsInHexTables(x, y) && gWire[HexIndex(x, y)] == 1) h += 60;
    h += 10 * gUnit[glider].damage;
    return h;
}

// Makes a fresh draw on each call, so call it once per landing. A crew of experience 80 has 40
// chances in 100 to bring a hazard of 80 down to 60.
int32_t GliderLandingHazard(int16_t glider, int16_t x, int16_t y) {
    int32_t h = GliderHazard(glider, x, y);
    if (RandomBelow(100) < HalfExperience(gUnit[glider])) h = MulFactor(h, 0.75);
    return h;
}

void FlyToLandingZone(int16_t glider) {
    if (!IsTableUnit(glider)) return;
    UnitRecord& u = gUnit[glider];
    AirFlight f(glider, 3);
    SetUnitIconShapes(int16_t(u.side), glider);
    // A computer side's glider is watched from its opponent's view.
    f.viewSide = u.side < 2 && gComputerPlayer[u.side] ? int16_t(1 - u.side) : int16_t(u.side);
    u.fireOrder = kOrderAreaFire;
    u.status = kStatusReady;
    u.finished = 0;
    u.missionTimer = 0;
    gLoc[glider].owner = u.side;
    gStandoffAttack = 0;
    // A zone stored beyond the map is not pulled to its edge: the entry then lies beyond the outer
    // ring and the approach is never started, as for a zone scattered off the map.

    const int32_t vis = gScenario.visibility;
    f.tx = u.targetX;
    f.ty = u.targetY;
    if (RandomOneTo(int16_t(2 * vis + 20)) < CappedExperience(u)) {
        const int16_t n = vis < 10 ? 15 : vis < 20 ? 10 : 5;
        // The difference of two draws favours small shifts: at visibility 12 each axis moves by -9
        // to 9.
        const int16_t xPlus = RandomBelow(n), xMinus = RandomBelow(n);
        const int16_t yPlus = RandomBelow(n), yMinus = RandomBelow(n);
        f.tx = int16_t(f.tx + xPlus - xMinus);
        f.ty = int16_t(f.ty + yPlus - yMinus);
    }
    u.movesUsed = 4;
    u.hexesMoved = 4;
    f.altitude = 500;
    u.altitude = 500;
    gLoc[glider].height = 500;
    f.PlaceAtEntry(60, 2, false);
    u.flying = 1;

    // An entry on the outermost ring or beyond never starts its approach: the run is aborted, the
    // glider taken off the map and its mission cleared.
    if (!f.Flying()) {
        RemoveObject(glider);
        u.finished = 1;
        u.targetX = 0;
        u.fireOrder = kOrderNone;
        return;
    }
    ClearSupportScreen();
    DrawOverviewMap(f.viewSide, false);
    CentreViewOnHex(f.x, f.y, false, f.viewSide);
    SupportBarOpen(kAnnounceInk);
    PrintAt(18, 4, "%.15s on finals for LZ %d:%d", u.name, int(f.tx), int(f.ty));
    RefreshScreen();
    PlayCombatSound(83);
    f.altitude = 100;

    const int32_t interval = u.speed <= 20 ? u.speed : SpeedBand(u.speed);
    while (f.Flying()) {
        f.Step();
        if (f.steps % 8 == 0) {
            f.Centre();
            // This descent stops at 1, so by itself it never meets the crash test below.
            if (f.altitude > 1) --f.altitude;
        }
        if (f.steps % 48 == 0) PlayCombatSound(83);
        Delay(30);
        f.GroundFire(interval, false);
        if (f.DamagedToCapacity() && !f.goingDown) f.GoDown(false, false);
        u.fireOrder = kOrderNone;
        gLoc[glider].hidden = 0;
        AircraftForwardSighting(glider);
        // A glider damaged to capacity loses 8 more height on each pass, and the break leaves
        // before a landing is rolled.
        if (f.DamagedToCapacity()) {
            f.altitude = int16_t(f.altitude - 8);
            if (f.altitude < 1 && !f.crashed) {
                f.Crash(0, 180);
                break;
            }
        }
        if (!f.AtTarget()) continue;

        // Keeps the clean-up after the loop from treating this run as aborted.
        f.ended = true;
        const int32_t h = GliderLandingHazard(glider, f.x, f.y);
        const int16_t roll = RandomOneTo(100);
        const bool water = (UnitHexFlags(glider) & kHexWater) != 0;
        // With a hazard of 60, a roll up to 35 crashes, 36 to 59 lands heavily and 60 or more
        // lands well. From 125 upwards every roll crashes.
        const bool crash = water || f.goingDown || (roll < h && h - roll >= 25);
        const bool heavy = !crash && roll < h;
        gLoc[glider].height = 0;
        f.Centre();
        if (crash) {
            SupportBarOpen(kAnnounceInk);
            PrintAt(12, 4, "%.15s crash lands!", u.name);
            ShowMessageBar();
            CloseMessageBar();
            gShotSound = 0;
            Delay(100);
            AnimateShot(f.x, f.y, f.x, f.y, true, 1500, -1);
            // The draw comes before the water test, so a crash in water uses it up too.
            if (RandomBelow(100) < HalfExperience(u) && !water)
                UnloadCarrier(glider, true, int16_t(RandomBelow(15) + 30), 10, -1);
            PlaceUnitMarker(glider, kGliderWreckShape, 0);
            u.damage = u.cost;
            DestroyUnit(glider, 1, -1);
            if (!water)
                PlayCombatSound(4);
            else
                RemoveObject(glider);
            Delay(500);
            MessagePause();
        } else {
            SupportBarOpen(kAnnounceInk);
            TriggerDemolition(f.x, f.y, glider);
            // Draws of 52 to 99 pass, 48 in 100; a hex without mines makes no draw.
            if (IsInHexTables(f.x, f.y) && gMine[HexIndex(f.x, f.y)] == 1 && RandomBelow(100) > 51)
                EnterMinefield(f.x, f.y, glider);
            if (heavy) {
                PlaceUnitMarker(glider, kGliderWreckShape, 0);
                PrintAt(12, 4, "%.15s makes a heavy landing!", u.name);
            } else {
                PrintAt(12, 4, "%.15s lands OK", u.name);
            }
            ShowMessageBar();
            CloseMessageBar();
            u.status = kStatusReady;
            Delay(240);
        }
        Delay(500);
        if (!crash) {
            if (heavy)
                UnloadCarrier(glider, true, int16_t(RandomBelow(15) + 15), 8, -1);
            else
                UnloadCarrier(glider, true, 0, 2, 0);
            f.Centre();
        }
        if (u.status < kStatusDestroyed) {
            u.status = kStatusAbandoned;
            // The men must be booked as lost before they are set to 0.
            AddMenLost(u, u.men);
            u.men = 0;
            u.damage = uint16_t(AirDamageCapacity(glider));
            u.flying = 0;
            u.speed = 0;
            Delay(500);
        }
    }
    // A glider that never reached its zone (an entry at the map's edge, a zone it cannot meet) is an
    // aborted run: off the map, its mission cleared.
    if (!f.ended && !f.crashed) {
        RemoveObject(glider);
        u.finished = 1;
        u.flying = 1;
    }
    // Reached after a landing, a crash or an aborted approach; the early return above clears the
    // mission itself.
    u.targetX = 0;
    u.fireOrder = kOrderNone;
}
