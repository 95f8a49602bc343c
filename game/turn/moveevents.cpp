/*
 * Applies what can happen to a unit and to the ground during one move step: launching a boat,
 * crushing a building, cutting wire, bogging down and raising dust. The routines taking a
 * MoveContext test their own conditions and return when these don't hold, while the boat launches
 * only check for a free unit slot. They work directly on the shared unit, object and hex arrays,
 * so one event's result, such as a speed of 0 or a new rough hex, is seen by those that follow.
 * Once an event takes hold, the pending undo is cleared, because a random or irreversible result
 * can't be taken back.
 */
#include "game/turn/moveevents.h"
#include "game/combat/smoke.h"
#include "game/combat/softhit.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/map/shots.h"
#include "game/map/viewstate.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/text.h"
#include "game/turn/movestep.h"
#include "game/turn/obstacles.h"
#include "game/turn/turnclasses.h"
#include "game/turn/turnmessages.h"

namespace {

// Entry numbers passed to CreateUnitFromOob together with the owner, so the unit data of each side
// that launches boats must hold its barge and raft here.
constexpr uint16_t kBargeEntry = 247;
constexpr uint16_t kRaftEntry = 246;
constexpr int16_t kCollapseExplosion = 1500;
constexpr uint16_t kDamagedShape = 1483;
// RollBogging keeps its risk in sixtieths of a percentage point, so that small factors don't round
// away before the final division.
constexpr int kBogDivisor = 60;
constexpr int16_t kPaddyFirstId = 230;
constexpr int16_t kPaddyLastId = 245;
constexpr uint8_t kRegionDesert = 0;
constexpr uint8_t kRegionTemperate = 2;
constexpr uint8_t kRegionJungle = 3;
constexpr uint8_t kWeaponClassRifles = 1;
constexpr uint8_t kWireInk = 11;

// Only the months before March count, so a December battle is not frozen even with the season set
// to winter.
bool IsFrozenWinter() {
    return gScenario.season == kSeasonWinter && gScenario.region != kRegionJungle && gScenario.month < 3;
}

// A boat launched by the unit: its own slot, placed on (x, y) beside the unit and facing its way.
int16_t NewBoat(int16_t unit, int16_t slot, uint16_t entry, int16_t x, int16_t y) {
    UnitRecord& u = gUnit[unit];
    const uint16_t owner = gLoc[unit].owner;
    // Creation comes first, so that the values set below hold over whatever the entry supplied.
    // The caller must already have checked that the slot is valid.
    CreateUnitFromOob(slot, int16_t(entry), int16_t(owner), true);
    CountUnits(-1);
    UnitRecord& b = gUnit[slot];
    MapObjectRecord& o = gLoc[slot];
    b.campaignCore = 0;
    o.direction0 = gLoc[unit].direction0;
    b.hullBearing = u.hullBearing;
    o.owner = owner;
    AlignTurretAfterMove(unit, slot);
    SetUnitIconShapes(int16_t(owner), slot);
    UpdateUnitIcon(slot);
    b.formation = u.formation;
    // The boat joins the unit's formation with a number 50 higher, which keeps the two apart: unit
    // 3 gets boat 53.
    b.formationSlot = uint8_t(u.formationSlot + 50);
    b.status = kStatusReady;
    b.movesUsed = 3;
    b.firstPassenger = -1;
    PlaceObject(slot, x, y);
    return slot;
}

bool HasRoadOverlay(int idx) {
    return gRoad[idx] != kNoTile;
}

} // namespace

void LaunchBarge(int16_t unit, int16_t x, int16_t y) {
    UnitRecord& u = gUnit[unit];
    // The slot first: without one the carrier keeps its passengers and its barge.
    const int16_t slot = NewUnitSlot(int16_t(gLoc[unit].owner));
    if (slot < 0) return;
    // Passengers are put off while the carrier's passenger link is still intact; the link is
    // cleared only afterwards.
    UnloadCarrier(unit, true, 0, 0, 0);
    u.carriesBoat = 0;
    u.firstPassenger = -1;
    NewBoat(unit, slot, kBargeEntry, x, y);
    ClearUndoMove();
}

