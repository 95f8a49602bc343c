/*
 * Turns a hit on men, guns or soft vehicles into losses, suppression and the unit's reaction.
 * ResolveSoftTargetHit drives it: RollSoftCasualties gives a first count using SoftTargetCover,
 * and range, melee and unit type then adjust it. The final count either destroys the unit or
 * reduces it and may push it back, after which vehicles may be immobilised and foot troops may hit
 * the deck or take cover. gStopFiring and gCombatOccurred are raised when such a reaction
 * interrupts the fire. InflictHexCasualties stands apart and only removes men from foot units on a
 * hex.
 */
#include "game/combat/softhit.h"

#include <algorithm>

#include "game/combat/battlebar.h"
#include "game/combat/lossshock.h"
#include "game/combat/messages.h"
#include "game/combat/reaction.h"
#include "game/combat/shots.h"
#include "game/combat/smoke.h"
#include "game/combat/unitkind.h"
#include "game/combat/unitstate.h"
#include "game/combat/vehiclehit.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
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

namespace {

constexpr ClassSet kSnipers{45, 143, 147, 164, 235, 242, 249};
// Beyond 6 hexes these firers add suppression in place of the chance that the target saves a man.
constexpr ClassSet kSuppressiveFirers{4, 7, 45, 143, 144, 147, 149, 176, 177, 193, 194, 235, 242, 249, 254};
constexpr ClassSet kMeleeSpecialists{75,  79,  83,  84,  85,  86,  87,  88,  96,  98,  99,  100,
                                     101, 111, 117, 141, 142, 145, 146, 229, 244, 246, 247, 250};
constexpr uint8_t kLegionSmgSquad = 118; // a melee specialist one time in three
constexpr ClassSet kMotorcycles{49, 187, 188};
constexpr ClassSet kMounted{3, 49, 187, 188};
constexpr ClassSet kNeverHitTheDeck{0, 3, 49, 150, 182, 187, 188};
// An unloadFlag of this value makes ResolveSoftTargetHit treat the hit as indirect and add extra
// losses.
constexpr uint8_t kBailOutMarker = 13;
constexpr uint32_t kTakeCoverFlags = kHexField | kHexTrees | kHexBuilding | kHexWoodenBuilding | kHexSwamp |
                                     kHexRough | kHexHole | kHexHedgerow | kHexSnowdrifts | kHexSoftSand |
                                     kHexTrench | kHexVolcanicSand | kHexImpassable;

int16_t InfantryToughness(int side) {
    // A toughness of 0 from a loaded file counts as 1: the blast strength divides by it.
    const int16_t p = side == 1 ? gPref.PREF_INF_TOUGH1 : gPref.PREF_INF_TOUGH0;
    return std::max<int16_t>(p, 1);
}

bool VehicleOfSideOnHex(int16_t unit) {
    const MapObjectRecord& at = gLoc[unit];
    const int side = gUnit[unit].side;
    for (int16_t v = NextUnitOnHex(at.x, at.y, -1); v >= 0 && v < gUnitCount && v < kUnitSlots;
         v = NextUnitOnHex(at.x, at.y, v))
        if (gUnit[v].inUse == 1 && gUnit[v].vehicle && gUnit[v].side == side) return true;
    return false;
}

// One chance in n, as the melee table states its rolls.
bool OneChanceIn(int16_t n) {
    return RandomOneTo(n) == 1;
}

// Gives the n for OneChanceIn, where 0 means the nation has no odds of its own. A nation that
// fails its roll still gets the general one in 8, so odds of 4 come to 1/4 + 3/4 x 1/8, about 34%.
int16_t NationMeleeOdds(int nation) {
    switch (nation) {
    case 5:
    case 15:
        return 4;
    case 12:
    case 34:
        return 10;
    case 7:
    case 11:
    case 13:
    case 18:
    case 30:
    case 44:
    case 65:
        return 6;
    default:
        return 0;
    }
}

// Stays silent for an unspotted unit, so the player learns nothing about a unit not in view.
void SpottedMessage(int16_t unit, int16_t x, int16_t y, const char* format, int32_t a, int32_t b = 0) {
    if (!IsUnitSpotted(unit)) return;
    BarText(x, y, format, a, b);
    RefreshScreen();
    MessagePause();
    EndBarText();
}

void SpottedNameMessage(int16_t unit, int16_t x, int16_t y, const char* format) {
    if (!IsUnitSpotted(unit)) return;
    BarText(x, y, format, gUnit[unit].name);
    RefreshScreen();
    MessagePause();
    EndBarText();
}

} // namespace

