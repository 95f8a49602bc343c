/*
 * Flies one aircraft's dive attack from map entry to exit or crash, and picks what it aims at.
 * DiveAttackRun settles an aim hex, tries guided missiles from a distance, then moves hex by hex,
 * rolling at short range for whether the attack holds, firing, and climbing away. The aircraft's
 * record carries the shared state: targetX and targetY hold the aim hex that the target chooser
 * moves and the missile code measures from, and fireOrder is set before FireWeapon is called.
 * gStandoffAttack tells the chooser which phase is running. The aim hex must be clamped to the map
 * before the chooser reads it.
 */
#include "game/combat/sighting.h"
#include "game/forces/unitrules.h"
#include "game/shell/datapaths.h"
#include "game/shell/arith.h"
#include "game/turn/airruncommon.h"

namespace {


// Unit classes whose score ChooseAirAttackTarget may cut when the aircraft still has guided
// rounds; a draw must also succeed.
constexpr ClassSet kGuidedPreferred{8, 16, 22, 30, 36, 37, 48, 56, 128, 181};
// Unit classes that FireGuidedAirMunition may move to the front of its choice, but only while they
// are not hidden.
constexpr ClassSet kSpottedPgmTargets{0, 8, 16, 22, 29, 30, 56, 57, 128, 181, 204};

// A position for which HexAt gives no record counts as having no bridge.
bool HasBridge(int16_t x, int16_t y) {
    const HexRecord* h = HexAt(x, y);
    return h && (h->flags & (kHexWoodBridge | kHexStoneBridge));
}

// Crews get 99, the value the target chooser uses for "not a target", instead of their table
// entry.
int16_t MoveClassFor(int16_t unit) {
    return gUnit[unit].unitClass == kClassCrew ? int16_t(99) : int16_t(classMoveClass[gUnit[unit].unitClass]);
}

} // namespace

// A slot counts only with both a class 17 weapon and HE rounds left, so an aircraft that has spent
// them answers false.
bool HasGuidedAirMunition(int16_t unit) {
    if (!IsTableUnit(unit)) return false;
    const UnitRecord& u = gUnit[unit];
    for (int s = 0; s < 4; ++s) {
        const WeaponRecord* w = SlotWeaponRecord(u, s);
        if (w && w->weaponClass == 17 && u.ammo[s][kAmmoHE] > 0) return true;
    }
    return false;
}

