/*
 * Builds and draws the pages that list a side's units for fire missions, landing zones and
 * observation passes. Each drawing function first lays out a page, which also sets the permission
 * arrays, and then passes it to DrawList with the texts for that kind of page. DrawList reads
 * those arrays to decide which buttons are inert, so the layout has to come first. Laying out a
 * fire page can also change units, since it drops orders whose ranging is used up.
 */
#include "game/battleui/firelist.h"

#include <cstdio>
#include <cstring>

#include "game/battleui/missionorders.h"
#include "game/combat/artydelay.h"
#include "game/combat/sighting.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/unitclass.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"

// One flag per unit for each kind of mission, holding the state of the page laid out last. A unit
// that already has a mission, or cannot reach the target, has its flags cleared again during the
// layout.
uint8_t gSmokeAllowed[kUnitSlots];
uint8_t gBombardAllowed[kUnitSlots];
uint8_t gClusterAllowed[kUnitSlots];

// Compares class names instead of numbers, so the spelling must match kUnitClassNames exactly. A
// class without a name matches nothing.
bool ClassNamed(uint8_t unitClass, std::initializer_list<const char*> names) {
    const char* name = kUnitClassNames[unitClass];
    if (!name) return false;
    for (const char* n : names)
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

// An invalid unit number counts as off the map.
bool UnitOffTheMap(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return true;
    const MapObjectRecord& m = gLoc[unit];
    return m.x < 0 || m.y < 0 || m.x >= gMaxX || m.y >= gMaxY;
}

// An invalid spotter gives -1, which is neither side 0 nor side 1.
int16_t SpotterSide(int16_t spotter) {
    if (spotter < 0 || spotter >= kUnitSlots) return -1;
    return int16_t(gLoc[spotter].owner);
}

namespace {

int16_t UnitsToScan() {
    return int16_t(gUnitCount < kUnitSlots ? gUnitCount : kUnitSlots);
}

// Weapon 0 counts as no weapon here, as the negative numbers do.
bool ValidWeapon(int16_t w) {
    return w > 0 && w < kWeaponSlots;
}

// Lists the weapon classes that cannot bombard. A class not named here is allowed, so a new one
// that must not bombard has to be added. Class 15 is left out here and handled under the cluster
// permission.
bool BombardClass(uint8_t weaponClass) {
    switch (weaponClass) {
    case 1: case 2: case 4: case 5: case 12: case 13: case 15: case 19: case 20: case 21: return false;
    default: return true;
    }
}

bool MortarClass(uint8_t cls) {
    return ClassNamed(cls, {"Mortar", "Light Mortar", "Heavy Mortar", "SP Mortar", "Light SP Mortar"});
}

// These classes skip the range test in FireMissionTargetRefused.
bool StrikeAircraftClass(uint8_t cls) {
    return ClassNamed(cls, {"Fighter-Bomber", "COIN Fighter", "COIN Bomber", "Level Bomber", "Gunship Aircraft"});
}

// With all false the smoke and cluster flags keep their old values. The observation page uses it
// that way, as its rows have no smoke or cluster buttons.
void ClearPermissions(bool all) {
    std::memset(gBombardAllowed, 0, sizeof gBombardAllowed);
    if (!all) return;
    std::memset(gSmokeAllowed, 0, sizeof gSmokeAllowed);
    std::memset(gClusterAllowed, 0, sizeof gClusterAllowed);
}

// Grants the three permissions unit by unit and then takes them back from units that are cut off
// or stranded. The withdrawal has to come last because it overrides the grants.
void FillArtilleryPermissions(int16_t side) {
    ClearPermissions(true);
    for (int16_t u = 0; u < UnitsToScan(); ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.side != side) continue;
        // The unit must be able to fire indirectly, have stayed in its hex, not be carried, be
        // steadier than retreating and have arrived.
        const bool common = r.inUse && r.indirectFire && r.hexesMoved == 0 && r.carriedBy < 0 &&
                            r.status < kStatusRetreating && r.reinforceTurn == 0;
        if (common && !r.flying && r.smokeAmmo > 0) gSmokeAllowed[u] = 1;
        // A flying unit can only bombard, and only while undamaged; smoke and cluster are for
        // units on the ground.
        if (common && (!r.flying || r.damage == 0))
            for (int s = 0; s < 4; ++s)
                if (ValidWeapon(r.weapon[s]) && BombardClass(gWeaponTable[r.weapon[s]].weaponClass) &&
                    r.ammo[s][kAmmoHE] > 0)
                    gBombardAllowed[u] = 1;
        if (common && !r.flying)
            for (int s = 0; s < 4; ++s) {
                // AP ammunition is what the cluster mission needs, and weapons of class 1 do not
                // count for it.
                if (!ValidWeapon(r.weapon[s]) || gWeaponTable[r.weapon[s]].weaponClass == 1 ||
                    r.ammo[s][kAmmoAP] == 0)
                    continue;
                // Class 15 weapons are open from turn 3 on, or at any time in the editor, and just
                // for the two off-map minelet classes.
                if (gWeaponTable[r.weapon[s]].weaponClass == 15)
                    gClusterAllowed[u] = (gScenario.turn >= 3 || gEditorMode) &&
                                         ClassNamed(r.unitClass, {"Off-map Minelet MRL", "Off-map Minelet Arty"});
                else
                    gClusterAllowed[u] = 1;
            }
        // The link to headquarters does not matter on turn 0 or in the editor. A unit outside the
        // map without its offMap flag set is not ready to fire either.
        const bool cutOff = !gEditorMode && gScenario.turn > 0 && r.hqLink == 0;
        const bool stranded = r.indirectFire && UnitOffTheMap(u) && r.offMap == 0;
        if (cutOff || stranded) gSmokeAllowed[u] = gBombardAllowed[u] = gClusterAllowed[u] = 0;
    }
}

bool Permitted(int16_t u) {
    return gSmokeAllowed[u] || gBombardAllowed[u] || gClusterAllowed[u];
}

void Forbid(int16_t u) {
    gSmokeAllowed[u] = gBombardAllowed[u] = gClusterAllowed[u] = 0;
}

} // namespace