void LaunchRaft(int16_t unit, int16_t x, int16_t y) {
    UnitRecord& u = gUnit[unit];
    const int16_t slot = NewUnitSlot(int16_t(gLoc[unit].owner));
    if (slot < 0) return;
    u.carriesBoat = 0;
    NewBoat(unit, slot, kRaftEntry, x, y);
    UnitRecord& raft = gUnit[slot];
    gLoc[slot].hidden = gLoc[unit].hidden;
    raft.men = 3;
    // The raft is armed with the first rifle-class weapon among the unit's four slots. The range
    // check must come before the table lookup, since a slot may hold an index outside the table.
    // With no such weapon the raft keeps what its entry gave it.
    for (int s = 0; s < 4; ++s) {
        const int16_t w = u.weapon[s];
        if (w < 0 || w >= kWeaponSlots || gWeaponTable[w].weaponClass != kWeaponClassRifles) continue;
        raft.weapon[0] = w;
        raft.weaponActive[0] = 1;
        raft.slotHit[0] = 0;
        raft.ammo[0][kAmmoHE] = 40;
        break;
    }
    // The raft is the carrier and the unit its passenger. The raft already stands on the water
    // hex, so the unit crosses by boarding it.
    LoadUnit(slot, unit);
    ClearUndoMove();
}

void CollapseStructure(const MoveContext& m) {
    UnitRecord& u = gUnit[m.unit];
    const int mc = classMoveClass[u.unitClass];
    const int idx = HexIndex(m.x, m.y);
    HexRecord& h = gBlock[idx];
    if (mc == kMoveFoot || mc == kMoveAir || kNoCollapseClasses.Has(u.unitClass)) return;
    // A road overlay means the vehicle drives through the building hex without touching the walls.
    if (!(h.flags & (kHexBuilding | kHexWoodenBuilding)) || HasRoadOverlay(idx)) return;
    DamageHexTerrain(m.x, m.y, 99);
    gRoad[idx] = gPaved[idx];
    // With both building bits cleared, the next vehicle causes no second collapse. If the hex is
    // also a slope, the new rough flag lets RollBogging treat it as a rough slope.
    SetHexFlags(idx, (h.flags & ~(kHexBuilding | kHexWoodenBuilding)) | kHexRough); // rubble
    InflictHexCasualties(m.x, m.y, (h.flags & kHexWoodBridge) ? 2 : 4);
    ClearUndoMove();
    // The step cost serves as the number of chances in 20 of being immobilised. A cost of 12 gives
    // 12 in 20, or 4 in 20 for the two tank classes that divide by 3. The floor of 2 keeps at
    // least 2 in 20, and a cost of 20 or more is certain.
    int32_t n = m.cost;
    if (u.unitClass == kClassEngineerTank || u.unitClass == kClassMineclearTank) n /= 3;
    n = std::max<int32_t>(n, 2);
    if (gPref.PREF_BREAK && RandomBelow(20) < n) {
        // Zero speed on land and water is what immobilises a unit; RollBogging also skips a unit
        // whose speed is already 0.
        u.speed = 0;
        u.swimSpeed = 0;
        u.movesUsed = 0;
        u.damage = uint16_t(u.damage + 1);
        gLoc[m.unit].hidden = 0;
        PlaceMarkerObject(m.unit, kDamagedShape, kDamagedShape, gLoc[m.unit].x, gLoc[m.unit].y);
        if (!ComputerIsMoving()) {
            CentreTurnView(m.x, m.y);
            OpenMessageBar(kAnnounceInk);
            PrintAt(12, 4, "%.15s IMMOBILISED ", u.name);
            PrintAt(12, 14, ">>>> Structure Collapses <<<<<");
            ShowMessageBar();
            AnimateShot(m.x, m.y, m.x, m.y, true, kCollapseExplosion, -1);
            AddHexSmoke(m.x, m.y, 10);
            MessagePause();
            CloseMessageBar();
        }
        return;
    }
    CentreTurnView(m.x, m.y);
    OpenMessageBar(kAnnounceInk);
    PrintAt(18, 4, "**** Structure Collapses ****");
    ShowMessageBar();
    AnimateShot(m.x, m.y, m.x, m.y, true, kCollapseExplosion, -1);
    AddHexSmoke(m.x, m.y, 10);
    MessagePause();
    CloseMessageBar();
}

