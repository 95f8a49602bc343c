// Transport, loading and unloading, automatic loading, and crews bailing out and remounting.
#include "game/forces/transport.h"

#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/classset.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"
#include "game/shell/openlist.h"
#include "game/shell/random.h"

namespace {

// Passengers hang in one two-way chain: the carrier's firstPassenger gives the first, that unit's
// own firstPassenger the next, and carriedBy points one link back; -1 means no link. A carrier C
// holding B and then A reads C, B, A, so A's carriedBy is B, not C. The limit keeps a walk over a
// looped chain from running forever.
constexpr int kMaxChain = 20;
constexpr uint32_t kBridgeFlags = kHexWoodBridge | kHexStoneBridge;
constexpr uint32_t kBuildingFlags = kHexBuilding | kHexWoodenBuilding;

// The range tests come before the record is read, so a -1 or a stale index is simply refused.
bool IsUnit(int16_t u) {
    return u >= 0 && u < gUnitCount && u < kUnitSlots && gUnit[u].inUse == 1;
}

// The result can be null, so test it before reading flags.
const HexRecord* UnitHex(int16_t u) {
    return HexAt(gLoc[u].x, gLoc[u].y);
}

bool IsMinedHex(int x, int y) {
    return IsInHexTables(x, y) && gMine[HexIndex(x, y)] == 1;
}

// This one kind of vehicle is treated almost like foot: it weighs 6 in UnitLoadWeight and is
// passenger kind 1 instead of 2.
bool IsLightAmmoCarrier(const UnitRecord& u) {
    return u.unitClass == 56 && u.loadWeight == 0 && u.speed == 0 && u.men == 1;
}

// Foot units of these classes wait for an order before they board.
constexpr ClassSet kStayOnFootClasses{45, 55, 63, 143, 147, 164, 229, 235, 242, 243, 249};
// Aircraft of the air strikes, which carry no one.
constexpr ClassSet kStrikeAircraftClasses{44, 50, 62, 214, 215, 223, 253};

bool HasMovesLeft(const UnitRecord& u) {
    return u.movesUsed < u.speed;
}

// The sum is made in 32 bits and held to one byte before it is stored: 200 used plus 120 gives
// 255, where plain narrowing would wrap to 64 and hand moves back. The total may pass the unit's
// speed; HasMovesLeft then just says no.
void SpendMoves(UnitRecord& u, int32_t points) {
    u.movesUsed = uint8_t(ClampToRange(u.movesUsed + points, 0, 255));
}

// Puts a passenger at the head of the carrier's chain and takes it off the map.
void LinkAtHead(int16_t carrier, int16_t passenger) {
    UnitRecord& c = gUnit[carrier];
    UnitRecord& p = gUnit[passenger];
    // The old head must be saved here before the carrier's link is overwritten below. The
    // passenger's own firstPassenger is lost, which is why LoadUnit refuses a unit that carries
    // others.
    p.firstPassenger = c.firstPassenger;
    // The former head now hangs behind the newcomer, so its back link has to name the newcomer and
    // no longer the carrier.
    if (c.firstPassenger >= 0 && c.firstPassenger < kUnitSlots) gUnit[c.firstPassenger].carriedBy = passenger;
    p.carriedBy = carrier;
    c.firstPassenger = passenger;
    gLoc[passenger].hidden = 0;
    RemoveObject(passenger);
    p.fireOrder = kNoFireOrder;
}

// Only the automatic search asks this; LoadUnit itself accepts other classes if capacity and kind
// fit.
bool IsAutoLoadCarrierClass(int c) {
    return (c >= 23 && c <= 28) || (c >= 32 && c <= 34) || c == 41 || c == 42 || c == 47 || c == 49 ||
           c == 53 || c == 60 || c == 61 || (c >= 120 && c <= 127) || c == 136 || c == 138 || c == 167 ||
           c == 183 || c == 187 || c == 188 || c == 204 || c == 205 || c == 217 || c == 219 || c == 220 ||
           (c >= 237 && c <= 239) || c == 245 || c == 251;
}

// Loads the side's waiting foot units (of one formation, or all with formation -1) into the
// nearest transports that take them.
void LoadIntoNearestTransports(int16_t side, int16_t formation, int16_t mode, bool airOnly, bool sideWide) {
    // The list is static and refilled from count 0 for each foot unit, so nothing carries over,
    // but the function must not be entered again while it runs.
    static OpenNode nodes[kUnitSlots + 1];
    bool waterBattle = gBeach || gWideRiver;
    for (int16_t f = 0; f < gUnitCount; ++f) {
        const UnitRecord& foot = gUnit[f];
        if (foot.inUse != 1 || foot.side != side || foot.vehicle || foot.carriedBy != -1 ||
            foot.status >= kStatusAbandoned || foot.finished || foot.flying || foot.reinforceTurn != 0 ||
            foot.auxStatus == 2)
            continue;
        if (formation >= 0 && foot.formation != uint16_t(formation)) continue;
        int c = foot.unitClass;
        int cat = classCategory[c];
        // Mode 1 leaves the listed classes, guns and teams standing; other modes let them board.
        if (mode == 1 && (kStayOnFootClasses.Has(c) || cat == kCategoryGun || cat == kCategoryTeam)) continue;
        if (gBeach) {
            // In a beach battle the headquarters and guns stay out, teams stay out only in the
            // side-wide pass, and pickMark is not looked at.
            if (c == kClassHq || cat == kCategoryGun || (sideWide && cat == kCategoryTeam)) continue;
        } else if (foot.pickMark == 1) {
            continue;
        }
        int16_t count = 0;
        for (int16_t v = 0; v < gUnitCount; ++v) {
            const UnitRecord& car = gUnit[v];
            if (car.inUse != 1 || car.side != side || car.carriedBy != -1 || !car.vehicle ||
                car.status >= kStatusAbandoned || car.finished || car.auxStatus == 2)
                continue;
            // With a formation given, both the foot unit and the carrier must belong to it.
            if (formation >= 0 && car.formation != uint16_t(formation)) continue;
            int vc = car.unitClass;
            if (kStrikeAircraftClasses.Has(vc) || !IsAutoLoadCarrierClass(vc)) continue;
            if (airOnly && !kAirTransportClasses.Has(vc)) continue;
            if (waterBattle && !CrossesWater(car)) continue;
            // Same-distance carriers: the one found later goes first.
            count = InsertOpenNode(0, 0, v, count, UnitDistance(f, v), nodes);
        }
        // Carriers are tried from the nearest outwards. A refusal for weight, kind or ground only
        // moves on to the next, and the first success ends the search.
        for (int16_t i = 0; i < count; ++i)
            if (LoadUnit(nodes[i].direction, f) >= 0) break;
    }
}

} // namespace

