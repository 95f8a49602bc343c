/*
 * Resolves a single shell, bomb or rocket fired at a hex, from the aim to the harm done.
 * BombardHex first settles a scatter level from the spotter, registration, guidance and range,
 * then turns it into a landing hex, shows the burst, spends ammunition and passes the hex to
 * BombardHexUnits. That splits the units there between SoftGroundHit and HardHit, which add
 * suppression and roll before calling the damage resolvers. State that outlives a shell sits in
 * globals and in the firer's record: gUnitFired marks a firing already begun, gLastImpactHex the
 * previous landing, and rangingCount how far the mission has ranged in.
 */
#include "game/turn/bombard.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/combat/directfire.h"
#include "game/combat/experience.h"
#include "game/combat/heburst.h"
#include "game/combat/messages.h"
#include "game/combat/shots.h"
#include "game/combat/sighting.h"
#include "game/combat/smoke.h"
#include "game/combat/unitstate.h"
#include "game/combat/vehiclehit.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/map/mapview.h"
#include "game/map/shots.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/combat/scatmines.h"
#include "game/turn/engineers.h"
#include "game/turn/offmap.h"
#include "game/turn/supportview.h"
#include "game/turn/turnmessages.h"

// No shell can land on (-1, -1), because landing hexes are held to 1 or more, so the first shell
// never counts as a repeat of an earlier one.
ImpactHex gLastImpactHex = {-1, -1};

