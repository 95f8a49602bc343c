/*
 * Flies a transport to its drop zone, releases its passengers one unit at a time behind it, and
 * later brings the released units to the ground with casualties, damage and hazards of the landing
 * hex. FlyParaDrop steps the aircraft and calls DropParatroopStick, which unhooks the head of the
 * passenger chain and leaves it marked with landingPending under a parachute shape. LandParatroops
 * must run afterwards for the same side: it finds units by that mark, restores the shapes saved at
 * the drop and rolls against the figure from ParaLandingHazard.
 */
#include "game/combat/shots.h"
#include "game/forces/morale.h"
#include "game/forces/unitrules.h"
#include "game/shell/arith.h"
#include "game/turn/airruncommon.h"
#include "game/turn/engineers.h"
#include "game/turn/movestep.h"

namespace {

constexpr ClassSet kAirborneClasses{96,  97,  98,  99,  100, 101, 229, 141, 142, 184,
                                        143, 144, 207, 209, 123, 175, 124, 173, 149};
// These classes still pay the full surcharge for not being airborne in ParaLandingHazard;
// membership only gives them a chance at the later reduction by a quarter.
constexpr ClassSet kJumpTrainedExtra{244, 45, 235, 242, 249};
constexpr ClassSet kLastManClasses{143, 45, 147, 249, 242, 244, 142, 207, 209, 101};
constexpr ClassSet kAirborneVehicles{123, 175, 124};
constexpr uint8_t kClassAmmoCarrier = 56;
constexpr uint16_t kParachuteShape = 2129;

bool IsLoneAmmoCarrier(const UnitRecord& u) {
    return u.unitClass == kClassAmmoCarrier && u.men == 1;
}

bool IsJumpTrained(const UnitRecord& u) {
    return kAirborneClasses.Has(u.unitClass) || kJumpTrainedExtra.Has(u.unitClass) || IsLoneAmmoCarrier(u);
}

} // namespace

// Adds up a landing hazard that LandParatroops compares with a roll of 1 to 100, a roll below it
// meaning harm. Immunity is passed back separately because the returned hazard is never less than
// 1.
int32_t ParaLandingHazard(int16_t unit, bool& immune) {
    const UnitRecord& u = gUnit[unit];
    const int32_t vis = gScenario.visibility;
    const uint8_t cat = classCategory[u.unitClass];
    int32_t h = 5;
    // The two visibility tests stack: visibility 5 adds 25 in all, 8 adds 10, and 10 or more adds
    // nothing.
    if (vis < 6) h += 15;
    if (vis < 10) h += 10;
    if (!kAirborneClasses.Has(u.unitClass)) {
        h += 15;
        if (cat == kCategoryTeam)
            h += 5;
        else if (cat == kCategoryGun)
            h += 10;
        else if (cat == kCategoryAfv || cat == kCategoryCarrier || cat == kCategorySoft)
            h += IsLoneAmmoCarrier(u) ? 1 : 20;
    }
    // Terrain adds up across the tests, but flags sharing a test count once. An airborne unit at
    // visibility 12 starts from 5; rough ground on a slope makes that 5 + 25 + 10 = 40, before any
    // dragon's teeth.
    const uint32_t fl = UnitHexFlags(unit);
    if (fl & kHexTrench) h += 15;
    if (fl & (kHexRough | kHexSwamp)) h += 25;
    if (fl & kHexHedgerow) h += 5;
    if (fl & kHexStoneBridge) h += 20;
    if (fl & (kHexWoodBridge | kHexStream)) h += 50;
    if (fl & (kHexImpassable | kHexTrees)) h += 70;
    if (fl & (kHexBuilding | kHexWoodenBuilding)) h += 70;
    if (fl & kHexSlope) h += 10;
    h += DragonsTeethHazard(gLoc[unit].x, gLoc[unit].y);
    // Experience 80 gives a 40 in 100 chance of the reduction. The random number is drawn only for
    // jump-trained units, so reordering the test would change the sequence of draws.
    if (IsJumpTrained(u) && RandomBelow(100) < std::min<int>(u.experience / 2, 95)) h = MulFactor(h, 0.75);
    if ((cat == kCategoryInfantry && u.men < 5) || (u.unitClass == kClassHq && cat == kCategoryInfantry))
        h = MulFactor(h, 0.5);
    // The floor comes before the infantry cap, and both come after the factors. Other categories
    // have no cap, so their hazard can pass 100 and make harm certain.
    h = std::max<int32_t>(h, 1);
    if (cat == kCategoryInfantry) h = std::min<int32_t>(h, 85);
    immune = IsLoneAmmoCarrier(u);
    return h;
}