// Cover runs from 0 to 100 and the first matching case sets the base. Having fired halves that
// base, but the trench bonus comes afterwards and is kept whole. In woods with a trench, after
// firing and with s at 3, this is 40 / 2 + 20 - 6 = 34.
int16_t SoftTargetCover(int16_t unit, int16_t s) {
    if (!IsCountedUnit(unit)) return 0;
    const UnitRecord& u = gUnit[unit];
    const uint32_t flags = UnitHexFlags(unit);
    int32_t C;
    if (u.dugIn || (flags & (kHexBuilding | kHexRough)))
        C = 80;
    else if (flags & (kHexTrees | kHexWoodenBuilding | kHexStream))
        C = 40;
    else if (VehicleOfSideOnHex(unit))
        C = 40;
    else
        C = 0;
    if (u.revealedByFire) C /= 2;
    if (flags & kHexTrench) C += 20;
    return int16_t(std::max<int32_t>(C - int32_t(s) * (s + 1) / 2, 0));
}

// Adds two kinds of loss: direct hits, one for each full hundred of h, and blast losses rolled man
// by man from k. The sum never exceeds the men present. It can also clear hexesMoved and
// revealedByFire in the unit record, which the caller sees afterwards.
int16_t RollSoftCasualties(int16_t unit, int16_t s, int16_t k, int16_t h) {
    if (unit < 0 || unit >= gUnitCount || unit >= kUnitSlots) return 0;
    UnitRecord& u = gUnit[unit];
    const int16_t tough = InfantryToughness(u.side);
    const int32_t n = h / 100;

    int32_t saved = 0;
    // Toughness 150 with experience 70 saves at 70%, and toughness 250 would give 140, held to 90.
    if (s < 3 || (u.hexesMoved == 0 && !u.vehicle) || u.dugIn) {
        // The toughness counts in whole hundreds, as the rule reads: below 100 nothing is saved.
        const int32_t q = ClampToRange(int32_t(tough / 100) * u.experience, 0, 90);
        // Starts at 1, so the first direct hit can never be saved: with n at 3 there are two
        // rolls.
        for (int32_t i = 1; i < n; ++i)
            if (RandomBelow(100) < q) ++saved;
    }
    const int32_t direct = std::max<int32_t>(n - saved, 0);
    const int32_t E = int32_t(k) * 100 / tough;

    const uint32_t flags = UnitHexFlags(unit);
    const int32_t C = SoftTargetCover(unit, s);

    // A low toughness makes E large: the products are taken in 64 bits before their caps.
    int64_t T0 = int64_t(E) * (30 - C) * 25 / 200;
    int64_t T1 = int64_t(E) * (100 - C) * 60 / 200;
    int64_t T2 = int64_t(E) * (100 - C) * 90 / 200;
    // Good ground, experience and buildings each lower the ceiling for an unmoved unit; the lowest
    // that applies wins, whatever the order.
    T0 = std::min<int64_t>(T0, (u.dugIn || (flags & (kHexRough | kHexImpassable | kHexTrench))) ? 500 : 750);
    if (u.experience > 85) T0 = std::min<int64_t>(T0, 625);
    if (flags & kHexBuilding) T0 = std::min<int64_t>(T0, 200);
    T1 = std::min<int64_t>(T1, 800);
    T2 = std::min<int64_t>(T2, 900);

    // Experience 90 gives a 30% chance to go to ground. This has to come before moved is read
    // below, so that the present hit already uses T0. Cover was worked out earlier, so clearing
    // revealedByFire helps only against later hits.
    if (u.experience > 80 && RandomBelow(100) < u.experience - 60 && !u.crewed) {
        u.hexesMoved = 0;
        u.revealedByFire = 0;
    }

    int32_t moved = u.hexesMoved;
    // At most E / 2 men are rolled for, and never more than the direct hits left standing.
    const int32_t rolls = std::clamp<int32_t>(u.men - direct, 0, std::max<int32_t>(E / 2, 0));
    int32_t blast = 0;
    for (int32_t i = 0; i < rolls; ++i) {
        const int64_t t = moved == 0 ? T0 : moved == 1 ? T1 : T2;
        if (RandomBelow(1200) < t) {
            ++blast;
            // After a blast loss the survivors may drop flat. Only the local count changes, so the
            // remaining rolls use T0 while the record keeps its movement.
            if (!u.crewed && RandomBelow(100) < u.experience / 2) {
                u.revealedByFire = 0;
                if (s < 3) moved = 0;
            }
        }
    }
    return int16_t(std::min<int32_t>(direct + blast, u.men));
}