namespace {

// Stands for no line of sight. A missing spotter is given this range too, so one comparison covers
// both cases.
constexpr int16_t kCannotSeeRange = 999;
constexpr int kHelpLinePane = 4;
constexpr uint8_t kGpsFireControl = 15;
constexpr uint8_t kLaserRangeFinder = 20;
constexpr ClassSet kLaunchSoundWeapons{12, 13, 16, 17, 20, 21};
constexpr ClassSet kFlameWeapons{8, 9};
constexpr ClassSet kHeavyFireClasses{62, 253, 151, 236, 137, 245};
constexpr ClassSet kRocketBarrageClasses{151, 236, 137, 245, 43};
constexpr ClassSet kBurningWeapons{18, 9, 8};
constexpr uint32_t kCoverFlags = kHexField | kHexTrees | kHexBuilding | kHexWoodenBuilding | kHexRough | kHexHole |
                                 kHexHedgerow | kHexTrench | kHexImpassable;
// Each of these flags is also in kCoverFlags, so heavy cover takes both reductions in
// SoftGroundHit.
constexpr uint32_t kHeavyCoverFlags = kHexTrees | kHexBuilding | kHexRough | kHexTrench | kHexImpassable;

// Holds a hex at least one off the map edge: with gMaxX of 40, x stays within 1 to 38. The inner
// max keeps the upper bound from falling below the lower one on a tiny map, which std::clamp does
// not allow.
void KeepInsideMap(int16_t& x, int16_t& y) {
    x = int16_t(std::clamp<int32_t>(x, 1, std::max<int32_t>(1, gMaxX - 2)));
    y = int16_t(std::clamp<int32_t>(y, 1, std::max<int32_t>(1, gMaxY - 2)));
}

// The preference is a percentage and the division drops the fraction: 45 at 50 percent gives 22.
int32_t ArtyScaled(int32_t v) {
    return v * gPref.PREF_ARTY_EFFECT / 100;
}

// Sums are built in 32 bits and saturate here, so a large one does not wrap to a negative chance
// or kill value.
int16_t Narrow(int32_t v) {
    return int16_t(std::clamp<int32_t>(v, -32768, 32767));
}

// The weapon class is tested before the warhead, so a flame weapon keeps its own burst whatever
// its size. Otherwise size picks the band: 4 gives 1513, 5 gives 1548.
int16_t ExplosionFor(const WeaponRecord& w) {
    if (w.weaponClass == 18) return 6400;
    if (kFlameWeapons.Has(w.weaponClass)) return 1574;
    if (w.warheadSize < 2) return 1561;
    if (w.warheadSize <= 4) return 1513;
    if (w.warheadSize <= 7) return 1548;
    return 1526;
}

// Clearing the count as well makes the next mission start unranged, which BombardHex reads as a
// first shell with wide scatter.
void CancelMission(UnitRecord& f) {
    f.fireOrder = kOrderNone;
    f.rangingCount = 0;
}

// Clears the bombardment flag on every way out of the shell.
struct BombardmentFlag {
    BombardmentFlag() { gBombardmentShot = 1; }
    ~BombardmentFlag() { gBombardmentShot = 0; }
};

// Suppression comes first, then a kill value and a chance are built up for ResolveSoftTargetHit.
// The blind flag matters only under area fire.
void SoftGroundHit(int16_t unit, int16_t firer, int16_t k, int16_t w, int16_t c, bool blind, int16_t fc) {
    UnitRecord& t = gUnit[unit];
    const UnitRecord& f = gUnit[firer];
    const bool area = f.fireOrder == kOrderAreaFire;
    const bool dug = t.dugIn != 0;
    if (gLoc[firer].hidden == 1 || (IsOffMapNow(f) && t.status == kStatusReady)) {
        if (area && blind) {
            if (RandomOneTo(3) == 1) AddSuppressionIfReady(unit, 1);
        } else {
            AddSuppressionIfReady(unit, 1);
        }
    }
    if (t.status == kStatusRetreating && RandomBelow(99) > 66) AddSuppression(unit, int16_t(RandomBelow(2) + 1));
    if (t.status == kStatusReady) {
        if (dug) {
            AddSuppressionIfReady(unit, 1);
        } else {
            // The two draws are named to fix their order. C++ may evaluate the operands of a sum
            // in either order, and a seeded battle must draw the same numbers each time. A unit in
            // the open gets at least 2 here, a dug-in one 1.
            const int16_t a = RandomBelow(3);
            const int16_t b = RandomBelow(t.hexesMoved);
            AddSuppressionIfReady(unit, int16_t(a + b + 2));
        }
    }
    if (RandomBelow(99) > t.morale) AddSuppression(unit, 1);
    gShotRange = 99;

    const bool heavy = gClusterShot || kHeavyFireClasses.Has(fc) || (fc == 43 && k > 10) || kBurningWeapons.Has(c);
    if (t.vehicle) {
        // A vehicle of size 3 under kill value 10 and warhead 8 starts at 19 + 15 + 4 = 38, before
        // the percentage and the reductions for digging in and area fire.
        int32_t h = ArtyScaled((t.size * 3 + 10) + MulFactor(k, 1.5) + w / 2);
        if (t.unitClass == 56 || kHeavyFireClasses.Has(fc) || (fc == 43 && k > 10) || kBurningWeapons.Has(c)) h += 15;
        if (dug) h = MulFactor(h, 0.7);
        if (area) {
            h = MulFactor(h, 0.8);
            if (blind) h = MulFactor(h, 0.5);
        }
        // The resolver is called either way. The roll only decides whether it gets 200 or the
        // computed h, so a larger h helps twice.
        if (RandomBelow(250) < h)
            ResolveSoftTargetHit(unit, k, w, 200, firer);
        else
            ResolveSoftTargetHit(unit, k, w, Narrow(h), firer);
    } else {
        // Heavy fire kills more: rocket barrages by their warhead too (more against men caught
        // moving), burning weapons most. A class 43 battery firing light shells is no heavy fire and
        // gets none of it.
        int32_t kk = k;
        // For a class 151 battery with warhead 8 against men who moved, this adds 10 + 8 + 15 =
        // 33.
        if (heavy) {
            kk += 10;
            if (kRocketBarrageClasses.Has(fc)) {
                kk += w;
                if (t.hexesMoved > 0) kk += 15;
            }
            if (kBurningWeapons.Has(c)) kk += 15;
        }
        // h takes kk as it stands here. The later increases of kk for a lucky warhead roll and for
        // movement raise only the kill value passed on, not the chance. Each hex moved adds 20 to
        // h, so movement soon outweighs the target's size.
        int32_t h = ArtyScaled(t.size * 2 + kk + t.hexesMoved * 20 + w / 2 + 20);
        if (!dug) h += 5;
        if (t.status == kStatusRetreating) h += dug ? 3 : 6;
        if (t.status == kStatusRouted) h += dug ? 5 : 15;
        if (RandomBelow(100) < w) {
            h *= 3;
            kk = MulFactor(kk, 1.5);
        }
        if (dug) h /= 2;
        kk += t.hexesMoved * 2;
        const uint32_t flags = UnitHexFlags(unit);
        // Trees match both masks: men who stayed put keep 0.6 x 0.9 = 0.54 of h, men who moved
        // 0.81. A field or a hedgerow alone gives only the first reduction.
        if (flags & kCoverFlags) h = MulFactor(h, t.hexesMoved > 0 ? 0.9 : 0.6);
        if (flags & kHeavyCoverFlags) h = MulFactor(h, 0.9);
        if (area) {
            h = MulFactor(h, 0.8);
            if (blind) {
                h = MulFactor(h, 0.5);
                kk = MulFactor(kk, 0.5);
            }
        }
        // The reductions can bring h down to 0; the floor leaves the resolver a chance of at least
        // 1.
        h = std::max<int32_t>(h, 1);
        ResolveSoftTargetHit(unit, Narrow(kk), w, Narrow(h), firer);
    }
    AwardHitExperience(firer);
}

// Handles whatever is not a soft target on the ground, aircraft included. Two rolls must pass
// before ResolveVehicleHit is reached: p for a burst close enough to matter, then d for real
// damage. Passing only the first leaves suppression.
void HardHit(int16_t unit, int16_t firer, int16_t weapon, int16_t w, int16_t c, bool blind, int16_t kind) {
    UnitRecord& t = gUnit[unit];
    const UnitRecord& f = gUnit[firer];
    const WeaponRecord& wr = gWeaponTable[weapon];
    const bool area = f.fireOrder == kOrderAreaFire;
    const bool mines = f.fireOrder == kOrderMines;
    const bool dug = t.dugIn != 0;
    if (t.status == kStatusReady) AddSuppressionIfReady(unit, RandomOneTo(3));
    // A warhead of 2 in blind area fire goes from 75 to 60 to 30. Cluster shots, mines and the
    // listed weapon classes start from 100 whatever their warhead.
    int32_t p = w < 4 ? 75 : 100;
    if (gClusterShot || c == 18 || c == 9 || c == 14 || mines) p = 100;
    if (area) {
        p = MulFactor(p, 0.8);
        if (blind) p = MulFactor(p, 0.5);
    }
    if (dug) p = MulFactor(p, gClusterShot || c == 18 ? 0.75 : 0.666);
    if (t.flying && t.altitude > 0) p = MulFactor(p, 0.25);
    // Movement makes a vehicle harder to hit, the reverse of its effect on soft targets: 1 to 5
    // hexes keep 0.8 of p, 6 to 10 keep 0.6, more than 10 keep 0.4.
    if (t.hexesMoved > 10)
        p = MulFactor(p, 0.4);
    else if (t.hexesMoved >= 6)
        p = MulFactor(p, 0.6);
    else if (t.hexesMoved >= 1)
        p = MulFactor(p, 0.8);
    p = std::max<int32_t>(ArtyScaled(p), 1);

    if (RandomOneTo(100) < p) {
        const int32_t pen = wr.penetration[kind];
        // t is a reference, so each of these tests sees the status the previous call left; a unit
        // no longer ready takes no more from them.
        if (t.status == kStatusReady) AddSuppressionIfReady(unit, int16_t(RandomOneTo(3) + 3));
        if (t.status == kStatusReady && w > 4) AddSuppressionIfReady(unit, int16_t(RandomOneTo(3) + 3));
        if (t.status == kStatusReady && wr.penetration[kAmmoHE] > 1) AddSuppressionIfReady(unit, RandomOneTo(3));
        // Size 5 and warhead 8 give 28. A cluster shot on a ground vehicle adds 10, and a ready
        // flying firer with the target in view 15 more, making 53. The cap of 60 keeps large
        // targets from being hit almost surely.
        int32_t d = t.size * 2 + w + 10;
        if ((gClusterShot || c == 18) && t.vehicle && !t.flying) {
            d += t.size + 5;
            if (f.flying && gLoc[unit].hidden == 0 && f.status == kStatusReady) d += 15;
        }
        d = std::min<int32_t>(d, 60);
        const int32_t v = kind == kAmmoHE ? wr.kill[kAmmoHE] : w;
        if (RandomBelow(100) < d) {
            const bool exposedLoad = t.firstPassenger >= 0 && !(UnitHexFlags(unit) & kHexWater) && !t.transport &&
                                     !t.flying;
            // The load can be struck alone: this branch leaves the carrier itself undamaged, while
            // the last branch strikes both. Between them, a dug-in vehicle escapes with
            // suppression on about two rolls in five.
            if (exposedLoad && RandomBelow(100) < w / 2 + 25) {
                UnloadCarrier(unit, false, Narrow(v * 5), Narrow(w * 5), firer);
            } else if (dug && RandomBelow(100) > 60) {
                if (t.status == kStatusReady) AddSuppressionIfReady(unit, int16_t(RandomBelow(3) + 1));
            } else {
                gShotRange = 99;
                if (pen > 0 || t.status == kStatusReady) AddSuppression(unit, RandomOneTo(Narrow(pen + 1)));
                // Penetration and warhead widen the roll: with 20 and 8 it is drawn below 148.
                // Morale counts as 90 at most, so even the steadiest crew can fail.
                const int16_t roll = RandomBelow(Narrow(pen * 2 + w + 100));
                if (roll > std::min<int32_t>(t.morale, 90) && t.status == kStatusReady) AddSuppressionIfReady(unit, 6);
                if (exposedLoad) UnloadCarrier(unit, false, Narrow(v * 5), Narrow(w * 5), firer);
                const int16_t q = gClusterShot || c == 18 || c == 9 || c == 14 || mines ? 50 : 33;
                ResolveVehicleHit(unit, weapon, 99, kind, firer, q);
            }
        }
    } else if (t.flying && t.suppression >= 10 && RandomBelow(25) > 22) {
        AddSuppression(unit, RandomBelow(3));
        TakeEvasiveAction(unit);
    }
}

} // namespace

