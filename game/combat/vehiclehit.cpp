/*
 * Works out what one hit does to a unit that has armour: it picks the struck part and face, sets
 * penetration against armour, and writes the outcome into the unit's record. ResolveVehicleHit and
 * ResolveVehicleHitBy check their arguments and hand over to Resolve, a long chain of gates in
 * which most stages can end the hit early. ChooseHitLocation, HitAngleOnFace and
 * SlopedArmourThickness supply the geometry, and BailOutAfterHit decides how many of the crew get
 * out. The shot globals such as gClusterShot, gBlastFromNearbyHex, gBombardmentShot and gShotRange
 * are only read here, so they must be set before a hit is resolved. CanPenetrateTarget stands
 * apart from that chain: it compares figures and leaves the unit as it is.
 */
#include "game/combat/vehiclehit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/combat/battlebar.h"
#include "game/combat/destroy.h"
#include "game/combat/heburst.h"
#include "game/combat/lossshock.h"
#include "game/combat/messages.h"
#include "game/combat/penetration.h"
#include "game/combat/shots.h"
#include "game/combat/sighting.h"
#include "game/combat/unitkind.h"
#include "game/combat/unitstate.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/map/mapview.h"
#include "game/map/terrain.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

// Indexed by hit location: 0 to 2 hull, 3 to 5 turret, 6 top. The hit message also looks up
// kRunningGear here, so both name tables need an entry for it.
const char* const kHitLocationLongName[8] = {"FRONT HULL",   "SIDE HULL",   "REAR HULL", "FRONT TURRET",
                                             "SIDE TURRET",  "REAR TURRET", "TOP",       "NON-PENETRATING"};
const char* const kHitLocationShortName[8] = {"FRONT", "SIDE", "REAR", "FRONT",
                                              "SIDE",  "REAR", "TOP",  "NON-PENETRATING"};
// Indexed by ammo kind, which ResolveVehicleHitBy has already limited to 0..3.
const char* const kAmmoKindName[4] = {"HE", "AP", "SABOT", "HEAT"};