// Measures from the firing unit to the spotter's target hex, not to the unit's own. True means too
// far, too near or an invalid number.
bool FireMissionTargetRefused(int16_t unit, int16_t spotter) {
    if (unit < 0 || unit >= kUnitSlots || spotter < 0 || spotter >= kUnitSlots) return true;
    const UnitRecord& r = gUnit[unit];
    if (StrikeAircraftClass(r.unitClass)) return false;
    const int16_t d = RangeInHexes(gLoc[unit].x, gLoc[unit].y, gUnit[spotter].targetX, gUnit[spotter].targetY);
    const int16_t w = r.weapon[0];
    int32_t range = w >= 0 && w < kWeaponSlots ? gWeaponTable[w].range : 0;
    // A range of 200 or more is treated as 1000.
    if (range > 199) range = 1000;
    const bool offBoard = r.offMap != 0 && UnitOffTheMap(unit);
    // An off-map unit that has arrived has no maximum range.
    if (d > range && !(offBoard && r.reinforceTurn == 0)) return true;
    int32_t minimum;
    if (MortarClass(r.unitClass)) {
        // A mortar on the map takes its minimum from the weapon's sabotRange. No mortar gets a
        // minimum below 2, even off the map.
        minimum = offBoard ? 0 : (w >= 0 && w < kWeaponSlots ? gWeaponTable[w].sabotRange : 0);
        if (minimum < 2) minimum = 2;
    } else if (offBoard) {
        minimum = 0;
    } else {
        // A fifth of the range, held between 5 and 20: range 40 gives 8, range 15 gives 3 and so
        // 5, and range 1000 gives 200 and so 20.
        minimum = range / 5;
        if (minimum < 5) minimum = 5;
        if (minimum > 20) minimum = 20;
    }
    return d < minimum;
}