// Each side has ten entries. Byte 0 marks one in use, and bytes 2-3 and 4-5 hold x and y, low byte
// first. The side is checked before it indexes the table.
bool IsPreRegisteredTarget(int16_t side, int16_t x, int16_t y) {
    if (side < 0 || side > 1) return false;
    for (int k = 0; k < 10; ++k) {
        const uint8_t* t = gPri[side][k];
        const int16_t px = int16_t(t[2] | t[3] << 8), py = int16_t(t[4] | t[5] << 8);
        if (t[0] && px == x && py == y) return true;
    }
    return false;
}

// The firer's side is not compared with the target's, so friends on the hex suffer like enemies.
// Wrecks and abandoned units are passed over.
void BombardHexUnits(int16_t firer, int16_t slot, int16_t x, int16_t y, int16_t heKill, int16_t weapon,
                     int16_t warhead, int16_t weaponClass, int16_t blind, int16_t firerClass, int16_t kind) {
    if (x < 0 || y < 0 || !IsTableUnit(firer) || IsEmptyWeaponIndex(weapon)) return;
    for (int16_t u = NextUnitOnHex(x, y, -1); u >= 0 && u < UnitsToScan(); u = NextUnitOnHex(x, y, u)) {
        const UnitRecord& t = gUnit[u];
        if (t.inUse != 1 || t.status >= kStatusAbandoned) continue;
        if (IsSoftTarget(u) && !t.flying)
            SoftGroundHit(u, firer, heKill, warhead, weaponClass, blind != 0, firerClass);
        else
            HardHit(u, firer, weapon, warhead, weaponClass, blind != 0, kind);
    }
}