// The firer may be missing. Distance is then 99 and the category -1, which keeps the range and
// melee branches that read f from running. The target must have men left; a carrier's passengers
// are handled before that check.
void ResolveSoftTargetHit(int16_t target, int16_t k, int16_t s, int16_t h, int16_t firer) {
    if (target < 0 || target >= kUnitSlots) return;
    UnitRecord& t = gUnit[target];
    const bool haveFirer = IsTableUnit(firer);
    const UnitRecord* f = haveFirer ? &gUnit[firer] : nullptr;
    const int16_t d = haveFirer ? RoundedDistance(gLoc[target].x, gLoc[target].y, gLoc[firer].x, gLoc[firer].y) : 99;
    bool indirect = haveFirer && f->fireOrder == 1001;
    const int firerCategory = haveFirer ? classCategory[f->unitClass] : -1;

    if (t.firstPassenger >= 0 && !(UnitHexFlags(target) & kHexWater) && !t.transport && !t.flying)
        UnloadCarrier(target, false, k, int16_t(2 * s), firer);
    if (t.men == 0) return;
    // Kept from before any suppression is added by this hit, for the comparison near the end that
    // decides whether the unit reacts.
    const int32_t s0 = t.suppression;
    bool pulledBack = false;

    // Hard targets only lose their nerve here: up to 10 points, and 10 more within 2 hexes.
    if (!IsSoftTarget(target)) {
        if (t.suppression == 0 || t.status == kStatusReady) AddSuppressionIfReady(target, 10);
        if (d <= 2) AddSuppressionIfReady(target, 10);
        return;
    }

    AddSuppression(target, 1);
    int32_t c = RollSoftCasualties(target, s, k, h);
    const bool bailOutHit = t.unloadFlag == kBailOutMarker;
    if (bailOutHit) {
        indirect = true;
        // Losses grow by the remainder of men over three: 5 men add 2, and 6 add none.
        if (t.men >= 3) c += t.men % 3;
        if (RandomBelow(t.experience) < 15) c += RandomBelow(int16_t(k + 1));
    }

    // A soft vehicle that came through unharmed may still lose a man: 49 in 100 from direct fire
    // with h at 50 or more, 19 in 100 from indirect fire when not dug in.
    if (c == 0 && t.vehicle && !t.flying && t.men > 0) {
        if (!indirect && h >= 50) {
            if (RandomBelow(100) > 50) c = 1;
        } else if (indirect && !t.dugIn) {
            if (RandomBelow(100) > 80) c = 1;
        }
    }

    const int category = classCategory[t.unitClass];
    if (!indirect && c > 0 && category != kCategoryGun && category != kCategoryTeam) {
        // c shrinks while the loop runs and so shortens it. At most half the losses, rounded up,
        // can be taken back: 2 of 3, or a single one.
        if (d > 3)
            for (int32_t i = 0; i < c; ++i)
                if (RandomOneTo(3) == 1) --c;
        if (d > 6 && c >= 2) {
            if (haveFirer && kSuppressiveFirers.Has(f->unitClass))
                AddSuppression(target, RandomOneTo(2));
            else if (RandomOneTo(2) == 1)
                --c;
        }
        bool melee = true;
        // Two times in three such a target avoids melee. Fire from another unit of the set then
        // adds 5 to 12 suppression and keeps its casualties, while any other firer loses them.
        if (kSnipers.Has(t.unitClass) && RandomOneTo(3) != 1) {
            melee = false;
            if (haveFirer && kSnipers.Has(f->unitClass))
                AddSuppression(target, int16_t(RandomOneTo(8) + 4));
            else
                c = 0;
        }
        // Melee means infantry on the same hex. The specialist bonus and the odds roll can add one
        // man each, so at most two.
        if (melee && d < 1 && firerCategory == kCategoryInfantry) {
            const int32_t c0 = c;
            if (kMeleeSpecialists.Has(f->unitClass) || (f->unitClass == kLegionSmgSquad && RandomOneTo(3) == 1)) ++c;
            const int16_t odds = f->side <= 1 ? NationMeleeOdds(gScenario.nation[f->side]) : 0;
            if (odds > 0 && OneChanceIn(odds))
                ++c;
            else if (OneChanceIn(8))
                ++c;
            if (c > c0 && IsUnitSpotted(target)) {
                BarText(18, 4, "%.15s cause %d casualties to %.15s in melee", f->name, int(c - c0), t.name);
                RefreshScreen();
                Delay(1000);
                EndBarText();
            }
        }
        c = std::max<int32_t>(c, 0);
    }

    if (c > 0) {
        // Guns and teams suffer up to three more losses, one on average, but only once something
        // has been lost.
        if (category == kCategoryGun || category == kCategoryTeam) {
            if (RandomOneTo(3) == 1) ++c;
            if (RandomOneTo(3) == 1) ++c;
            if (RandomOneTo(3) == 1) ++c;
        }
        if ((category == kCategoryGun || category == kCategoryTeam || category == kCategoryInfantry) && t.men > 13) {
            // The chance rises with size: 20 men need a roll above 50, while 40 men need only one
            // above 30.
            if (RandomBelow(99) > 70 - t.men) ++c;
            if (RandomBelow(99) > 66) ++c;
        }
        if (bailOutHit && t.men > 3) {
            if (RandomBelow(99) > 66) ++c;
            if (RandomBelow(99) > 66) ++c;
        }
    }

    AddSuppression(target, int16_t(2 * c));
    // Several losses at once weigh more: 3 casualties at 1 hex ask for 6 + 6 + 3 points, but a
    // single one asks for only 2.
    if (c > 1) {
        AddSuppression(target, int16_t(2 * c));
        if (d < 2) AddSuppression(target, int16_t(c));
    }

    bool destroyed = c >= t.men;
    // A crewed weapon can be knocked out with men still alive: with h at 100 or more, s at 4 means
    // a 32% chance.
    if (!destroyed && t.crewed && h >= 100) destroyed = RandomBelow(100) < 8 * s;
    if (destroyed) {
        BailOutAfterHit(target, 50);
        SpottedNameMessage(target, 300, 22, " %.15s DESTROYED    ");
        const bool onFoot = t.moveClass == kMoveFoot || t.moveClass == kMoveAssaultBoat || kMotorcycles.Has(t.unitClass);
        // Foot units, assault boats and motorcycles leave no wreck, so their shape is cleared in
        // place of a marker.
        if (onFoot) {
            gLoc[target].shape1 = kNoShape;
        } else {
            PlaceUnitMarker(target, kWreckShape, 3);
            KeepCursorInView();
            PlayCombatSound(4);
            Delay(500);
        }
        DestroyUnit(target, 1, firer);
        if (category == kCategoryInfantry || category == kCategoryTeam || t.moveClass == kMoveAssaultBoat ||
            kMotorcycles.Has(t.unitClass))
            RemoveObject(target);
        SpreadLossShock(target);
    } else if (c > 0 || t.suppression > 75) {
        if (c > 0) {
            // c is below the men here, since the other case was destroyed above, so the byte
            // cannot wrap.
            t.men = uint8_t(t.men - c);
            t.damage = uint16_t(t.damage + c);
            AddMenLost(t, c);
            RecordShotsFired(target, kAllSlots, int16_t(c / 2), 0);
            t.rangingCount = 0;
            if (t.landingPending != 1) UpdateUnitIcon(target);
            KeepCursorInView();
            if (c >= 2)
                SpottedMessage(target, 300, 24, " %d men are CASUALTIES  (%d)   ", c, t.damage);
            else
                SpottedMessage(target, 300, 24, " %d CASUALTY  (%d)    ", c, t.damage);
        }
        const int16_t dir = ChooseRetreatDirection(target);
        // A direction of 99 means there is nowhere to go. A failed move below sets the same flag,
        // which CheckSurrenderOrDisperse then receives.
        bool noRetreat = dir == 99 || category == kCategoryGun;
        if (t.moveClass != kMoveAir && t.landingPending != 1) {
            bool pull = false;
            // The first test that matches ends the chain, and men and damage already include this
            // hit. With morale 120, losses equal to the men left need a suppression above 24; if
            // this one hit alone cost that many, above 20 is enough. One casualty within 15 hexes
            // pushes back 4 times in 12, and three within 35 always do.
            if (c > 0 && t.damage >= t.men && t.morale / 5 < t.suppression)
                pull = true;
            else if (c > 0 && c >= t.men && t.morale / 6 < t.suppression)
                pull = true;
            else if (t.suppression >= 75 && RandomBelow(110) > std::max<int>(t.morale, 100))
                pull = true;
            else if (RandomBelow(12) < 4 * c && d < 10 * c + 5)
                pull = true;
            else if (c > 0 && t.hexesMoved > 0 && RandomBelow(99) < 20 && d < 99)
                pull = true;
            else if (t.damage >= 3 && c > 1 && t.suppression >= 33 && RandomBelow(99) < 66)
                pull = true;
            else if (RandomBelow(12) == 1)
                pull = true;
            if (pull) {
                // A dug-in unit stays where it is unless the firer is within 1 hex, but the
                // surrender check below still applies to it.
                if (!(t.dugIn && d > 1)) {
                    pulledBack = true;
                    RecordShotsFired(target, kAllSlots, 1, 0);
                    const bool firerFlies = IsTableUnit(gFiringUnit) && gUnit[gFiringUnit].moveClass == kMoveAir;
                    if (!noRetreat && !firerFlies && !indirect &&
                        (category == kCategoryInfantry || category == kCategoryTeam)) {
                        // The old hex is remembered because the smoke that covers the move is laid
                        // there once the unit has left.
                        const int16_t ox = gLoc[target].x, oy = gLoc[target].y;
                        int16_t nx, ny;
                        HexStep(dir, 1, ox, oy, nx, ny);
                        gLoc[target].direction0 = dir;
                        t.hullBearing = uint16_t(DirectionBearing(dir));
                        t.movesUsed = 0;
                        // With morale 60 and 2 casualties a roll above 44 starts a retreat, 55
                        // times in 100. About 18% of those retreats turn into a rout.
                        if (t.status < kStatusRetreating && RandomBelow(100) > t.morale - 8 * c) {
                            t.status = kStatusRetreating;
                            AddSuppression(target, int16_t(RandomBelow(6) + 6 * c + 2));
                            if (RandomBelow(99) > 80) {
                                t.status = kStatusRouted;
                                AddSuppression(target, 99);
                            }
                        }
                        if (MoveUnitOneHex(nx, ny, target, 1, 0, 1, 0) == 0) {
                            noRetreat = true;
                        } else {
                            if (category == kCategoryInfantry && t.smokeAmmo > 0 && t.status <= kStatusRetreating &&
                                IsUnitSpotted(target) && RandomBelow(150) < t.experience) {
                                --t.smokeAmmo;
                                gShotSound = 21;
                                AnimateShot(gLoc[target].x, gLoc[target].y, ox, oy, true, 1500, -1);
                                AddHexSmoke(ox, oy, 25);
                            }
                            gCombatOccurred = 1;
                            if (IsUnitSpotted(target)) KeepCursorInView();
                            // Being pushed back must not count as movement, which would raise the
                            // blast thresholds for the next hit.
                            t.hexesMoved = 0;
                            t.moveDirection = uint8_t(dir);
                            gStopFiring = 1;
                            SpottedNameMessage(target, 18, 4, "%.15s PULLING BACK !!!");
                        }
                    }
                }
                CheckSurrenderOrDisperse(target, firer, noRetreat);
            }
        }
    }

    if (t.vehicle && t.speed > 0 && !t.flying && t.inUse == 1 && t.men > 0) {
        // Each casualty adds 5% and damage above 2 adds 10%: two losses give 13, or 23 on a
        // battered vehicle. The bare 3% must also pass a second roll, which brings it to about 2%.
        int32_t chance = 3 + 5 * c;
        if (t.damage > 2) chance += 10;
        const uint32_t flags = UnitHexFlags(target);
        if (RandomBelow(100) < chance && t.moveClass != kMoveBoat && !kMotorcycles.Has(t.unitClass) &&
            flags != kHexWater && !t.dugIn && (chance >= 5 || !(RandomBelow(99) > 66))) {
            t.speed = 0;
            t.swimSpeed = 0;
            AddSuppressionIfReady(target, 25);
            // A crew that is at worst pinned stays with the vehicle and becomes pinned; one in a
            // worse state bails out.
            if (t.status <= kStatusPinned)
                t.status = kStatusPinned;
            else
                BailOutAfterHit(target, 20);
            PlaceUnitMarker(target, kDamagedShape, 0);
            if (IsUnitSpotted(target)) {
                KeepCursorInView();
                BarText(18, 14, "%.15s IMMOBILISED", t.name);
                RefreshScreen();
                Delay(500);
                MessagePause();
                EndBarText();
            }
        }
    }

    // What follows is the reaction of infantry and teams that were shaken by at least 6 points,
    // lost men or were caught moving.
    if (!(t.suppression >= s0 + 6 || c > 0 || t.hexesMoved > 0)) return;
    if (category != kCategoryInfantry && category != kCategoryTeam) return;
    if (t.men == 0 || t.landingPending == 1 || t.status >= kStatusRouted || kNeverHitTheDeck.Has(t.unitClass)) return;
    const int32_t nerve = std::min<int32_t>(MulFactor(t.experience, 0.6), 50);
    // Two in five get past the first roll, and nerve is at most 50, so no more than about 17% hit
    // the deck. The range test also ends it for hits without a firer, whose distance is 99.
    if (RandomOneTo(5) < 4 || d >= 30 || RandomBelow(120) >= nerve) return;

    SpottedNameMessage(target, 18, 4, "%.15s hits the deck");
    t.movesUsed = uint8_t(std::min<int>(t.movesUsed + 2, 255));
    t.hexesMoved = 0;
    if ((RandomOneTo(2) == 1 || RandomBelow(120) < nerve) && !indirect) {
        gStopFiring = 1;
        gCombatOccurred = 1;
        if (t.suppression >= 4 && d < 99 && RandomBelow(99) < 33) {
            // Takes off 1 to 3 points, and the floor of 4 above keeps the byte from wrapping.
            // Direct writes to suppression in this function are followed by AddSuppression with 0;
            // keep the two together.
            t.suppression = uint8_t(t.suppression - (RandomBelow(3) + 1));
            AddSuppression(target, 0);
        }
    }
    // A unit pushed back first faces enemies on its hex, who react to it. Only with none there can
    // it recover: morale 80 gives 20 in 200 for a fifth off. One that held its ground has twice
    // that chance, but for a tenth.
    if (pulledBack) {
        if (!indirect) {
            bool enemyThere = false;
            const MapObjectRecord& at = gLoc[target];
            for (int16_t e = 0; e < gUnitCount && e < kUnitSlots; ++e) {
                const UnitRecord& u = gUnit[e];
                if (u.inUse != 1 || u.side == t.side || u.status >= kStatusRetreating || u.flying ||
                    u.unitClass == kClassCrew || gLoc[e].x != at.x || gLoc[e].y != at.y)
                    continue;
                enemyThere = true;
                ReactToSighting(e, target);
            }
            if (!enemyThere && RandomBelow(200) < t.morale / 4) {
                t.suppression = uint8_t(MulFactor(t.suppression, 0.8));
                AddSuppression(target, 0);
            }
        }
    } else if (RandomBelow(200) < t.morale / 2 && !indirect) {
        t.suppression = uint8_t(MulFactor(t.suppression, 0.9));
        AddSuppression(target, 0);
    }

    int32_t cover = (UnitHexFlags(target) & kTakeCoverFlags) ? 5 : 0;
    if (haveFirer && firerCategory != kCategoryInfantry && f->status != kStatusReady) cover += 5;
    if (kSnipers.Has(t.unitClass) && RandomOneTo(3) != 1 && !indirect) cover += 25;
    // Has to come after the additions, as it scales the whole bonus: 35 shrinks to about 5.
    if (kMounted.Has(t.unitClass)) cover = MulFactor(cover, 0.15);
    // Experience 80 with a cover of 10 needs a roll below 50, which is 49 in 200. A unit that is
    // not spotted has nothing to gain and is passed over.
    if (RandomOneTo(200) < t.experience / 2 + cover && IsUnitSpotted(target)) {
        BarText(18, 5, "%.15s takes cover", t.name);
        RefreshScreen();
        MessagePause();
        EndBarText();
        gLoc[target].hidden = 1;
        if (!indirect) {
            gStopFiring = 1;
            gCombatOccurred = 1;
            t.suppression = uint8_t(MulFactor(t.suppression, 0.75));
            AddSuppression(target, 0);
        }
        // fireOrder can hold the number of the unit being fired at, so every order against the now
        // hidden target is cancelled and its ranging starts afresh.
        for (int16_t u = 0; u < kUnitSlots; ++u)
            if (gUnit[u].fireOrder == uint16_t(target)) {
                gUnit[u].fireOrder = kNoFireOrder;
                gUnit[u].rangingCount = 0;
            }
    }
}

void InflictHexCasualties(int16_t x, int16_t y, int16_t maxLoss) {
    if (IsEdgeHex(x, y)) return;
    for (int16_t n = 0; n < gUnitCount && n < kUnitSlots; ++n) {
        UnitRecord& u = gUnit[n];
        if (u.inUse != 1 || gLoc[n].x != x || gLoc[n].y != y || u.moveClass != kMoveFoot || u.men == 0) continue;
        // Takes 0 to maxLoss men but always leaves one: from 4 men at most 3 can go. The unit
        // therefore never dies here, and no destruction handling is needed.
        const int32_t loss = std::min<int32_t>(RandomBelow(int16_t(maxLoss + 1)), u.men - 1);
        u.men = uint8_t(u.men - loss);
        u.damage = uint16_t(u.damage + loss);
        AddMenLost(u, loss);
    }
}