// Moves the aim hex to the unit with the lowest score of weight times distance within a search
// radius, or leaves it where it is when nothing qualifies. A bridge on the aim hex ends the choice
// early unless the aircraft carries an anti-radiation missile.
void ChooseAirAttackTarget(int16_t aircraft) {
    UnitRecord& a = gUnit[aircraft];
    const bool arm = HasAntiRadiationMissile(aircraft);
    // The radius in hexes. A failed experience roll widens the search: with a draw of 4, 15
    // becomes 15 + 4 + 5 = 24.
    int16_t r = arm ? 50 : 15;
    if (RandomBelow(150) > a.experience) {
        const int16_t extra = RandomBelow(10);
        r = int16_t(r + extra + 5);
    }
    const int16_t spotter = IsTableUnit(a.spotter) ? int16_t(a.spotter) : int16_t(-1);
    // 999 stands for no usable sight and fails the spotter test below.
    const int16_t spotterSight = spotter >= 0 ? SightRange(spotter, aircraft, VisionRange(spotter)) : 999;
    int16_t kept = FindUnitAtHex(a.targetX, a.targetY);
    int16_t mclass = 99;
    if (kept >= 0) {
        const UnitRecord& k = gUnit[kept];
        mclass = MoveClassFor(kept);
        if (k.side == a.side && mclass >= 4 && mclass <= 6) mclass = 99;
        const uint8_t cat = classCategory[k.unitClass];
        if ((arm && k.fireControl < 100) || k.status > kStatusPinned || cat == kCategoryInfantry || cat == kCategoryTeam)
            kept = -1;
    }
    // The unit already on the aim hex stays if the pilot's roll succeeds or a stand-off attack is
    // running. Otherwise a spotter fit to act, with sight and a good roll, must confirm it, and it
    // must be visible.
    if (kept >= 0 && !(RandomBelow(100) < a.experience + 50 || gStandoffAttack)) {
        bool keep = false;
        if (spotter >= 0 && gUnit[spotter].status <= kStatusPinned && spotterSight < 999 &&
            RandomBelow(100) <= gUnit[spotter].experience)
            keep = gLoc[kept].hidden == 0 && mclass < 99 && gUnit[kept].status <= kStatusPinned;
        if (!keep) kept = -1;
    }
    // A bridge stays the aim point, so the scan below is skipped. The order names the unit
    // standing there if it was kept, else area fire.
    if (HasBridge(a.targetX, a.targetY) && !arm) {
        if (kept >= 0) {
            a.fireOrder = uint16_t(kept);
            gLoc[kept].hidden = 0;
            gLosList[aircraft][kept] = 1;
        } else {
            a.fireOrder = kOrderAreaFire;
        }
        if (gStandoffAttack) FireWeapon(aircraft, -1);
        return;
    }
    // A failed roll by the spotter, or a flat 50 without one, doubles the radius, so the choice
    // may land farther from the planned hex.
    if (spotter >= 0 ? RandomBelow(100) > gUnit[spotter].experience : RandomBelow(100) > 50) r = int16_t(r * 2);
    int32_t best = 9999;
    int16_t winner = -1;
    const bool guided = HasGuidedAirMunition(aircraft);
    for (int16_t u = 0; u < UnitsToScan(); ++u) {
        const UnitRecord& t = gUnit[u];
        if (t.inUse != 1 || t.offMap || IsOffMapNow(t)) continue;
        // From here m works as a filter: each check that rules the unit out sets 99, and the test
        // after them skips it.
        int16_t m = MoveClassFor(u);
        const bool own = t.side == a.side;
        if (own && m >= 4 && m <= 6 && RandomBelow(100) > 15) m = 99;
        if (gStandoffAttack && m == 5) m = 99;
        // Own units survive only a roll of 15 or less. The range grows with experience, so a
        // better pilot picks his own side less often: experience 80 rolls below 120, experience 0
        // below 100.
        if (own && RandomBelow(int16_t(a.experience / 4 + 100)) > 15) m = 99;
        if (arm && (t.fireControl < 100 || own)) m = 99;
        // Hidden units of move class 0 mostly drop out. For aircraft classes 223 and 215 an enemy
        // that moved more than two hexes is ruled out only when two rolls both fall low, while one
        // that stayed put needs just one, so movement makes it easier to find.
        if (m == 0 && gLoc[u].hidden) {
            if (a.unitClass == 223 || a.unitClass == 215) {
                if (own) {
                    m = 99;
                } else if (t.hexesMoved > 2) {
                    if (RandomBelow(99) <= 30 && RandomBelow(99) <= 60) m = 99;
                } else if (RandomBelow(99) <= 60) {
                    m = 99;
                }
            } else if (!(RandomBelow(99) > 97 && !own)) {
                m = 99;
            }
        }
        if (t.status >= kStatusAbandoned || m >= 99 || !IsOnMap(gLoc[u].x, gLoc[u].y)) continue;
        const int16_t dist = HexDistance(a.targetX, a.targetY, gLoc[u].x, gLoc[u].y);
        if (dist > r) continue;
        // Lower is better: weight 3 at 4 hexes scores 12 and beats weight 15 at 1 hex. The floor
        // of 1 keeps a threat difference from making the weight zero or negative, which would
        // cancel or reverse the effect of distance.
        int32_t weight = t.size > 1 || a.unitClass == 223 || a.unitClass == 215 ? 3 : 15;
        weight += ThreatScore(aircraft, u, 1) - ThreatScore(aircraft, u, 0);
        weight = std::max<int32_t>(weight, 1);
        if (t.unitClass == kClassFortifications && guided) weight = 1;
        int32_t score = weight * dist;
        if (dist <= r + 5) {
            const uint8_t cat = classCategory[t.unitClass];
            bool preferred;
            if (a.unitClass == 223 || a.unitClass == 215)
                preferred = (cat == 3 || cat == 5 || t.unitClass == 8 || t.unitClass == 16 || t.unitClass == 29 ||
                             t.unitClass == 56) &&
                            RandomBelow(99) > 60;
            else if (guided)
                preferred = kGuidedPreferred.Has(t.unitClass) && RandomBelow(99) > 70;
            else
                preferred = cat == kCategorySoft && RandomBelow(99) > 90;
            if (preferred) score = MulFactor(score, 0.666);
        }
        // Units that moved far draw attention: six hexes can cut the score to about 0.66 of
        // itself, ten to about 0.44.
        if (t.hexesMoved >= 6 && RandomBelow(99) > 50 && dist <= r + 5) {
            score = MulFactor(score, 0.66);
            if (t.hexesMoved >= 10) score = MulFactor(score, 0.66);
        }
        if (score < best) {
            best = score;
            winner = u;
        }
    }
    // A winner scoring 999 or more is not taken, so the old aim hex stands; weight 15 at 70 hexes
    // gives 1050. Only the hex is written here, not fireOrder.
    if (best < 999 && winner >= 0) {
        a.targetX = uint8_t(gLoc[winner].x);
        a.targetY = uint8_t(gLoc[winner].y);
    }
}