void BombardHex(int16_t firer, int16_t slot, int16_t x, int16_t y) {
    HandleComputerTurnKeys();
    if (!IsTableUnit(firer) || slot < 0 || slot > 3) return;
    // The shell's effects ask for the units on and round many hexes.
    UnitsByHexScope unitsByHex;
    UnitRecord& f = gUnit[firer];
    const int16_t kind = f.fireOrder == kOrderMines ? kAmmoAP : kAmmoHE;
    // x and y may be moved below when the target is unseen; direct area fire goes back to these.
    const int16_t calledX = x, calledY = y;
    if (f.status == kStatusRetreating || f.status == kStatusRouted) return;

    const int16_t guns = CountFiringGuns(firer);
    // Only slot 0 ends a mission, before any gun has fired. With 4 firing guns, counts up to 4
    // still shoot and a count of 5 cancels the order.
    if (f.rangingCount > guns && slot == 0 && !gClusterShot) {
        CancelMission(f);
        return;
    }
    // An empty slot cancels the mission only if it is the first and nothing has fired yet;
    // otherwise other slots may still be shooting and the shell is just skipped.
    if (f.ammo[slot][kind] == 0 && !gClusterShot) {
        if (gUnitFired || slot != 0) return;
        CancelMission(f);
        return;
    }
    const WeaponRecord* wp = SlotWeaponRecord(f, slot);
    if (!wp) return;
    const WeaponRecord& w = *wp;
    const int16_t weapon = f.weapon[slot];
    const int16_t wc = w.weaponClass;

    KeepSetting<int16_t> fastArt(gPref.PREF_FAST_ART);
    if (f.fireOrder == kOrderAreaFire) gPref.PREF_FAST_ART = 0;
    BombardmentFlag shotFlag;

    if (kLaunchSoundWeapons.Has(wc) || (w.warheadSize > 3 && w.range > 4 && f.moveClass == kMoveAir))
        PlayCombatSound(25);

    const bool aircraft = kAttackAircraftClasses.Has(f.unitClass);
    const bool rocket = kRocketClasses.Has(f.unitClass);

    // The spotter; without one every roll that would read its experience fails.
    int16_t spotter = IsTableUnit(f.spotter) ? int16_t(f.spotter) : int16_t(-1);
    // A spotter worse than pinned is dropped from the firer's record, so later shells do not ask
    // for it again.
    if (spotter >= 0 && gUnit[spotter].status > kStatusPinned) {
        f.spotter = 0xFFFF;
        spotter = -1;
    }
    const bool hasSpotter = spotter >= 0;
    const int32_t spotterExp = hasSpotter ? gUnit[spotter].experience : 0;
    const int16_t spotterSight = hasSpotter ? SightRange(spotter, int16_t(-x), int16_t(-y)) : kCannotSeeRange;
    const int16_t turn = gScenario.turn;

    // s is the scatter level: 0 is on the mark and larger values fall wider. The blocks below
    // overwrite or adjust it in turn, so their order decides which influence wins.
    int16_t s;
    if (spotter != firer && f.rangingCount == 0 && turn > 0) {
        s = 4;
    } else if (rocket) {
        s = 4;
    } else {
        bool loose = false;
        // From the third count on, or on turn 0, no roll is made and the level is 2. Before that
        // both firer and spotter must pass a roll against their experience, or it is 3.
        if (f.rangingCount < 3 && turn > 0) {
            if (!hasSpotter) loose = true;
            if (!loose && RandomBelow(100) > f.experience) loose = true;
            if (!loose && RandomBelow(100) > spotterExp) loose = true;
        }
        s = loose ? 3 : 2;
    }

    if (hasSpotter && spotter != firer && f.rangingCount == 0 && RandomBelow(99) > spotterExp) {
        AwardShotExperience(firer);
        const uint16_t l = gUnit[spotter].leader;
        // The command roll comes first in the condition, so it is drawn even for a spotter without
        // a leader. The slot test then guards the increment, and the rating stops at 127.
        if (RandomBelow(80) > (l < kLeaderSlots ? gLeader[l].command[1] : 0) && l < kLeaderSlots &&
            gLeader[l].command[1] < 127)
            ++gLeader[l].command[1];
    }

    bool registered = IsPreRegisteredTarget(int16_t(gLoc[firer].owner), x, y);
    if (CountUnitsAtHex(x, y) > 0) {
        // An occupied hex can count as registered through the spotter's skill: the roll is out of
        // 200, so experience 80 succeeds about two times in five.
        const int16_t roll = RandomBelow(200);
        if (hasSpotter && roll <= spotterExp) registered = true;
    }
    if (registered) s = 2;
    if (kFieldGunClasses.Has(f.unitClass)) s = int16_t(s - 1);
    if (aircraft) s = 0;

    bool gps = false;
    const bool observer = hasSpotter && kObserverClasses.Has(gUnit[spotter].unitClass);
    // With the hex in view, a range finder of 22 works on targets closer than 44 hexes and brings
    // the level to 1, or to 0 together with GPS. Without a view, GPS alone still limits it to 2.
    if (spotterSight < kCannotSeeRange && spotter != firer && observer) {
        const UnitRecord& sp = gUnit[spotter];
        if (sp.fireControl == kGpsFireControl) {
            s = 1;
            gps = true;
        }
        if (sp.rangeFinder >= kLaserRangeFinder) {
            s = std::min<int16_t>(s, 2);
            if (HexDistance(gLoc[spotter].x, gLoc[spotter].y, x, y) < 2 * sp.rangeFinder) s = gps ? 0 : std::min<int16_t>(s, 1);
        }
    } else if (observer && gUnit[spotter].fireControl == kGpsFireControl) {
        gps = true;
        s = std::min<int16_t>(s, 2);
    }
    if (gps && registered) s = 1;

    // On the first shell of an unseen mission the aim itself goes astray. The scattered hex is
    // stored as the firer's target, so later shells gather round the mistaken point, and s drops
    // to 1 because the large error is already spent. The clamp must come before the narrowing to
    // bytes.
    if (spotterSight >= kCannotSeeRange && slot == 0 && f.rangingCount == 0 && !aircraft) {
        SupportBarOpen(kNormalInk);
        PrintAt(16, 12, hasSpotter ? "%.15s spotter has no LOS\n" : "%.15s has no spotter\n", f.name);
        RefreshScreen();
        Delay(1000);
        MessagePause();
        bool poor = RandomBelow(100) > f.experience;
        if (poor) {
            const int16_t roll = RandomBelow(100);
            poor = !hasSpotter || roll > spotterExp;
        }
        if (poor) {
            s = registered ? 4 : 6;
            if (gps) {
                s = registered ? 3 : 4;
                if (RandomBelow(99) > 70) s = int16_t(s - 1);
            }
        }
        ScatterHex(s, x, y, x, y);
        KeepInsideMap(x, y);
        f.targetX = uint8_t(x);
        f.targetY = uint8_t(y);
        gLastImpactHex = {x, y};
        s = 1;
    }
    // Set after the ranging and ammunition checks above, which therefore apply to a first cluster
    // shell. The flag is left set on return.
    if (wc == 14 || wc == 15) gClusterShot = 1;

    int16_t ox, oy;
    int16_t range = 99;
    const bool onMap = !IsOffMapNow(f);
    if (onMap) {
        ox = gLoc[firer].x;
        oy = gLoc[firer].y;
        // A short-ranged aircraft moves one hex ahead before its first bomb and then strikes from
        // the target hex itself. Its order becomes area fire, which the tests below read.
        if (aircraft && w.range < 2 && !gClusterShot && !gUnitFired) {
            int16_t nx, ny;
            HexStep(gLoc[firer].direction0, 1, ox, oy, nx, ny);
            SupportBarOpen(kNormalInk);
            PrintAt(16, 12, "BOMBING AREA");
            ShowMessageBar();
            Delay(500);
            MoveObjectAndPause(gViewSide, firer, nx, ny);
            f.fireOrder = kOrderAreaFire;
            KeepCursorInView();
            ox = x;
            oy = y;
            if (wc == 14 || wc == 15) gClusterShot = 1;
            s = 0;
        }
        range = RangeInHexes(x, y, ox, oy);
        if (SightRange(firer, int16_t(-x), int16_t(-y)) < kCannotSeeRange || range < 6) {
            if (range <= 3)
                s = 0;
            else if (s >= 2)
                s = int16_t(s - 1);
            s = std::max<int16_t>(s, 0);
        }
        // Decides between 0 and 1 once scatter is small. Area fire mostly gets 1. Other fire gets
        // it only beyond 10 hexes and more often with distance: at 30 the first roll passes half
        // the time. Whatever is not settled becomes 0.
        bool settled = false;
        if (f.fireOrder == kOrderAreaFire && s < 2) {
            if (RandomBelow(99) < 86) {
                s = 1;
                settled = true;
            }
        } else if (s < 2) {
            if (RandomBelow(40) < range - 10 && RandomBelow(99) < 86 && range > 2) {
                s = 1;
                settled = true;
            }
        }
        if (!settled && s < 2) s = 0;
        if (ox != x || oy != y) AddHexSmoke(ox, oy, w.warheadSize);
    } else {
        // A firer off the map has no hex to shoot from, so the shot starts on the target's row,
        // halfway to its own map edge. With gMaxX of 100 and a target at x 40, that is column 20
        // or 70. The range stays 99.
        oy = y;
        const uint8_t side = f.side < 2 ? f.side : 0;
        ox = int16_t(gScenario.mapSide[side] == 0 ? x / 2 : (x + gMaxX) / 2);
    }

    bool firstShell = false;
    int16_t lx, ly;
    // Flame and point-blank fire take the aim hex without scatter. Clearing gUnitFired makes every
    // such shot count as the first of a firing.
    if (kFlameWeapons.Has(wc) || range < 2) {
        gUnitFired = 0;
        gLastImpactHex = {x, y};
        ox = gLoc[firer].x;
        oy = gLoc[firer].y;
        firstShell = true;
        lx = x;
        ly = y;
    } else if (range > 1 && s > 0 && !gUnitFired && f.rangingCount == 0) {
        ScatterHex(s, f.targetX, f.targetY, lx, ly);
    } else if (!aircraft && (gUnitFired == 1 || s > 0)) {
        const int16_t spread = RandomBelow(99);
        // r limits the offset on each axis to r - 1 either way, as the difference of two draws: 2
        // allows one hex, 4 for rockets three. Each third count tightens a tube battery by one,
        // and lack of a spotter sometimes loosens it.
        int16_t r = spread <= 66 && f.unitClass != kClassMineletArty ? 2 : 3;
        if (rocket || f.unitClass == kClassMineletMrl)
            r = 4;
        else if (f.rangingCount % 3 == 0)
            r = int16_t(r - 1);
        if (!hasSpotter && RandomOneTo(3) == 1) r = int16_t(r + 1);
        const int16_t dyPlus = RandomBelow(r);
        const int16_t dyMinus = RandomBelow(r);
        const int16_t dxPlus = RandomBelow(r);
        const int16_t dxMinus = RandomBelow(r);
        ly = int16_t(f.targetY + dyPlus - dyMinus);
        lx = int16_t(f.targetX + dxPlus - dxMinus);
    } else {
        lx = x;
        ly = y;
    }
    if (s < 4 && RandomOneTo(5) == 1 && !rocket) {
        lx = f.targetX;
        ly = f.targetY;
    }

    bool blind = false;
    // Direct area fire discards the landing hex found so far and works from the called hex, judged
    // by range and the firer's own sight.
    if (gAreaFireFlag) {
        ox = gLoc[firer].x;
        oy = gLoc[firer].y;
        x = calledX;
        y = calledY;
        f.targetX = uint8_t(std::clamp<int16_t>(calledX, 0, 255));
        f.targetY = uint8_t(std::clamp<int16_t>(calledY, 0, 255));
        range = RangeInHexes(calledX, calledY, ox, oy);
        blind = SightRange(firer, int16_t(-calledX), int16_t(-calledY)) >= kCannotSeeRange;
        if (range <= 3) {
            s = 0;
            registered = true;
        } else if (range <= 15) {
            const bool wide = RandomBelow(99) > 76;
            s = wide || blind ? 2 : 1;
        } else {
            // A blind shot at 35 hexes collects 2 + 1 + 1 + 1 = 5, the cap. If the firer sees the
            // hex from under 30, the level is at most 2.
            s = 2;
            if (range > 19) ++s;
            if (range > 30) ++s;
            if (blind || RandomBelow(99) >= 50) ++s;
        }
        s = std::min<int16_t>(s, 5);
        if (!blind && range < 30) s = std::min<int16_t>(s, 2);
        if (RandomModulo(200) < f.experience && s > 0) {
            s = 0;
            registered = true;
        }
        if (s > 0)
            ScatterHex(s, calledX, calledY, lx, ly);
        else
            lx = calledX, ly = calledY;
        if (!blind) registered = false;
    }

    // Moves a shell that would repeat the last landing to a neighbouring hex, unless the point is
    // registered. The clamp follows, since the step may cross the map edge.
    if (!aircraft && !registered && (f.fireOrder == kOrderBombard || f.fireOrder == kOrderMines) &&
        lx == gLastImpactHex.x && ly == gLastImpactHex.y)
        HexStep(RandomBelow(6), 1, lx, ly, lx, ly);
    KeepInsideMap(lx, ly);
    gLastImpactHex = {lx, ly};

    gCurrentPane = kHelpLinePane;
    SetTextInk(1);
    FillPaneRecorded(kHelpLinePane, 14);
    const bool attacking = classCategory[f.unitClass] == kCategoryInfantry || aircraft || range <= 4;
    PrintAt(4, 1, attacking ? "%.15s attacking hex\n" : "%.15s firing BOMBARDMENT\n", f.name);
    RefreshScreen();

    const int16_t explosion = ExplosionFor(w);
    // Starting the shot where it lands leaves out the flight and shows only the burst.
    if ((gPref.PREF_ANIM_LEVEL < 2 && !aircraft) || gClusterShot || (aircraft && range < 2)) {
        ox = lx;
        oy = ly;
    }
    RecordShotsFired(firer, slot, 1, 1);
    if (RandomBelow(100) == 20 && onMap) gLoc[firer].hidden = 0;
    // Only the first shell of a firing advances the ranging count, so a volley counts once. The
    // count stops at 255 instead of wrapping to 0, which would read as a new mission.
    if (!gUnitFired) {
        if (f.rangingCount < 255) ++f.rangingCount;
        gUnitFired = 1;
        gCombatOccurred = 1;
        firstShell = true;
    }

    const bool fast = gPref.PREF_FAST_ART != 0;
    const bool flying = f.flying != 0;
    // At most one of the three displays runs. With fast artillery off and animation level 0, later
    // ordinary shells show nothing, though their effects still apply.
    const bool animate = !gClusterShot && (firstShell || gPref.PREF_ANIM_LEVEL > 0) && (!fast || flying);
    if (animate) {
        if (!flying) gShotSound = 0;
        AnimateShot(ox, oy, lx, ly, true, explosion, -1);
    } else if (fast && !flying && !gClusterShot) {
        QueueExplosion(lx, ly, explosion, 1, 0);
    } else if (gClusterShot) {
        const bool spread = wc == 14 || (wc == 15 && f.unitClass != kClassMineletArty);
        const int8_t repeat = spread ? 6 : 1, width = spread ? 2 : 0;
        if (fast && !flying) {
            QueueExplosion(lx, ly, 6415, repeat, width);
        } else {
            int16_t px = 0, py = 0;
            HexToPixelCentre(int16_t(lx - gViewX), int16_t(ly - gViewY), px, py);
            PlayExplosionAnimation(px, py, 6415, repeat, width, true);
        }
    }

    if (RandomBelow(3) < 2) AddHexSmoke(lx, ly, w.warheadSize);
    const uint16_t order = f.fireOrder;
    const bool show = order == kOrderBombard || order == kOrderMines ||
                      (order == kOrderAreaFire && w.range < 4 && w.warheadSize >= 10 && IsEngineerUnit(firer) &&
                       range <= 3);
    ApplyBlastToHex(lx, ly, weapon, show ? 1 : 0);
    if (animate) KeepCursorInView();
    // gShotAnnounced lets a volley pay for ammunition once, however many shells it sends. Mines
    // and weapon classes 14 and 15 are not charged here.
    if (!gFireRevealOff && !gShotAnnounced && wc != 14 && wc != 15 && order != kOrderMines) {
        SpendAmmo(firer, slot, kind);
        gShotAnnounced = 1;
    }
    const int16_t heKill = std::max<int16_t>(w.kill[kind], 1);
    gShotRange = 99;
    ApplyHeBurst(lx, ly, -1, firer, weapon, kind);
    // Class 14 strikes the units on the six neighbouring hexes; those on the landing hex get only
    // the burst and blast above.
    if (wc == 14) {
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx, ny;
            HexStep(d, 1, lx, ly, nx, ny);
            BombardHexUnits(firer, slot, nx, ny, heKill, weapon, w.warheadSize, wc, blind, f.unitClass, kind);
        }
    } else {
        BombardHexUnits(firer, slot, lx, ly, heKill, weapon, w.warheadSize, wc, blind, f.unitClass, kind);
    }
    if (gClusterShot && wc == 15) {
        ScatterMinesAtHex(lx, ly);
        // This launcher mines seven hexes, the landing hex and its ring, where others mine one.
        if (f.unitClass == kClassMineletMrl)
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, 1, lx, ly, nx, ny);
                ScatterMinesAtHex(nx, ny);
            }
    }
}