bool CrossesWater(const UnitRecord& u) {
    return u.swimSpeed > 0 || kWaterCrossingClasses.Has(u.unitClass);
}

// Follows carriedBy to the unit that nobody carries, which is the unit itself when it is not
// aboard anything. A bad index, a broken link or a fifteenth link gives -1, so the caller can tell
// a damaged chain from a real carrier.
int16_t OutermostCarrier(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return -1;
    int16_t u = unit;
    for (int links = 0; gUnit[u].carriedBy != -1;) {
        if (++links >= 15) return -1;
        int16_t next = gUnit[u].carriedBy;
        if (next < 0 || next >= kUnitSlots) return -1;
        u = next;
    }
    return u;
}

// Unlike OutermostCarrier this never reports failure: it stops at a broken link or after ten links
// and returns the last unit reached. An index out of range comes back unchanged, so the caller
// must check it before using it.
int16_t CarrierChainTop(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return unit;
    int16_t u = unit;
    for (int links = 0; links < 10; ++links) {
        int16_t next = gUnit[u].carriedBy;
        if (next < 0 || next >= kUnitSlots) break;
        u = next;
    }
    return u;
}

// A vehicle counts by loadWeight alone, while foot adds its men: loadWeight 2 with 8 men weighs
// 10.
int16_t UnitLoadWeight(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return 0;
    const UnitRecord& u = gUnit[unit];
    if (u.vehicle) return IsLightAmmoCarrier(u) ? 6 : u.loadWeight;
    return int16_t(u.loadWeight + u.men);
}

