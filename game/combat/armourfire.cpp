/*
 * Resolves a single shot by one unit's weapon slot at another unit, from the choice of ammunition
 * to the damage and the target's reaction. FireMissile runs the sequence: it spends the round,
 * builds a hit chance in percent, lets missile defences, jamming and evasion lower it, rolls
 * against it, then hands the outcome to the damage, blast and reaction code. The defence helpers
 * take the current chance and return the new one, so the order in which they run changes the
 * result. Globals such as gShotAmmoKind, gShotAnnounced, gUnitFired and gShotRange carry state
 * between shots and to other code, while gStopFiring reports that a reaction has put out smoke.
 */
#include "game/combat/armourfire.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "game/combat/directfire.h"
#include "game/combat/experience.h"
#include "game/combat/fireorder.h"
#include "game/combat/heburst.h"
#include "game/combat/hitchance.h"
#include "game/combat/lossshock.h"
#include "game/combat/messages.h"
#include "game/combat/opfirefilter.h"
#include "game/combat/shots.h"
#include "game/combat/sighting.h"
#include "game/combat/smoke.h"
#include "game/combat/vehiclehit.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/map/shots.h"
#include "game/shell/arith.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

// These sets mix two numberings. kGuided, kDefeatedByVirss, kEvadedGuided and kReactionWeapons are
// tested against a weapon's class, the others against a unit's class, so 16 in kGuided and 16 in
// kAntiAircraftClasses are unrelated.
constexpr ClassSet kFixedWing{44, 47, 50, 60, 61, 62, 214, 215, 223, 253};
constexpr ClassSet kGuided{12, 13, 16, 17, 20, 21};
constexpr ClassSet kDefeatedByVirss{13, 17, 20, 21};
constexpr ClassSet kEvadedGuided{12, 13, 20, 21};
constexpr ClassSet kAntiAircraftClasses{8, 16, 22, 29, 30, 128, 181};
constexpr ClassSet kRocketAndStrike{137, 151, 236, 245, 44, 223};
constexpr ClassSet kRockets{137, 151, 236, 245};
constexpr ClassSet kBombingPass{44, 223, 253, 62, 214};
constexpr ClassSet kStrafers{44, 223};
constexpr ClassSet kSalvo{44, 223, 214, 215};
constexpr ClassSet kArmourReactionExempt{44, 223, 253, 62, 215};
constexpr ClassSet kHiddenFireExempt{44, 223, 215, 214, 62, 253};
constexpr ClassSet kReactionWeapons{12, 13, 17, 20, 21};
constexpr ClassSet kBigTransports{60, 61, 62};

constexpr int16_t kHelpPane = 4;
constexpr uint8_t kHelpInk = 1;
constexpr uint8_t kHelpColour = 14;
// The first three are weapon classes; kClassFastJet is a unit class.
constexpr uint8_t kClassSam = 12;
constexpr uint8_t kClassArm = 16;
constexpr uint8_t kClassNapalm = 18;
constexpr uint8_t kClassFastJet = 214;
constexpr uint16_t kBombardOrder = 1001;
constexpr uint16_t kMinesOrder = 1006;
// Fire orders below this value can hold the number of the target unit, which is why FireMissile
// compares an order directly with a unit number.
constexpr uint16_t kFirstHexOrder = 1001;
constexpr int16_t kCrashAnimation = 1526;
constexpr int16_t kCloseInAnimation = 6415;
// Passed to ApplyBlastToHex in the place where an ordinary shot passes its weapon index.
constexpr int16_t kLargeBlast = 999;
constexpr uint32_t kOpenWater = 0x800;
constexpr uint32_t kWoodenBridge = 0x100;
constexpr uint32_t kStoneBridge = 0x200;

