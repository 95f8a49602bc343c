#include "game/ai/landingcraft.h"

#include "game/ai/autodeploy_rules.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/nations.h"
#include "game/common/upcalls.h"
#include "game/forces/oobfile.h"
#include "game/forces/transport.h"
#include "game/forces/unitcreate.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

#include <vector>

using namespace deployrules;

namespace {

constexpr uint8_t kClassHeavyAmphib = 34, kClassHovercraft = 239, kClassAmphib = 33;

bool IsAvailable(const uint8_t* oob, int e, int month, int year) {
    const int y0 = OobByte(oob, kOobFirstYear, e), y1 = OobByte(oob, kOobLastYear, e);
    if (year < y0 || year > y1) return false;
    if (year == y0 && month < OobByte(oob, kOobFirstMonth, e)) return false;
    if (year == y1 && month > OobByte(oob, kOobLastMonth, e)) return false;
    return OobByte(oob, kOobRadioChance, e) % 10 != 3;
}

bool NeedsNoCraft(const UnitRecord& u) {
    return u.swimSpeed > 3 || u.moveClass == kMoveAir ||
           ClassIn(u.unitClass,
                   {44, 43, 46, 35, 239, 41, 42, 50, 53, 204, 205, 33, 34, 203, 222, 221, 197, 198, 199});
}

// Carried units and swimming carriers need no craft of their own.
void DropTheCarried(int16_t side, uint8_t* need) {
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.side != side) continue;
        if (r.carriedBy >= 0 || (r.swimSpeed > 0 && classCategory[r.unitClass] == kCategoryCarrier))
            need[u] = 0;
    }
}

bool AskTheDesigner(int16_t side) {
    FillPaneRecorded(4, 12);
    gTextBackground = -1;
    gCurrentPane = 4;
    PrintAt(8, 4, "Buy Landing Craft for %s (Y/N)?", NationName(gScenario.nation[side]));
    RefreshScreen();
    gKeyCode = 0;
    WaitForKeyOrClick();
    int16_t key = gKeyCode;
    gKeyCode = 0;
    if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
    return key != 'n';
}

} // namespace

LandingCraftKinds ChooseLandingCraftKinds(const uint8_t* oob, int month, int year) {
    int16_t footCraft = -1, footHover = -1, vehicleCraft = -1, vehicleHover = -1, fallback = -1;
    for (int e = 0; e < kOobUnitEntries && oob; ++e) {
        if (!IsAvailable(oob, e, month, year)) continue;
        const int c = OobByte(oob, kOobUnitClass, e);
        const int cap = OobByte(oob, kOobLiftCapacity, e);
        const int swim = OobByte(oob, kOobSwimSpeed, e);
        if (c == kClassHeavyAmphib && cap > 12 && swim > 3) footCraft = int16_t(e);
        if (c == kClassHovercraft && cap >= 13 && cap <= 40) footHover = int16_t(e);
        if (c == kClassLandingBarge && cap > 247) vehicleCraft = int16_t(e);
        if (c == kClassHovercraft && cap > 247) vehicleHover = int16_t(e);
        if (c == kClassLandingBarge && cap > 12) fallback = int16_t(e);
    }
    LandingCraftKinds k;
    k.foot = footCraft >= 0 ? footCraft : fallback;
    if (footHover >= 0 && RandomBelow(99) > 60) k.foot = footHover;
    k.vehicle = vehicleCraft;
    if (vehicleHover >= 0 && RandomBelow(99) > 60) k.vehicle = vehicleHover;
    return k;
}

bool NationHasLandingCraft(int16_t nation, int month, int year) {
    std::vector<uint8_t> oob(kOobFileSize);
    if (nation < 0 || nation > 999 || !ReadOobFile(OobFilePath(nation), oob.data())) return false;
    for (int e = 0; e < kOobUnitEntries; ++e)
        if (IsAvailable(oob.data(), e, month, year) &&
            OobByte(oob.data(), kOobUnitClass, e) == kClassLandingBarge &&
            OobByte(oob.data(), kOobLiftCapacity, e) > 247)
            return true;
    return false;
}

void BuyLandingCraft(int16_t side) {
    if (side < 0 || side > 1) return;
    if (gScenario.mission[side] != kMissionAssault || gBeach == 0) return;
    if (gEditorMode == 1 && !AskTheDesigner(side)) return;
    AutoLoadSide(side, 0, false);
    static uint8_t need[kUnitSlots];
    std::fill(std::begin(need), std::end(need), uint8_t(0));
    const int16_t facing = int16_t(gScenario.mapSide[side] == 1 ? 3 : 0);
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.side != side || r.inUse != 1) continue;
        if (r.carriedBy < 0 && r.status <= kStatusRouted && r.offMap == 0 && !NeedsNoCraft(r)) {
            need[u] = 1;
            r.finished = 0;
            r.status = kStatusReady;
        }
        if (r.status < kStatusAbandoned) {
            gLoc[u].direction0 = facing;
            gLoc[u].direction1 = facing;
            r.hullBearing = r.turretBearing = uint16_t(DirectionBearing(facing));
            SetUnitIconShapes(side, u);
            UpdateUnitIcon(u);
        }
    }
    AutoLoadSide(side, 0, false);
    DropTheCarried(side, need);
    const LandingCraftKinds kinds =
        ChooseLandingCraftKinds(LoadOobFile(gScenario.nation[side]), gScenario.month, gScenario.year);
    int footHandled = 0;
    for (bool created = true; created;) {
        created = false;
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            if (need[u] == 0) continue;
            const UnitRecord& passenger = gUnit[u];
            int16_t kind = kinds.vehicle;
            if (passenger.crewed == 0) {
                kind = ++footHandled > 20 ? kinds.vehicle : kinds.foot;
            }
            const int16_t craft = NewUnitSlot(side);
            if (craft < 0) return;
            if (kind < 0) continue;
            CreateUnitFromOob(craft, kind, side, true);
            UnitRecord& c = gUnit[craft];
            c.campaignCore = 0;
            c.formation = passenger.formation;
            c.formationSlot = uint8_t(passenger.formationSlot + 60);
            need[u] = 0;
            LoadUnit(craft, u);
            created = true;
            const bool vehicleCraft = kind == kinds.vehicle;
            for (int16_t v = int16_t(u + 1); v < kUnitSlots; ++v) {
                const UnitRecord& other = gUnit[v];
                if (need[v] == 0 || other.formation != passenger.formation ||
                    other.moveClass == kMoveAmphibious)
                    continue;
                if (!vehicleCraft && other.crewed != 0) continue;
                if (LoadUnit(craft, v) < 0) break;
                need[v] = 0;
            }
        }
    }
    AutoLoadSide(side, 0, false);
    DropTheCarried(side, need);
    for (int16_t c = 0; c < UnitTableEnd(); ++c) {
        const UnitRecord& carrier = gUnit[c];
        if (carrier.side != side || carrier.inUse != 1 || carrier.status >= kStatusAbandoned ||
            !ClassIn(carrier.unitClass,
                     {kClassAmphib, kClassHeavyAmphib, kClassLandingBarge, kClassHovercraft}))
            continue;
        for (int16_t v = int16_t(c + 1); v < kUnitSlots; ++v) {
            const UnitRecord& other = gUnit[v];
            if (need[v] == 0 || other.moveClass == kMoveAmphibious) continue;
            if (carrier.unitClass != kClassLandingBarge && other.crewed != 0) continue;
            if (LoadUnit(c, v) >= 0) need[v] = 0;
        }
    }
}