int16_t CarriedWeight(int16_t carrier) {
    if (carrier < 0 || carrier >= kUnitSlots) return 0;
    int32_t weight = 0;
    int count = 0;
    for (int16_t p = gUnit[carrier].firstPassenger; p != -1; p = gUnit[p].firstPassenger) {
        // A bad link or a twentieth passenger gives 9999. CarryCapacityOf stays below 100, so
        // LoadUnit then refuses as too heavy and a damaged chain does not grow.
        if (p < 0 || p >= kUnitSlots || ++count >= kMaxChain) return 9999;
        weight += UnitLoadWeight(p);
    }
    return int16_t(ClampToRange(weight, 0, 9999));
}

int16_t CarryCapacity(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return 0;
    return CarryCapacityOf(gUnit[unit]);
}

int16_t CarryCapacityOf(const UnitRecord& u) {
    // The capacity field packs two values: the remainder by 100 is the weight limit, and the
    // hundreds are the highest passenger kind, tested in LoadUnit. 212 means weight up to 12 and
    // kinds up to 2.
    int16_t capacity = u.capacity % 100;
    // Fortifications with no weight limit of their own hold 15. Their hundreds are not changed by
    // this, so a capacity of 0 still admits kind 0 only.
    if (capacity == 0 && u.unitClass == kClassFortifications) capacity = 15;
    return capacity;
}

// Kind 0 is foot without a crewed weapon, 1 is a crewed foot unit or a light ammo carrier, 2 is
// any other vehicle. The index is not checked here, so the caller must have done that.
int16_t PassengerKind(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    if (u.vehicle) return IsLightAmmoCarrier(u) ? 1 : 2;
    return u.crewed ? 1 : 0;
}

// Returns the carrier's index on success and a refusal code otherwise. Every test comes before the
// first change, so a refused load leaves both units as they were.
int16_t LoadUnit(int16_t carrier, int16_t passenger) {
    if (!IsUnit(carrier) || !IsUnit(passenger) || carrier == passenger) return kLoadInvalid;
    UnitRecord& c = gUnit[carrier];
    UnitRecord& p = gUnit[passenger];
    if (c.side != p.side) return kLoadInvalid;
    // A flying carrier must come down to load, so bridges, trees, streams, water and buildings
    // rule it out; on turn 0 the ground is not checked.
    if (c.flying && gScenario.turn > 0) {
        const HexRecord* h = UnitHex(carrier);
        constexpr uint32_t kNoSetDown = kBridgeFlags | kHexTrees | kHexStream | kHexWater | kBuildingFlags;
        if (h && (h->flags & kNoSetDown)) return kLoadCannotSetDown;
    }
    // Both units must be free of a carrier and the passenger must carry no one, because one pair
    // of link fields cannot serve two chains.
    if (p.carriedBy != -1 || c.carriedBy != -1 || p.firstPassenger != -1) return kLoadAlreadyLinked;
    if (c.status > kStatusPinned) return kLoadCarrierUnable;
    // With a capacity of 212 and 6 already aboard, a passenger of 6 fits exactly, while one of 7
    // makes 13 and is refused.
    if (CarriedWeight(carrier) + UnitLoadWeight(passenger) > CarryCapacity(carrier)) return kLoadTooHeavy;
    int16_t kind = PassengerKind(passenger);
    if (kind == 2 && c.unitClass != kClassLandingBarge && c.unitClass != 239 && c.firstPassenger != -1) {
        int16_t last = c.firstPassenger;
        for (int links = 0; links < kMaxChain; ++links) {
            int16_t next = gUnit[last].firstPassenger;
            if (next < 0 || next >= kUnitSlots) break;
            last = next;
        }
        if (gUnit[last].vehicle) return kLoadSecondVehicle;
    }
    // The hundreds of the capacity must reach the passenger's kind: 115 takes a crewed gun (kind
    // 1) but not a tank (kind 2).
    if (c.capacity / 100 < kind) return kLoadTooHeavy;

    if (!c.flying) {
        // A carrier with no moves left can still load; it just pays nothing. The price counts the
        // men even for a vehicle, unlike UnitLoadWeight.
        if (HasMovesLeft(c)) SpendMoves(c, p.loadWeight + p.men);
    } else {
        // The helicopter lands first and pays a flat 120 moves instead of a price by weight.
        c.altitude = 0;
        UpdateHelicopterAltitude(carrier, false);
        if (HasMovesLeft(c)) SpendMoves(c, 120);
    }
    // Boarding costs the passenger half its speed, rounded down: a speed of 9 costs 4.
    if (HasMovesLeft(p)) SpendMoves(p, p.speed / 2);

    // For these two classes the crew rides apart from its vehicle. It must bail out before the
    // vehicle is linked, since BailOutCrew unloads the vehicle, and once linked its firstPassenger
    // would lead to the carrier's other passengers. If no crew can be made, the vehicle is loaded
    // all the same.
    int16_t crew = -1;
    if (c.flying && (c.unitClass == 60 || c.unitClass == 61) && (p.vehicle || p.crewed))
        crew = BailOutCrew(passenger, true, 0);
    LinkAtHead(carrier, passenger);
    // Linking the crew second puts it at the head, so the chain reads carrier, crew, vehicle.
    if (crew >= 0 && gUnit[crew].carriedBy == -1 && gUnit[crew].firstPassenger == -1)
        LinkAtHead(carrier, crew);
    gMoveCacheKey = -1;
    return carrier;
}