void FlattenWire(const MoveContext& m) {
    UnitRecord& u = gUnit[m.unit];
    const int idx = HexIndex(m.x, m.y);
    if (!u.vehicle || u.flying || !gWire[idx]) return;
    // The undo goes before the draw, so even a failed attempt can't be taken back and rolled
    // again.
    ClearUndoMove();
    const int mc = classMoveClass[u.unitClass];
    // Divides the chance by how poorly the vehicle cuts wire. At weight 40 an armoured wheeled
    // vehicle gets 120 / 4 = 30, a soft wheeled one 120 / 10 = 12, and the rest 120 / 2 = 60.
    const int32_t k = mc == kMoveWheeledArmoured ? 2 : mc == kMoveWheeled ? 5 : 1;
    // weight x 1.5 / k, truncated: 1.5 is exact, so in whole numbers 3 x weight / 2k.
    const int32_t chance = std::clamp<int32_t>(3 * u.loadWeight / (2 * k), 10, 90);
    if (RandomBelow(99) >= chance) return;
    const int16_t marker = FirstWireMarkerAt(m.x, m.y);
    if (marker < 0) return;
    // One strand is certain and each draw below the weight adds another, so r runs from 1 to 3.
    int32_t r = 1;
    if (RandomBelow(99) < u.loadWeight) r = 2;
    if (RandomBelow(99) < u.loadWeight) r += 1;
    // The marker's direction1 holds the remaining strands as an offset above kWireMarkerBase. It
    // is read as unsigned, and a result at or below the base means that none are left.
    const int32_t value = uint16_t(gLoc[marker].direction1) - r;
    AssignComputerFireOnHex(m.x, m.y, int16_t(4 * r + 5), u.side);
    const bool gone = value < kWireMarkerBase + 1;
    if (gone) {
        // The hex's wire value and its marker must go together: a wired hex without a marker would
        // stop at the marker lookup above and could never be flattened.
        SetHexWire(idx, 0);
        gLoc[marker].direction1 = -1; // 65535
        RemoveObject(marker);
    } else {
        gLoc[marker].direction1 = int16_t(value);
    }
    if (ComputerIsMoving()) return;
    CentreTurnView(m.x, m.y);
    OpenMessageBar(kWireInk);
    if (gone)
        PrintAt(12, 4, "%.15s FLATTENS THE WIRE", u.name);
    else if (r == 1)
        PrintAt(12, 4, "%.15s FLATTENS 1 STRAND OF WIRE", u.name);
    else
        PrintAt(12, 4, "%.15s FLATTENS %d STRAND OF WIRE", u.name, int(r));
    ShowMessageBar();
    Delay(2000);
    MessagePause();
    CloseMessageBar();
}

