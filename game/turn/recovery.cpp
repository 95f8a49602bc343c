/*
 * Runs two passes over the unit table for one side. In RecoverSuppression, RecoverUnit carries a
 * running sum through scaling and fixed steps, then cover, then nearby friends, and clamps it only
 * at the end. Status is then brought in line with the result, and MaybeAbandon acts on that
 * status. Units change in place in slot order, so a later unit sees the new status of an earlier
 * one. CheckSurrenders builds a chance for a routed unit and offers it to adjacent enemies in
 * turn, while TrySurrender makes the draws and carries out the loss. Reordering the random draws
 * changes later results.
 */
#include "game/turn/recovery.h"

#include <algorithm>

#include "game/combat/messages.h"
#include "game/common/battlestate.h"
#include "game/common/mapviewvars.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/recorder.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/terrain.h"
#include "game/shell/arith.h"
#include "game/shell/datapaths.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/endpass.h"

using namespace endpass;

namespace {

// In hexes and inclusive: a friend 6 hexes off is near, one 7 off is not.
constexpr int kCompanyRange = 6;

// Any side other than 0 or 1 counts as unbroken, and gSideBroken is not read for it.
bool IsSideBroken(int16_t side) {
    return (side == 0 || side == 1) && gSideBroken[side] != 0;
}
bool IsFoot(const UnitRecord& u) {
    return MoveClassOf(u) == kMoveFoot;
}
int32_t RallyRating(int16_t unit) {
    const LeaderRecord* l = LeaderOf(unit);
    return l ? l->rally : 0;
}

// The crew of an abandoned vehicle: its crew link, when that unit is a crew linked back to it.
int16_t CrewOf(int16_t vehicle) {
    // The range test has to come before gUnit[crew] is read.
    const uint16_t crew = gUnit[vehicle].crewLink;
    if (crew >= kUnitSlots || gUnit[crew].crewLink != vehicle || gUnit[crew].oobEntry != kCrewEntry)
        return -1;
    return int16_t(crew);
}

// The first matching cover wins: digging in or a trench, then open ground or trees, then buildings
// and rough ground. A carried unit skips the middle step and so takes x 0.5 unless dug in. Hidden
// in the open takes off a flat 6, which can leave the sum negative.
int32_t CoverRecovery(int16_t unit, int32_t s) {
    const UnitRecord& u = gUnit[unit];
    const uint32_t flags = UnitHexFlags(unit);
    const bool carried = IsCarried(u);
    const bool hidden = gLoc[unit].hidden != 0;
    if (u.dugIn || (flags & kHexTrench)) return MulFactor(s, carried || hidden ? 0.33 : 0.55);
    if (!carried && (flags & (kHexBuilding | kHexRough | kHexImpassable)) == 0) {
        if ((flags & (kHexTrees | kHexWoodenBuilding)) == 0) return hidden ? s - 6 : s;
        return MulFactor(s, hidden ? 0.75 : 0.9);
    }
    return MulFactor(s, carried || hidden ? 0.5 : 0.66);
}

// Friends round the unit: the ones it carries and those in good order nearby calm it, routed ones
// near it unsettle it, and a unit with nobody near gains a point.
int32_t CompanyRecovery(int16_t unit, int16_t side, int32_t s) {
    const UnitRecord& u = gUnit[unit];
    // A passenger takes 10 off and leaves at once: no draws, and no point added for being alone.
    if (IsCarried(u)) return s - 10;
    bool accompanied = false;
    for (int16_t o = 0; o < ScanCount(); ++o) {
        const UnitRecord& f = gUnit[o];
        if (o == unit || f.side != side || f.inUse != 1 || IsOffMap(f)) continue;
        if (f.carriedBy == unit) {
            --s;
            accompanied = true;
            continue;
        }
        if (IsCarried(f)) continue;
        const int16_t d = UnitDistance(unit, o);
        const bool near = d <= kCompanyRange;
        if (near && f.status == kStatusReady) accompanied = true;
        if (MoveClassOf(u) > kMoveWheeled && IsFoot(f) && f.status == kStatusRouted) continue;
        if (near && f.status >= kStatusRouted) {
            ++s;
        } else if ((s > 14 - u.men || !IsFoot(u)) && near && f.status == kStatusReady) {
            if (RandomBelow(10) + 5 < s)
                s -= 2;
            else if (s > 0)
                --s;
        }
    }
    return accompanied ? s : s + 1;
}

// Crews leave units that are retreating or routed: a routed fortification one time in six, any
// immobile unit (fortifications too) and a routed gun or weapon team always. The cases are tried in
// that order, so a routed fortification draws its one in six first.
void MaybeAbandon(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    if (u.status != kStatusRetreating && u.status != kStatusRouted) return;
    // On water the crew stays aboard whatever the status. IsOnMap comes first because HexIndex
    // needs a real hex.
    if (IsOnMap(gLoc[unit].x, gLoc[unit].y) && gTerId[HexIndex(gLoc[unit].x, gLoc[unit].y)] == kTerrainWater)
        return;
    const uint8_t category = CategoryOf(u);
    const bool routed = u.status == kStatusRouted;
    if ((u.unitClass == kClassFortifications && routed && RandomOneTo(6) == 1) ||
        (u.speed == 0 && u.swimSpeed == 0) ||
        (routed && (category == kCategoryGun || category == kCategoryTeam)))
        BailOutCrew(unit, false, 0);
}

void RecoverUnit(int16_t unit, int16_t side) {
    UnitRecord& u = gUnit[unit];
    const int32_t turn = gScenario.turn;
    const bool wasSuppressed = u.suppression > 0;
    int32_t s = u.suppression;
    if (u.unitClass == kClassFortifications) s = MulFactor(s, 0.36);
    if (turn > 0 && turn % 3 == 0 && s > 5) s = MulFactor(s, 0.9);
    if (IsSideBroken(side))
        s += 9;
    else if (turn < 15 && s > 0)
        --s;
    // A rating of 20 on turn 1 succeeds 20 times in 101. The draw is made even when s is 0, and a
    // unit without a leader can never win it.
    if (RandomBelow(int16_t(turn + 100)) < RallyRating(unit) && s > 0) --s;
    s = CoverRecovery(unit, s);
    if (u.hqLink == 0 && !u.flying && !IsOffMap(u)) s += 5;
    const HexRecord* h = UnitHex(unit);
    if (h && h->smoke == kSmokeBurning && !IsCarried(u) && !u.flying) {
        s += 15;
        // The 15 for the fire is already in s, so s of 34 costs a man 34 times in 200. The man
        // also counts as damage and as a hit, both held at the top of their fields.
        if (IsFoot(u) && u.men > 0 && RandomBelow(200) < s) {
            --u.men;
            u.damage = uint16_t(std::min<int32_t>(u.damage + 1, 0xFFFF));
            u.hitsTaken = uint8_t(std::min<int32_t>(u.hitsTaken + 1, 255));
        }
    }
    const uint8_t category = CategoryOf(u);
    if (u.speed == 0 && u.swimSpeed == 0 &&
        (category == kCategoryAfv || category == kCategoryCarrier || category == kCategorySoft))
        s += 3;
    s = CompanyRecovery(unit, side, s);
    // Negative sums are lifted only here, so earlier reductions can offset later additions: -3
    // from hiding plus 5 for lost contact leaves 2. The floors of 10 and 1 follow.
    s = std::max<int32_t>(s, 0);
    if (category == kCategoryInfantry && u.damage > u.men) s = std::max<int32_t>(s, 10);
    if (wasSuppressed) s = std::max<int32_t>(s, 1);
    // Suppression is a value 0..99: a sum the rules push above that is held there, not wrapped.
    u.suppression = uint8_t(std::min<int32_t>(s, 99));
    AddSuppression(unit, 0);
    // Set after the status has followed the suppression, so that a damaged aircraft's retreat
    // stands.
    if (MoveClassOf(u) == kMoveAir && u.damage > 0) u.status = kStatusRetreating;
    MaybeAbandon(unit);
}

} // namespace