// Empties the whole chain onto the carrier's hex. Returns the last unit set down that was kept, -1
// if there was none, or a refusal code. With hits above 0, the units getting out also take that
// fire.
int16_t UnloadCarrier(int16_t carrier, bool resight, int16_t hits, int16_t strength, int16_t attacker) {
    if (!IsUnit(carrier)) return kLoadInvalid;
    UnitRecord& c = gUnit[carrier];
    const int16_t x = gLoc[carrier].x, y = gLoc[carrier].y;
    const HexRecord* h = HexAt(x, y);
    const uint32_t flags = h ? h->flags : 0;
    // On turn 0 units may be set down without the water and landing rules below.
    const bool pastDeployment = gScenario.turn > 0;
    const bool bridge = (flags & kBridgeFlags) != 0;
    if (h && pastDeployment && (flags & kHexWater) && h->elevation < -1 && !bridge) return kUnloadNotHere;
    if (gBeach && pastDeployment && (flags & kHexWater) &&
        (gCompSide == uint16_t(gCurrentPlayer) || gCompSide == 3))
        return kUnloadNotHere;
    if (IsHelicopterClass(c.unitClass) && pastDeployment && !bridge &&
        (flags & (kHexTrees | kHexWater | kBuildingFlags)))
        return kUnloadHelicopterCannotLand;
    if (c.flying) {
        c.altitude = 0;
        UpdateHelicopterAltitude(carrier, false);
        // Landing uses up all the helicopter's moves. This must precede the loop, where the first
        // passenger adds the carrier's used moves to its own.
        c.movesUsed = c.speed;
        if (IsMinedHex(x, y)) EnterMinefield(x, y, carrier);
        if (c.men == 0) return kUnloadCarrierLostOnMine;
    }

    int16_t unloaded[kMaxChain];
    int count = 0;
    int16_t current = carrier;
    // The walk moves down the chain as it takes it apart: current is the carrier first, then the
    // passenger just set down, whose own link is still whole until the next round reads and clears
    // it.
    for (int links = 0; links < kMaxChain; ++links) {
        int16_t n = gUnit[current].firstPassenger;
        if (n < 0 || n >= kUnitSlots) break;
        UnitRecord& cur = gUnit[current];
        UnitRecord& p = gUnit[n];
        CaptureVictoryHex(current);
        cur.firstPassenger = -1;
        p.carriedBy = -1;
        // The hidden state is taken from the carrier itself, while moves, hexes moved and
        // suppression come from the unit just ahead in the chain.
        gLoc[n].hidden = gLoc[carrier].hidden;
        PlaceObject(n, x, y);
        p.altitude = 0; // after the placement, which would make a helicopter on the ground pop up
        if (p.speed == 0) {
            p.movesUsed = 1;
        } else {
            // A passenger adds the used moves of the unit ahead, or 1 if that unit has used none,
            // so getting out is never free. With speed 6 and 3 used, behind a carrier that used 4,
            // it gets 7, cut to 6: no moves left.
            int32_t moves = p.movesUsed + cur.movesUsed + (cur.movesUsed == 0 ? 1 : 0);
            p.movesUsed = uint8_t(moves > p.speed ? p.speed : moves);
        }
        // However far the carrier drove, the passenger counts as having moved one hex at most.
        p.hexesMoved = cur.hexesMoved < 2 ? cur.hexesMoved : 1;
        p.movedForSighting = cur.movedForSighting;
        p.finished = 0;
        p.dugIn = 0;
        if (!gNoSortieMode) p.unloadedThisTurn = 1;
        // The passenger starts one step more suppressed than the unit ahead, up to 99: behind a
        // carrier at 5 it gets 6.
        p.suppression = uint8_t(ClampToRange(cur.suppression + 1, 0, 99));
        AddSuppression(n, 0);
        p.reinforceTurn = 0;
        if (IsMinedHex(x, y)) EnterMinefield(x, y, n);
        // Units set down on an edge hex are destroyed and left out of the list, so the sighting,
        // fire and return value below pass them by.
        if (IsEdgeHex(x, y))
            DestroyUnit(n, 1, attacker);
        else
            unloaded[count++] = n;
        current = n;
    }

    if (resight)
        for (int i = 0; i < count; ++i)
            UpdateUnitSighting(unloaded[i], 0, 0);
    if (hits > 0)
        for (int i = 0; i < count; ++i) {
            UnitRecord& p = gUnit[unloaded[i]];
            // The fourth argument grades the exposure: 150 for riders of a carrier not marked as a
            // transport, 100 when a transport's roll beats its survivability, 40 otherwise.
            // unloadFlag is 13 only while the hit is resolved, so it must be cleared straight
            // after.
            if (!c.transport) {
                p.unloadFlag = 13;
                ResolveSoftTargetHit(unloaded[i], hits, strength, 150, attacker);
                p.unloadFlag = 0;
            } else if (RandomBelow(9) > c.survivability) {
                p.unloadFlag = 13;
                ResolveSoftTargetHit(unloaded[i], hits, strength, 100, attacker);
                p.unloadFlag = 0;
            } else {
                ResolveSoftTargetHit(unloaded[i], hits, strength, 40, attacker);
            }
        }
    PlaceUnitIdTags();
    gMoveCacheKey = -1;
    if (count == 0) return -1;
    int16_t last = unloaded[count - 1];
    // The boat carrier is spent by unloading: the last unit out takes over the boat with all its
    // moves used, and the carrier is removed. The chain is already empty here, so nobody is left
    // pointing at the removed slot.
    if (c.oobEntry == kBoatCarrierEntry) {
        UnitRecord& p = gUnit[last];
        p.carriesBoat = 1;
        p.hexesMoved = 3;
        RecordShotsFired(last, 4, 99, 0);
        p.movesUsed = p.speed;
        RemoveUnit(carrier);
        RemoveObject(carrier);
    } else if (HasMovesLeft(c)) {
        // Other carriers with moves left pay a quarter of their speed, rounded down: 5 for a speed
        // of 20, nothing for 3.
        SpendMoves(c, c.speed / 4);
    }
    return last;
}