// Picks a target, reveals it and fires one order at it: arm 0 looks near the aim hex, any other
// value looks for enemy units with fireControl of 100 or more. True only when the shot really
// left.
bool FireGuidedAirMunition(int16_t aircraft, int16_t arm) {
    UnitRecord& a = gUnit[aircraft];
    if (a.status >= kStatusDestroyed) return false;
    int16_t target = -1;
    if (arm == 0) {
        if (!HasGuidedAirMunition(aircraft)) return false;
        int32_t best = 999;
        for (int16_t u = 0; u < UnitsToScan(); ++u) {
            const UnitRecord& t = gUnit[u];
            if (t.inUse != 1 || t.status >= kStatusRouted || t.offMap || IsOffMapNow(t) || t.carriedBy >= 0 ||
                t.unitClass == kClassCrew || t.flying)
                continue;
            // k is both distance and rank. 1250 lies above the starting best of 999, so such a
            // unit cannot win unless a later step sets k again; 0 puts it ahead of units at a
            // distance.
            int32_t k = RangeInHexes(a.targetX, a.targetY, gLoc[u].x, gLoc[u].y);
            if (k >= 16) continue;
            const uint8_t cat = classCategory[t.unitClass];
            if (t.side == a.side && RandomBelow(int16_t(a.experience + 99)) > 20) k = 1250;
            if (!t.vehicle) {
                if (a.unitClass == 223) {
                    if (cat == kCategoryInfantry && RandomBelow(99) > 33) k = 1250;
                } else if (t.unitClass != kClassFortifications) {
                    if (cat == kCategoryInfantry ? RandomBelow(99) > 10 : RandomBelow(99) > 25) k = 1250;
                }
            }
            if (gLoc[u].hidden == 0) {
                if (kSpottedPgmTargets.Has(t.unitClass) && RandomBelow(99) > 50) k = 0;
                if (t.unitClass == kClassHq && RandomBelow(99) > 5) k = 0;
            } else {
                if (RandomBelow(99) > 10) k = 1250;
                if (!t.vehicle && RandomBelow(99) > 33) k = 1250;
            }
            // Equal ranks go to the later unit in the table, because the test accepts a tie.
            if (k <= best) {
                best = k;
                target = u;
            }
        }
    } else {
        if (!HasAntiRadiationMissile(aircraft)) return false;
        int32_t best = -1;
        for (int16_t u = 0; u < UnitsToScan(); ++u) {
            const UnitRecord& t = gUnit[u];
            if (t.inUse != 1 || t.side == a.side || t.status >= kStatusRetreating || t.offMap || IsOffMapNow(t) ||
                t.carriedBy >= 0 || t.unitClass == kClassCrew || t.fireControl < 100 || t.flying)
                continue;
            // The highest roll wins, so distance to the aim hex plays no part in this choice.
            // Starting best at -1 lets a roll of 0 count.
            const int16_t roll = RandomBelow(999);
            if (roll > best) {
                best = roll;
                target = u;
            }
        }
    }
    if (target < 0) return false;
    gLoc[target].hidden = 0;
    SupportBarOpen(kAnnounceInk);
    PrintAt(16, 16, arm ? "%.15s firing ARM at %.15s" : "%.15s firing PGM at %.15s", a.name, gUnit[target].name);
    RefreshScreen();
    Delay(500);
    MessagePause();
    a.fireOrder = uint16_t(target);
    a.rangingCount = 0;
    // Cleared just before the call, so that a nonzero value afterwards belongs to this shot and
    // not an earlier one.
    gUnitFired = 0;
    FireWeapon(aircraft, -1);
    if (gUnitFired) return true;
    SupportBarOpen(kAnnounceInk);
    PrintAt(16, 16, "%.15s could not obtain missile lock-on to target %.15s! ", a.name, gUnit[target].name);
    RefreshScreen();
    Delay(500);
    MessagePause();
    return false;
}