// Guards the unit numbers at the entry points, because gUnit and gLoc are indexed directly
// afterwards.
bool IsTableUnit(int16_t u) {
    return u >= 0 && u < kUnitSlots;
}
bool IsSpotted(int16_t unit) {
    return gLoc[unit].hidden == 0;
}
bool IsAirClassUnit(int16_t unit) {
    return IsAircraftClass(gUnit[unit].unitClass);
}
bool MovesByAir(int16_t unit) {
    return classMoveClass[gUnit[unit].unitClass] == kMoveAir;
}
// A hex without a record reads as having no flags, so terrain tests on it simply fail.
uint32_t HexFlags(int16_t x, int16_t y) {
    const HexRecord* h = HexAt(x, y);
    return h ? h->flags : 0;
}
// The weapon record of an index inside the table; an empty record beyond it.
const WeaponRecord& WeaponOf(int16_t w) {
    static const WeaponRecord kNone{};
    return w >= 0 && w < kWeaponSlots ? gWeaponTable[w] : kNone;
}
// The kill value of a round of the kind: HE kill, AP kill for AP and sabot, the warhead for HEAT.
int32_t KillOfKind(const WeaponRecord& w, int16_t kind) {
    switch (kind) {
    case kAmmoHE:
        return w.kill[kAmmoHE];
    case kAmmoAP:
    case kAmmoSabot:
        return w.kill[kAmmoAP];
    case kAmmoHEAT:
        return w.warheadSize;
    default:
        return 0;
    }
}