// Loads a formation's foot units into its own carriers standing on the same hex. A negative x or y
// means any hex, but each pair must still share one. Returns the last carrier used, helicopters
// aside, and leaves the cursor on it.
int16_t LoadFormationOnHex(int16_t side, int16_t formation, int16_t x, int16_t y) {
    int16_t result = -1;
    bool anywhere = x < 0 || y < 0;
    for (int16_t f = 0; f < gUnitCount; ++f) {
        const UnitRecord& foot = gUnit[f];
        if (foot.inUse != 1 || foot.side != side || foot.formation != uint16_t(formation) || foot.vehicle ||
            foot.carriedBy != -1 || foot.status >= kStatusRetreating || foot.finished || foot.flying ||
            foot.reinforceTurn != 0)
            continue;
        int16_t fx = gLoc[f].x, fy = gLoc[f].y;
        if (!anywhere && (fx != x || fy != y)) continue;
        for (int16_t v = 0; v < gUnitCount; ++v) {
            const UnitRecord& car = gUnit[v];
            if (car.inUse != 1 || car.side != side || car.formation != uint16_t(formation) || !car.vehicle ||
                car.carriedBy != -1 || car.status >= kStatusRetreating || car.finished)
                continue;
            int vc = car.unitClass;
            if (kFixedWingClasses.Has(vc)) continue;
            if (gLoc[v].x != fx || gLoc[v].y != fy) continue;
            if (vc == 53 || vc == 204 || vc == 205) {
                // A helicopter takes troops only on the ground; it is not reported as the carrier.
                if (gLoc[v].height == 0 && LoadUnit(v, f) >= 0) break;
                continue;
            }
            int cat = classCategory[vc];
            // Besides the three vehicle categories, classes 49, 187 and 188 may load here whatever
            // their category.
            if (cat != kCategoryAfv && cat != kCategoryCarrier && cat != kCategorySoft && vc != 49 &&
                vc != 187 && vc != 188)
                continue;
            if (LoadUnit(v, f) >= 0) {
                result = v;
                gCursorX = gLoc[v].x;
                gCursorY = gLoc[v].y;
                break;
            }
        }
    }
    return result;
}