void RollBogging(const MoveContext& m) {
    UnitRecord& u = gUnit[m.unit];
    const int mc = classMoveClass[u.unitClass];
    const int cls = u.unitClass;
    const int idx = HexIndex(m.x, m.y);
    const HexRecord& h = gBlock[idx];
    const uint32_t f = h.flags;
    if (mc == kMoveFoot || mc == kMoveAir || kMotorcycleClasses.Has(cls) || u.speed == 0) return;
    // A road can show up as an overlay tile or as a hex flag, and either one, like a bridge,
    // carries the vehicle over the soft ground.
    if (HasRoadOverlay(idx) || (f & kHexRoad) || u.vehicle != 1 ||
        (f & (kHexWoodBridge | kHexStoneBridge | kHexPavedRoad)))
        return;
    if (!gPref.PREF_BREAK) return;
    const int16_t terId = gTerId[idx];
    const bool paddy = terId >= kPaddyFirstId && terId <= kPaddyLastId;
    const bool wire = gWire[idx] != 0;
    // Water only threatens vehicles that can't swim; rough slopes only those that have moved at
    // least 3 hexes this turn.
    const bool shallowWater = (f & kHexWater) && u.swimSpeed == 0;
    const bool roughSlope = (f & kHexRough) && (f & kHexSlope) && u.hexesMoved >= 3;
    const bool soft = (f & (kHexSwamp | kHexStream | kHexMud | kHexTrench | kHexSnowdrifts | kHexSoftSand |
                            kHexHedgerow | kHexVolcanicSand)) ||
                      paddy || wire || shallowWater || roughSlope;
    if (!soft) return;

    const int32_t moved = u.hexesMoved;
    // Base risk, growing with size and hexes moved, and faster for wheels. For size 10 and 5 hexes
    // moved it is 5000 for soft wheeled, 3200 for armoured wheeled and 2200 for others, which
    // alone would give chances of 83, 53 and 36.
    int32_t v;
    if (mc == kMoveWheeled)
        v = (u.size + 3 * moved + 25) * 100;
    else if (mc == kMoveWheeledArmoured)
        v = (u.size + 2 * moved + 12) * 100;
    else
        v = (u.size + moved + 7) * 100;
    // The crew: a green one makes it worse, a good one may halve it.
    if (RandomBelow(100) > std::min<int>(u.experience, 90))
        v = MulFactor(v, 1.5);
    else if (RandomBelow(100) < std::max<int>(u.experience / 10, 5))
        v /= 2;
    if (u.status == kStatusPinned)
        v = MulFactor(v, 1.2);
    else if (u.status == kStatusRouted)
        v = MulFactor(v, 1.75);
    // Picks a factor by movement class; the arguments run armoured wheeled, soft wheeled, then
    // everything else.
    auto byClass = [&](double two, double one, double other) {
        return mc == kMoveWheeledArmoured ? two : mc == kMoveWheeled ? one : other;
    };
    // Only the first matching ground in this chain applies, so on a hex with several flags the
    // order decides the factor. Swamp, paddy and wire have no branch and keep the base risk.
    if (f & (kHexSnowdrifts | kHexSoftSand)) {
        v = MulFactor(v, byClass(0.35, 0.55, 0.2));
        if (cls == kClassSnowVehicle) v = 0;
    } else if (f & (kHexMud | kHexTrench)) {
        v = MulFactor(v, cls == kClassSnowVehicle ? 0.5 : byClass(1.4, 1.55, 1.3));
        if (f & kHexMud) v = MulFactor(v, cls == kClassSnowVehicle ? 0.5 : 1.33);
        if ((f & kHexHole) && (f & kHexTrench)) v = MulFactor(v, 0.75);
        if (moved < 2) v = MulFactor(v, 0.5);
    } else if (f & kHexVolcanicSand) {
        v = MulFactor(v, mc == kMoveWheeledArmoured ? 1.1
                         : mc == kMoveWheeled       ? 1.4
                         : cls == kClassSnowVehicle ? 0.5
                                                    : 0.8);
    } else if (f & kHexHedgerow) {
        v = MulFactor(v, byClass(1.45, 1.75, 1.25));
        if (f & kHexHole) v = MulFactor(v, 0.5);
    } else if (roughSlope) {
        v = MulFactor(v, byClass(1.0, 1.25, 0.75));
    }
    // These checks stand outside the chain and multiply with it. A base of 2200 in a stream at
    // elevation -1 falls to 66, which divides to 1 and is then raised to the minimum of 2.
    if ((f & kHexStream) && h.elevation == -1) {
        v = MulFactor(v, 0.03);
        if (cls == kClassSnowVehicle) v = MulFactor(v, 0.333);
    }
    if ((f & kHexWater) && h.elevation == -1) {
        v = MulFactor(v, 0.18);
        if (cls == kClassSnowVehicle) v = MulFactor(v, 0.333);
    }
    if ((f & kHexSwamp) && cls == kClassSnowVehicle) v = MulFactor(v, 0.333);
    const bool computer = ComputerIsMoving();
    if (computer && u.status == kStatusReady) v = MulFactor(v, 0.15);
    if (wire) {
        v += mc == kMoveWheeledArmoured ? 5 : mc == kMoveWheeled ? 10 : 3;
        if (cls == kClassHalftrack) v += 3;
    }
    if (m.reverse) v = MulFactor(v, 1.5);
    // The vehicle bogs when the roll is below the chance, so a chance of 36 means 35 in 100. The
    // lower limit leaves a slight risk even where a factor brought v to 0.
    int32_t chance = std::clamp<int32_t>(v / kBogDivisor, 2, 90);
    int32_t roll = RandomOneTo(100);
    // The computer gets away with most of its bogs.
    if (roll < chance && computer && RandomBelow(100) < 80) {
        // The chance drops along with the roll, because the swamp factor below may still cut the
        // 99 to about 30, which must stay above it.
        roll = 99;
        chance = 2;
    }
    if (paddy && u.swimSpeed > 0) chance = std::min<int32_t>(chance, 10);
    // A roll of 200 is beyond the highest chance of 90, so frozen streams and thick ice never hold
    // a vehicle.
    if (IsFrozenWinter()) {
        if ((f & kHexStream) || terId == kThickIceTerrainId)
            roll = 200;
        else if ((f & kHexSwamp) && roll < 199)
            roll = MulFactor(roll, 0.3);
    }
    // Set after all other changes to the roll, so a hovercraft never bogs.
    if (cls == kClassHovercraft) roll = chance + 3;
    if (roll >= chance) return;

    ClearUndoMove();
    u.speed = 0;
    u.swimSpeed = 0;
    u.movesUsed = 0;
    if (computer) return;
    // The first match names the cause, so swamp wins over mud on the same hex. The last text
    // stands for the rough slope because every other kind of soft ground is tested before it; a
    // new kind needs its own line here.
    const char* reason = (f & kHexSwamp)          ? ">>> Stuck in swamp <<<"
                         : (f & kHexStream)       ? ">>> Stuck in river <<<"
                         : (f & kHexMud)          ? ">>> Stuck in the mud <<<"
                         : (f & kHexTrench)       ? ">>> Stuck in ditch <<<"
                         : (f & kHexSnowdrifts)   ? ">>> Stuck in snowdrift <<<"
                         : (f & kHexSoftSand)     ? ">>> Stuck in soft sand <<<"
                         : (f & kHexHedgerow)     ? ">>> Stuck in hedgerow <<<"
                         : (f & kHexWater)        ? ">>> Bogged down in shallow water <<<"
                         : (f & kHexVolcanicSand) ? ">>> Stuck in volcanic sand <<<"
                         : paddy                  ? ">>> Stuck in Paddy Field <<<"
                         : wire                   ? ">>> Tangled in Barbed Wire <<<"
                                                  : ">>> Disabled on rough slope <<<";
    CentreTurnView(m.x, m.y);
    OpenMessageBar(kAnnounceInk);
    PrintAt(12, 4, "%.15s IMMOBILISED ", u.name);
    PrintAt(12, 14, "%s", reason);
    ShowMessageBar();
    Delay(2000);
    MessagePause();
    CloseMessageBar();
}