// A battle message at (x, y) of the message bar, shown for ms and then the message pause.
void Announce(int16_t x, int16_t y, uint32_t ms, const char* format, ...) __attribute__((format(printf, 4, 5)));
void Announce(int16_t x, int16_t y, uint32_t ms, const char* format, ...) {
    char text[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ClearMessageBar();
    gTextBackground = -1;
    SetTextInk(kMessageInk);
    // The text is already formatted and may contain a percent sign, as the jamming message does,
    // so it must go through %s and not be used as a format itself.
    PrintAt(x, y, "%s", text);
    RefreshScreen();
    Delay(ms);
    MessagePause();
    SetTextInk(kPlainInk);
}

// The help line (pane 4): filled with its colour, one text at (x, 1) in ink 1.
void HelpLineText(int16_t x, const char* format, ...) __attribute__((format(printf, 2, 3)));
void HelpLineText(int16_t x, const char* format, ...) {
    char text[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The caller's pane is put back at the end; without that, later drawing would land in the help
    // line.
    const int16_t pane = gCurrentPane;
    gCurrentPane = kHelpPane;
    gTextBackground = -1;
    SetTextInk(kHelpInk);
    PrintAt(x, 1, "%s", text);
    RefreshScreenForPane(kHelpPane);
    SetTextInk(kPlainInk);
    gCurrentPane = pane;
}

// The unit's turret, and its hull when it may drive, turn to face the other unit's hex.
void TurnToward(int16_t unit, int16_t other, bool hullToo) {
    const MapObjectRecord& a = gLoc[unit];
    const MapObjectRecord& b = gLoc[other];
    const int16_t direction = HexDirectionToward(nullptr, a.x, a.y, b.x, b.y);
    // The bearing is kept within 0..359 (the aim offset could carry it past a full turn).
    const uint16_t bearing = uint16_t(NormalizeAngle(int16_t(HexBearing(a.x, a.y, b.x, b.y) + 17)));
    if (hullToo) {
        gLoc[unit].direction0 = direction;
        gUnit[unit].hullBearing = bearing;
    }
    gLoc[unit].direction1 = direction;
    gUnit[unit].turretBearing = bearing;
}

// A helicopter that has been shot at may jink away.
bool HelicopterEvades(int16_t unit) {
    const uint8_t c = gUnit[unit].unitClass;
    bool evade = false;
    if (c == 53)
        evade = RandomBelow(99) > 65;
    else if (c == 205)
        evade = RandomBelow(99) > 79;
    if (!evade) evade = RandomBelow(99) >= 50;
    return evade;
}

// The evasion value of a target against a guided weapon (higher evades more often).
int32_t EvasionValue(int16_t firer, int16_t target, int16_t range, int16_t ox, int16_t oy, bool sam) {
    const UnitRecord& t = gUnit[target];
    const int32_t X = t.experience;
    const bool flying = t.flying != 0;
    const int32_t draw = RandomOneTo(int16_t(X / 2));
    int32_t e = draw + range + X / 2;
    if (IsSpotted(firer)) e = MulFactor(e, 1.5);
    if (sam) e += 25;
    // The two penalties exclude each other: a target that is not ready takes the 0.4 factor and
    // its suppression is not looked at.
    if (t.status != kStatusReady)
        e = MulFactor(e, 0.4);
    else if (t.suppression > 9)
        e = MulFactor(e, 0.8);
    if (t.damage > 1) {
        e = MulFactor(e, 0.75);
        if (t.damage > 2) e = MulFactor(e, 0.75);
        if (RandomBelow(99) < X) e = MulFactor(e, 0.25);
        e -= 5 * t.damage;
    }
    const uint32_t from = HexFlags(ox, oy);
    if (!flying && ((from & kHexTrees) == 0 || (from & (0x10 | 0x20 | 0x1000 | 0x20000)) != 0 ||
                    UnitHeight(target) > UnitHeight(firer)))
        e = MulFactor(e, 0.75);
    if ((from & (kOpenWater | kStoneBridge)) != 0 || (!flying && (from & kWoodenBridge) != 0)) e = 0;
    if (range <= 20) e = MulFactor(e, 0.666);
    if (range > 60 && !sam) e += 10;
    if (range > 99) e += 5;
    // This cap comes before the electronic warfare and fast-jet additions, which can therefore
    // lift the value past 250.
    e = std::min<int32_t>(e, 250);
    if (flying) {
        e = std::max<int32_t>(e, 15);
        if (sam && range > 30) e += RandomOneTo(3) * t.ewValue;
        if (sam && range <= 20) e = MulFactor(e, 0.6666);
    }
    // Lifts a value zeroed by terrain back to 3. The -1 for fortifications and zero speed is set
    // after this floor, so it survives to the clamp and becomes 0 there, unless the fast-jet bonus
    // is added to it.
    e = std::max<int32_t>(e, 3);
    if (flying && sam && gStandoffAttack && e < 50 && RandomBelow(99) > 75 && IsSpotted(firer)) e = 50;
    if (kBigTransports.Has(t.unitClass)) e = MulFactor(e, 0.666);
    if (t.unitClass == kClassFortifications || t.speed == 0) e = -1;
    if (t.unitClass == kClassFastJet && sam) {
        e += RandomOneTo(2) * t.ewValue + 25;
        if (RandomBelow(99) < X) e += 50;
        if (gStandoffAttack) e += 15;
    }
    // The upper limit stays under the caller's draw of 300, so even the best target can fail to
    // evade.
    e = std::clamp<int32_t>(e, 0, 280);
    // One result in fifty caps the value at 5, whatever the target's quality.
    if (RandomOneTo(50) == 23) e = std::min<int32_t>(e, 5);
    return e;
}

// The VIRSS or close-in weapon system of the target against a guided missile; the new hit chance.
int32_t DefendAgainstMissile(int16_t firer, int16_t target, int32_t hit) {
    UnitRecord& t = gUnit[target];
    const bool spotted = IsSpotted(firer);
    const int16_t engage = RandomBelow(100);
    // A system that fails to engage returns here, before a charge is used or a message shown. A
    // spotted firer is engaged on draws below 90, an unspotted one below 70.
    if (engage >= (spotted ? 90 : 70)) return hit;
    const bool virss = t.ewValue >= 3;
    const int16_t p = spotted || (virss && gUnit[firer].vision < 40) ? 80 : 60;
    if (virss) {
        const bool defeated = RandomBelow(100) < p;
        if (defeated) hit = 0;
        Announce(16, 16, 500, defeated ? "VIRSS defeats Missile" : "VIRSS fails to defeat Missile");
        FireVirssSmoke(target, firer);
        // A VIRSS load of two salvoes: the last charge is used with the first below three.
        t.ewValue = uint8_t(t.ewValue - 1 < 3 ? 0 : t.ewValue - 1);
    } else {
        FireCloseInWeapon(target, firer);
        const bool defeated = RandomBelow(100) < p;
        if (defeated) hit = 0;
        Announce(16, 16, 500,
                 defeated ? "Close In Weapon System defeats Missile" : "Close In Weapon System fails to defeat Missile");
        // The charge is used whether or not the missile was stopped.
        t.ewValue = uint8_t(t.ewValue - 1);
    }
    return hit;
}

// The ECM duel of an aircraft and a surface-to-air missile's guidance.
int32_t JamMissile(int16_t firer, int16_t target, int32_t hit) {
    const int16_t tew = gUnit[target].ewValue, few = gUnit[firer].ewValue;
    if (RandomBelow(100) > 85) return hit;
    const int16_t own = RandomBelow(int16_t(tew + 1));
    const int16_t theirs = RandomBelow(int16_t(few + 1));
    const int32_t d = (own + tew) - (theirs + few);
    // Testing for more than 5 goes with the floor of 5 below: without it, jamming could raise a
    // chance that was already lower.
    if (d > 0 && hit > 5) {
        hit -= 3 * d;
        if (d > 8)
            hit /= 2;
        else if (d >= 6)
            hit = MulFactor(hit, 0.666);
        hit = std::max<int32_t>(hit, 5);
        Announce(16, 16, 1000, "Targets defensive ECM lowers accuracy to %d%%", int(hit));
    }
    return hit;
}

} // namespace

// Fires one round from the slot, whether missile, shell, bomb or napalm. Bad unit or slot numbers,
// an empty slot and a target still waiting as a reinforcement end the call with nothing changed.
// The function sets gUnitFired and gShotAnnounced but does not clear them, so its first-shot steps
// are skipped until other code resets them.
void FireMissile(int16_t firer, int16_t slot, int16_t target) {
    if (!IsTableUnit(firer) || !IsTableUnit(target) || slot < 0 || slot > 3) return;
    UnitRecord& f = gUnit[firer];
    UnitRecord& t = gUnit[target];
    if (t.reinforceTurn != 0 || f.weapon[slot] < 0) return;
    const int16_t weapon = f.weapon[slot];
    const WeaponRecord& w = WeaponOf(weapon);
    const int wc = w.weaponClass;
    const int16_t warhead = w.warheadSize;

    int16_t kind = gShotAmmoKind;
    // A unit ordered onto this very target chooses its ammunition afresh, and the choice is
    // written back to the global. Otherwise the kind already in gShotAmmoKind is used.
    if (f.fireOrder == uint16_t(target)) {
        kind = ChooseAmmoKind(firer, slot, target, nullptr, -1);
        gShotAmmoKind = uint8_t(kind);
    }
    if (kind == kNoAmmoKind) return;
    // Air targets override the chosen kind. Anti-tank guided weapons prefer HEAT, from slot 0
    // only, then AP, then HE; against helicopters other weapons keep their kind while rounds of it
    // remain; anything else uses HE.
    if (IsAirClassUnit(target)) {
        const uint8_t* rounds = f.ammo[slot];
        if (kAntiTankGuided.Has(wc))
            kind = slot == 0 && rounds[kAmmoHEAT] > 0 ? int16_t(kAmmoHEAT)
                   : rounds[kAmmoAP] > 0             ? int16_t(kAmmoAP)
                                                     : int16_t(kAmmoHE);
        else if (IsHelicopterClass(t.unitClass))
            kind = kind >= 0 && kind <= 3 && rounds[kind] > 0 ? kind : int16_t(kAmmoHE);
        else
            kind = kAmmoHE;
        // For aircraft this armour entry serves as the damage at which the machine is lost, here
        // and again after the hit below. Returning now saves the round.
        if (kFixedWing.Has(t.unitClass) && t.damage >= t.armour[kHitHullFront][kAmmoHE]) {
            gCombatOccurred = 1; // already going down
            return;
        }
    }
    // The kind must be within 0 to 3 before it indexes ammunition, and the air-target choice above
    // may have settled on HE with none left.
    if (kind < 0 || kind > 3 || AmmoInSlot(firer, slot, kind) == 0) return;
    // The flag ties the expenditure to the first call: while gShotAnnounced stays set, further
    // calls resolve shots without taking another round.
    if (!gFireRevealOff && !gShotAnnounced) {
        SpendAmmo(firer, slot, kind);
        gShotAnnounced = 1;
    }
    if (weapon >= kWeaponSlots) return;

    if ((warhead > 3 && w.range > 4 && f.moveClass == kMoveAir) || kGuided.Has(wc)) {
        PlayCombatSound(25);
        if (t.status == kStatusReady) AddSuppressionIfReady(target, int16_t(RandomBelow(2) + 5));
    }
    if (kRocketAndStrike.Has(f.unitClass) && t.status == kStatusReady) {
        AddSuppression(target, int16_t(RandomBelow(2) + 2));
        if (!t.dugIn) {
            AddSuppressionIfReady(target, 2);
            if (kRockets.Has(f.unitClass)) AddSuppressionIfReady(target, int16_t(RandomBelow(2) + 2));
        }
    }
    AwardShotExperience(firer);

    // Kept in a local because gUnitFired is set further down, while the animation test near the
    // end still needs the earlier state.
    const bool firstShot = gUnitFired == 0;
    int16_t ox = gLoc[firer].x, oy = gLoc[firer].y;
    bool bombingPass = false;
    if (kBombingPass.Has(f.unitClass) && w.range < 2 && firstShot) {
        int16_t nx, ny;
        HexStep(gLoc[firer].direction0, 1, gLoc[firer].x, gLoc[firer].y, nx, ny);
        ClearMessageBar();
        gTextBackground = -1;
        SetTextInk(kMessageInk);
        PrintAt(18, 4, "BOMBING %.15s", t.name);
        RefreshScreenForPane(kMessageBarPane);
        SetTextInk(kPlainInk);
        // The pass flies on only over the map.
        if (IsOnMap(nx, ny)) MoveObjectAndPause(gViewSide, firer, nx, ny);
        KeepCursorInView();
        // Measuring from the target's own hex makes the range 0, so the bomb gets the close-range
        // treatment although the aircraft has already flown on.
        ox = gLoc[target].x;
        oy = gLoc[target].y;
        bombingPass = true;
    }
    RecordShotsFired(firer, slot, 1, 1);
    if (firstShot) {
        f.rangingCount = uint8_t(f.rangingCount + 1);
        gUnitFired = 1;
    }
    // An air target is revealed by being fired at, before it is known whether the shot hits.
    if (MovesByAir(target)) gLoc[target].hidden = 0;

    const int16_t tx = gLoc[target].x, ty = gLoc[target].y;
    const int16_t range = RangeInHexes(ox, oy, tx, ty);
    int32_t hit = HitChance(firer, weapon, target, range, slot);
    // The target's engagement range grows to one hex beyond this shot, so 12 becomes 13, and stops
    // at 255 to fit its byte.
    if (t.engageRange <= range) t.engageRange = uint8_t(std::min<int>(range + 1, 255));
    AdaptOpFireFilter(target, firer, range, weapon);

    if (wc == kClassNapalm) {
        if (range == 0 || gBombardmentShot) hit = std::min<int32_t>(hit + 50, 90);
        AddSuppression(target, int16_t(RandomBelow(8) + 8));
    } else if (wc == 8 || wc == 9 || gClusterShot) {
        if (range < 3 || gClusterShot) hit = std::min<int32_t>(MulFactor(hit, 1.2), 90);
        AddSuppression(target, int16_t(RandomBelow(4) + 4));
    }
    // The firer's experience is the percentage chance of this bonus. A ready, unmoved unit at
    // range 0 that draws 5 gains 5 + 30 + 10 = 45.
    if (range < 2 && RandomBelow(100) < f.experience) {
        if (f.status == kStatusReady)
            hit += RandomBelow(20) + 30;
        else
            hit += RandomBelow(15) + 10;
        if (range == 0) hit += 10;
        if (f.hexesMoved > 0) hit -= 10;
    }
    if (bombingPass) hit += 20;
    hit = std::min<int32_t>(hit, 99);

    // Both draws must succeed for the shutdown. Integer division then turns a chance of 70 into 7.
    if (wc == kClassArm && RandomBelow(120) < t.experience && RandomBelow(f.ewValue) < t.ewValue) {
        hit /= 10;
        t.fireSignature = 9;
        Announce(16, 16, 1000, "%.15s RADAR shuts down", t.name);
    }
    // Strafing aircraft are recorded as firing from 99 hexes, which makes the helicopter tests
    // below treat the shot as distant. The local range stays true for hits and blast.
    gShotRange = kStrafers.Has(f.unitClass) ? int16_t(99) : range;
    if (kStrafers.Has(f.unitClass)) AddSuppressionIfReady(target, int16_t(RandomBelow(6) + 1));
    // With 4 AP rounds in the slot the salvo is 4: it adds 4 to the kill value, 12 to the hit
    // chance and up to 3 further hits. A single round counts as no salvo.
    const int32_t salvo = kSalvo.Has(f.unitClass) && f.ammo[slot][kAmmoAP] > 1 ? f.ammo[slot][kAmmoAP] : 0;
    const int32_t kill = KillOfKind(w, kind) + salvo;

    FillPaneRecorded(kHelpPane, kHelpColour);
    if (w.range < 2)
        HelpLineText(8, "using %.15s ::::::::::::::::::::::::::", w.name);
    else
        HelpLineText(8, "firing %.15s :::::::::::::::::::::::::", w.name);

    // The lower bound on ewValue protects the charge count that DefendAgainstMissile decrements.
    if (kDefeatedByVirss.Has(wc) && !t.flying && t.ewValue >= 1 && t.ewValue <= kLastVirssCharge &&
        !kAntiAircraftClasses.Has(t.unitClass))
        hit = DefendAgainstMissile(firer, target, hit);
    const bool sam = wc == kClassSam;
    if (sam) {
        if (t.altitude < 2) hit = MulFactor(hit, 0.75);
        // Applied before jamming and evasion, so those start from 5 to 80 percent however good or
        // bad the shot was.
        hit = std::clamp<int32_t>(hit, 5, 80);
        // Decides whether launching gives the firer away. In the last case an ewValue of 8 reveals
        // it on 8 draws out of 20.
        bool seen;
        if (gStandoffAttack)
            seen = RandomBelow(100) < 85 || t.unitClass == kClassFastJet;
        else if (t.unitClass == kClassFastJet)
            seen = RandomBelow(100) < 75;
        else
            seen = RandomBelow(20) < t.ewValue;
        if (seen) gLoc[firer].hidden = 0;
        if (MovesByAir(target) && t.ewValue > 0) hit = JamMissile(firer, target, hit);
    }
    if (kEvadedGuided.Has(wc) && t.status <= kStatusPinned && (t.flying || (t.speed > 0 && !t.dugIn))) {
        const int32_t e = EvasionValue(firer, target, range, ox, oy, sam);
        if (RandomBelow(300) < e) {
            Announce(16, 16, 1000, "%.15s evading missile", t.name);
            // A chance of 60 falls to 45, and to 22 if the experience draw also succeeds; the
            // floor of 1 keeps some chance alive.
            hit = MulFactor(hit, 0.75);
            if (RandomBelow(150) < t.experience) hit /= 2;
            hit = std::max<int32_t>(hit, 1);
            Announce(16, 16, 1000, "Defensive manoeuvre lowers missile accuracy to %d%%", int(hit));
        }
    }
    hit = std::max<int32_t>(hit + 3 * salvo, 1);
    HelpLineText(320, "Hit Chance %d%%   ", int(hit));
    RefreshScreen();
    Delay(250);
    MessagePause();

    int16_t r = RandomBelow(100);
    // Low chances get a second draw that can cancel the hit. At 7 percent, draws of 0 to 7 would
    // hit, but about half are turned into 101, which lies above the chance and counts as a miss.
    if (r <= hit && hit <= 10 && RandomBelow(100) > 50) r = 101;
    const bool hits = r <= hit;
    // The impact hex starts as the target's and moves only when a miss beyond 4 hexes scatters.
    // The view, the hex form of the animation and the bursts at the end all use it.
    int16_t ix = tx, iy = ty;
    if (!hits && range > 4) {
        const bool scatter = RandomBelow(5) > hit || MovesByAir(target);
        if (scatter) ScatterHex(1, tx, ty, ix, iy);
    }
    CentreViewOnHex(ix, iy, true, gViewSide);

    int16_t shape = 1526;
    if (wc == kClassNapalm)
        shape = 6400;
    else if (wc == 8 || wc == 9)
        shape = 1574;
    else if (warhead < 2)
        shape = 1561;
    else if (warhead < 5)
        shape = 1513;
    else if (warhead < 8)
        shape = 1548;
    if (!gClusterShot && (firstShot || gPref.PREF_ANIM_LEVEL > 0)) {
        if (target < gUnitCount)
            AnimateShot(int16_t(-firer), int16_t(-target), 0, 0, hits, shape, weapon);
        else
            AnimateShot(gLoc[firer].x, gLoc[firer].y, ix, iy, hits, shape, weapon);
    }
    if (t.suppression == 0) AddSuppression(target, 1);

    // Hits on air targets are settled entirely in this block. Every path through it returns, so
    // vehicle damage, smoke reactions and ground blast below do not apply to them.
    if (hits && (t.flying || t.moveClass == kMoveAir)) {
        gLoc[target].hidden = 0;
        DamageAircraft(target, weapon, firer, slot, kind);
        AwardHitExperience(firer);
        if (t.damage >= t.armour[kHitHullFront][kAmmoHE]) {
            if (kFixedWing.Has(t.unitClass)) {
                AwardKillExperience(firer, target); // its fall belongs to the air run
                return;
            }
            const int16_t hx = gLoc[target].x, hy = gLoc[target].y;
            gShotSound = 0;
            AnimateShot(hx, hy, hx, hy, true, kCrashAnimation, -1);
            ApplyBlastToHex(hx, hy, kLargeBlast, 1);
            gCursorX = hx;
            gCursorY = hy;
            KeepCursorInView();
            PlayCombatSound(4);
            RemoveObject(target);
            DestroyUnit(target, 1, firer);
            t.targetX = 0;
            t.fireOrder = kNoFireOrder;
            return;
        }
        // The threshold lies between 5 and 19, so from 19 hexes on an undamaged target does not
        // react, except to a surface-to-air missile.
        const bool farShot = RandomBelow(15) + 5 <= gShotRange;
        if (farShot && t.damage == 0 && !sam) return;
        if (gEvading || !IsHelicopterClass(t.unitClass)) return;
        if (HelicopterEvades(target)) TakeEvasiveAction(target);
        return;
    }
    if (hits) {
        // Passengers are dealt with before the hit on their carrier is resolved. The kill value is
        // limited first because it is narrowed to 16 bits.
        if (t.firstPassenger >= 0 && HexFlags(tx, ty) != kOpenWater && t.transport == 0)
            UnloadCarrier(target, false, int16_t(std::min<int32_t>(kill, 32767)), int16_t(2 * warhead), firer);
        ResolveVehicleHit(target, weapon, range, kind, firer, r);
        // Counting starts at 1 because the first round has just been resolved. The status is read
        // again on each pass, since an earlier hit may have put the target out of action.
        for (int32_t more = 1; more < salvo; ++more) {
            const bool again = RandomBelow(100) > 40;
            if (again && gUnit[target].status < kStatusAbandoned) ResolveVehicleHit(target, weapon, range, kind, firer, r);
        }
        AwardHitExperience(firer);
    }
    // Flying targets that were hit have already returned, so this covers near misses. At longer
    // range an undamaged helicopter reacts only if the chance beats both draws, which takes at
    // least 7 percent.
    if (t.flying && IsHelicopterClass(t.unitClass) && !gEvading) {
        bool shaken = gShotRange < RandomBelow(6) + 3 || t.damage > 0 || sam;
        if (!shaken) {
            const bool near = RandomBelow(50) < hit;
            shaken = near && RandomBelow(5) + 6 < hit;
        }
        if (shaken && HelicopterEvades(target)) TakeEvasiveAction(target);
    }
    // Decides whether the shot is threatening enough for a reaction. A warhead of 5, for example,
    // qualifies inside 50 hexes, while sabot and HEAT qualify at any range.
    const bool fierce = (warhead == 3 && range < 20) || (warhead > 3 && range < 10 * warhead) || kind == kAmmoSabot ||
                        kind == kAmmoHEAT || kReactionWeapons.Has(wc) ||
                        (t.armour[kHitHullFront][kAmmoAP] < 5 && range < 40 && warhead > 1);
    if (fierce && f.fireOrder < kFirstHexOrder) ReactToArmourFire(target, firer);
    // A target in the air leaves no ground burst beneath it.
    if (MovesByAir(target) && t.altitude > 0) return;
    if (kind == kAmmoHE)
        ApplyBlastToHex(ix, iy, weapon, f.fireOrder == kMinesOrder || f.fireOrder == kBombardOrder ? 1 : 0);
    ApplyHeBurst(ix, iy, target, firer, weapon, kind);
}

void FireVirssSmoke(int16_t target, int16_t firer) {
    if (!IsTableUnit(target) || !IsTableUnit(firer)) return;
    TurnToward(target, firer, false);
    KeepCursorInView();
    UnitRecord& t = gUnit[target];
    const uint8_t loads = t.smokeDischargers;
    // An empty discharger is lent one load so that FireSmokeDischargers has something to fire; the
    // true count is restored afterwards.
    if (loads == 0) t.smokeDischargers = 1;
    FireSmokeDischargers(target);
    t.smokeDischargers = loads; // the salvo comes from the VIRSS, not the dischargers
}

void FireCloseInWeapon(int16_t target, int16_t firer) {
    if (!IsTableUnit(target) || !IsTableUnit(firer)) return;
    TurnToward(target, firer, false);
    KeepCursorInView();
    gShotSound = 23;
    const MapObjectRecord& a = gLoc[target];
    const MapObjectRecord& b = gLoc[firer];
    int16_t hx, hy;
    // The animation plays in the neighbouring hex on the side facing the firer, with the same hex
    // as start and end.
    HexStep(HexDirectionToward(nullptr, a.x, a.y, b.x, b.y), 1, a.x, a.y, hx, hy);
    AnimateShot(hx, hy, hx, hy, true, kCloseInAnimation, -1);
}

// Works in three stages: the target must be an eligible armoured vehicle or carrier, must then
// notice the firer and turn, and may finally put out smoke. Failing a stage ends the reaction but
// keeps what was done before, so a unit can turn without smoking.
void ReactToArmourFire(int16_t target, int16_t firer) {
    if (!IsTableUnit(target) || !IsTableUnit(firer)) return;
    UnitRecord& t = gUnit[target];
    const int cat = classCategory[t.unitClass];
    if (t.status >= kStatusRouted || !(cat == kCategoryAfv || cat == kCategoryCarrier) ||
        t.unitClass == kClassFortifications || t.flying || t.landingPending == 4 || t.landingPending == 5 ||
        kArmourReactionExempt.Has(gUnit[firer].unitClass))
        return;
    if (!(t.smokeDischargers > 0 || RandomBelow(99) > 89)) return;
    if (!(t.status < kStatusRetreating || RandomBelow(99) < 61)) return;

    const bool firerHidden = gLoc[firer].hidden == 1;
    // Damage shortens the distance used here, down to 0, and a distance of 0 fails the notice test
    // below.
    int16_t d = int16_t(std::max<int32_t>(
        RangeInHexes(gLoc[target].x, gLoc[target].y, gLoc[firer].x, gLoc[firer].y) - int32_t(t.damage), 0));
    if (firerHidden && d > 1 && RandomOneTo(8) == 1) d /= 2;
    const int16_t X = t.experience;
    const int16_t roll = RandomOneTo(int16_t(d / 2 + 120));
    // At distance 20 the roll runs from 1 to 130. Experience 70 gives a limit of 35, so 34 of the
    // 130 results succeed; experience above 120 brings no further gain because of the cap at 60.
    if (!(roll < std::min<int16_t>(int16_t(X / 2), 60) && t.status < kStatusRetreating && d > 0)) return;
    TurnToward(target, firer, t.speed > 0);

    if (t.smokeDischargers == 0 || d <= 1 || t.dischargersHeld != 0) return;
    // Each later reason is drawn only if the earlier ones failed, so they add to one another.
    // Front armour of 2 against AP gives a reason on 3, 4 or 5, while armour of 5 or more gives
    // none.
    bool cause = RandomOneTo(10) > 7;
    if (!cause) cause = RandomOneTo(3) < t.damage;
    if (!cause) cause = RandomOneTo(5) > t.armour[kHitHullFront][kAmmoAP];
    if (!cause && t.status == kStatusPinned) cause = RandomOneTo(10) > 4;
    if (!cause && firerHidden) cause = RandomOneTo(3) > 1;
    // Smoke is held back beyond a limit drawn from 40 to 54 hexes, and against a firer whose
    // vision is 40 or more.
    if (!cause || d > RandomBelow(15) + 40 || gUnit[firer].vision >= 40) return;
    FireSmokeDischargers(target);
    t.aiHandled = 1;
    gCombatOccurred = 1;
    gStopFiring = 1;
}

// The counterpart for units that are not vehicles: they can only turn toward the firer, and no
// smoke is used. The firer must still be hidden and more than one hex away.
void ReactToHiddenFire(int16_t target, int16_t firer) {
    if (!IsTableUnit(target) || !IsTableUnit(firer)) return;
    UnitRecord& t = gUnit[target];
    if (t.status >= kStatusRouted || t.unitClass == kClassFortifications || t.vehicle || t.flying ||
        t.landingPending != 0 || kHiddenFireExempt.Has(gUnit[firer].unitClass))
        return;
    if (!(t.status < kStatusRetreating || RandomBelow(99) < 11)) return;
    if (RandomBelow(99) >= 51) return;
    const int16_t d = std::max<int16_t>(RangeInHexes(gLoc[target].x, gLoc[target].y, gLoc[firer].x, gLoc[firer].y), 0);
    if (!(gLoc[firer].hidden == 1 && d > 1 && RandomBelow(99) > 50)) return;
    const int16_t roll = RandomOneTo(int16_t(d / 2 + 120));
    // Same experience test as in ReactToArmourFire, but with the plain distance, not shortened by
    // damage.
    if (roll < std::min<int16_t>(int16_t(t.experience / 2), 60) && t.status < kStatusRetreating && d > 0)
        TurnToward(target, firer, t.speed > 0);
}