void LoadFormationIntoTransports(int16_t side, int16_t formation, int16_t mode) {
    LoadIntoNearestTransports(side, formation, mode, false, false);
}

void AutoLoadFormations(int16_t side, int16_t mode) {
    // Automatic loading is only for missions up to kMissionAdvance; side 1 reads mission 1 and any
    // other side reads mission 0.
    if (gScenario.mission[side == 1 ? 1 : 0] > kMissionAdvance) return;
    for (int16_t f = 0; f < kFormationSlots; ++f)
        if (gForm[f].inUse == 1 && gForm[f].side == uint16_t(side))
            LoadFormationIntoTransports(side, f, mode);
}

void AutoLoadSide(int16_t side, int16_t mode, bool airOnly) {
    // Formations go first, so units get seats in their own transports before the side-wide pass
    // gives the remaining room to anyone. airOnly limits the second pass only, and that pass runs
    // even when the mission stops the first.
    AutoLoadFormations(side, mode);
    LoadIntoNearestTransports(side, -1, mode, airOnly, true);
}

// Turns a vehicle's men into a separate crew unit on the same hex and leaves the vehicle
// abandoned. Returns the crew's index, or -1 if none was made.
int16_t BailOutCrew(int16_t vehicle, bool forced, int16_t suppression) {
    if (vehicle < 0 || vehicle >= kUnitSlots) return -1;
    UnitRecord& v = gUnit[vehicle];
    if (v.inUse != 1 || v.finished || !v.crewed) return -1;
    // A vehicle whose men are gone has no crew left to bail out (a crew of none would be made).
    if (v.men == 0) return -1;
    // Unless forced, men leave only a vehicle that is retreating or routed, or one with no speed.
    if (!forced && v.speed != 0 && v.status != kStatusRetreating && v.status != kStatusRouted) return -1;
    int16_t owner = int16_t(gLoc[vehicle].owner == 1 ? 1 : 0);
    // The slot is found before anything is unloaded, so a full unit table leaves the vehicle and
    // its passengers untouched.
    int16_t crew = NewUnitSlot(owner);
    if (crew < 0) return -1;
    UnloadCarrier(vehicle, false, 0, 0, 0);
    // Unloading can remove the vehicle itself, for example a boat carrier, so its slot must be
    // tested again before it is copied.
    if (v.inUse != 1) return -1;
    int cat = classCategory[v.unitClass];
    if (cat == kCategoryGun || cat == kCategoryTeam) gLoc[vehicle].shape1 = kNoShape;

    UnitRecord& k = gUnit[crew];
    // The crew starts as a full copy of the vehicle, so any field that must differ has to be reset
    // below.
    std::memcpy(&k, &v, sizeof k);
    std::memset(k.weaponNation, 0, sizeof k.weaponNation);
    k.nation = uint8_t(SideNation(owner));
    k.oobEntry = kCrewEntry;
    k.capacity = 0;
    // Without this the crew would count as passenger kind 1 and could itself bail out.
    k.crewed = 0;
    k.carriedBy = -1; // the copy must not join the vehicle's chain links
    k.firstPassenger = -1;
    k.inUse = 1;
    CountUnits(-1);
    if (RegisterUnitType(crew, 0, 0) < 0) {
        RemoveUnit(crew);
        return -1;
    }
    InitUnitFromType(crew, true, true);
    if (k.unitType == kNoUnit) {
        RemoveUnit(crew);
        return -1;
    }

    // The men move only after both creation checks have passed; an earlier move would lose them
    // when the crew is removed on failure.
    k.men = v.men;
    v.men = 0;
    k.hitsTaken = 0;
    // The crew takes the vehicle's status, which must be read before the next line overwrites it.
    // Men leaving an already abandoned vehicle are routed instead.
    k.status = v.status == kStatusAbandoned ? uint8_t(kStatusRouted) : v.status;
    v.status = kStatusAbandoned;
    if (v.unitType != kNoUnit) k.damage = v.hitsTaken;
    k.suppression = v.suppression;
    // The crew's slot is the vehicle's plus 50, so slot 3 gives 53; the sum stops at 255.
    k.formationSlot = uint8_t(ClampToRange(k.formationSlot + 50, 0, 255));
    k.altitude = v.altitude;
    k.hullBearing = v.hullBearing;
    MapObjectRecord& vo = gLoc[vehicle];
    MapObjectRecord& ko = gLoc[crew];
    ko.hidden = vo.hidden;
    ko.owner = vo.owner;
    ko.direction0 = vo.direction0;
    ko.direction1 = vo.direction1;
    PlaceObject(crew, vo.x, vo.y);
    gLoc[kObjIdTagFirst + crew].hidden = gLoc[kObjIdTagFirst + vehicle].hidden;
    UpdateUnitIcon(crew);

    // The leader is copied to the crew's own index before the old record is cleared, so he is
    // never active in two places.
    if (v.leader < kLeaderSlots) gLeader[crew] = gLeader[v.leader];
    if (v.leader < kLeaderSlots) {
        gLeader[v.leader].rank = 0;
        gLeader[v.leader].inUse = 0;
    }
    v.leader = kNoUnit;
    gLeader[crew].unit = uint16_t(crew);
    k.leader = uint16_t(crew);
    // If the vehicle led its formation, the crew takes over, or the formation would keep an
    // abandoned vehicle as its headquarters.
    if (v.formation < kFormationSlots && gForm[v.formation].hqUnit == uint16_t(vehicle)) {
        gForm[v.formation].hqUnit = uint16_t(crew);
        gForm[v.formation].commandUnit = uint16_t(crew);
    }

    // The links go both ways, and RestoreCrewsAfterBattle reunites a pair only when each side
    // names the other.
    k.crewLink = uint16_t(vehicle);
    v.crewLink = uint16_t(crew);
    k.campaignCore = v.campaignCore;
    k.engageRange = 2;
    if (forced) AddSuppression(crew, suppression);
    PlaceUnitIdTags();
    return crew;
}

