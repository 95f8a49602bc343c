/*
 * Flies one bomber across the map to its target hex, drops its bombs in a line and takes it off
 * the map again. FlyBombRun sets up the unit, shifts the aim by a random error and steps an
 * AirFlight, letting ground fire act before it tests for damage, abort and arrival. Steering goes
 * through the flight's tx and ty, so moving that point is how the bomber carries on, aborts or
 * goes home. DropBombs does each release through FireWeapon, and its result tells the loop whether
 * bombs remain.
 */
#include "game/common/prefs.h"
#include "game/turn/airruncommon.h"

// Returns 0 when no slot holds HE, which is what sends the bomber home. gFireRevealOff must be 0
// during the shot, because BombardHex spends ammunition only then; both settings are changed for
// this call alone.
int16_t DropBombs(int16_t bomber, int16_t x, int16_t y) {
    if (!IsTableUnit(bomber)) return 0;
    UnitRecord& u = gUnit[bomber];
    KeepSetting<uint8_t> reveal(gFireRevealOff, 0);
    KeepSetting<int16_t> ammo(gPref.PREF_AMMO, 1);
    bool he = false;
    for (int s = 0; s < 4; ++s)
        if (u.ammo[s][kAmmoHE] > 0) he = true;
    if (!he) return 0;
    u.fireOrder = kOrderBombard;
    u.targetX = uint8_t(std::clamp<int16_t>(x, 0, 255));
    u.targetY = uint8_t(std::clamp<int16_t>(y, 0, 255));
    FireWeapon(bomber, -1);
    u.fireOrder = kOrderNone;
    return 1;
}

void FlyBombRun(int16_t bomber) {
    if (!IsTableUnit(bomber)) return;
    UnitRecord& u = gUnit[bomber];
    AirFlight f(bomber, 3);
    SetUnitIconShapes(int16_t(u.side), bomber);
    f.viewSide = int16_t(1 - (u.side & 1));
    if (gCurrentPlayer == int16_t(gCompSide)) f.viewSide = int16_t(1 - (gCurrentPlayer & 1));
    if (gScenario.turn == 0) f.viewSide = 0;
    u.fireOrder = kOrderAreaFire;
    u.status = kStatusReady;
    u.finished = 0;
    u.missionTimer = 0;
    u.offMap = 0;
    gLoc[bomber].owner = u.side;
    gStandoffAttack = 0;
    // Must come before the target is copied into the flight, or the run would head for the
    // unclamped hex.
    ClampAirTarget(int16_t(&u - gUnit));

    const int32_t vis = gScenario.visibility, year = gScenario.year;
    f.tx = u.targetX;
    f.ty = u.targetY;
    int16_t n = 4;
    if (RandomOneTo(int16_t(2 * vis + 20)) < std::min<int16_t>(u.experience, 95))
        n = vis < 10 && year < 80 ? 20 : vis < 20 && year < 60 ? 12 : 8;
    {
        // The difference of two draws centres the error on zero: n of 4 gives -3 to 3 on each
        // axis.
        const int16_t xPlus = RandomBelow(n), xMinus = RandomBelow(n);
        const int16_t yPlus = RandomBelow(n), yMinus = RandomBelow(n);
        f.tx = int16_t(f.tx + xPlus - xMinus);
        f.ty = int16_t(f.ty + yPlus - yMinus);
    }
    if (year > 94 && u.experience > 74 && RandomBelow(99) > 50) {
        const int16_t xPlus = RandomBelow(3), xMinus = RandomBelow(3);
        const int16_t yPlus = RandomBelow(4), yMinus = RandomBelow(4);
        // Measured from the ordered target again, so this smaller error replaces the first one
        // instead of adding to it.
        f.tx = int16_t(u.targetX + xPlus - xMinus);
        f.ty = int16_t(u.targetY + yPlus - yMinus);
    }
    u.movesUsed = 4;
    u.hexesMoved = 4;
    f.altitude = 2500;
    u.altitude = 2500;
    gLoc[bomber].height = 2500;
    f.PlaceAtEntry(60, 2, false);
    u.flying = 1;
    FillSupportScreenBlack();
    DrawOverviewMap(f.viewSide, false);
    if (IsOnMap(f.x, f.y)) CentreViewOnHex(f.x, f.y, false, f.viewSide);
    SupportBarOpen(kAnnounceInk);
    PrintAt(18, 4, "%.15s begins bomb run for target hex %d:%d", u.name, int(f.tx), int(f.ty));
    RefreshScreen();
    MessagePause();
    PlayCombatSound(EngineSound(bomber));
    {
        KeepSetting<uint8_t> standoff(gStandoffAttack, 1);
        UpdateUnitSighting(bomber, 1, 0);
    }
    f.altitude = 500;

    bool aborted = false;
    const int16_t cap = AirDamageCapacity(bomber);
    while (f.Flying()) {
        f.Step();
        if (f.steps % 8 == 0) {
            f.Centre();
            PlayCombatSound(EngineSound(bomber));
        }
        if (f.steps % 16 == 0) AircraftForwardSighting(bomber);
        Delay(20);
        f.GroundFire(u.speed, true);
        if (f.DamagedToCapacity() && !f.goingDown) {
            f.GoDown(true, true);
            aborted = true;
        }
        // The roll is written before the test of the abort: it is drawn on every step.
        const int16_t abortRoll = RandomOneTo(4);
        // Damage 1 aborts on about one step in four, damage 4 or more at once, and an undamaged
        // bomber never. The new target column lies beyond the map, so the bomber flies on until it
        // leaves.
        if (abortRoll <= u.damage && !aborted) {
            SupportBarOpen(kAnnounceInk);
            PrintAt(12, 4, "%.15s aborts ", u.name);
            ShowMessageBar();
            CloseMessageBar();
            u.targetX = 0;
            u.fireOrder = kOrderNone;
            f.tx = int16_t(gMaxX + 1);
            aborted = true;
        }
        u.fireOrder = kOrderNone;
        gLoc[bomber].hidden = 0;
        // An aborting bomber sinks slowly and not below 3. One damaged to capacity loses 10 a
        // step, so 500 is gone in fifty steps, and it crashes.
        if (u.damage < cap) {
            if (aborted && f.altitude > 3 && RandomOneTo(4) == 1) --f.altitude;
        } else {
            f.altitude = int16_t(f.altitude - 10);
            if (f.altitude < 1 && !f.crashed) {
                f.Crash(1000, 1000);
                break;
            }
        }
        if (f.AtTarget() && !aborted) {
            if (DropBombs(bomber, f.tx, f.ty)) {
                // The next aim is one hex ahead, so the bombs fall in a line along the heading
                // until no HE is left.
                HexStep(f.heading, 1, f.x, f.y, f.tx, f.ty);
            } else {
                PlayCombatSound(EngineSound(bomber));
                SupportBarOpen(kAnnounceInk);
                PrintAt(12, 4, "%.15s returns to base ", u.name);
                ShowMessageBar();
                CloseMessageBar();
                f.TurnToExit();
                f.tx = int16_t(gMaxX + 1);
            }
        }
    }
    // A bomber that got away leaves the map with at least 1 damage, even if nothing hit it.
    if (!f.crashed) {
        RemoveObject(bomber);
        u.offMap = 1;
        u.finished = 1;
        if (u.damage == 0) u.damage = 1;
        if (u.status == kStatusRetreating) {
            u.status = kStatusDestroyed; // lost with its crew, as at the end of any air run
            u.men = 0;
        }
    }
    // Cleared after a crash too, so no old target or order stays in the record.
    u.targetX = 0;
    u.fireOrder = kOrderNone;
}
