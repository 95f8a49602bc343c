/*
 * Flies a side's light aircraft that hold a bombard order on two loops round the target, the
 * second wider, updating sightings on the way. FlySpottingRuns picks the aircraft and clears their
 * orders afterwards. FlySpottingRun gives the unit record, its map object and the AirFlight the
 * same starting state, then steps the flight until it ends at base or in a crash.
 */
#include "game/turn/airruncommon.h"

void FlySpottingRuns(int16_t side) {
    for (int16_t unit = 0; unit < UnitsToScan(); ++unit) {
        UnitRecord& u = gUnit[unit];
        if (u.inUse != 1 || u.side != side || u.fireOrder != kOrderBombard || u.unitClass != kClassLightAircraft ||
            u.missionTimer >= 6)
            continue;
        u.missionTimer = 0;
        {
            // The flag holds for this one run and gets its old value back when the inner block
            // closes.
            KeepSetting<uint8_t> active(gAirRunActive, 1);
            FlySpottingRun(unit);
        }
        u.fireOrder = kOrderNone;
    }
}

void FlySpottingRun(int16_t aircraft) {
    if (!IsTableUnit(aircraft)) return;
    UnitRecord& u = gUnit[aircraft];
    AirFlight f(aircraft, 3);
    const int16_t band = SpeedBand(u.speed);
    int16_t r = int16_t(std::min(4 * band, 24));
    SetUnitIconShapes(int16_t(u.side), aircraft);
    // A run by a computer side is shown from its opponent's view: side 1 played by the computer
    // gives viewSide 0.
    f.viewSide = u.side < 2 && gComputerPlayer[u.side] ? int16_t(1 - u.side) : int16_t(u.side);
    u.fireOrder = kOrderAreaFire;
    u.status = kStatusReady;
    u.finished = 0;
    u.missionTimer = 0;
    u.stabiliser = 10;
    gLoc[aircraft].owner = u.side;
    gStandoffAttack = 0;
    ClampAirTarget(int16_t(&u - gUnit));
    // The difference of two draws from 0 to 4 moves each coordinate by -4 to 4, small shifts being
    // likelier.
    const int16_t xPlus = RandomBelow(5), xMinus = RandomBelow(5);
    const int16_t yPlus = RandomBelow(5), yMinus = RandomBelow(5);
    f.tx = int16_t(u.targetX + xPlus - xMinus);
    f.ty = int16_t(u.targetY + yPlus - yMinus);
    u.movesUsed = 4;
    u.hexesMoved = 4;
    f.altitude = 250;
    u.altitude = 250;
    gLoc[aircraft].height = 250;
    f.PlaceAtEntry(60, 2, false);
    ClearSupportScreen();
    DrawOverviewMap(f.viewSide, false);
    if (IsOnMap(f.x, f.y)) CentreViewOnHex(f.x, f.y, false, f.viewSide);
    SupportBarOpen(kAnnounceInk);
    PrintAt(18, 4, "%.15s performing spotting run", u.name);
    RefreshScreen();
    PlayCombatSound(203);

    int16_t fuel = 120;
    int16_t legs = 0;
    bool widened = false;
    while (f.Flying()) {
        f.Step();
        if (f.steps % 8 == 0) {
            f.Centre();
            if (f.steps % 32 == 0 && !f.goingDown) PlayCombatSound(203);
        }
        Delay(50);
        f.GroundFire(band, false);
        if (f.DamagedToCapacity() && !f.goingDown) f.GoDown(false, true);
        u.fireOrder = kOrderNone;
        gLoc[aircraft].hidden = 0;
        AircraftForwardSighting(aircraft);
        if (f.DamagedToCapacity()) {
            // A disabled aircraft loses 10 on each pass, so 120 reaches 0 on the twelfth and it
            // crashes, unless the flight has ended before.
            fuel = int16_t(fuel - 10);
            if (fuel < 1 && !f.crashed) {
                f.Crash(0, 180);
                break;
            }
        }
        if (f.AtTarget()) {
            if (legs < 7) {
                f.heading = int16_t((f.heading + 1) % 6);
                ++legs;
                HexStep(f.heading, r, f.x, f.y, f.tx, f.ty);
                int16_t nx, ny;
                HexStep(f.heading, 1, f.x, f.y, nx, ny);
                u.hullBearing = u.turretBearing = uint16_t(HexBearing(f.x, f.y, nx, ny));
                // The sixth arrival restarts the count once, and r grows only after this leg's
                // target is set. Seven more arrivals turn the aircraft and the fourteenth ends the
                // run. Band 2 gives legs of 8 hexes, then 11.
                if (legs == 6 && !widened) {
                    legs = 0;
                    widened = true;
                    r = int16_t(r + 3);
                }
                UpdateUnitSighting(aircraft, 1, 0);
            } else {
                SupportBarOpen(kAnnounceInk);
                PrintAt(18, 4, "%.15s completes spotting run", u.name);
                RefreshScreen();
                f.TurnToExit();
                f.tx = int16_t(gMaxX + 1);
            }
        }
    }
    if (!f.crashed) f.EndAtBase();
    else {
        u.targetX = 0;
        u.fireOrder = kOrderNone;
    }
}
