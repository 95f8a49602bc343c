/*
 * Flies one aircraft round a hexagon about its target and fires inwards at the corners. A unit
 * near the ordered hex may be drawn as the centre, otherwise the ordered hex serves. The loop then
 * steps the flight, takes ground fire and shoots on arrival at a corner, until damage, lack of
 * ammunition or the last corner sends the aircraft home.
 */
#include "game/turn/airruncommon.h"

void StrafingRun(int16_t aircraft) {
    if (!IsTableUnit(aircraft)) return;
    UnitRecord& u = gUnit[aircraft];
    AirFlight f(aircraft, 3);
    SetUnitIconShapes(int16_t(u.side), aircraft);
    f.viewSide = u.side == gCompSide ? int16_t(1 - (u.side & 1)) : int16_t(u.side);
    u.fireOrder = kOrderAreaFire;
    u.status = kStatusReady;
    u.finished = 0;
    u.missionTimer = 0;
    u.stabiliser = 10;
    gLoc[aircraft].owner = u.side;
    gStandoffAttack = 0;
    ClampAirTarget(int16_t(&u - gUnit));
    // Faster aircraft wait less between steps, but at least 15: speed 30 waits 30, speed 50 waits
    // 15.
    const uint32_t stepDelay = uint32_t(std::max(60 - u.speed, 15));

    int16_t cx = u.targetX, cy = u.targetY;
    int16_t target = -1;
    for (int16_t t = 0; t < UnitsToScan(); ++t) {
        const UnitRecord& r = gUnit[t];
        if (r.inUse != 1 || r.offMap || r.status >= kStatusAbandoned) continue;
        const int16_t d = HexDistance(gLoc[t].x, gLoc[t].y, u.targetX, u.targetY);
        // The limit is drawn afresh for each unit from 6 to 9, so a unit within 5 hexes passes and
        // one at 9 or more does not.
        if (d >= RandomBelow(4) + 6) continue;
        if (r.side == u.side && !(RandomOneTo(100) <= 30)) continue;
        if (gLoc[t].hidden == 1 && RandomBelow(99) > 25) continue;
        // Six draws in ten accept the unit, and a later acceptance replaces an earlier one, so the
        // scan must run to its end.
        if (RandomBelow(10) > 3) target = t;
    }
    if (target >= 0) {
        gLoc[target].hidden = 0;
        u.fireOrder = uint16_t(target);
        cx = gLoc[target].x;
        cy = gLoc[target].y;
    }
    // The first corner lies 5 hexes from the centre in direction 2. Turning to heading 4 there,
    // then one direction further at each corner, with legs of 5, keeps the path on a ring round
    // the centre.
    HexStep(2, 5, cx, cy, f.tx, f.ty);
    u.movesUsed = 4;
    u.hexesMoved = 4;
    f.altitude = 120;
    u.altitude = 120;
    gLoc[aircraft].height = 120;
    f.PlaceAtEntry(60, 2, false);
    ClearSupportScreen();
    DrawOverviewMap(f.viewSide, false);
    if (IsOnMap(f.x, f.y)) CentreViewOnHex(f.x, f.y, false, f.viewSide);
    SupportBarOpen(kAnnounceInk);
    PrintAt(18, 4, "%.15s performing run", u.name);
    ShowMessageBar();
    if (target >= 0) {
        Delay(1000);
        SupportBarOpen(kAnnounceInk);
        PrintAt(16, 16, "targeting %.15s", gUnit[target].name);
        ShowMessageBar();
    }
    CloseMessageBar();
    PlayCombatSound(202);

    int16_t corners = 0;
    bool damaged = false, announced = false;
    while (f.Flying()) {
        f.Step();
        if (u.damage > 0) damaged = true;
        if (f.steps % 8 == 0) {
            f.Centre();
            if (f.steps % 32 == 0 && !damaged) PlayCombatSound(202);
        }
        Delay(stepDelay);
        f.GroundFire(u.speed, false);
        if (f.DamagedToCapacity() && !f.goingDown) {
            f.GoDown(false, true);
            // Dropping the target makes the fire order below fall back to none, while damaged
            // stops further shots.
            target = -1;
            damaged = true;
        }
        AircraftForwardSighting(aircraft);
        u.fireOrder = target >= 0 ? uint16_t(target) : kOrderNone;
        gLoc[aircraft].hidden = 0;
        if (damaged && !announced) {
            announced = true;
            SupportBarOpen(kAnnounceInk);
            PrintAt(18, 4, "%.15s returns to base!", u.name);
            ShowMessageBar();
            CloseMessageBar();
            Delay(1000);
            f.TurnToExit();
        }
        if (f.AtTarget() && !damaged) {
            if (corners < 7) {
                f.heading = corners == 0 ? int16_t(4) : int16_t((f.heading + 1) % 6);
                ++corners;
                HexStep(f.heading, 5, f.x, f.y, f.tx, f.ty);
                int16_t nx, ny;
                HexStep(f.heading, 1, f.x, f.y, nx, ny);
                u.hullBearing = u.turretBearing = uint16_t(HexBearing(f.x, f.y, nx, ny));
                u.fireOrder = kOrderAreaFire;
                u.targetX = uint8_t(cx);
                u.targetY = uint8_t(cy);
                // Draws of 81 to 98, 18 in 99, move the aim to a hex next to the centre. The clamp
                // keeps a step over the map's edge from wrapping in the byte fields.
                if (RandomBelow(99) > 80) {
                    int16_t nx2, ny2;
                    HexStep(RandomBelow(6), 1, cx, cy, nx2, ny2);
                    u.targetX = uint8_t(std::clamp<int16_t>(nx2, 0, 255));
                    u.targetY = uint8_t(std::clamp<int16_t>(ny2, 0, 255));
                }
                // An empty first weapon counts as damage, so the next pass announces the return to
                // base.
                if (u.ammo[0][kAmmoHE] == 0)
                    damaged = true;
                else
                    FireWeapon(aircraft, -1);
                UpdateUnitSighting(aircraft, 1, 0);
            } else {
                SupportBarOpen(kAnnounceInk);
                PrintAt(18, 4, "%.15s completes run", u.name);
                ShowMessageBar();
                CloseMessageBar();
                f.TurnToExit();
                f.tx = int16_t(gMaxX + 1);
            }
        }
        if (f.DamagedToCapacity()) {
            // Height is the countdown to the crash here: 120 lasts twelve passes if nothing else
            // lowers it.
            f.altitude = int16_t(f.altitude - 10);
            if (f.altitude < 1 && !f.crashed) {
                f.Crash(0, 1000);
                break;
            }
        }
    }
    if (!f.crashed) f.EndAtBase();
    u.targetX = 0;
    u.fireOrder = kOrderNone;
}