void RecoverSuppression(int16_t side) {
    for (int16_t u = 0; u < ScanCount(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.side == side && IsOffMap(r) && r.reinforceTurn != 0) r.suppression = 0;
        if (r.inUse != 1 || IsOffMap(r) || r.status >= kStatusDestroyed || r.reinforceTurn != 0 ||
            r.side != side)
            continue;
        // An abandoned vehicle does not recover in this pass, even when its crew has just
        // remounted.
        if (r.status == kStatusAbandoned) {
            const int16_t crew = CrewOf(u);
            if (crew >= 0) RemountCrew(u, crew, 0);
            continue;
        }
        RecoverUnit(u, side);
    }
}

void CheckSurrenders(int16_t side) {
    const DrawRecording recording;
    for (int16_t u = 0; u < ScanCount(); ++u) {
        const int16_t nearest = NearestEnemyDistance(u);
        const UnitRecord& r = gUnit[u];
        if (r.status != kStatusRouted || r.side != side || r.inUse != 1 || IsOffMap(r) || nearest > 1 ||
            r.flying)
            continue;
        // An unbroken unit that fails its draw, with damage 4 and dug in, has (3 + 10 + 8) / 2 =
        // 10.
        int32_t chance = IsSideBroken(side) ? 18 : 3;
        if (RandomBelow(300) > r.experience + r.morale) chance += 10;
        chance += 2 * r.damage;
        if (r.dugIn) chance /= 2;
        for (int16_t e = 0; e < ScanCount(); ++e) {
            const UnitRecord& c = gUnit[e];
            if (c.side == side || c.status != kStatusReady || c.inUse != 1 || IsOffMap(c) || c.flying ||
                UnitDistance(u, e) >= 2)
                continue;
            // The cap keeps heavy damage from wrapping int16_t: 20000 would add 40000. Stopping at
            // the first success matters because TrySurrender does not check whether the unit is
            // already destroyed. Each refusal adds 5 for the next captor.
            if (TrySurrender(u, e, int16_t(std::min<int32_t>(chance, 0x7FFF))) == 1) break;
            chance += 5;
        }
    }
}