void RaiseDust(const MoveContext& m) {
    const UnitRecord& u = gUnit[m.unit];
    const int mc = classMoveClass[u.unitClass];
    const bool hover = u.unitClass == kClassHovercraft;
    if (mc == kMoveFoot || u.flying || !(u.hexesMoved > 3 || hover)) return;
    const int vis = gScenario.visibility;
    const uint8_t region = gScenario.region;
    // Dust needs visibility above 60, except under a hovercraft in the desert, which raises it in
    // any visibility.
    if (!(vis > 60 || (hover && region == kRegionDesert))) return;
    const HexRecord& from = gBlock[HexIndex(m.x0, m.y0)];
    if (from.flags & (kHexStream | kHexWater | kHexSwamp)) return;
    const bool road = (from.flags & (kHexRoad | kHexPavedRoad)) != 0;
    const int month = gScenario.month;
    int32_t dust = 0;
    // Above visibility 60 the desert gives 24, or 34 on a road. A temperate summer gives 20 or 29,
    // while spring, autumn and the jungle give 16 and only on roads. Anything else leaves 0, and
    // the undo survives.
    if (region == kRegionDesert) {
        dust = 20 + (road ? 10 : 0) + (vis > 54 ? 4 : 0);
    } else if (region == kRegionTemperate && month >= 6 && month <= 8 && vis > 70) {
        dust = 16 + (road ? 9 : 0) + (vis > 64 ? 4 : 0);
    } else if (region == kRegionTemperate && (month == 4 || month == 5 || month == 9 || month == 10) &&
               vis > 80) {
        dust = road ? 16 : 0;
    } else if (region == kRegionJungle && vis > 80) {
        dust = road ? 16 : 0;
    }
    if (dust <= 0) return;
    AddHexSmoke(m.x0, m.y0, int16_t(dust));
    // Dust draws attention to the hex left, and more so the further the unit has moved: 4 hexes
    // pass a value of 9.
    AssignComputerFireOnHex(m.x0, m.y0, int16_t(u.hexesMoved + 5), int16_t(gLoc[m.unit].owner));
    ClearUndoMove();
}