// Releases the first unit of the load and returns 1, or returns 0 when there is nothing valid to
// drop. FlyParaDrop uses that result to tell a further drop from the end of the run.
int16_t DropParatroopStick(int16_t transport) {
    if (!IsTableUnit(transport)) return 0;
    UnitRecord& t = gUnit[transport];
    int16_t dx, dy;
    // Three steps round the six directions is the reverse heading, so the stick appears in the hex
    // behind the aircraft.
    HexStep(WrapDirection(int16_t(gLoc[transport].direction0 + 3)), 1, gLoc[transport].x, gLoc[transport].y, dx, dy);
    const int16_t p = t.firstPassenger;
    if (t.inUse != 1 || p < 0 || p >= gUnitCount || p >= kUnitSlots || p == transport) return 0;
    UnitRecord& s = gUnit[p];
    // The load is a chain: a passenger's own firstPassenger names the next one. A link back to the
    // transport marks the end and becomes -1, which keeps the transport from becoming its own
    // passenger.
    t.firstPassenger = s.firstPassenger == transport ? int16_t(-1) : s.firstPassenger;
    // The next unit of the load now hangs from the transport itself, not from the stick that jumped.
    if (IsTableUnit(t.firstPassenger)) gUnit[t.firstPassenger].carriedBy = transport;
    s.firstPassenger = -1;
    s.carriedBy = -1;
    gLoc[p].height = 2;
    UpdateHelicopterAltitude(p, false);
    // The stick takes on the transport's used moves, capped at its own speed. With 4 used by the
    // transport and none by the stick, speed 6 gives 4 and speed 3 gives 3; speed 0 is set to 1.
    s.movesUsed = s.speed == 0 ? 1 : uint8_t(std::min<int32_t>(s.movesUsed + t.movesUsed, s.speed));
    AddSuppression(p, 0);
    s.hexesMoved = t.hexesMoved;
    s.movedForSighting = t.movedForSighting;
    s.finished = 0;
    s.dugIn = 0;
    gLoc[p].hidden = gLoc[transport].hidden;
    s.unloadedThisTurn = 1;
    s.suppression = uint8_t(std::min<int32_t>(t.suppression + 1, 99));
    PlayCombatSound(21);
    s.landingPending = 1;
    // The real shapes must be saved before the parachute overwrites them, since LandParatroops
    // restores them from here. The parachute is one of three consecutive shapes, 2129 to 2131.
    s.savedShape0 = gLoc[p].shape0;
    s.savedShape1 = gLoc[p].shape1;
    gLoc[p].shape0 = uint16_t(kParachuteShape + RandomBelow(3));
    gLoc[p].shape1 = 0xFFFF;
    // Beyond the map the stick is not placed, yet it stays pending and the drop still counts as
    // made.
    if (IsOnMap(dx, dy)) PlaceObject(p, dx, dy);
    PlaceUnitIdTags();
    ClearUndoMove();
    gCursorX = dx;
    gCursorY = dy;
    if (IsOnMap(dx, dy)) CentreViewOnHex(dx, dy, true, gViewSide);
    DrawOverviewMap(gViewSide, true);
    Delay(250);
    MessagePause();
    return 1;
}