// Puts a crew back into a vehicle, undoing BailOutCrew. Passing -1 for one of the two searches for
// it and takes the first match in slot order within maxDistance, not the nearest. Returns the
// vehicle, or -1 if refused.
int16_t RemountCrew(int16_t vehicle, int16_t crew, int16_t maxDistance) {
    auto inUse = [](int16_t u) { return u >= 0 && u < kUnitSlots && gUnit[u].inUse == 1; };
    if (vehicle == -1 && inUse(crew)) {
        for (int16_t u = 0; u < kUnitSlots && vehicle == -1; ++u)
            if (inUse(u) && gUnit[u].status == kStatusAbandoned && UnitDistance(u, crew) <= maxDistance)
                vehicle = u;
    } else if (crew == -1 && inUse(vehicle)) {
        for (int16_t u = 0; u < kUnitSlots && crew == -1; ++u)
            if (inUse(u) && gUnit[u].oobEntry == kCrewEntry && UnitDistance(vehicle, u) <= maxDistance)
                crew = u;
    }
    if (!inUse(vehicle) || !inUse(crew) || vehicle == crew) return -1;
    UnitRecord& v = gUnit[vehicle];
    UnitRecord& k = gUnit[crew];
    int turn = gScenario.turn;
    // A turn of 90 or more stands for the time between battles, when the vehicle need not be
    // abandoned and the crew's men, carrier and status are not checked.
    bool betweenBattles = turn >= 90;
    if (v.status != kStatusAbandoned && turn != 0 && !betweenBattles) return -1;
    if (k.oobEntry != kCrewEntry || UnitDistance(vehicle, crew) > maxDistance) return -1;
    if (!betweenBattles && (k.men == 0 || k.carriedBy != -1 || k.status > kStatusPinned)) return -1;

    v.status = k.status;
    v.suppression = k.suppression;
    v.men = k.men;
    // Damage adds up instead of being replaced: 3 on the vehicle and 2 on the crew make 5, held to
    // 255.
    v.hitsTaken = uint8_t(ClampToRange(v.hitsTaken + k.hitsTaken, 0, 255));
    UpdateUnitIcon(vehicle);
    // A crew without a valid leader index falls back to the record at its own index, where
    // BailOutCrew puts the leader.
    uint16_t kl = k.leader < kLeaderSlots ? k.leader : uint16_t(crew);
    gLeader[vehicle] = gLeader[kl];
    gLeader[kl].rank = 0;
    gLeader[kl].inUse = 0;
    // All formations are searched, so the post is handed back wherever the crew holds it, before
    // its slot is freed.
    for (FormationRecord& f : gForm)
        if (f.inUse == 1 && f.hqUnit == uint16_t(crew)) {
            f.hqUnit = uint16_t(vehicle);
            f.commandUnit = uint16_t(vehicle);
        }
    v.leader = uint16_t(vehicle);
    k.leader = kNoUnit;
    gLeader[vehicle].unit = uint16_t(vehicle);
    v.crewLink = kNoUnit;
    v.inUse = 1;
    v.campaignCore = k.campaignCore;
    k.campaignCore = 0;
    RemoveUnit(crew);
    RemoveObject(crew);
    return vehicle;
}