// Goes through the permitted units in index order, skips the first firstRow of them and fills one
// page. When the page is full the loop goes on instead of stopping, so the ranging reset also
// reaches units on later pages.
FireMissionPage LayOutFireMissionList(int16_t spotter, int16_t shiftUnit, int16_t firstRow) {
    (void)shiftUnit;
    FireMissionPage page{};
    FillArtilleryPermissions(SpotterSide(spotter));
    int16_t ordinal = 0;
    for (int16_t u = 0; u < UnitsToScan(); ++u) {
        if (!Permitted(u)) continue;
        UnitRecord& r = gUnit[u];
        // Once the ranging count reaches the rate of fire the order is dropped, and the unit is
        // listed below as free for a new mission.
        if (r.rangingCount >= r.rateOfFire) {
            r.fireOrder = kNoFireOrder;
            r.rangingCount = 0;
        }
        ++ordinal;
        if (page.shown >= kMissionRowsPerPage) {
            page.more = true;
            continue;
        }
        // firstRow counts units to skip: with 10, the eleventh permitted unit gets the first row.
        if (ordinal <= firstRow) continue;
        MissionRow& row = page.rows[page.shown++];
        row.unit = u;
        row.mark = MissionMark::None;
        if (r.fireOrder == kOrderSmokeMission || r.fireOrder == kOrderMission || r.fireOrder == kOrderClusterMission) {
            row.mark = r.fireOrder == kOrderSmokeMission ? MissionMark::Smoke
                       : r.fireOrder == kOrderMission    ? MissionMark::Bombard
                                                         : MissionMark::Cluster;
            // A unit under orders shows the time left on its mission; a free one shows the delay a
            // new mission would have.
            row.delay = r.missionTimer;
        } else {
            row.delay = ArtilleryResponseDelay(u, spotter, kNewMission);
            if (FireMissionTargetRefused(u, spotter)) row.mark = MissionMark::Refused;
        }
        // The row keeps its mark, and DrawList makes buttons inert only on rows without one, so
        // this row's buttons stay as they are.
        if (row.mark != MissionMark::None) Forbid(u);
    }
    return page;
}

// Lists transports for landing zones or light aircraft for observation, in pages as above. Damaged
// aircraft are left out, and no target is ever refused.
FireMissionPage LayOutAirMissionList(MissionPageKind kind, int16_t spotter, int16_t firstRow) {
    FireMissionPage page{};
    const bool landing = kind == MissionPageKind::Airborne;
    ClearPermissions(landing);
    const int16_t side = SpotterSide(spotter);
    int16_t ordinal = 0;
    for (int16_t u = 0; u < UnitsToScan(); ++u) {
        UnitRecord& r = gUnit[u];
        if (!r.inUse || r.side != side || r.status >= kStatusRetreating || r.reinforceTurn != 0 || r.damage != 0)
            continue;
        // The conditional binds more loosely than the or, so the carriedBy test applies to light
        // aircraft alone; a carried glider is still listed.
        if (landing ? !ClassNamed(r.unitClass, {"Glider", "Paratroop Transport", "Transport Aircraft"})
                    : !ClassNamed(r.unitClass, {"Light Aircraft"}) || r.carriedBy >= 0)
            continue;
        gBombardAllowed[u] = 1;
        ++ordinal;
        if (page.shown >= kMissionRowsPerPage) {
            page.more = true;
            continue;
        }
        if (ordinal <= firstRow) continue;
        MissionRow& row = page.rows[page.shown++];
        row.unit = u;
        row.delay = r.missionTimer;
        row.mark = r.fireOrder == kOrderMission ? MissionMark::Bombard : MissionMark::None;
        if (r.fireOrder == kOrderMission || r.fireOrder == kOrderSmokeMission || r.fireOrder == kOrderClusterMission)
            Forbid(u);
    }
    return page;
}

