/*
 * Carries out one side's planned support missions. ResolveOffMapSupport walks the unit table,
 * launches air runs, drops missions that cannot be fired and fires the others gun by gun through
 * FireWeapon. In fast mode the waits are switched off and the explosions gathered in
 * gQueuedExplosions are played together once the guns are done. That queue is shared state: it has
 * to be emptied before each volley and read before the next one.
 */
#include "game/turn/offmap.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/scenario.h"
#include "game/combat/fireorder.h"
#include "game/combat/unitstate.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/shots.h"
#include "game/shell/animations.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/air.h"
#include "game/turn/supportview.h"
#include "game/turn/turnmessages.h"
#include "platform/gfx/gfx.h"

ExplosionQueue gQueuedExplosions;

namespace {

constexpr int kWholeScreenPane = 5;
constexpr int kBaseLayoutWidth = 640;
// A volley's animations cannot hold the pass for ever when a back end never ends them.
constexpr int kAnimationRunLimit = 100000;

// Slots holding a weapon of class 1 do not count, so a unit with rounds for such weapons only is
// treated as having nothing to fire.
bool HasRoundsOfKind(const UnitRecord& u, int kind) {
    for (int s = 0; s < 4; ++s) {
        const WeaponRecord* w = SlotWeaponRecord(u, s);
        if (w && u.ammo[s][kind] > 0 && w->weaponClass != 1) return true;
    }
    return false;
}

void PlayVolleySounds(const UnitRecord& u) {
    if (kMortarClasses.Has(u.unitClass)) {
        PlayCombatSound(21);
        Delay(250);
        PlayCombatSound(21);
        Delay(250);
        PlayCombatSound(71);
        Delay(500);
    } else if (kRocketClasses.Has(u.unitClass)) {
        // The side is tested first because it indexes the nation table.
        const bool nation38 = u.side < 2 && gScenario.nation[u.side] == 38;
        PlayCombatSound(u.unitClass == 43 && nation38 ? 232 : 25);
        Delay(500);
    } else {
        PlayCombatSound(71);
        Delay(500);
    }
}

// Every explosion of a fast volley at once, with one shot sound.
void PlayQueuedVolley(bool smokeMission) {
    StopAllAnimations();
    gShotSound = 0;
    // At most entries 0 to 48 are shown; the overflow entry 49 is never drawn.
    const int n = std::clamp<int>(gQueuedExplosions.count, 0, kQueuedExplosionsShown);
    for (int i = 0; i < n; ++i) {
        const QueuedExplosion& e = gQueuedExplosions.entry[i];
        int16_t px = 0, py = 0;
        // Entries hold map hexes, so the view origin is subtracted here. The view must already be
        // centred on the target when this runs.
        HexToPixelCentre(int16_t(e.x - gViewX), int16_t(e.y - gViewY), px, py);
        PlayExplosionAnimation(px, py, e.explosion, e.repeat, e.spread, false);
    }
    if (n > 0) {
        PlayCombatSound(gShotSound);
    } else if (smokeMission) {
        gShotSound = 2;
        PlayCombatSound(gShotSound);
        gShotSound = 0;
    }
    ResetAnimationClock();
    ResumeAnimations();
    for (int i = 0; i < kAnimationRunLimit && IsAnyAnimationActive(); ++i) RunAnimations();
    if (n > 0 || smokeMission) KeepCursorInView();
    Delay(1000);
}

// The count goes with the order, so that a later mission does not inherit it and get dropped by
// the ranging test.
void DropMission(UnitRecord& u) {
    u.fireOrder = kOrderNone;
    u.rangingCount = 0;
}

// kOrderNone is 65535 and would pass the first test, hence the second.
bool IsHexOrder(uint16_t order) {
    return order > 1000 && order != kOrderNone;
}

} // namespace

void ClearSupportScreen() {
    if (gScreenWidth == kBaseLayoutWidth)
        DrawPaneShapeFrame(kWholeScreenPane, 0, false);
    else
        FillSupportScreenBlack();
}

void FillSupportScreenBlack() {
    if (gfx::Pane* p = PaneByNumber(kWholeScreenPane)) gfx::FillPane(p, 0);
}

void SupportBarOpen(uint8_t ink) {
    OpenMessageBar(ink);
    gCurrentPane = kMessageBarPane;
}

void QueueExplosion(int16_t x, int16_t y, int16_t explosion, int8_t repeat, int8_t spread) {
    int16_t& n = gQueuedExplosions.count;
    if (n < 0) n = 0;
    // Storing before the bound check stays inside the array because the count stops at 49 and
    // there are 50 slots.
    gQueuedExplosions.entry[n] = {x, y, explosion, repeat, spread};
    if (n < kQueuedExplosionsShown) ++n;
}

// Not a pure query: a light aircraft with a rate of 0 has 9 written into its record. An index
// outside the unit table gives 0.
int16_t CountFiringGuns(int16_t unit) {
    if (!IsTableUnit(unit)) return 0;
    UnitRecord& u = gUnit[unit];
    int32_t guns;
    if (kSalvoRocketClasses.Has(u.unitClass)) {
        guns = u.rateOfFire;
    } else if (kMortarClasses.Has(u.unitClass)) {
        guns = u.rateOfFire < 5 ? u.rateOfFire : u.rateOfFire + 1;
    } else {
        if (u.unitClass == kClassLightAircraft && u.rateOfFire == 0) u.rateOfFire = 9;
        guns = u.rateOfFire;
    }
    if (u.unitClass == kClassMineletMrl) guns = 1;
    // Half the rate rounded up, held to 1..3: a rate of 4 gives 2, and 12 gives 6, cut to 3.
    if (u.unitClass == kClassMineletArty) guns = std::clamp<int32_t>((u.rateOfFire + 1) / 2, 1, 3);
    return int16_t(guns);
}

