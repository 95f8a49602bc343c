#include "game/turn/engineers.h"
#include "game/combat/destroy.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/movecost.h"
#include "game/turn/obstacles.h"
#include "game/turn/turnclasses.h"
#include "game/turn/turnmessages.h"

namespace {

constexpr int kWholeScreenPane = 5;
constexpr int kMessageBarPane = 3;
constexpr int kBaseLayoutWidth = 640;
constexpr int16_t kWorkFireChance = 75;

// The clearing passes draw over a fresh screen.
void RepaintBattleScreen() {
    if (gScreenWidth == kBaseLayoutWidth)
        DrawPaneShapeFrame(kWholeScreenPane, 0, false);
    else if (gfx::Pane* p = PaneByNumber(kWholeScreenPane))
        gfx::FillPane(p, 0);
    gTextBackground = -1;
    gCurrentPane = kMessageBarPane;
}

// A unit of the side on the map, eligible to work.
bool IsSideUnit(int16_t u, int16_t side) {
    return gUnit[u].inUse == 1 && gUnit[u].side == side && gLoc[u].owner == uint16_t(side);
}

// The hex the unit works on: an engineer whose hex holds none of the obstacle works the hex ahead.
void WorkHex(int16_t u, const HexByteLayer& layer, int16_t& x, int16_t& y) {
    x = gLoc[u].x;
    y = gLoc[u].y;
    const bool here = IsInHexTables(x, y) && layer[HexIndex(x, y)] != 0;
    if (IsEngineerUnit(u) && !here) HexStep(gLoc[u].direction0, 1, x, y, x, y);
}

bool Moved(const UnitRecord& u) {
    return u.hexesMoved > 0;
}

// A clearing message about unit u at (18, 4), with the view on the work hex. A unit the enemy has
// not spotted works unseen: no message, and the view does not give its hex away.
template <typename... Args>
void ShowWorkMessage(int16_t u, int16_t x, int16_t y, bool longPause, const char* format, Args... args) {
    if (!IsUnitSpotted(u)) return;
    gCursorX = x;
    gCursorY = y;
    CentreViewOnHex(x, y, false, ComputerIsMoving() ? int16_t(2) : int16_t(gViewSide));
    OpenMessageBar(kAnnounceInk);
    PrintAt(18, 4, format, args...);
    RefreshScreen();
    if (longPause) Delay(2000);
    MessagePause();
    CloseMessageBar();
}

} // namespace

int16_t IsEngineerUnit(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return 0;
    return kEngineerClasses.Has(gUnit[unit].unitClass) ? 1 : 0;
}

void ClearMines(int16_t side) {
    RepaintBattleScreen();
    for (int16_t i = 0; i < gUnitCount && i < kUnitSlots; ++i) {
        if (!IsSideUnit(i, side)) continue;
        UnitRecord& u = gUnit[i];
        int16_t x, y;
        WorkHex(i, gMine, x, y);
        if (IsEdgeHex(x, y) || gMineDetect[HexIndex(x, y)] != 1) continue;
        const int cls = u.unitClass;
        if (!(cls == kClassEngineerTank || cls == kClassMineclearTank ||
              classCategory[cls] == kCategoryInfantry))
            continue;
        if (u.status >= kStatusRetreating) continue;
        int32_t w = u.men * u.experience / 10;
        if (cls == kClassMineclearTank)
            w = 250;
        else if (cls == kClassEngineerTank)
            w = 150;
        else if (IsEngineerUnit(i))
            w *= 4;
        if (Moved(u) || u.status != kStatusReady) w /= 2;
        const int idx = HexIndex(x, y);
        const int16_t m = FirstMineMarkerAt(x, y);
        int32_t v = m >= 0 ? uint16_t(gLoc[m].direction1) : 0;
        int32_t cleared = 0;
        while (w > 0 && v > 0) {
            const int16_t work = RandomBelow(int16_t(std::min<int32_t>(w + 1, 32767)));
            const int16_t luck = RandomBelow(50);
            if (work > luck && RandomBelow(80) < u.morale && RandomBelow(100) > u.suppression) {
                --v;
                ++cleared;
                gLoc[m].shape0 = uint16_t(kMineShapeFirst + std::min<int32_t>(v / 10, 3));
                gLoc[m].direction1 = int16_t(v);
                if (v <= RandomBelow(10)) {
                    SetHexMine(idx, 0);
                    SetHexMineDetect(idx, 0);
                    v = 0;
                    RemoveObject(m);
                }
            }
            w /= 2;
        }
        if (RandomBelow(200) < v && RandomBelow(100) > u.experience && cleared == 0) EnterMinefield(x, y, i);
        if (cleared > 0) {
            AssignComputerFireOnHex(x, y, kWorkFireChance, gCurrentPlayer);
            if (gMine[idx] == 0)
                ShowWorkMessage(i, x, y, true, "%.15s CLEARS A PATH THROUGH THE MINES", u.name);
            else if (cleared == 1)
                ShowWorkMessage(i, x, y, true, "%.15s CLEARS 1 MINE (%d)", u.name, int(v));
            else
                ShowWorkMessage(i, x, y, true, "%.15s CLEARS %d MINES (%d)", u.name, int(cleared), int(v));
        }
    }
}