// Runs the whole sortie: settles the drop zone, enters the map, then steps the flight until it
// ends, dropping over the zone, jettisoning after an abort or falling to a crash.
void FlyParaDrop(int16_t transport) {
    if (!IsTableUnit(transport)) return;
    UnitRecord& u = gUnit[transport];
    AirFlight f(transport, 3);
    SetUnitIconShapes(int16_t(u.side), transport);
    // When the aircraft belongs to a computer player, the view is the opposing side's.
    f.viewSide = u.side < 2 && gComputerPlayer[u.side] ? int16_t(1 - u.side) : int16_t(u.side);
    u.fireOrder = kOrderAreaFire;
    u.status = kStatusReady;
    u.finished = 0;
    u.missionTimer = 0;
    gLoc[transport].owner = u.side;
    gStandoffAttack = 0;

    // A zone stored beyond the map is scattered from and then taken to the centre like any other
    // zone off the map, before anything reads the map at it.
    const int32_t vis = gScenario.visibility;
    f.tx = u.targetX;
    f.ty = u.targetY;
    if (RandomOneTo(int16_t(2 * vis + 20)) < std::min<int16_t>(u.experience, 95)) {
        // Each axis moves by the difference of two draws, so small shifts are likelier than large
        // ones. Below visibility 10 the limit is 14 hexes either way, from 10 to 19 it is 9, and
        // beyond that 4.
        const int16_t n = vis < 10 ? 15 : vis < 20 ? 10 : 5;
        const int16_t xPlus = RandomBelow(n), xMinus = RandomBelow(n);
        const int16_t yPlus = RandomBelow(n), yMinus = RandomBelow(n);
        f.tx = int16_t(f.tx + xPlus - xMinus);
        f.ty = int16_t(f.ty + yPlus - yMinus);
    }
    if (f.tx < 2 || f.tx > gMaxX - 2 || f.ty < 2 || f.ty > gMaxY - 2) {
        // The draws go into named values first, which fixes their order; inside one expression C++
        // would leave it open.
        const int16_t a = RandomBelow(12), b = RandomBelow(12);
        f.tx = int16_t(gMaxX / 2 - a + b);
        const int16_t c = RandomBelow(8), d = RandomBelow(8);
        f.ty = int16_t(c + gMaxY / 2 + d);
    }
    u.movesUsed = 4;
    u.hexesMoved = 4;
    f.altitude = 2250;
    u.altitude = 2250;
    gLoc[transport].height = 2250;
    f.PlaceAtEntry(60, 2, false);
    u.flying = 1;
    ClearSupportScreen();
    DrawOverviewMap(f.viewSide, false);
    if (IsOnMap(f.x, f.y)) CentreViewOnHex(f.x, f.y, false, f.viewSide);
    SupportBarOpen(kAnnounceInk);
    PrintAt(18, 4, "%.15s on finals for DZ %d:%d", u.name, int(f.tx), int(f.ty));
    RefreshScreen();
    PlayCombatSound(EngineSound(transport));
    {
        KeepSetting<uint8_t> standoff(gStandoffAttack, 1);
        UpdateUnitSighting(transport, 1, 0);
    }
    f.altitude = 450;

    bool aborted = false;
    const int16_t cap = AirDamageCapacity(transport);
    while (f.Flying()) {
        f.Step();
        if (f.steps % 8 == 0) {
            f.Centre();
            PlayCombatSound(EngineSound(transport));
            if (f.altitude > 1 && !aborted && !f.goingDown) --f.altitude;
        }
        if (f.steps % 16 == 0) AircraftForwardSighting(transport);
        Delay(uint32_t(std::max(60 - u.speed, 15)));
        f.GroundFire(u.speed, true);
        if (f.DamagedToCapacity() && !f.goingDown) f.GoDown(true, true);
        // The roll is written before the tests of the abort and the descent: drawn on every step.
        const int16_t abortRoll = RandomOneTo(2);
        if (!aborted && !f.goingDown) {
            // With a roll of 1 or 2, damage of 1 never aborts, damage of 2 aborts on half the
            // steps, and 3 or more aborts at once.
            if (abortRoll + 1 <= u.damage) {
                SupportBarOpen(kAnnounceInk);
                PrintAt(12, 4, "%.15s aborts ", u.name);
                ShowMessageBar();
                CloseMessageBar();
                u.targetX = 0;
                u.fireOrder = kOrderNone;
                f.tx = int16_t(gMaxX + 1);
                aborted = true;
            }
        }
        // An aborted aircraft still below its damage capacity sheds its load at random. Above
        // altitude 3 the two chances combine to 1/4 + 3/4 × 1/4 = 7/16 per step; lower down only
        // the second applies, 1/4.
        if (u.damage < cap && aborted) {
            if (f.altitude > 3 && RandomOneTo(4) == 1) {
                --f.altitude;
                DropParatroopStick(transport);
            } else if (RandomOneTo(4) == 1) {
                DropParatroopStick(transport);
            }
        } else if (u.damage >= cap) {
            // Altitude is lowered before it is tested, so nobody jumps on the step that reaches
            // the ground and leads to the crash below.
            f.altitude = int16_t(f.altitude - 15);
            if (RandomBelow(6) == 1 && f.altitude > 0) DropParatroopStick(transport);
        }
        u.fireOrder = kOrderNone;
        gLoc[transport].hidden = 0;
        if (f.altitude < 1 && f.DamagedToCapacity() && !f.crashed) {
            f.Crash(180, 180);
            break;
        }
        if (f.AtTarget() && !aborted && !f.goingDown) {
            if (DropParatroopStick(transport)) {
                // After each drop the aim point moves ahead along the heading, usually 1 or 2
                // hexes and one time in three 2 to 4, so the next stick falls further on.
                const int16_t n = RandomOneTo(3) == 1 ? int16_t(RandomBelow(3) + 2) : int16_t(RandomBelow(2) + 1);
                HexStep(f.heading, n, f.x, f.y, f.tx, f.ty);
            } else {
                PlayCombatSound(EngineSound(transport));
                SupportBarOpen(kAnnounceInk);
                if (u.firstPassenger < 0 || u.damage != 0) {
                    PrintAt(12, 4, "%.15s returns to base ", u.name);
                    // The minimum damage of 1 cannot set off the abort test above, which needs at
                    // least 2.
                    if (u.damage == 0) u.damage = 1;
                } else {
                    PrintAt(12, 4, "%.15s drop incomplete ", u.name);
                    Delay(1000);
                }
                ShowMessageBar();
                CloseMessageBar();
                f.TurnToExit();
                f.tx = int16_t(gMaxX + 1);
            }
        }
    }
    // A crash skips the return to base, but the mission fields below are cleared either way.
    if (!f.crashed) f.EndAtBase();
    u.targetX = 0;
    u.targetY = 0;
    u.fireOrder = kOrderNone;
}