namespace {

// Unit classes that a burst never touches; a direct hit on them is still resolved.
constexpr ClassSet kAircraft{44, 223, 253, 50, 215, 62, 61, 214, 47, 60};
// Unit classes that a burst reaches only about one time in three, and whose running gear hits are
// turned into front hull hits.
constexpr ClassSet kHelicopters{53, 203, 221, 222, 204, 205};
// Unit classes of the firer, not of the weapon, for which the hull-down search is skipped.
constexpr ClassSet kMortars{5, 38, 133, 152, 153, 200, 201, 202, 255};
constexpr ClassSet kFlame{8, 9, 18};
// Weapon classes that get a roll to beat a reactive cell.
constexpr ClassSet kAdvancedWarheads{20, 21, 22, 23, 24};
// Weapon classes whose light HE may scrape out one point of penetration at short range.
constexpr ClassSet kChipWeapons{3, 4, 5, 19};
constexpr uint8_t kStrikeFighter = 44;
// A hull-down search that never turns up a turret or top hit would run for ever on a broken
// random source; any real draw ends it long before.
constexpr int kHullDownTries = 10000;

// Row is the part (hull, turret, top) and column the face: front, one side, rear, other side, top.
// The result indexes the armour and reactive arrays, where each side has its own entry, so hull
// faces 1 and 3 give 1 and 2 while the rear gives 3.
constexpr int16_t kArmourLocation[3][5] = {{0, 1, 3, 2, 8}, {4, 5, 7, 6, 8}, {8, 8, 8, 8, 8}};
// Same rows and columns, but both sides share one value, because damage effects and messages do
// not tell left from right.
constexpr int16_t kHitLocation[3][5] = {{0, 1, 2, 1, 6}, {3, 4, 5, 4, 6}, {6, 6, 6, 6, 6}};

// Compares the whole flag word, so a water hex that carries any second feature does not count as
// open water. BailOutAfterHit tests the water bit alone and is therefore stricter.
bool OnOpenWater(int16_t unit) {
    return UnitHexFlags(unit) == kHexWater;
}

// A unit whose position is off the map reads as height 0.
int16_t Elevation(int16_t unit) {
    const HexRecord* h = HexAt(gLoc[unit].x, gLoc[unit].y);
    return h ? h->elevation : 0;
}

// A percentage applied to armour: 100 leaves it alone, and 120 turns armour 10 into 12. Any side
// other than 1 takes the second setting.
int16_t TankToughness(int side) {
    return side == 1 ? gPref.PREF_TANK_TOUGH1 : gPref.PREF_TANK_TOUGH0;
}

// A message about the target, while it is spotted: cleared bar, ink 14.
bool Spotted(int16_t target) {
    return IsUnitSpotted(target);
}

// The number in brackets is the unit's running damage, so callers add the new losses to it before
// calling.
void CasualtyMessage(int16_t target, int32_t c) {
    if (!Spotted(target) || c <= 0) return;
    gCurrentPane = kMessageBarPane;
    gTextBackground = -1;
    if (c >= 2)
        BarPrint(300, 24, " %d men are CASUALTIES  (%d)   ", int(c), int(gUnit[target].damage));
    else
        BarPrint(300, 24, " %d CASUALTY  (%d)    ", int(c), int(gUnit[target].damage));
    RefreshScreen();
    MessagePause();
}

// Does not test spotting itself; that choice is left to the caller.
void DestroyedMessage(int16_t target) {
    BarText(18, 14, "%.15s DESTROYED ", gUnit[target].name);
    RefreshScreen();
    MessagePause();
}

// Both speeds go to zero together, because the soft vehicle branch of Resolve treats a unit as
// already immobile only when neither is left.
void Immobilise(UnitRecord& t) {
    t.speed = 0;
    t.swimSpeed = 0;
}

void ImmobilisedMessage(int16_t target) {
    if (!Spotted(target)) return;
    KeepCursorInView();
    BarText(18, 14, "%.15s IMMOBILISED", gUnit[target].name);
    RefreshScreen();
}

// Knocks out a slot's weapon; a slot 0 that is already out means the hit went into the crew.
void KnockOut(int16_t target, int16_t slot, bool crewWhenGone) {
    UnitRecord& t = gUnit[target];
    if (t.slotHit[slot] == 0) {
        // Only the HE and AP counts are emptied; slotHit then keeps the slot marked as out for
        // later hits.
        t.ammo[slot][kAmmoHE] = 0;
        t.ammo[slot][kAmmoAP] = 0;
        t.slotHit[slot] = 1;
    } else if (crewWhenGone && slot == 0) {
        PlayCombatSound(4);
        // The men are booked as lost before the count is cleared, since the booking reads it.
        // Resolve later finds no men left and destroys the unit.
        AddMenLost(t, t.men);
        t.men = 0;
    }
}

// Takes men one at a time, each with a k percent chance, and stops at the first failed roll or
// when nobody is left. With k at 90 and a crew of four, all four are lost about 66 times in 100,
// since 0.9 to the fourth power is 0.656.
void CrewLoop(int16_t target, int32_t k, bool sideHit) {
    UnitRecord& t = gUnit[target];
    while (t.men > 0 && RandomBelow(100) < k) {
        --t.men;
        t.damage = uint16_t(t.damage + 1);
        AddMenLost(t, 1);
        AddSuppression(target, sideHit ? int16_t(RandomBelow(5) + 4) : int16_t(6));
        RecordShotsFired(target, kAllSlots, 1, 0);
        if (Spotted(target)) BarPrintOn("*");
    }
}

// The penetration of one round of a weapon record, at close range for a low-flying firer.
int16_t CloseRange(const WeaponRecord& w, int16_t range, int16_t kind) {
    const int32_t p = w.penetration[kind & 3];
    // Drawn on every call, although only the branch for ranges 1 to 5 uses the sum; moving it
    // would shift the random sequence for all later rolls.
    const int16_t first = RandomBelow(int16_t(w.warheadSize + 1));
    int32_t v = first + p;
    // A short-range class 11 weapon in the target's own hex gets a lift when its normal result is
    // poor. With p at 10 the limit is 10 / 2 + 1 = 6, so a result of 6 becomes 7, and about four
    // times in five a further 1 to 5 is added.
    if (w.weaponClass == 11 && w.range <= 1 && range == 0 && kind == kAmmoHE && p > 3) {
        v = PenetrationAtRange(w, range, kind);
        if (v <= p / 2 + 1) {
            v += 1;
            if (RandomBelow(99) > 20) v += RandomOneTo(int16_t(p / 2));
        }
        return int16_t(v);
    }
    // Here the base is p plus the warhead roll, scaled down by luck: about half the rounds keep it
    // all, a fifth keep three quarters, a fifth keep half and the rest 0.4. A base of 24 thus
    // becomes 18 or 12 in the middle bands, and the result is at least 1.
    if (w.weaponClass == 11 && kind == kAmmoHE && w.warheadSize >= 2 && p >= 4 && range >= 1 && range <= 5 &&
        gBombardmentShot == 0) {
        const int16_t d = RandomOneTo(100);
        if (d >= 90)
            v = MulFactor(v, 0.4);
        else if (d >= 70)
            v = MulFactor(v, 0.5);
        else if (d >= 50)
            v = MulFactor(v, 0.75);
        return int16_t(std::max<int32_t>(v, 1));
    }
    return PenetrationAtRange(w, range, kind);
}

// Percent chance that HE with d points of penetration over the armour takes effect, from 25 at d =
// 0 up to 90 at 6 or more. A negative d can occur, because the deductions for a blast in a nearby
// hex may take a one-point excess below zero.
int16_t HeChance(int32_t d) {
    if (d >= 6) return 90;
    static constexpr int16_t kChance[6] = {25, 33, 45, 50, 66, 75};
    return d < 0 ? int16_t(0) : kChance[d];
}

// The references t and f are live records, so changes made by the helpers called here show up in
// later tests. From the flame roll onward each exit closes the message bar, either by calling
// EndBarText or through doNoEffect, and a new early return must do the same.
void Resolve(int16_t target, const WeaponRecord& w, int16_t range, int16_t kind, int16_t firer, int16_t hitRoll) {
    UnitRecord& t = gUnit[target];
    const UnitRecord& f = gUnit[firer];
    // Nothing more can happen to a destroyed unit, but any men still on its record are booked as
    // lost first.
    if (t.status >= kStatusDestroyed) {
        AddMenLost(t, t.men);
        t.men = 0;
        return;
    }
    const int16_t W0 = w.warheadSize; // the weapon's own warhead
    // A cluster shot fights with warhead 6 whatever the weapon says. W0 keeps the real value,
    // which the later immobilisation and knock-out chances use.
    const int16_t warhead = gClusterShot ? int16_t(6) : W0;
    const int wc = w.weaponClass;
    // A burst is signalled by one special range value, so burst must be tested before range is
    // treated as a distance.
    const bool burst = range == kBurstRange;
    if (burst) {
        if (kAircraft.Has(t.unitClass)) return;
        const int16_t heliRoll = RandomOneTo(100);
        if (heliRoll > 33 && kHelicopters.Has(t.unitClass)) return;
    }
    if (wc == 15) return;

    // Hit shock.
    int16_t s = 1;
    // Fire from a hidden unit shocks a ready target by 1 to 3 instead of 1, held to 2 for a light
    // warhead from beyond one hex.
    if (gLoc[firer].hidden == 1 && t.status == kStatusReady) {
        s = int16_t(RandomBelow(3) + 1);
        if (warhead < 3 && range > 1) s = std::min<int16_t>(s, 2);
    }
    if (t.status != kStatusReady && range > 1 && warhead <= 3) s = 0;
    // A burst adds nothing here; it gets its single point further down, once the splinter roll is
    // passed.
    if (s > 0 && !burst) AddSuppression(target, s);

    bool burning = false;
    bool noEffect = false;
    if (kFlame.Has(wc)) {
        // With warhead 3 the roll must be 28 or less out of 0 to 98, about 29 percent. The miss
        // roll below is separate and wins: a miss returns before the fire is applied.
        burning = RandomBelow(99) <= warhead + 25;
        const int16_t miss = RandomBelow(100);
        if (miss < (t.hexesMoved > 0 ? 33 : 25)) noEffect = true;
    }

    int16_t part = kPartHull, face = 0, angle = 0;
    int16_t location = 0, armourLocation = 0;
    bool heatAmmo = false, bomblet = false, chip = false;
    int32_t armour = 0, pen = 0;

    // Common ending for a hit that fails to hurt. It closes the message bar itself, so callers
    // only need to return.
    auto doNoEffect = [&]() {
        if (Spotted(target)) {
            BarText(12, 14, "No Effect");
            RefreshScreen();
            Delay(500);
            MessagePause();
        }
        if (warhead < 2) {
            if (Spotted(target)) PlayCombatSound(82);
            if (!burst && t.status == kStatusReady) {
                AddSuppressionIfReady(target, int16_t(RandomBelow(warhead) + 1));
                // Status is read again after the suppression call, so only a unit that is still
                // ready is pinned.
                if (RandomBelow(10) < 3 && t.status == kStatusReady) t.status = kStatusPinned;
            }
        } else {
            if (Spotted(target)) PlayCombatSound(81);
            AddSuppressionIfReady(target, int16_t(RandomBelow(5) + 1));
        }
        if (Spotted(target)) MessagePause();
        EndBarText();
    };
    if (noEffect) {
        doNoEffect();
        return;
    }

    // Point-blank shock.
    if (gShotRange < RandomBelow(3) + 1 && t.status == kStatusReady &&
        t.morale < RandomBelow(125) + 5 * t.suppression)
        AddSuppressionIfReady(target, int16_t(RandomBelow(warhead) + 6));

    // ChooseHitLocation writes the part through its reference, so it has to run before the angle
    // is taken; the angle depends on both part and face.
    face = ChooseHitLocation(target, firer, part, burst ? 1 : 0);
    angle = HitAngleOnFace(target, firer, face, part);
    // Hull down: cover or height hides the hull from a direct shot at middle range.
    const HexRecord* th = HexAt(gLoc[target].x, gLoc[target].y);
    const uint32_t tflags = th ? th->flags : 0;
    // Being dug in is enough alone. Otherwise the target must have stood still and either be in a
    // covering hex or stand more than one level above the firer.
    const bool hullHidden =
        t.dugIn || (t.hexesMoved == 0 && ((tflags & (kHexTrees | kHexStream | kHexBuilding | kHexWoodenBuilding |
                                                     kHexRough)) != 0 ||
                                          Elevation(target) > Elevation(firer) + 1));
    // Draws the location again until it is no longer the hull. It applies from range 2 up to half
    // the weapon's range less one, so a weapon of range 40 is covered from 2 to 19.
    if (t.unitClass != kClassFortifications && !kMortars.Has(f.unitClass) && range >= 2 && range <= w.range / 2 - 1 &&
        hullHidden)
        for (int i = 0; i < kHullDownTries && part == kPartHull; ++i) {
            face = ChooseHitLocation(target, firer, part, burst ? 1 : 0);
            angle = HitAngleOnFace(target, firer, face, part);
        }

    // The AP entry can hold a mark instead of a penetration figure, meaning the round is really
    // HEAT. The switch must come before armour and penetration are looked up, since both are
    // indexed by kind.
    if (kind == kAmmoAP && w.penetration[kAmmoAP] == kHeatRoundMark) {
        kind = kAmmoHEAT;
        heatAmmo = true;
    } else if (kind == kAmmoHE && wc == 12 && w.penetration[kAmmoHEAT] > 0 &&
               w.penetration[kAmmoHEAT] >= w.penetration[kAmmoHE] && !t.flying) {
        kind = kAmmoHEAT;
        heatAmmo = true;
    }

    if (burst) {
        // A bomblet keeps kind AP for its penetration, yet it is set against HEAT armour and can
        // trigger reactive cells as HEAT does.
        bomblet = kind == kAmmoAP && (wc == 14 || gClusterShot);
        if (!bomblet && kind == kAmmoHE) {
            // Builds the chance that the shell does more than throw splinters. In the target's own
            // hex with warhead 4 against a dug-in vehicle it is 80 - 10 = 70, halved to 35, so
            // rolls of 0 to 35 out of 0 to 98 go on. A nearby blast starts at 40 and may be set to
            // a flat 25, and the chance never drops below 10.
            int32_t c = gBlastFromNearbyHex ? 40 : 80;
            if (warhead <= 4) c -= 10;
            if (gBlastFromNearbyHex == 1) {
                const bool close = RandomBelow(12) < warhead || RandomBelow(100) < 25;
                if (close) c = 25;
            }
            if (t.unitClass != kClassFortifications && t.dugIn) c /= 2;
            c = std::max<int32_t>(c, 10);
            if (RandomBelow(99) > c) {
                AddSuppressionIfReady(target, 2);
                if (RandomBelow(99) > 80) AddSuppressionIfReady(target, 5);
                if (Spotted(target)) BarText(12, 4, "%.15s hit by shell splinters", t.name);
                doNoEffect();
                return;
            }
        }
    }

    // Two indexes are kept from here on: location drives effects and messages, armourLocation
    // picks the plate and its cells. Code that moves the hit elsewhere has to keep them in step.
    location = HitLocationOf(part, face);
    armourLocation = ArmourLocationOf(part, face);

    if (part == kPartHull && t.speed > 0) {
        int32_t b = 0;
        if (kind == kAmmoHE && warhead > 2) b = bomblet ? 1 : burst ? 5 : 10;
        // Side hits on a vehicle that can still move reach the running gear 15 times in 100 for
        // direct HE with a warhead above 2 (10 - 15 + 20), 10 for an HE burst and 5 for other
        // fire.
        b -= 15;
        if (location == 0 || location == 2) {
            if (RandomBelow(100) < b + 5) location = kRunningGear;
        } else if (location == 1) {
            if (RandomBelow(100) < b + 20) location = kRunningGear;
        }
    }
    if (burst && t.status == kStatusReady) AddSuppressionIfReady(target, 1);
    if (burst && kind == kAmmoHE && location == kTopLocation) {
        // An HE burst in the target's own hex leaves the top only when that plate has no AP
        // armour, and then about 38 times in 100. A dug-in vehicle takes it on the turret front,
        // any other on the running gear.
        if (gBlastFromNearbyHex == 0) {
            if (!f.flying && t.armour[kHitTop][kAmmoAP] == 0) {
                if (!t.dugIn) {
                    if (RandomBelow(99) > 60) location = kRunningGear, armourLocation = kHitHullSideA;
                } else if (RandomBelow(99) > 60) {
                    location = 3, armourLocation = kHitTurretFront;
                }
            }
        } else {
            // A blast from a nearby hex never stays on the top. It starts at the turret front, and
            // for a vehicle that is not dug in, two rolls of nearly even odds may move it to the
            // running gear and then to the hull side; the later one wins.
            location = 3, armourLocation = kHitTurretFront;
            if (!t.dugIn && RandomBelow(99) > 50) location = kRunningGear, armourLocation = kHitHullSideA;
            if (!t.dugIn && RandomBelow(99) > 50) location = 1, armourLocation = kHitHullSideA;
        }
    }

    if (location == kRunningGear) {
        // Running gear has no plate of its own and borrows the hull side figure. Reactive cells
        // are not consulted on this path.
        armour = t.armour[kHitHullSideA][kind];
    } else {
        if (location != kTopLocation) {
            bool top = false;
            // Weapon classes 20, 23 and 24 strike the top one time in three, class 14 about one in
            // five, whatever face was drawn.
            if (wc == 20 || wc == 23 || wc == 24)
                top = RandomOneTo(30) > 20;
            else if (wc == 14 || wc == 15)
                top = RandomOneTo(99) >= 80;
            if (top) location = kTopLocation, armourLocation = kHitTop;
        }
        armour = t.armour[armourLocation][bomblet ? int16_t(kAmmoHEAT) : kind];

        // Reactive cells.
        uint8_t& cellByte = t.reactive[armourLocation];
        // One byte holds both kind and number of cells: up to 10 it is a plain count, above 10 it
        // is advanced cells plus 10. A value of 13 means three advanced cells.
        int32_t cells = cellByte;
        const bool advanced = cells > 10;
        if (advanced) cells -= 10;
        // A cell is used only while the byte holds one, so the count never wraps.
        auto useCell = [&cellByte]() {
            if (cellByte == 0) return;
            --cellByte;
            // When the last advanced cell is used the byte falls from 11 to 10, which would read
            // as ten plain cells, so it is cleared to 0.
            if (cellByte == 10) cellByte = 0;
        };
        // A warhead of 0 or 1 does not set off a cell. A cell is spent whether or not it stops the
        // round, while cells keeps the count from before the hit, so even the last one gets its
        // chance.
        if (cells > 0 && warhead > 1) {
            useCell();
            AddSuppressionIfReady(target, 10);
            if (kind == kAmmoHEAT || bomblet) {
                bool second = false;
                if (RandomBelow(99) > 80 && warhead > 3)
                    second = true;
                else if (bomblet && RandomBelow(30) > 15)
                    second = true;
                if (second) {
                    useCell();
                    AddSuppressionIfReady(target, 14);
                }
                const int16_t n = advanced ? 2 : 3;
                bool defeated = false;
                // An advanced warhead beats advanced cells on an even roll and plain cells one
                // time in three, with a second roll if that fails. Winning only gets the round
                // past the cell; it still has to penetrate the armour.
                if (kAdvancedWarheads.Has(wc)) defeated = RandomOneTo(n) == 2 || RandomBelow(int16_t(warhead + 99)) > 75;
                if (defeated) {
                    if (Spotted(target)) {
                        BarText(16, 16, "%s",
                                advanced ? "<<Advanced warhead DEFEATS Advanced ERA cell>>"
                                         : "<<Advanced warhead DEFEATS ERA cell>>");
                        RefreshScreen();
                        Delay(1000);
                        MessagePause();
                    }
                } else {
                    // The cell stops the round m times in 16. Three advanced cells against an
                    // ordinary HEAT weapon with warhead 4 give 3 + 1 + 1 = 5 in 16.
                    int32_t m = cells;
                    if (advanced && !kAdvancedWarheads.Has(wc)) ++m;
                    if (warhead <= 5 && wc != 21 && wc != 22) ++m;
                    if (RandomBelow(16) < m) {
                        if (Spotted(target)) {
                            BarText(16, 16, "%s",
                                    advanced ? "Advanced ERA CELL defeats HEAT warhead" : "REACTIVE CELL defeats HEAT warhead");
                            RefreshScreen();
                            Delay(1000);
                            MessagePause();
                        }
                        EndBarText();
                        return;
                    }
                }
            } else if (advanced && RandomBelow(int16_t(warhead * 4 + 20)) < cells) {
                // Only advanced cells can stop a round that is not HEAT, and heavier warheads make
                // it rarer: three cells against warhead 5 succeed in 3 of 40 rolls.
                if (Spotted(target)) {
                    BarText(16, 16, "Advanced ERA CELL defeats penetrator");
                    RefreshScreen();
                    Delay(1000);
                    MessagePause();
                }
                EndBarText();
                return;
            }
        }
    }

    if (t.unitClass == kClassFortifications) {
        const int16_t a = RandomBelow(10);
        const int16_t b = RandomBelow(int16_t(range + 2));
        // The longer the range, the likelier this extra 15 becomes: at range 0 it takes a = 0 and
        // b = 1, or 5 percent, while at range 8 the odds are 45 percent. A hitRoll of 70 or more
        // rules it out.
        if (a < b && hitRoll < 70) armour += 15;
    }
    // HE ignores the angle. For other rounds the armour is carried in tenths so that rounding
    // costs little: armour 10 at 60 degrees becomes 100, then 200, and (200 + 5) / 10 gives 20.
    if (kind != kAmmoHE)
        armour = (SlopedArmourThickness(int16_t(std::min<int32_t>(armour * 10, 32767)), angle) + 5) / 10;
    armour = armour * TankToughness(t.side) / 100;

    if (range <= 5 && f.flying && !IsHelicopterClass(f.unitClass)) {
        pen = CloseRange(w, range, kind);
    } else {
        pen = PenetrationAtRange(w, range, kind);
        // A light HE round with no penetration may still get one point, more often the closer it
        // is: at range 3, 11 rolls in 15 pass. The chip flag then spares it the HE chance roll
        // below if that beats the armour.
        if (kind == kAmmoHE && range < 15 && !burst && RandomBelow(15) > range && pen == 0 && kChipWeapons.Has(wc) &&
            warhead < 3 && w.penetration[kAmmoHE] > 0 && w.kill[kAmmoHE] > 9) {
            pen = 1;
            chip = true;
        }
        // The firer's experience can add a point, but never at range 10 or beyond, since the first
        // roll stops at 10.
        if (RandomBelow(11) > range && RandomBelow(99) < f.experience) pen += 1;
    }

    if (burning) {
        // With warhead 3 this adds 112 points, enough to swamp ordinary armour.
        pen += warhead * 4 + 100;
        if (RandomBelow(99) < 50) {
            const int i = HexIndex(gLoc[target].x, gLoc[target].y);
            // The index is worked out just above but must not be used until this test has shown
            // that the hex lies inside the tables.
            if (IsInHexTables(gLoc[target].x, gLoc[target].y)) {
                gBlock[i].smoke = kSmokeBurning;
                gSmoke[i] = int16_t(gTerrainDef[kTerrainSmoke].sheet * kTilesPerSheet + 20 + RandomBelow(10));
            }
        }
        AddSuppression(target, 15);
    }

    if (!(chip && kind == kAmmoHE && pen >= armour)) {
        if (kind == kAmmoHE) {
            if (pen >= armour) {
                // Penetration 12 against armour 9 leaves d = 3, and the round counts if a roll of
                // 0 to 99 is at most 50; otherwise pen drops to 0. A nearby blast first loses one
                // point, usually a second, and up to two more for small weapons.
                int32_t d = pen - armour;
                if (gBlastFromNearbyHex == 1 && !bomblet && !gClusterShot && d > 0) {
                    d -= 1;
                    if (RandomBelow(99) > 25) d -= 1;
                    if (RandomBelow(99) > 66 && d > 0 && W0 < 6) d -= 1;
                    if (RandomBelow(99) > 66 && d > 0 && W0 < 4) d -= 1;
                }
                if (RandomBelow(100) > HeChance(d)) pen = 0;
            }
        } else if (pen >= armour && pen > 0 && range > 3) {
            // Narrow margins are uncertain beyond range 3. A tie loses a point almost half the
            // time and then fails. A margin of one often shrinks to a tie, which still gets
            // through but can no longer destroy the vehicle outright.
            const int32_t d = pen - armour;
            if (d == 0) {
                if (RandomBelow(99) > 50) pen -= 1;
            } else if (d == 1) {
                if (RandomBelow(99) > 25) pen -= 1;
            } else if (d > 9) {
                if (RandomBelow(99) > 66) pen += 1;
            }
        }
    }

    // A trained gunner finds the weak spot.
    const int32_t e = std::min<int32_t>(f.experience, 95);
    // Comes after the margin rolls, so the bonus is not diced away again. At range 4 with pen 12
    // it is 1, plus 1 to 6 if the second roll succeeds; from range 6 to 10 that second roll adds
    // 2.
    if (hitRoll > 64 && range < 11 && pen > 0 && pen < 999 && Spotted(target) && kind != kAmmoHE &&
        RandomBelow(100) < e) {
        int32_t bonus = 1;
        if (range < 6) {
            if (RandomBelow(120) < e) bonus += RandomBelow(int16_t(pen / 2)) + 1;
        } else if (RandomBelow(120) < e) {
            bonus += 2;
        }
        if (range < 2 && RandomBelow(120) < e && pen < armour) bonus += 1;
        BarText(220, 24, "Shot hits target weak point for %d extra penetration", int(bonus));
        RefreshScreen();
        Delay(1500);
        MessagePause();
        pen += bonus;
    }

    if (Spotted(target)) {
        gCurrentPane = kMessageBarPane;
        gTextBackground = -1;
        if (t.unitClass == kClassFortifications || t.moveClass > kMoveTracked) {
            SetBarInk(kMessageInk);
            BarPrint(12, 4, "%.15s hit by %.15s", t.name, w.name);
        } else {
            const bool longNames = classArmoured[t.unitClass] && gLoc[target].shape1 != kNoShape;
            const int16_t px = longNames ? 280 : 240;
            // Penetration and armour are left out for running gear, because such a hit goes on
            // whatever the two figures are.
            if (location != kRunningGear) {
                SetBarInk(11);
                if (kind == kAmmoHE)
                    BarPrint(px, 14, "Pen %d Arm %d", int(pen), int(armour));
                else
                    BarPrint(px, 14, "Pen %d Arm %d @ %d degrees", int(pen), int(armour), int(angle));
            }
            SetBarInk(kMessageInk);
            BarPrint(12, 4, "%s hit by %.15s",
                     longNames ? kHitLocationLongName[location] : kHitLocationShortName[location], w.name);
        }
        if (heatAmmo)
            BarPrintOn(" using HEAT ammo");
        else
            BarPrintOn(" using %s ammo ", kAmmoKindName[kind]);
        RefreshBar();
    }

    // Radar.
    if ((wc == 16 || (RandomBelow(10) < warhead && location == kTopLocation)) && t.fireControl > 99) {
        // Clearing the value also stops this branch from firing again for the same unit while it
        // stays at 99 or below.
        t.fireControl = 0;
        t.damage = uint16_t(t.damage + 1);
        // Class 16 always reaches the radar but loses most of its force: from pen 20 it keeps 0 to
        // 9. If that falls short of the armour, the radar is all that is lost.
        if (wc == 16) pen = RandomBelow(int16_t(std::clamp<int32_t>(pen, 0, 32767))) / 2;
        if (pen < armour) {
            if (Spotted(target)) {
                BarText(12, 14, "Radar Knocked Out");
                RefreshScreen();
                PlayCombatSound(22);
                MessagePause();
            }
            EndBarText();
            return;
        }
    }

    // A fortification's crew can be hurt by HE that the walls stop.
    if (t.unitClass == kClassFortifications && kind == kAmmoHE && pen <= armour) {
        // Thicker walls widen the roll and so protect the crew. With armour 10 it is out of 90,
        // and warhead 5 with pen 8 hurts someone on 10 + 48 = 58 of them; a failed roll still
        // leaves a 4 percent chance.
        const int16_t wall = int16_t(std::clamp<int32_t>(armour * 4 + 50, 1, 32767));
        bool hurt = RandomBelow(wall) < warhead * 2 + pen * 6;
        if (!hurt) hurt = RandomBelow(100) > 95;
        if (hurt) {
            int32_t c = 1;
            if (RandomBelow(wall) < warhead * 2) {
                c = 2;
                if (RandomBelow(wall) < warhead * 2) c = 3;
            }
            // Losses are capped at the men present, because the subtraction below goes back into a
            // single byte and would wrap.
            c = std::min<int32_t>(c, t.men);
            t.men = uint8_t(t.men - c);
            t.damage = uint16_t(t.damage + c);
            AddMenLost(t, c);
            if (t.landingPending != 1) UpdateUnitIcon(target);
            CasualtyMessage(target, c);
            if (t.men > 0) {
                EndBarText();
                return;
            }
            SpreadLossShock(target);
            if (Spotted(target)) DestroyedMessage(target);
            DestroyUnit(target, 1, firer);
            EndBarText();
            return;
        }
    }

    // The armour figure already taken stays in force; only the effect of the hit changes.
    if (kHelicopters.Has(t.unitClass) && location == kRunningGear) location = 0;

    // Soft vehicles are settled entirely in this block and never reach the armour test.
    // Penetration only raises the odds here: warhead 1 with pen 2 hurts on 6 + 12 + 26 = 44 rolls
    // in 50.
    if (t.vehicle && IsSoftTarget(target) && !t.flying) {
        const int16_t hitRollA = RandomBelow(50);
        if (hitRollA < warhead * 6 + pen * 6 + 26) {
            int32_t c;
            const int16_t crewRoll = RandomBelow(int16_t(50 - t.size));
            if (crewRoll < std::max<int32_t>(33, warhead * 6) && location != kRunningGear)
                c = t.men - RandomBelow(2);
            else
                c = RandomBelow(99) < warhead * 3 + 60 ? 1 : 0;
            // The lower limit matters as well: with no men aboard, the roll above can give -1.
            c = std::clamp<int32_t>(c, 0, t.men);
            AddSuppression(target, int16_t(7 * c));
            AddSuppression(target, 3);
            t.men = uint8_t(t.men - c);
            t.damage = uint16_t(t.damage + c);
            AddMenLost(t, c);
            CasualtyMessage(target, c);
        }
        if (t.men == 0) {
            SpreadLossShock(target);
            if (Spotted(target)) DestroyedMessage(target);
            DestroyUnit(target, 1, firer);
            PlaceUnitMarker(target, kWreckShape, 3);
        } else if (location == kRunningGear && t.speed == 0 && t.swimSpeed == 0) {
            // Already immobile, so there is no speed left to take; the hit costs nerve instead.
            AddSuppression(target, 17);
            if (t.status < kStatusRetreating)
                t.status = kStatusPinned;
            else if (RandomBelow(130) < t.morale)
                BailOutAfterHit(target, warhead);
        } else if (location == kRunningGear && RandomOneTo(3) == 1) {
            Immobilise(t);
            AddSuppression(target, 17);
            if (t.status < kStatusRetreating)
                t.status = kStatusPinned;
            else
                BailOutAfterHit(target, warhead);
            PlaceUnitMarker(target, kDamagedShape, 0);
            ImmobilisedMessage(target);
        }
        AddSuppressionIfReady(target, int16_t(warhead + 3));
        EndBarText();
        return;
    }

    // A tie counts as getting through, and a running gear hit passes without regard to armour.
    if (!(pen >= armour || location == kRunningGear)) {
        doNoEffect();
        return;
    }

    if (Spotted(target)) PlayCombatSound(22);
    if (t.status == kStatusAbandoned) {
        // The empty hulk is finished off without a word; the loss is booked like any other.
        DestroyUnit(target, 1, firer);
        EndBarText();
        return;
    }
    gCursorX = gLoc[target].x;
    gCursorY = gLoc[target].y;
    // Percent chance per man for CrewLoop, capped at 90 and never under 5. Warhead 3 starts at 71;
    // as an HE burst it is halved to 35 and, being a light warhead, again to 17. A nearby blast
    // cuts that to about 11.
    int32_t k = std::min<int32_t>(warhead * 7 + 50, 90);
    if (kind == kAmmoHE && burst && !gClusterShot) k /= 2;
    if (kind == kAmmoHE && warhead < 4) k /= 2;
    if (gBlastFromNearbyHex == 1) k = MulFactor(k, 0.66);
    k = std::max<int32_t>(k, 5);

    // Outright loss needs penetration strictly above the armour. A tie goes on to the location
    // effects below.
    if (location < kRunningGear && pen > armour) {
        if (t.status == kStatusReady || RandomBelow(99) > t.morale) AddSuppression(target, int16_t(RandomBelow(6) + warhead));
        const bool overmatch = pen > 5 * armour && RandomBelow(99) > 50;
        bool lost = false;
        const bool boat = t.moveClass == kMoveBoat;
        if (boat) {
            // Boats sink by accumulated damage rather than by a single roll: with survivability
            // 12, damage 9 and warhead 5, a draw of 3 or 4 out of 0 to 4 is the end.
            const int16_t d = RandomBelow(warhead);
            if (d + t.damage >= t.survivability)
                lost = true;
            else
                t.damage = uint16_t(t.damage + d);
        } else {
            // Any one of three rolls is enough. Survivability 4 and warhead 5 each give one chance
            // in three, together 5 in 9, before the extra roll for overmatch.
            lost = RandomOneTo(6) > t.survivability || RandomBelow(15) < warhead || (overmatch && RandomOneTo(100) > 50);
        }
        if (lost) {
            PlayCombatSound(4);
            // The crew gets its chance before DestroyUnit is called, because BailOutAfterHit works
            // from the men, hex and survivability still on the record.
            if (boat)
                BailOutAfterHit(target, int16_t(warhead / 2));
            else if (RandomBelow(99) > std::min<int32_t>(warhead + 80, 95))
                BailOutAfterHit(target, int16_t(warhead / 2));
            else
                BailOutAfterHit(target, warhead);
            if (OnOpenWater(target))
                RemoveObject(target);
            else
                PlaceUnitMarker(target, kWreckShape, 3);
            SpreadLossShock(target);
            KeepCursorInView();
            DestroyedMessage(target);
            DestroyUnit(target, 1, firer);
            EndBarText();
            return;
        }
    }

    if (location == kRunningGear) {
        // A warhead of 0 or 1 never stops a vehicle here. Warhead 5 passes the first roll 4 times
        // in 6 and the 34 percent roll after it, about 23 percent in all, provided none of the
        // other conditions holds.
        const bool nothing = RandomBelow(int16_t(warhead + 1)) <= 1 || t.speed == 0 || t.moveClass == kMoveBoat ||
                             OnOpenWater(target) || RandomBelow(100) < 66 || t.dugIn || t.flying;
        if (nothing) {
            if (Spotted(target)) {
                BarText(18, 14, "No Effect");
                RefreshScreen();
            }
        } else {
            Immobilise(t);
            t.damage = uint16_t(t.damage + 1);
            if (t.status <= kStatusPinned) {
                if (warhead >= 2 || RandomBelow(10) < 3) t.status = kStatusPinned;
            } else {
                BailOutAfterHit(target, warhead);
            }
            PlaceUnitMarker(target, kDamagedShape, 0);
            ImmobilisedMessage(target);
        }
        if (Spotted(target)) {
            Delay(333);
            MessagePause();
        }
        EndBarText();
        return;
    }

    // Immobilisation by a hit on the top, side or rear: the weapon's own warhead counts here.
    auto tryImmobilise = [&](int32_t chance, bool pause) {
        // Returns true only when the vehicle was stopped. The callers then skip weapon and crew
        // damage, so a hit does one or the other.
        if (!(RandomBelow(100) < chance && t.speed > 0 && t.moveClass != kMoveBoat && !OnOpenWater(target) &&
              !t.flying))
            return false;
        Immobilise(t);
        if (t.status <= kStatusPinned)
            t.status = kStatusPinned;
        else if (Spotted(target))
            PlayCombatSound(4);
        PlaceUnitMarker(target, kDamagedShape, 0);
        if (Spotted(target)) {
            KeepCursorInView();
            BarText(18, 14, "%.15s IMMOBILISED", t.name);
        }
        t.damage = uint16_t(t.damage + 1);
        if (Spotted(target)) {
            RefreshScreen();
            MessagePause();
            if (pause) Delay(333);
        }
        return true;
    };
    if (location == kTopLocation) {
        if (!tryImmobilise(W0 * 5 + 15, true)) {
            // The knock-out chance is at least 60 percent and exceeds that only from W0 = 7. Slots
            // 0 and 1 are at risk from above, and a repeat hit on slot 0 kills the crew.
            if (RandomBelow(100) < std::max<int32_t>(60, W0 * 10)) KnockOut(target, 0, true);
            if (RandomBelow(100) < std::max<int32_t>(60, W0 * 10)) KnockOut(target, 1, true);
            CrewLoop(target, k, false);
        }
    } else if (location == 0) {
        // A front hull hit threatens slots 2 and 3 and does not try to immobilise.
        if (RandomBelow(100) < std::max<int32_t>(60, W0 * 15)) KnockOut(target, 2, false);
        if (RandomBelow(100) < std::max<int32_t>(60, W0 * 15)) KnockOut(target, 3, false);
        CrewLoop(target, k, false);
    } else if (location == 1 || location == 2) {
        if (!tryImmobilise(W0 * 5 + (location == 1 ? 10 : 15), location == 1)) {
            // There is no 60 percent floor on the side and rear: W0 = 2 gives only 30.
            if (RandomBelow(100) < W0 * 15) KnockOut(target, 2, false);
            if (RandomBelow(100) < W0 * 15) KnockOut(target, 3, false);
            CrewLoop(target, k, true);
        }
    } else {
        // Turret hits, locations 3 to 5, go for slots 0 and 1 and never stop the vehicle.
        if (RandomBelow(100) < std::max<int32_t>(60, W0 * 15)) KnockOut(target, 0, true);
        if (RandomBelow(100) < std::max<int32_t>(60, W0 * 15)) KnockOut(target, 1, true);
        CrewLoop(target, k, false);
    }
    if (Spotted(target)) BarPrintOn("*");
    t.damage = uint16_t(t.damage + 1);
    // CrewLoop or a second knock-out of slot 0 may have emptied the vehicle. Without men it counts
    // as destroyed, even though it survived the outright loss rolls.
    if (t.men == 0) {
        PlayCombatSound(4);
        BailOutAfterHit(target, warhead);
        if (OnOpenWater(target))
            RemoveObject(target);
        else
            PlaceUnitMarker(target, kCrewLostShape, 0);
        KeepCursorInView();
        if (Spotted(target)) DestroyedMessage(target);
        DestroyUnit(target, 1, firer);
        SpreadLossShock(target);
    }
    if (Spotted(target)) {
        RefreshScreen();
        MessagePause();
    }
    EndBarText();
}

} // namespace