namespace {

// The extent packs the width in the upper 16 bits and the height in the lower: 0x00500014 is 80
// wide and 20 high. Without loaded shapes both functions give 0.
int16_t FrameWidth(const void* shapes, int16_t frame) {
    if (!shapes) return 0;
    return int16_t(gfx::ShapeFrameExtent(static_cast<const uint8_t*>(shapes), ImageSize(shapes), frame) >> 16);
}

int16_t FrameHeight(const void* shapes, int16_t frame) {
    if (!shapes) return 0;
    return int16_t(gfx::ShapeFrameExtent(static_cast<const uint8_t*>(shapes), ImageSize(shapes), frame) & 0xFFFF);
}

// The text sits in a static buffer that the next call overwrites, so it must be used at once. It
// is cut or padded to 19 characters: "A2> Tank" gets 11 spaces.
const char* Label(int16_t u) {
    static char text[32];
    char full[64];
    std::snprintf(full, sizeof full, "%s%d> %.15s", FormationDesignator(int16_t(gUnit[u].formation)),
                  int(gUnit[u].formationSlot), gUnit[u].name);
    std::snprintf(text, sizeof text, "%-19.19s", full);
    return text;
}

// The item is drawn already: it is drawn again in its new state.
void Press(int16_t id) {
    MenuSetItemState(&gScreenMenu, id, kItemPressed);
    MenuSetItemSelected(&gScreenMenu, id, 1);
    MenuRedrawItem(&gScreenMenu, id, 0);
}
void MakeInert(int16_t id) {
    MenuSetItemState(&gScreenMenu, id, kItemInert);
    MenuRedrawItem(&gScreenMenu, id, 0);
}

// The air entry and exit zone buttons at the edges of the overview map box.
void DrawZoneButtons() {
    // The pane rectangles share one set of coordinates, and taking off pane 1's corner makes the
    // button positions relative to the panel.
    const int16_t* box = gPaneRects[7];
    const int16_t* panel = gPaneRects[1];
    const int16_t x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    const int16_t ym = int16_t((y0 + y1) / 2);
    struct Zone {
        int16_t k, x, y, entryFrame, exitFrame;
        bool right;
    };
    // Zones 1 to 3 run down the right edge and 5 to 7 up the left; there is no zone 4.
    const Zone zones[] = {{1, x1, y0, 35, 45, true},          {2, x1, int16_t(ym - 7), 30, 20, true},
                          {3, x1, int16_t(y1 - 15), 40, 25, true}, {5, x0, int16_t(y1 - 15), 45, 35, false},
                          {6, x0, int16_t(ym - 7), 20, 30, false}, {7, x0, y0, 25, 40, false}};
    const int16_t w0 = FrameWidth(gMenuBut3Shapes, 0), w5 = FrameWidth(gMenuBut3Shapes, 5);
    for (const Zone& z : zones) {
        // The exit button sits inward of the entry button. With both frames 12 wide, a right edge
        // at 600 puts entry at 588 and exit at 576; a left edge at 400 puts them at 400 and 412,
        // all before the panel offset.
        const int16_t ex = int16_t((z.right ? z.x - w0 : z.x) - panel[0]);
        const int16_t xx = int16_t((z.right ? z.x - 2 * w5 : z.x + w5) - panel[0]);
        const int16_t y = int16_t(z.y - panel[1]);
        const int16_t entry = int16_t(10000 + z.k), exit = int16_t(10600 + z.k);
        MenuAddImageButton(&gScreenMenu, entry, ex, y, gMenuBut3Shapes, z.entryFrame, 0);
        MenuAddImageButton(&gScreenMenu, exit, xx, y, gMenuBut3Shapes, z.exitFrame, 0);
        if (gAirEntryZone == z.k) {
            Press(entry);
            SetHelpText(entry, "Current air entry zone");
        } else {
            SetHelpText(entry, "Choose this to be the air entry zone");
        }
        if (gAirExitZone == z.k) {
            Press(exit);
            SetHelpText(exit, "Current air exit zone");
        } else {
            SetHelpText(exit, "Choose this to be the air exit zone");
        }
    }
}

// What differs between the three pages. The help texts are printf formats: gotoHelp and dataHelp
// receive the name alone, missionHelp and cancelHelp the formation designator, slot number and
// name, so a new text must take the same arguments.
struct ListTexts {
    const char* gotoHelp;
    const char* dataHelp;
    int16_t missionFrame;
    const char* missionHelp;
    const char* cancelHelp;
    bool fire; // smoke and cluster buttons, refusals
};

// Adds one row of buttons per listed unit, moving x on by the width of each, so pages without
// smoke and cluster buttons close up. Returns the number of rows shown.
int16_t DrawList(const FireMissionPage& page, const ListTexts& t, int16_t spotter, uint8_t zonesShown,
                 int16_t shiftUnit, int16_t firstRow) {
    const int16_t h = FrameHeight(gMenuBut1Shapes, 40);
    const int16_t wName = FrameWidth(gMenuBut1Shapes, 40), wData = FrameWidth(gScreenShapes, 505),
                  wMission = FrameWidth(gScreenShapes, t.missionFrame), wSmoke = FrameWidth(gScreenShapes, 530),
                  wCancel = FrameWidth(gScreenShapes, 535), wShift = FrameWidth(gMenuBut3Shapes, 10),
                  wCluster = FrameWidth(gMenuBut3Shapes, 15);
    for (int16_t i = 0; i < page.shown; ++i) {
        const MissionRow& row = page.rows[i];
        const int16_t u = row.unit;
        const UnitRecord& r = gUnit[u];
        const char* des = FormationDesignator(int16_t(r.formation));
        const int slot = r.formationSlot;
        const int16_t y = int16_t(30 + i * h);
        int16_t x = 14;
        // A button's number is a base for its action plus the unit, so 2005 is the mission button
        // of unit 5. The bases are 1000 apart, and unit numbers have to stay below that.
        const int16_t name = int16_t(1000 + u);
        MenuAddButton(&gScreenMenu, name, x, y, gMenuBut1Shapes, 40, "%s", Label(u));
        SetHelpText(name, t.gotoHelp, r.name);
        // The name button shows pressed while the unit's target is the cursor hex.
        if (r.targetX == gCursorX && r.targetY == gCursorY) Press(name);
        x = int16_t(x + wName);
        MenuAddImageButton(&gScreenMenu, int16_t(5000 + u), x, y, gScreenShapes, 505, 0);
        SetHelpText(int16_t(5000 + u), t.dataHelp, r.name);
        x = int16_t(x + wData);
        const int16_t mission = int16_t(2000 + u);
        MenuAddImageButton(&gScreenMenu, mission, x, y, gScreenShapes, t.missionFrame, 0);
        SetHelpText(mission, t.missionHelp, des, slot, r.name);
        if (!gBombardAllowed[u] && row.mark == MissionMark::None) MakeInert(mission);
        x = int16_t(x + wMission);
        if (t.fire) {
            MenuAddImageButton(&gScreenMenu, int16_t(3000 + u), x, y, gScreenShapes, 530, 0);
            SetHelpText(int16_t(3000 + u), "%s%d> %.15s fire smoke at the target hex", des, slot, r.name);
            if (!gSmokeAllowed[u] && row.mark == MissionMark::None) MakeInert(int16_t(3000 + u));
            x = int16_t(x + wSmoke);
        }
        const int16_t cancel = int16_t(4000 + u);
        MenuAddImageButton(&gScreenMenu, cancel, x, y, gScreenShapes, 535, 0);
        // For a refused target the cancel button carries the reason, and it is drawn pressed
        // further down.
        if (row.mark == MissionMark::Refused)
            SetHelpText(cancel, "%.15s Can not target this hex", r.name);
        else
            SetHelpText(cancel, t.cancelHelp, des, slot, r.name);
        x = int16_t(x + wCancel);
        const int16_t shift = int16_t(6000 + u);
        MenuAddImageButton(&gScreenMenu, shift, x, y, gMenuBut3Shapes, 10, 0);
        SetHelpText(shift, shiftUnit == u ? "%s%d> %.15s press to cancel shift fire mission"
                                          : "%s%d> %.15s press to shift the fire mission",
                    des, slot, r.name);
        x = int16_t(x + wShift);
        if (t.fire) {
            MenuAddImageButton(&gScreenMenu, int16_t(7000 + u), x, y, gMenuBut3Shapes, 15, 0);
            SetHelpText(int16_t(7000 + u), "%s%d> %.15s Bombard target hex with Cluster munitions", des, slot,
                        r.name);
            if (!gClusterAllowed[u] && row.mark == MissionMark::None) MakeInert(int16_t(7000 + u));
            x = int16_t(x + wCluster);
        }
        // The digit after the point counts sixths, not tenths: a delay of 15 prints as 2.3.
        PrintAt(int16_t(x + 8), int16_t(y + 3), "%d.%d", row.delay / 6, row.delay % 6);
        switch (row.mark) {
        case MissionMark::Bombard: Press(mission); break;
        case MissionMark::Smoke: Press(int16_t(3000 + u)); break;
        case MissionMark::Cluster: Press(int16_t(7000 + u)); break;
        case MissionMark::Refused: Press(cancel); break;
        case MissionMark::None: break;
        }
        if (shiftUnit == u) Press(shift);
    }
    (void)spotter;
    if (page.more) {
        // Next page sits one row below the place of First page. With 10 rows of height 20, First
        // page is at 230 and Next page at 250.
        MenuAddButton(&gScreenMenu, 8001, 14, int16_t(30 + (page.shown + 1) * h), gMenuBut1Shapes, 40, "Next page");
        SetHelpText(8001, "Show the next page of units");
    }
    if (firstRow != 0) {
        MenuAddButton(&gScreenMenu, 8000, 14, int16_t(30 + page.shown * h), gMenuBut1Shapes, 40, "First page");
        SetHelpText(8000, "Show the first page of units");
    }
    if (zonesShown) DrawZoneButtons();
    return page.shown;
}

} // namespace