void ClearDragonsTeeth(int16_t side) {
    RepaintBattleScreen();
    for (int16_t i = 0; i < gUnitCount && i < kUnitSlots; ++i) {
        if (!IsSideUnit(i, side)) continue;
        UnitRecord& u = gUnit[i];
        int16_t x, y;
        WorkHex(i, gDragon, x, y);
        if (!IsInHexTables(x, y) || gDragon[HexIndex(x, y)] == 0) continue;
        if (!IsEngineerUnit(i) || u.status >= kStatusRetreating) continue;
        int32_t w = u.men * u.experience / 10;
        if (u.unitClass == kClassEngineerTank)
            w = 300;
        else if (u.unitClass == kClassMineclearTank)
            w = 100;
        if (Moved(u) || u.status != kStatusReady) w /= 2;
        const int16_t m = FirstDragonMarkerAt(x, y);
        int32_t v = m >= 0 ? uint16_t(gLoc[m].direction1) : 0;
        int32_t cleared = 0;
        while (w > 0 && v > 0) {
            const int16_t work = RandomBelow(int16_t(std::min<int32_t>(w + 1, 32767)));
            const int16_t luck = RandomBelow(50);
            if (work > luck && RandomBelow(100) > u.suppression) {
                --v;
                ++cleared;
                const uint16_t base = v / 10 == 0 ? kDragonShapeFew : kDragonShapeMany;
                gLoc[m].shape0 = uint16_t(base + RandomBelow(2));
                gLoc[m].direction1 = int16_t(v);
                if (v < 5 + RandomBelow(5)) {
                    SetHexDragon(HexIndex(x, y), 0);
                    v = 0;
                    RemoveObject(m);
                }
            }
            w /= 2;
        }
        if (cleared > 0) {
            AssignComputerFireOnHex(x, y, kWorkFireChance, gCurrentPlayer);
            if (cleared == 1)
                ShowWorkMessage(i, x, y, false, "%.15s CLEARS 1 DRAGONS TOOTH", u.name);
            else
                ShowWorkMessage(i, x, y, false, "%.15s CLEARS %d DRAGON TEETH", u.name, int(cleared));
        }
    }
}

void ClearWire(int16_t side) {
    RepaintBattleScreen();
    for (int16_t i = 0; i < gUnitCount && i < kUnitSlots; ++i) {
        if (!IsSideUnit(i, side)) continue;
        UnitRecord& u = gUnit[i];
        int16_t x, y;
        WorkHex(i, gWire, x, y);
        if (!IsInHexTables(x, y) || gWire[HexIndex(x, y)] == 0) continue;
        const bool engineer = IsEngineerUnit(i) != 0;
        if (!(engineer || classCategory[u.unitClass] == kCategoryInfantry) || u.status >= kStatusRetreating)
            continue;
        int32_t w = u.men * u.experience / 10;
        if (!engineer)
            w /= 2;
        else if (u.unitClass == kClassEngineerTank)
            w += 85;
        else if (u.unitClass == kClassMineclearTank)
            w += 60;
        else
            w += 40;
        if (RandomBelow(80) < u.experience) w += 20;
        if (u.hexesMoved > 1 || u.status != kStatusReady) w /= 2;
        w = std::max<int32_t>(w, 1);
        const int16_t m = FirstWireMarkerAt(x, y);
        if (m < 0) continue;
        const int16_t work = RandomBelow(int16_t(std::min<int32_t>(w + 1, 32767)));
        if (work <= RandomBelow(50)) continue;
        int32_t s = 1;
        if (u.unitClass == kClassEngineerTank && RandomBelow(99) > 25) {
            s = 2;
            if (RandomBelow(99) < u.experience) s = 3;
        } else if (u.unitClass == kClassMineclearTank && RandomBelow(99) > 50) {
            s = 2;
        } else if (engineer && RandomBelow(99) < u.experience / 2) {
            s = 2;
        }
        const int32_t left = uint16_t(gLoc[m].direction1) - s;
        const bool gone = left < kWireMarkerBase + 1;
        if (gone) {
            SetHexWire(HexIndex(x, y), 0);
            gLoc[m].direction1 = -1; // 65535
            RemoveObject(m);
        } else {
            gLoc[m].direction1 = int16_t(left);
        }
        AssignComputerFireOnHex(x, y, kWorkFireChance, gCurrentPlayer);
        if (gone)
            ShowWorkMessage(i, x, y, true, "%.15s CLEARS A PATH THROUGH THE WIRE", u.name);
        else if (s == 1)
            ShowWorkMessage(i, x, y, true, "%.15s CLEARS 1 STRAND OF WIRE", u.name);
        else
            ShowWorkMessage(i, x, y, true, "%.15s CLEARS %d STRANDS OF WIRE", u.name, int(s));
    }
}