// A part or face outside the table falls back to the top plate instead of reading past the array.
int16_t ArmourLocationOf(int16_t part, int16_t face) {
    if (part < 0 || part > 2 || face < 0 || face > 4) return kHitTop;
    return kArmourLocation[part][face];
}

int16_t HitLocationOf(int16_t part, int16_t face) {
    if (part < 0 || part > 2 || face < 0 || face > 4) return kTopLocation;
    return kHitLocation[part][face];
}

// Takes the weapon as a record, so it need not come from gWeaponTable. A bad unit index or ammo
// kind drops the hit without any effect.
void ResolveVehicleHitBy(int16_t target, const WeaponRecord& weapon, int16_t range, int16_t kind, int16_t firer,
                         int16_t hitRoll) {
    if (!IsTableUnit(target) || !IsTableUnit(firer) || kind < 0 || kind > 3) return;
    Resolve(target, weapon, range, kind, firer, hitRoll);
}

void ResolveVehicleHit(int16_t target, int16_t weapon, int16_t range, int16_t kind, int16_t firer, int16_t hitRoll) {
    if (weapon < 0 || weapon >= kWeaponSlots) return;
    ResolveVehicleHitBy(target, gWeaponTable[weapon], range, kind, firer, hitRoll);
}

// Part odds in 100 are 70 hull and 30 turret. A firer more than 9 levels higher shifts them to 60,
// 30 and 10 top; an indirect burst shifts them to 40, 30 and 30. A hull concealed from the firer
// turns into a turret hit.
int16_t ChooseHitLocation(int16_t target, int16_t firer, int16_t& part, int16_t burst) {
    int16_t r = RandomOneTo(90);
    int16_t d = RandomBelow(100);
    if (Elevation(firer) > Elevation(target) + 9) d = int16_t(d + 10);
    if (burst && gUnit[firer].indirectFire) d = int16_t(d + 30);
    part = d < 70 ? kPartHull : d < 100 ? kPartTurret : kPartTop;
    if (part == kPartHull && IsUnitConcealedFrom(target, firer)) part = kPartTurret;
    if (gUnit[firer].unitClass == kStrikeFighter && RandomBelow(100) < 67) return kFaceTop;
    if (part == kPartTop) return kFaceTop;
    const int16_t b = HexBearing(gLoc[target].x, gLoc[target].y, gLoc[firer].x, gLoc[firer].y);
    const int16_t facing = part == kPartHull ? int16_t(gUnit[target].hullBearing) : int16_t(gUnit[target].turretBearing);
    // A face counts only when it is turned less than 90 degrees from the firer. With the firer 30
    // degrees off the front, a draw r of 30 to 90 takes the front; a lower one is raised by 99, so
    // the side at 60 degrees is then certain.
    for (int16_t k = 0; k < 4; ++k) {
        const int16_t a = AngleDifference(NormalizeAngle(int16_t(facing + 90 * k)), b);
        if (a < 90) {
            if (a <= r) return k;
            r = int16_t(r + 99);
        }
    }
    return kFaceTop;
}