int16_t DrawFireMissionList(int16_t spotter, uint8_t zonesShown, int16_t shiftUnit, int16_t firstRow) {
    const FireMissionPage page = LayOutFireMissionList(spotter, shiftUnit, firstRow);
    const ListTexts t{"Goto target hex of %.15s", "Show data for %.15s", 525, "%s%d> %.15s bombard the target hex",
                      "%s%d> %.15s Cancel bombard or smoke mission", true};
    return DrawList(page, t, spotter, zonesShown, shiftUnit, firstRow);
}

// Same rows without smoke and cluster buttons. The air layout never marks a row as refused, so the
// cancel button keeps its normal help text.
int16_t DrawLandingZoneList(int16_t spotter, uint8_t zonesShown, int16_t shiftUnit, int16_t firstRow) {
    const FireMissionPage page = LayOutAirMissionList(MissionPageKind::Airborne, spotter, firstRow);
    const ListTexts t{"Goto Landing Zone hex of %.15s", "Show information about %.15s", 916,
                      "%s%d> %.15s pick a Landing Zone", "%s%d> %.15s Cancel this Landing Zone", false};
    return DrawList(page, t, spotter, zonesShown, shiftUnit, firstRow);
}

// Differs from the landing page in its texts, its mission frame and the Spotters kind, which picks
// light aircraft that are not carried.
int16_t DrawObservationAreaList(int16_t spotter, uint8_t zonesShown, int16_t shiftUnit, int16_t firstRow) {
    const FireMissionPage page = LayOutAirMissionList(MissionPageKind::Spotters, spotter, firstRow);
    const ListTexts t{"Goto Observation Area of %.15s", "Show information about %.15s", 921,
                      "%s%d> %.15s pick an area to Observe", "%s%d> %.15s Cancel this Observation Pass", false};
    return DrawList(page, t, spotter, zonesShown, shiftUnit, firstRow);
}