// Both kinds are tried in turn, the second even if the first fired, and the two outputs tell the
// caller which succeeded. They are zeroed first, so an early return leaves no old values.
bool FireStandoffMunitions(int16_t aircraft, int16_t& armFired, int16_t& pgmFired) {
    armFired = 0;
    pgmFired = 0;
    if (gUnit[aircraft].status >= kStatusDestroyed) return false;
    armFired = FireGuidedAirMunition(aircraft, 1) ? 1 : 0;
    pgmFired = FireGuidedAirMunition(aircraft, 0) ? 1 : 0;
    return armFired || pgmFired;
}

// Runs the whole attack and returns with the aircraft crashed or handed to EndAtBase. A negative
// attackTarget means no unit is picked, and f.tx at gMaxX or beyond means the aircraft is leaving.
void DiveAttackRun(int16_t aircraft) {
    if (!IsTableUnit(aircraft)) return;
    UnitRecord& u = gUnit[aircraft];
    AirFlight f(aircraft, 1);
    SetUnitIconShapes(int16_t(u.side), aircraft);
    // Later lines override earlier ones: the side opposite the aircraft's, then on the computer's
    // turn the side opposite the current player, then side 0 on turn 0.
    f.viewSide = int16_t(1 - (u.side & 1));
    if (gCurrentPlayer == int16_t(gCompSide)) f.viewSide = int16_t(1 - (gCurrentPlayer & 1));
    if (gScenario.turn == 0) f.viewSide = 0;
    u.fireOrder = kOrderAreaFire;
    u.status = kStatusReady;
    u.finished = 0;
    u.missionTimer = 0;
    u.stabiliser = std::max<uint8_t>(u.stabiliser, 10);
    gLoc[aircraft].owner = u.side;
    gStandoffAttack = 0;
    ClampAirTarget(int16_t(&u - gUnit));
    ChooseAirAttackTarget(aircraft);
    f.tx = u.targetX;
    f.ty = u.targetY;
    // The dive starts from this height, the stand-off phase from five times it: a draw of 40 gives
    // 140 and 700.
    int16_t a = int16_t(RandomBelow(100) + 100);
    u.movesUsed = 40;
    u.hexesMoved = 40;
    f.altitude = int16_t(a * 5);
    u.altitude = f.altitude;
    gLoc[aircraft].height = f.altitude;
    // The entry hex is found by walking out from the target point, so f.tx and f.ty must be set
    // first.
    f.PlaceAtEntry(0, 2, true);
    const int16_t reverse = WrapDirection(int16_t(f.heading + 3));
    ClearSupportScreen();
    DrawOverviewMap(f.viewSide, false);
    if (IsOnMap(f.x, f.y)) CentreViewOnHex(f.x, f.y, false, f.viewSide);
    SupportBarOpen(kAnnounceInk);
    PrintAt(18, 4, "%.15s diving in to attack", u.name);
    RefreshScreen();

    const int16_t cap = AirDamageCapacity(aircraft);
    // Checked again before each action, since sighting may leave the aircraft unfit to fire.
    auto canAct = [&] { return u.status < kStatusDestroyed && u.damage < cap && u.men > 0; };
    {
        // The braces end the life of this setting before the dive begins.
        KeepSetting<uint8_t> standoff(gStandoffAttack, 1);
        if (canAct()) UpdateUnitSighting(aircraft, 1, 0);
        int16_t armFired = 0, pgmFired = 0;
        // A stand-off shot normally ends the run. The exception is an aircraft not of class 214
        // that fired only its anti-radiation missile: it still dives.
        if (canAct() && FireStandoffMunitions(aircraft, armFired, pgmFired) &&
            (u.unitClass == 214 || !armFired || pgmFired)) {
            SupportBarOpen(kAnnounceInk);
            PrintAt(16, 16, "%.15s Completes Stand-Off Attack", u.name);
            RefreshScreen();
            MessagePause();
            Delay(1000);
            f.ended = true;
        }
        if (!f.ended) ChooseAirAttackTarget(aircraft);
    }
    f.altitude = a;
    u.altitude = a;
    gLoc[aircraft].height = a;

    int16_t attackTarget = -1, diveRange = 6, passes = 0;
    bool attacked = false, sound = true;
    while (f.Flying()) {
        f.altitude = a;
        f.Step();
        // sound is a latch: it is set again when a new phase begins, so the engine is not replayed
        // at each recentring.
        if (f.steps % 8 == 0) {
            if (sound) PlayCombatSound(EngineSound(aircraft));
            sound = false;
            f.Centre();
        }
        f.GroundFire(u.speed, false);
        // goingDown makes this happen once. The target is dropped and the aim moved off the map,
        // which gives d = 99 and blocks the attack steps below.
        if (f.DamagedToCapacity() && !f.goingDown) {
            f.GoDown(false, false);
            u.targetX = 0;
            attackTarget = -1;
            f.tx = int16_t(gMaxX + 1);
        }
        int16_t d = f.tx >= gMaxX ? int16_t(99) : HexDistance(f.x, f.y, f.tx, f.ty);
        // Between 4 and 15 hexes the pilot may swap the planned hex for a unit he sees. Rolls set
        // e to 99 to pass over most own units and foot troops. The scan does not stop at a match,
        // so the last one found is attacked.
        if (d > 3 && d < 16 && attackTarget < 0 && !attacked && !f.goingDown) {
            AircraftForwardSighting(aircraft);
            gLoc[aircraft].hidden = 0;
            for (int16_t t = 0; t < UnitsToScan(); ++t) {
                const UnitRecord& r = gUnit[t];
                if (r.inUse != 1 || !gLosList[aircraft][t] || r.status >= kStatusAbandoned) continue;
                int16_t e = UnitDistance(aircraft, t);
                const bool foot = classMoveClass[r.unitClass] == kMoveFoot;
                if (u.unitClass == 223) {
                    if (!foot && RandomOneTo(4) > 2) e = 99;
                    if (r.side == u.side && RandomOneTo(100) > 30) e = 99;
                } else {
                    if (foot && RandomOneTo(4) > 1) e = 99;
                    if (r.side == u.side && RandomOneTo(100) > 50) e = 99;
                }
                if (e > 3 && e < 16) {
                    attackTarget = t;
                    diveRange = 3;
                    gLoc[t].hidden = 0;
                    u.fireOrder = uint16_t(t);
                    f.tx = gLoc[t].x;
                    f.ty = gLoc[t].y;
                    SupportBarOpen(kAnnounceInk);
                    PrintAt(16, 16, "targeting %.15s", r.name);
                    RefreshScreen();
                }
            }
        }
        // The nerve check gets harder to pass with closeness: experience 40 needs a roll of at
        // most 80 at 5 hexes, but 56 at 2. Suppression can spoil the attack even with a unit
        // picked. Failure puts the aim on the current hex, so the release below happens in this
        // same step.
        if (!attacked && d < diveRange) {
            const bool first = attackTarget < 0 && RandomBelow(100) > u.experience + 8 * d;
            const bool shaken = RandomBelow(250) < u.suppression;
            const bool second = attackTarget < 0 && RandomBelow(100) > u.experience + 8 * d;
            if (first || shaken || second) {
                f.tx = f.x;
                f.ty = f.y;
                d = 0;
                attackTarget = -1;
                attacked = true;
            }
        }
        if (attackTarget >= 0 && attackTarget < kUnitSlots && d > 3 && d < 6) {
            if (!sound) {
                PlayCombatSound(u.speed <= 8 ? 5 : EngineSound(aircraft));
                sound = true;
                FillPaneRecorded(kMessageBarPane, kAnnounceInk);
                gCurrentPane = kMessageBarPane;
                gTextBackground = kAnnounceInk;
                PrintAt(2, 2, "%.15s attacking %.15s", u.name, gUnit[attackTarget].name);
                ShowMessageBar();
                gTextBackground = -1;
            }
            u.fireOrder = uint16_t(attackTarget);
            gLoc[aircraft].hidden = 0;
            // Measured anew to the unit itself, which may not stand on the aim hex.
            d = UnitDistance(aircraft, attackTarget);
            if (d > 1 && d < 6) {
                FireWeapon(aircraft, -1);
                ++passes;
                // A smaller diveRange postpones the next nerve check until the aircraft is closer.
                diveRange = 2;
            }
            // Read back because the order may differ after firing; a value that is neither a unit
            // nor area fire becomes no target.
            attackTarget = IsTableUnit(u.fireOrder) || u.fireOrder == kOrderAreaFire ? int16_t(u.fireOrder) : int16_t(-1);
            bool recognised = false;
            // An experienced pilot may recognise his own side after firing and break off: with
            // experience 60 a roll below 20 does it.
            if (IsTableUnit(attackTarget) && gUnit[attackTarget].side == u.side && RandomBelow(100) < u.experience / 3) {
                f.tx = int16_t(gMaxX + 1);
                attackTarget = -1;
                recognised = true;
            }
            if (!recognised) {
                bool pull = false;
                if (d == 3 && !attacked)
                    pull = RandomBelow(110) > u.experience || RandomBelow(15) > u.fireControl + 5 ||
                           RandomBelow(100) < u.suppression;
                if (IsTableUnit(attackTarget) && gUnit[attackTarget].status == kStatusDestroyed) pull = true;
                // Pulling off shifts the aim one hex, forward on about a third of rolls and
                // otherwise back, and turns the rest of the attack into area fire. The clamp keeps
                // the aim inside the byte fields of the record.
                if (pull) {
                    HexStep(RandomBelow(99) < 33 ? f.heading : reverse, 1, f.tx, f.ty, f.tx, f.ty);
                    u.targetX = uint8_t(std::clamp<int16_t>(f.tx, 0, 255));
                    u.targetY = uint8_t(std::clamp<int16_t>(f.ty, 0, 255));
                    attackTarget = int16_t(kOrderAreaFire);
                    u.fireOrder = kOrderAreaFire;
                    attacked = true;
                }
            }
        }
        if ((attackTarget < 0 || attackTarget == kOrderAreaFire) && d > 3 && d < 6) {
            if (!sound) {
                PlayCombatSound(u.speed <= 8 ? 7 : EngineSound(aircraft));
                sound = true;
            }
            if (d > 1 && d < 6) {
                u.fireOrder = kOrderAreaFire;
                FireWeapon(aircraft, -1);
                ++passes;
                diveRange = 4;
            }
            if (d == 4 && !attacked &&
                (RandomBelow(100) > u.experience || RandomBelow(15) > u.fireControl + 1 || RandomBelow(200) < u.suppression)) {
                HexStep(RandomBelow(99) < 50 ? f.heading : reverse, 1, f.tx, f.ty, f.tx, f.ty);
                u.targetX = uint8_t(std::clamp<int16_t>(f.tx, 0, 255));
                u.targetY = uint8_t(std::clamp<int16_t>(f.ty, 0, 255));
                u.fireOrder = kOrderAreaFire;
                attackTarget = -1;
                // Nine passes fail the test below for fewer than five, so the aim stays on the
                // bridge and does not walk forward.
                attacked = true;
            } else if (HasBridge(f.tx, f.ty)) {
                passes = 9;
            } else if (passes > 0 && passes < 5 && !attacked && FindUnitAtHex(f.tx, f.ty) < 0) {
                HexStep(f.heading, 1, f.tx, f.ty, f.tx, f.ty);
                u.targetX = uint8_t(std::clamp<int16_t>(f.tx, 0, 255));
                u.targetY = uint8_t(std::clamp<int16_t>(f.ty, 0, 255));
            }
        }
        if (f.AtTarget()) {
            ClearMessageBar();
            RefreshScreen();
            u.fireSignature = 0;
            const int16_t here = FindUnitAtHex(f.x, f.y);
            // With no unit picked and the attack not spoiled, an enemy directly below becomes the
            // target of the first shot.
            if (attackTarget < 0 && !attacked && here >= 0 && gUnit[here].side != u.side &&
                gUnit[here].status <= kStatusRouted) {
                attackTarget = here;
                u.fireOrder = uint16_t(here);
            } else if (attacked || u.fireOrder == kOrderNone || attackTarget < 0) {
                u.fireOrder = kOrderAreaFire;
            }
            u.targetX = uint8_t(f.x);
            u.targetY = uint8_t(f.y);
            FireWeapon(aircraft, -1);
            attacked = true;
            u.fireOrder = kOrderAreaFire;
            // Seven more area shots follow on the hex below. Aim and order are set each time, so
            // each shot starts the same whatever the last call left in the record.
            for (int k = 0; k < 7; ++k) {
                u.targetX = uint8_t(f.x);
                u.targetY = uint8_t(f.y);
                u.fireOrder = kOrderAreaFire;
                FireWeapon(aircraft, -1);
            }
            // An aim beyond the map keeps the attack steps from running again and makes the
            // aircraft climb from here on.
            f.tx = int16_t(gMaxX + 1);
            attackTarget = -1;
            u.fireOrder = kOrderNone;
            u.suppression = uint8_t(u.suppression / 2);
            SupportBarOpen(kAnnounceInk);
            PrintAt(18, 4, "%.15s climbing away", u.name);
            ShowMessageBar();
            CloseMessageBar();
            Delay(500);
            sound = false;
            f.TurnToExit();
        }
        // Height changes per step: up 4 when leaving, down 6 toward a picked unit while above 60,
        // down 4 when damaged to capacity. A dive from 140 levels off at 56 after 14 steps; a
        // crippled aircraft at 140 reaches 0 and crashes after 35.
        if (f.tx >= gMaxX && !f.DamagedToCapacity())
            a = int16_t(a + 4);
        else if (attackTarget >= 0 && a > 60 && !f.DamagedToCapacity())
            a = int16_t(a - 6);
        else if (f.DamagedToCapacity())
            a = int16_t(a - 4);
        if (a < 1 && f.DamagedToCapacity()) {
            f.Crash(0, 0);
            break;
        }
    }
    if (!f.crashed) f.EndAtBase();
    u.targetX = 0;
    u.fireOrder = kOrderNone;
    if (f.crashed) return;
    // Counts the HE rounds still aboard. Warheads of size 1 count only while the top HEAT armour
    // byte, used as a counter here, is above zero.
    int32_t left = 0;
    const uint8_t extra = u.armour[kHitTop][kAmmoHEAT];
    for (int s = 0; s < 4; ++s) {
        const WeaponRecord* w = SlotWeaponRecord(u, s);
        if (!w) continue;
        if (w->warheadSize > 1 || (extra > 0 && w->warheadSize == 1)) left += u.ammo[s][kAmmoHE];
    }
    // With rounds left, a nonzero counter drops by one. With none left, an undamaged aircraft is
    // given 1 damage; existing damage is not changed.
    if (left > 0 && extra > 0)
        u.armour[kHitTop][kAmmoHEAT] = uint8_t(extra - 1);
    else if (left == 0 && u.damage == 0)
        u.damage = 1;
}