// Gives 0 for a square hit, growing as the shot becomes more glancing; SlopedArmourThickness takes
// it as the slope.
int16_t HitAngleOnFace(int16_t target, int16_t firer, int16_t face, int16_t part) {
    // A top hit looks down on the top plate whichever part was struck.
    if (part == kPartTop || face == kFaceTop) return gUnit[firer].unitClass == kStrikeFighter ? 30 : 70;
    const int16_t facing = part == kPartHull ? int16_t(gUnit[target].hullBearing) : int16_t(gUnit[target].turretBearing);
    return AngleDifference(NormalizeAngle(int16_t(facing + 90 * face)),
                           HexBearing(gLoc[target].x, gLoc[target].y, gLoc[firer].x, gLoc[firer].y));
}

// The square root works out to thickness divided by the cosine of the angle: 100 stays 100 at 0
// degrees and becomes 200 at 60. The sign of the angle does not matter.
int16_t SlopedArmourThickness(int16_t thickness, int16_t angle) {
    const int32_t a = std::abs(int32_t(angle));
    if (a == 0) return thickness;
    const float t = float(thickness);
    const float tn = t * std::tan(float(a) * 3.14159f / 180.0f);
    const float v = std::sqrt(t * t + tn * tn) + 0.5f;
    // Close to 90 degrees the tangent grows without bound, so the value is limited before it is
    // narrowed to 16 bits.
    return int16_t(std::clamp<float>(v, -32768.0f, 32767.0f));
}