void ResolveDemolitions(int16_t side) {
    for (int16_t i = 0; i < gUnitCount && i < kUnitSlots; ++i) {
        UnitRecord& e = gUnit[i];
        if (e.inUse != 1 || e.side != side || e.reinforceTurn != 0 || e.offMap ||
            e.status >= kStatusRetreating)
            continue;
        const int16_t ex = gLoc[i].x, ey = gLoc[i].y;
        if (IsEdgeHex(ex, ey) || !IsEngineerUnit(i)) continue;
        const int32_t base = (Moved(e) || e.status != kStatusReady) ? 5 : 15;
        int16_t ax, ay;
        HexStep(gLoc[i].direction0, 1, ex, ey, ax, ay);
        for (int16_t c = 0; c < gUnitCount && c < kUnitSlots; ++c) {
            UnitRecord& charge = gUnit[c];
            if (charge.unitClass != kClassDemolition || charge.inUse != 1 || charge.side == side) continue;
            if (charge.status >= kStatusAbandoned || gLoc[c].hidden != 0) continue;
            const bool own = gLoc[c].x == ex && gLoc[c].y == ey;
            if (!own && !(gLoc[c].x == ax && gLoc[c].y == ay)) continue;
            const int32_t chance = base + (own && !Moved(e) ? 10 : 0);
            if (RandomBelow(100) < chance) {
                // Disarmed and lifted: marked destroyed, with nothing set off and no kill to award.
                for (uint8_t& active : charge.weaponActive)
                    active = 0;
                charge.status = kStatusDestroyed;
                RemoveObject(c);
                ShowWorkMessage(i, ex, ey, true, "%.15s CLEARS A DEMOLITION", e.name);
            } else if (RandomBelow(100) < 5) {
                if (DetonateCarriedCharges(c)) {
                    ShowWorkMessage(i, ex, ey, true, "%.15s TRIGGERS A DEMOLITION!", e.name);
                    AssignComputerFireOnHex(ex, ey, kWorkFireChance, gCurrentPlayer);
                }
            }
        }
    }
}

int16_t DemolitionTriggerChance(int16_t charge, int16_t unit) {
    if (charge < 0 || charge >= kUnitSlots || unit < 0 || unit >= kUnitSlots) return 0;
    const UnitRecord& u = gUnit[unit];
    int32_t chance = 70 + 6 * u.hexesMoved;
    if (gLoc[charge].hidden == 0) chance = MulFactor(chance, 0.5);
    if (IsEngineerUnit(unit)) {
        if (u.hexesMoved < 2) {
            chance = MulFactor(chance, 0.5);
            if (u.status == kStatusReady) chance = 2;
        } else {
            chance = MulFactor(chance, 0.8);
        }
    }
    return int16_t(std::clamp<int32_t>(chance, 2, 95));
}

int16_t TriggerDemolition(int16_t x, int16_t y, int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return 0;
    UnitRecord& u = gUnit[unit];
    int16_t result = 0;
    for (int16_t c = 0; c < gUnitCount && c < kUnitSlots && u.status < kStatusAbandoned; ++c) {
        const UnitRecord& charge = gUnit[c];
        if (charge.unitClass != kClassDemolition || charge.inUse != 1 || charge.status >= kStatusAbandoned)
            continue;
        if (charge.side == u.side || charge.reinforceTurn != 0 || charge.offMap) continue;
        const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
        if (IsEdgeHex(gLoc[c].x, gLoc[c].y) || IsEdgeHex(ux, uy)) continue;
        if (gLoc[c].x != ux || gLoc[c].y != uy) continue;
        if (RandomBelow(100) < DemolitionTriggerChance(c, unit) && DetonateCarriedCharges(c)) {
            if (IsUnitSpotted(unit)) {
                CentreTurnView(ux, uy);
                OpenMessageBar(kAnnounceInk);
                PrintAt(18, 4, "%.15s TRIGGERS A DEMOLITION!", u.name);
                RefreshScreen();
                MessagePause();
                CloseMessageBar();
            }
            AssignComputerFireOnHex(ux, uy, kWorkFireChance, gCurrentPlayer);
            result = 1;
        }
    }
    return result;
}