int16_t TrySurrender(int16_t unit, int16_t captor, int16_t chance) {
    if (!IsUnitSlot(unit) || !IsUnitSlot(captor)) return 0;
    UnitRecord& u = gUnit[unit];
    const UnitRecord& c = gUnit[captor];
    if (c.flying || u.unitClass == kClassDemolition || c.unitClass == kClassDemolition) return 0;
    // The first draw passes 51 times in 100 and the second chance + 1 times in 100. Both come
    // before the checks below, so a pair refused there has still used random numbers.
    if (RandomBelow(100) > 50 || RandomBelow(100) > chance) return 0;
    if (u.flying || c.inUse != 1 || c.side == u.side || UnitDistance(unit, captor) > 1 ||
        c.status != kStatusReady)
        return 0;
    // The unit and its entrenchment are uncovered before the map is drawn, and the message is
    // shown before DestroyUnit, while the unit is still in place.
    gLoc[unit].hidden = 0;
    gLoc[kObjEntrenchFirst + unit].hidden = 0;
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    gCursorX = x;
    gCursorY = y;
    DrawOverviewMap(gViewSide, true);
    CentreViewOnHex(x, y, true, gViewSide);
    ClearMessageBar();
    SetTextInk(kMessageInk);
    PrintAt(18, 4, "%.15s SURRENDERS TO %.15s!!!", u.name, c.name);
    RefreshScreenForPane(kMessageBarPane);
    MessagePause();
    Delay(1000);
    SetTextInk(kPlainInk);
    DestroyUnit(unit, 1, captor);
    u.men = 0;
    gLoc[unit].shape1 = kNoShape;
    SpreadLossShock(unit);
    return 1;
}