// Entry by table index; unlike CloseRange, which masks the kind, it answers 0 for a bad weapon or
// kind.
int16_t PenetrationCloseRange(int16_t weapon, int16_t range, int16_t kind) {
    if (weapon < 0 || weapon >= kWeaponSlots || kind < 0 || kind > 3) return 0;
    return CloseRange(gWeaponTable[weapon], range, kind);
}

void BailOutAfterHit(int16_t unit, int16_t hits) {
    if (!IsCountedUnit(unit)) return;
    UnitRecord& u = gUnit[unit];
    // Nothing changes for a unit without crew or men, on an edge hex, or in a hex with the water
    // bit set, whatever else that hex holds.
    if (!u.crewed || IsEdgeHex(gLoc[unit].x, gLoc[unit].y) || (UnitHexFlags(unit) & kHexWater) || u.men == 0) return;
    int32_t n = std::max<int32_t>(u.men, 1);
    int16_t h = 20;
    // Integer division means hits below 10 make no difference. With survivability 5 and hits 4,
    // rolls of 6 to 19, or 70 percent, bring losses; otherwise everyone gets out.
    if (u.survivability - (hits / 10) * 2 < RandomBelow(20)) {
        if ((u.survivability < 4 && RandomBelow(150) >= u.experience) || RandomBelow(10) >= u.survivability + 2) {
            n = 0;
            h = 60;
        } else {
            n = RandomBelow(int16_t(n + 1));
            h = 40;
        }
    }
    // Experience above 50 may save one man from a total loss: at 80 the chance is 30 percent.
    if (n == 0 && RandomBelow(100) < u.experience - 50) n = 1;
    if (n > 0) {
        // Must come before men is overwritten, since the loss is the difference between the two.
        // When n is 0 the whole block is skipped and the record keeps its men.
        AddMenLost(u, u.men - n);
        u.men = uint8_t(n);
        UnloadCarrier(unit, false, h, 20, -1);
        BailOutCrew(unit, true, 99);
    }
}

// A quick estimate with 15 percent added, so penetration 20 counts as 23. It is set against the
// thinnest of plates 0 to 7, without slope, reactive cells or the toughness setting. The top plate
// joins in only when the firer stands more than 9 levels higher, the same limit ChooseHitLocation
// uses.
int16_t CanPenetrateTarget(int16_t weapon, int16_t range, int16_t kind, int16_t firer, int16_t target) {
    if (!IsTableUnit(firer) || !IsTableUnit(target) || kind < 0 || kind > 3) return 0;
    const int32_t p = MulFactor(PenetrationAtRange(weapon, range, kind), 1.15);
    const UnitRecord& t = gUnit[target];
    int32_t m = t.armour[0][kind];
    for (int l = 1; l < 8; ++l)
        m = std::min<int32_t>(m, t.armour[l][kind]);
    if (Elevation(firer) > Elevation(target) + 9 && t.armour[kHitTop][kind] < m) m = t.armour[kHitTop][kind];
    return p >= m ? 1 : 0;
}
