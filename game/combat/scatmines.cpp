/*
 * Fires one slot at a hex: the shot goes to BombardHex, a round is spent, and now and then mines
 * stay behind. FireScatterableAtHex first settles the ammunition kind and the hex where the load
 * lands, and that hex serves both the bombardment and the mine roll. gClusterShot is raised only
 * for the shot and cleared after it. A minefield is a map object record from a fixed range, with
 * its mine count in direction1.
 */
#include "game/combat/scatmines.h"

#include <algorithm>

#include "game/combat/shots.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapview.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

constexpr ClassSet kAttackAircraft{44, 62, 214, 223, 253};
constexpr uint16_t kMinesOrder = 1006;
constexpr uint8_t kMineletClass = 15;

bool IsFreeMarker(const MapObjectRecord& m) {
    return m.x < 1 && m.y < 1;
}

} // namespace

void FireScatterableAtHex(int16_t firer, int16_t slot, int16_t x, int16_t y) {
    if (firer < 0 || firer >= kUnitSlots || slot < 0 || slot > 3) return;
    const UnitRecord& f = gUnit[firer];
    const int16_t w = f.weapon[slot];
    const bool minelets = w >= 0 && w < kWeaponSlots && gWeaponTable[w].weaponClass == kMineletClass;
    // Order 1006 with no AP left in the slot falls back to kind 0, unless the weapon is of class
    // 15.
    const int16_t kind = (f.fireOrder == kMinesOrder && f.ammo[slot][kAmmoAP] > 0) || minelets ? 1 : 0;
    gShotAmmoKind = uint8_t(kind);
    if (kAttackAircraft.Has(f.unitClass)) {
        // The pass: the aircraft flies over the hex, and its load falls one hex short of it.
        const int16_t dir = gLoc[firer].direction0;
        int16_t px, py;
        HexStep(dir, 1, x, y, px, py);
        PlaceObject(firer, px, py);
        // x and y are input and output here, so everything below works on the hex one step back.
        HexStep(WrapDirection(int16_t(dir + 3)), 1, x, y, x, y);
        KeepCursorInView();
    } else {
        gClusterShot = 1;
    }
    gShotAnnounced = 1;
    BombardHex(firer, slot, x, y);
    SpendAmmo(firer, slot, kind);
    MaybeScatterMines(x, y);
    gClusterShot = 0;
    KeepCursorInView();
}

void MaybeScatterMines(int16_t x, int16_t y) {
    if (RandomBelow(100) > 95) ScatterMinesAtHex(x, y);
}

void ScatterMinesAtHex(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y) || IsEdgeHex(x, y) || gWire[HexIndex(x, y)] == 1) return;
    int16_t marker = -1, s = 0;
    for (int o = kObjMinefieldFirst; o < kObjMinefieldFirst + kObjMinefieldCount; ++o) {
        const MapObjectRecord& m = gLoc[o];
        if (m.x == x && m.y == y) {
            marker = int16_t(o);
            const int16_t count = m.direction1; // a copy: the record is packed
            s = std::min(count, kMostScatteredMines);
            break;
        }
        // The scan goes on past a free record, since a later one may already mark this hex.
        if (IsFreeMarker(m)) {
            marker = int16_t(o);
            s = 0;
        }
    }
    // Leaving before the hex is flagged keeps it from being mined without a marker.
    if (marker < 0) return;
    s = std::min<int16_t>(int16_t(s + 4 + RandomBelow(7)), kMostScatteredMines);
    SetHexMine(HexIndex(x, y), 1);
    SetHexMineDetect(HexIndex(x, y), 1); // scattered mines are known to both sides
    MapObjectRecord& m = gLoc[marker];
    m.direction1 = s;
    PlaceObject(marker, x, y);
    gLoc[marker].owner = uint16_t(gCurrentPlayer);
    gLoc[marker].hidden = 0;
    // 12 mines give step 0, 25 give step 1 and 30 give step 2.
    gLoc[marker].shape0 = uint16_t(kMineMarkerShape + std::clamp(s / 10 - 1, 0, 3));
    gLoc[marker].direction0 = 5;
    gLoc[marker].shape1 = kNoShape;
}