void LandParatroops(int16_t side) {
    // Both passes finish for the whole side before anyone lands, so sighting is updated twice with
    // every pending stick still in the air.
    for (int pass = 0; pass < 2; ++pass)
        for (int16_t unit = 0; unit < UnitsToScan(); ++unit) {
            UnitRecord& u = gUnit[unit];
            if (u.side != side || u.landingPending != 1) continue;
            u.flying = 1;
            gLoc[unit].height = int16_t(std::max<int32_t>(MulFactor(gLoc[unit].height, 0.8), 0));
            UpdateUnitSighting(unit, 1, 0);
        }
    for (int16_t unit = 0; unit < UnitsToScan(); ++unit) {
        UnitRecord& u = gUnit[unit];
        if (u.side != side || u.landingPending != 1) continue;
        const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
        u.landingPending = 0;
        // A stick that comes down on the outermost ring or off the map is lost.
        if (x < 1 || y < 1 || x >= gMaxX - 1 || y >= gMaxY - 1) {
            RemoveObject(unit);
            u.flying = 0;
            if (u.inUse == 1 && u.status < kStatusDestroyed) {
                // The loss is recorded while men still holds the count; zeroing it first would
                // record none.
                AddMenLost(u, u.men);
                u.men = 0;
                DestroyUnit(unit, 1, -1);
            }
            continue;
        }
        gLoc[unit].shape0 = u.savedShape0;
        gLoc[unit].shape1 = u.savedShape1;
        u.savedShape0 = 0;
        u.savedShape1 = 0;
        u.flying = 0;
        gLoc[unit].height = 0;
        UpdateUnitIcon(unit);
        CentreViewOnHex(x, y, true, gViewSide);
        gCursorX = x;
        gCursorY = y;
        DrawOverviewMap(gViewSide, true);
        SupportBarOpen(kAnnounceInk);

        int32_t c = 0;
        int32_t h = 0;
        int16_t r = 0;
        if (UnitHexFlags(unit) & kHexWater) {
            c = u.men;
            u.men = 0;
        } else {
            bool immune = false;
            h = ParaLandingHazard(unit, immune);
            r = RandomOneTo(100);
            // A hazard of 0 against a roll of 99 fails both the casualty test and the vehicle test
            // further down.
            if (immune) {
                h = 0;
                r = 99;
            }
            if (r < h) {
                // The margin sets the severity. For 12 men and hazard 60, a roll of 40 costs 1 or
                // 2 men, while a roll of 10 costs 1 or 2 plus 0 to 3 more.
                if (h - r < 35) {
                    if (u.men < 3)
                        c = RandomBelow(99) >= 80 ? 1 : 0;
                    else
                        c = RandomOneTo(2);
                } else {
                    const int16_t a = RandomOneTo(2);
                    const int16_t b = RandomBelow(int16_t(u.men / 3));
                    c = a + b;
                }
                // Capping the loss at the men present keeps the subtraction from wrapping the
                // 8-bit count.
                c = std::min<int32_t>(c, u.men);
                u.men = uint8_t(u.men - c);
                AddMenLost(u, c);
                // In these classes a wiped-out unit keeps its last man half the time. Both the
                // local count and the recorded loss are taken back by one, so a single casualty
                // undone this way is reported as a normal landing.
                if (u.men == 0 && kLastManClasses.Has(u.unitClass) && RandomOneTo(2) == 1) {
                    u.men = 1;
                    --c;
                    AddMenLost(u, -1);
                }
            }
        }
        if (u.unitClass == kClassCrew) AddSuppressionIfReady(unit, 15);
        // An abandoned vehicle reuses the same roll and hazard. Halving matters here: hazard 60
        // with a roll of 40 does harm, but an airborne vehicle's 30 does not. Harm immobilises it
        // in 76 cases of 99 and otherwise destroys it.
        if (u.vehicle && u.status == kStatusAbandoned) {
            if (kAirborneVehicles.Has(u.unitClass)) h /= 2;
            if (r < h) {
                if (RandomBelow(99) < 76) {
                    PrintAt(12, 4, "%.15s was damaged on landing", u.name);
                    PlaceUnitMarker(unit, 1483, 0);
                    u.speed = 0;
                } else {
                    DestroyUnit(unit, 1, -1);
                    PrintAt(12, 4, "%.15s was destroyed on landing", u.name);
                }
                Delay(250);
            }
        } else if (c == 0) {
            PrintAt(12, 4, "%.15s lands ", u.name);
            Delay(200);
        } else {
            u.damage = uint16_t(std::min<int32_t>(u.damage + c, 0xFFFF));
            PrintAt(12, 4, "%.15s takes %d casualties on landing", u.name, int(c));
            Delay(250);
        }
        UpdateUnitIcon(unit);
        // Abandoned vehicles have no men by nature and were settled above, so they are exempt. The
        // status test avoids destroying a unit twice.
        if (u.men == 0 && u.status != kStatusAbandoned && u.inUse == 1 && u.status < kStatusDestroyed) {
            DestroyUnit(unit, 1, -1);
            if (u.vehicle && u.unitClass != kClassAmmoCarrier) PlaceUnitMarker(unit, 1467, 3);
        }
        TriggerDemolition(x, y, unit);
        const int idx = HexIndex(x, y);
        // Men are tested again before mines and before wire, because each earlier hazard may have
        // killed the last of them. Mines act on draws of 52 to 99, wire on 26 to 99.
        if (gMine[idx] == 1 && RandomBelow(100) > 51 && u.men > 0) EnterMinefield(x, y, unit);
        if (gWire[idx] == 1 && RandomBelow(100) > 25 && u.men > 0) CrossWireCasualties(80, unit);
        ShowMessageBar();
        CloseMessageBar();
        MessagePause();
        UpdateUnitSighting(unit, 1, 0);
    }
}