void RestoreCrewsAfterBattle() {
    // This puts RemountCrew into its between-battles rules and must come before the loop; the turn
    // stays at 99 afterwards.
    gScenario.turn = 99;
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        UnitRecord& unit = gUnit[u];
        if (unit.inUse != 1) continue;
        // Units outside the campaign core are dropped. Crews copy the mark from their vehicle, so
        // a pair is kept or dropped together.
        if (!unit.campaignCore) {
            RemoveUnit(u);
            RemoveObject(u);
            continue;
        }
        uint16_t partner = unit.crewLink;
        if (partner != kNoUnit) {
            // Only the crew's side of a pair passes: it has the men, and its partner is crewed and
            // links back. The distance of 999 lets it remount from far off, and the vehicle ends
            // ready whatever state the crew was in.
            if (unit.men > 0 && partner < kUnitSlots && gUnit[partner].inUse == 1 && gUnit[partner].crewed &&
                gUnit[partner].crewLink == uint16_t(u)) {
                if (RemountCrew(int16_t(partner), u, 999) >= 0) gUnit[partner].status = kStatusReady;
            } else if (unit.men == 0) {
                // A linked unit without men, such as the empty vehicle met before its crew, is
                // made ready. The crew can still remount later in the loop, as an abandoned status
                // is not required now.
                unit.status = kStatusReady;
            }
        } else if (unit.status == kStatusDestroyed || unit.status == kStatusDestroyedBurning) {
            unit.status = kStatusDestroyed;
        }
    }
}