void ResolveOffMapSupport(int16_t side) {
    // Remembers the player's delay and puts it back on return, so it must be set up before fast
    // mode zeroes the setting.
    KeepSetting<int16_t> delay(gPref.PREF_DELAY);
    const bool fast = gPref.PREF_FAST_ART != 0;
    if (fast) gPref.PREF_DELAY = 0;
    gUnitFired = 0;
    ApplyScreenSize();
    FillSupportScreenBlack();

    for (int16_t unit = 0; unit < UnitsToScan(); ++unit) {
        UnitRecord& u = gUnit[unit];
        if (u.inUse != 1 || u.side != side || u.unitClass == kClassLightAircraft) continue;

        // A target beyond the map is dropped before any table is read with it.
        if (IsHexOrder(u.fireOrder) && (u.targetX > gMaxX - 1 || u.targetY > gMaxY - 1)) {
            // The last valid coordinate is one below the map size: with gMaxX at 40, 39 is kept
            // and 40 dropped.
            u.fireOrder = kOrderNone;
            continue;
        }

        if (u.fireOrder == kOrderBombard && kAttackAircraftClasses.Has(u.unitClass) && u.missionTimer < 6) {
            u.missionTimer = 0;
            KeepSetting<uint8_t> active(gAirRunActive, 1);
            if (kDiveAttackClasses.Has(u.unitClass))
                DiveAttackRun(unit);
            else if (kGunshipClasses.Has(u.unitClass))
                StrafingRun(unit);
            else
                FlyBombRun(unit);
        }

        // A smoke mission fires smoke rounds only: without them it has nothing to fire.
        const bool smokeMission = u.fireOrder == kOrderSmoke && u.smokeAmmo > 0;
        const bool hasRounds = u.fireOrder == kOrderSmoke
                                   ? smokeMission
                                   : HasRoundsOfKind(u, u.fireOrder == kOrderMines ? kAmmoAP : kAmmoHE);
        // The exempt classes keep their order, but the volley below still needs rounds, so they
        // fire nothing there.
        if (!hasRounds && !kRoundlessMissionClasses.Has(u.unitClass)) DropMission(u);

        const bool volleyOrder = u.fireOrder == kOrderBombard || u.fireOrder == kOrderMines || u.fireOrder == kOrderSmoke;
        // A timer of 6 or more, or a status worse than pinned, skips the volley and leaves the
        // order standing for a later pass.
        if (volleyOrder && hasRounds && u.status <= kStatusPinned && u.missionTimer < 6) {
            // The timer doubles as the index of the first gun, so it is read before being cleared.
            // With 4 guns, a timer of 2 fires guns 2 and 3; a timer of 5 is cut to 3 and one gun
            // fires.
            int16_t first = u.missionTimer;
            u.missionTimer = 0;
            const int16_t guns = CountFiringGuns(unit);
            if (guns <= first) first = int16_t(guns - 1);

            ClearSupportScreen();
            CentreViewOnHex(u.targetX, u.targetY, false, gViewSide);
            DrawOverviewMap(gViewSide, false);
            RefreshScreen();
            gTextBackground = -1;

            const int16_t range = HexDistance(gLoc[unit].x, gLoc[unit].y, u.targetX, u.targetY);
            const WeaponRecord* w0 = SlotWeaponRecord(u, 0);
            if (w0) {
                // Decided once, before DropMission clears the ranging count it depends on. Four
                // guns with a count of 5 drop the mission. Range is judged by the weapon in slot 0
                // and only for a unit that is on the map.
                const bool drop = u.rangingCount > guns || (w0->range < range && !IsOffMapNow(u)) ||
                                  (u.fireOrder == kOrderSmoke && u.rangingCount > 4);
                if (drop) DropMission(u);
                if (!fast && !drop) {
                    SupportBarOpen(kNormalInk);
                    PrintAt(18, 14, "%.15s bombardment >>>>>>", u.name);
                    RefreshScreen();
                    PlayVolleySounds(u);
                }
                // Emptied even for a dropped mission, otherwise the fast playback would show the
                // previous battery's explosions again.
                gQueuedExplosions.count = 0;
                {
                    // Display delays go back to what they were (on in play, off in a headless run).
                    KeepSetting<uint8_t> delays(gDisplayDelays);
                    if (fast) {
                        CentreViewOnHex(u.targetX, u.targetY, true, gViewSide);
                        gDisplayDelays = 0;
                    }
                    if (!drop)
                        for (int16_t gun = first; gun < guns; ++gun) {
                            // kOrderNone turns into -1 as a signed value, so the remaining guns
                            // hold fire once a shot has left the unit without a mission.
                            if (int16_t(u.fireOrder) < 0) break;
                            FireWeapon(unit, guns);
                        }
                }
                // Stands outside the block above so that the display delays are restored before
                // the playback.
                if (fast && gPref.PREF_ANIMATION) PlayQueuedVolley(smokeMission);
            }
        }

        // Tested again because the air run and the shots work on this unit after the first check.
        if (IsHexOrder(u.fireOrder) && (u.targetX > gMaxX - 1 || u.targetY > gMaxY - 1)) u.fireOrder = kOrderNone;
    }
}
