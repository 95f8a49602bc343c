/*
 * Resolves direct fire from one weapon slot at one target, and adds damage and evasion for
 * aircraft. FireGun hands airborne targets to FireMissile, has ChooseAmmoKind pick the round,
 * builds up a hit chance and a kill value, rolls for each round and passes the result on as
 * suppression, casualties and bursts. gShotAnnounced and gUnitFired outlive the call, so the work
 * tied to them is done once until they are cleared elsewhere. DamageAircraft and TakeEvasiveAction
 * stand apart from that path: one books a hit on an aircraft, the other flies a unit a few hexes
 * towards one side of the map.
 */
#include "game/combat/directfire.h"

#include <algorithm>

#include "game/combat/armourfire.h"
#include "game/combat/battlebar.h"
#include "game/combat/experience.h"
#include "game/combat/heburst.h"
#include "game/combat/hitchance.h"
#include "game/combat/messages.h"
#include "game/combat/opfirefilter.h"
#include "game/combat/penetration.h"
#include "game/combat/shots.h"
#include "game/combat/sighting.h"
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
#include "game/common/upcalls.h"
#include "game/files/recorder.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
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

constexpr ClassSet kFixedWing{44, 47, 50, 60, 61, 62, 214, 215, 223, 253};
constexpr ClassSet kBombers{44, 62, 214, 223, 253};
constexpr ClassSet kRocketFirers{137, 151, 236, 44, 223};
constexpr ClassSet kRocketLaunchers{137, 151, 236};
constexpr ClassSet kSalvoFirers{44, 214, 215, 223};
// These two sets hold weapon classes, unlike the unit classes in the sets above. Class 16 is in
// the first only, because FireGun works out its bonus separately.
constexpr ClassSet kGuidedLaunch{12, 13, 16, 17, 20, 21};
constexpr ClassSet kGuidedBonus{13, 17, 20, 21};
constexpr ClassSet kBigTargets{0, 3, 49, 109, 150, 182, 187, 188};
constexpr ClassSet kMgOrSniperFirers{4, 45, 143, 144, 147, 149, 164, 176, 177, 193, 194, 235, 242, 249, 254};
constexpr ClassSet kStrikeAircraft{44, 214, 215, 223};
constexpr ClassSet kSamCrews{22, 29, 128, 181};
constexpr int kHelpPane = 4;

// Returns null for a slot outside 0 to 3 or a weapon number outside the table. The result points
// into gWeaponTable, and ChooseAmmoKind relies on that to get the weapon number back by
// subtraction.
const WeaponRecord* SlotWeapon(const UnitRecord& u, int16_t slot) {
    if (slot < 0 || slot > 3) return nullptr;
    const int16_t w = u.weapon[slot];
    return w >= 0 && w < kWeaponSlots ? &gWeaponTable[w] : nullptr;
}

// HEAT is rated by warhead size here, not by its entry in the kill table. An unknown kind, or
// none, counts as 0.
int16_t KillOfKind(const WeaponRecord& w, int16_t kind) {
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

// The pane and ink are global, so the pane is saved and put back and the ink is reset, or later
// text would land in the help line.
void HelpLine(int16_t x, const char* format, const char* name) {
    FillPaneRecorded(kHelpPane, 14);
    const int16_t pane = gCurrentPane;
    gCurrentPane = kHelpPane;
    gTextBackground = -1;
    SetTextInk(1);
    PrintAt(x, 1, format, name);
    RefreshScreenForPane(kHelpPane);
    SetTextInk(kPlainInk);
    gCurrentPane = pane;
}

bool HasLanded(const UnitRecord& u) {
    return IsHelicopterClass(u.unitClass) && u.altitude == 0;
}

} // namespace

int16_t SlopeOf(int16_t unit, int16_t part, int16_t face) {
    // The record keeps six slopes; the top is taken as flat.
    static constexpr int8_t kSlopeIndex[3][5] = {{0, 1, 2, 1, -1}, {3, 4, 5, 4, -1}, {-1, -1, -1, -1, -1}};
    if (part < 0 || part > 2 || face < 0 || face > 4) return 0;
    const int i = kSlopeIndex[part][face];
    return i < 0 ? int16_t(0) : int16_t(gUnit[unit].slope[i]);
}

// Returns kNoAmmoKind when the slot has nothing to use. A negative location has one drawn and its
// armour sloped; a given location is used as it stands, with its armour value unsloped.
// canPenetrate is cleared first and set only at the very end, so the early returns leave it 0 even
// when they do pick a round.
int16_t ChooseAmmoKind(int16_t unit, int16_t slot, int16_t target, int16_t* canPenetrate, int16_t location) {
    if (canPenetrate) *canPenetrate = 0;
    if (!IsTableUnit(unit) || slot < 0 || slot > 3) return kNoAmmoKind;
    const UnitRecord& u = gUnit[unit];
    const uint8_t* rounds = u.ammo[slot];
    if (target < 0 || target >= gUnitCount || target >= kUnitSlots) return rounds[kAmmoHE] > 0 ? 0 : kNoAmmoKind;
    const UnitRecord& t = gUnit[target];
    const bool soft = IsSoftTarget(target);
    const WeaponRecord* w = SlotWeapon(u, slot);
    // A surface-to-air missile without a HEAT charge has nothing for a target on the ground, its HE
    // rounds included.
    const bool samOnGround = w && w->weaponClass == 12 && w->penetration[kAmmoHEAT] == 0 && !t.flying;
    // Any other weapon meets a soft target with HE where the slot has it, before any hit location is
    // drawn.
    if (w && !samOnGround && soft && rounds[kAmmoHE] > 0) return kAmmoHE;

    int16_t slope = 0, armourLocation = location;
    if (location < 0) {
        int16_t part = 0;
        const int16_t face = ChooseHitLocation(target, unit, part, 0);
        slope = SlopeOf(target, part, face);
        armourLocation = ArmourLocationOf(part, face);
    }
    armourLocation = std::clamp<int16_t>(armourLocation, 0, kHitLocations - 1);
    if (!w || samOnGround) return kNoAmmoKind;
    // HE would already have been returned above, so this is for soft targets the slot can only
    // meet with something else. HEAT is taken from slot 0 alone; AP counts only when its
    // penetration carries the HEAT mark.
    if (soft) {
        const int c = classCategory[t.unitClass];
        if ((c == kCategoryGun || c == kCategoryInfantry || c == kCategoryTeam) && SlotSuitsTarget(unit, target, slot)) {
            if (slot == 0 && rounds[kAmmoHEAT] > 0) return kAmmoHEAT;
            if (rounds[kAmmoAP] > 0 && w->penetration[kAmmoAP] == kHeatRoundMark) return kAmmoAP;
        }
    }

    const int16_t range = UnitDistance(unit, target);
    int32_t best[4] = {-1, -1, -1, -1};
    int16_t choice = kNoAmmoKind;
    for (int16_t k = 0; k < 4; ++k)
        if (AmmoInSlot(unit, slot, k) > 0) {
            best[k] = ExpectedPenetration(int16_t(w - gWeaponTable), range, k);
            // The first loaded kind is the starting choice, so a slot with any ammunition always
            // ends with a kind, even if nothing scores.
            if (choice == kNoAmmoKind) choice = k;
        }
    if (choice == kNoAmmoKind) return kNoAmmoKind;

    int32_t score[4] = {-1, -1, -1, -1};
    // Against such targets penetration is not compared at all: HE scores 200 and HEAT 100, and AP
    // or sabot stays at -1 and is used only when neither of them is loaded.
    const bool plain = t.armour[kHitHullFront][kAmmoHE] == 0 || !t.crewed || t.flying;
    for (int16_t k = 0; k < 4; ++k) {
        if (best[k] < 0) continue;
        if (plain) {
            if (k == kAmmoHE) score[k] = 200;
            if (k == kAmmoHEAT) score[k] = 100;
            continue;
        }
        // An AP round with the HEAT mark is measured against the armour's HEAT value.
        const int16_t armourKind = w->penetration[k] == kHeatRoundMark ? int16_t(kAmmoHEAT) : k;
        const int32_t value = t.armour[armourLocation][armourKind];
        const int32_t thickness = location < 0 ? SlopedArmourThickness(int16_t(value), slope) : value;
        // The score is penetration as a percentage of thickness plus 1, which also avoids dividing
        // by zero. Penetration 20 against thickness 9 gives 2000 / 10 = 200.
        score[k] = best[k] * 100 / (thickness + 1);
    }
    // Only a strictly better score replaces the choice, so on a tie the earlier choice stays.
    for (int16_t k = 0; k < 4; ++k)
        if (score[k] > score[choice]) choice = k;

    const int16_t threshold = int16_t(135 + RandomBelow(5));
    const int32_t frontAP = t.armour[kHitHullFront][kAmmoAP];
    // From here the best score can be overruled. Sabot gives way to AP when AP already scores 200,
    // and otherwise to HEAT at 300. HEAT gives way to AP or sabot when one of them reaches the
    // threshold and the front armour is thick enough.
    if (choice == kAmmoSabot && score[kAmmoAP] >= 200) choice = kAmmoAP;
    if (choice == kAmmoSabot && score[kAmmoHEAT] >= 300) {
        choice = kAmmoHEAT;
    } else if (choice == kAmmoHEAT && (score[kAmmoAP] >= threshold || score[kAmmoSabot] >= threshold)) {
        if (frontAP > 6 + RandomBelow(3)) choice = score[kAmmoSabot] > score[kAmmoAP] ? kAmmoSabot : kAmmoAP;
    } else if (frontAP != 0 && frontAP < 6 + RandomBelow(6) && score[kAmmoHEAT] >= 100 + RandomBelow(15)) {
        bool keepAP = false;
        if (choice == kAmmoAP) {
            const int16_t up = RandomBelow(3);
            const int16_t down = RandomBelow(3);
            keepAP = gScenario.year < 73 + up - down && frontAP < 5 + RandomBelow(3);
        }
        if (!keepAP) choice = kAmmoHEAT;
    }
    // A score of 100 means that penetration has reached thickness plus 1.
    if (canPenetrate && score[choice] > 99) *canPenetrate = 1;
    return choice;
}

void FireGun(int16_t firer, int16_t slot, int16_t target) {
    // A target still waiting as a reinforcement is refused like a bad number or an empty slot. The
    // check must stay ahead of the references below, which index the tables directly.
    const bool bad = !IsTableUnit(firer) || !IsTableUnit(target) || slot < 0 || slot > 3 ||
                     !SlotWeapon(gUnit[firer], slot) || gUnit[target].reinforceTurn != 0;
    if (bad) {
        BarText(16, 16, "BAD TARGET");
        RefreshScreen();
        EndBarText();
        return;
    }
    UnitRecord& f = gUnit[firer];
    UnitRecord& t = gUnit[target];
    const int16_t weapon = f.weapon[slot];
    const WeaponRecord& w = gWeaponTable[weapon];
    const int wc = w.weaponClass;
    // A helicopter at altitude 0 is treated as a ground target and stays in this function;
    // anything else that flies goes to FireMissile.
    if (t.flying && !HasLanded(t)) {
        FireMissile(firer, slot, target);
        return;
    }

    const int16_t kind = ChooseAmmoKind(firer, slot, target, nullptr, -1);
    // These returns come before ammunition is spent or a shot is recorded, so a refused shot costs
    // nothing.
    if (kind == kAmmoAP || kind == kAmmoSabot || kind == kNoAmmoKind) {
        if (t.vehicle) {
            if (kFixedWing.Has(t.unitClass)) return;
        } else if (!(kind == kAmmoAP && w.penetration[kAmmoAP] == kHeatRoundMark && SlotSuitsTarget(firer, target, slot))) {
            return;
        }
    }

    // One round is spent for the whole series, not one for each call, as long as gShotAnnounced
    // stays set.
    if (!gFireRevealOff && !gShotAnnounced) {
        SpendAmmo(firer, slot, kind);
        gShotAnnounced = 1;
    }
    RecordShotsFired(firer, slot, 1, 1);
    if (t.suppression == 0) AddSuppression(target, 1);
    AwardShotExperience(firer);

    int16_t warhead = w.warheadSize;
    int32_t kill = 1;
    // HE uses its full kill value, while HEAT and AP with the HEAT mark use about two thirds of
    // it: 30 becomes about 20. Any other round keeps a kill of 1.
    if (kind == kAmmoHE)
        kill = w.kill[kAmmoHE];
    else if (kind == kAmmoHEAT || (kind == kAmmoAP && w.penetration[kAmmoAP] == kHeatRoundMark))
        kill = std::max<int32_t>(MulFactor(w.kill[kAmmoHE], 0.666), 1);

    if ((warhead > 3 && w.range > 4 && f.moveClass == kMoveAir) || kGuidedLaunch.Has(wc)) {
        PlayCombatSound(25);
        AddSuppressionIfReady(target, 2);
    }
    if (kRocketFirers.Has(f.unitClass)) {
        AddSuppression(target, int16_t(5 + RandomBelow(2)));
        if (!t.dugIn) {
            AddSuppressionIfReady(target, 3);
            if (kRocketLaunchers.Has(f.unitClass)) AddSuppressionIfReady(target, int16_t(5 + RandomBelow(2)));
        }
    }
    int32_t rounds = 1;
    // These firers release all the AP rounds left in the slot at once. With 4 left and a kill of
    // 20, kill becomes 80 and four rolls are made.
    if (kSalvoFirers.Has(f.unitClass) && f.ammo[slot][kAmmoAP] > 1) {
        kill *= f.ammo[slot][kAmmoAP];
        rounds = f.ammo[slot][kAmmoAP];
    }
    // The limit applies before the multipliers below, which can still lift the value above 250.
    kill = std::min<int32_t>(kill, 250);

    HelpLine(8, w.range < 2 ? "using %.15s ::::::::::::::::::::::::::" : "firing %.15s :::::::::::::::::::::::::",
             w.name);
    ShortMessagePause();

    int16_t ox = gLoc[firer].x, oy = gLoc[firer].y;
    const bool firstShot = gUnitFired == 0;
    // On its first shot a bomber moves one hex ahead, and the shot is then measured from the
    // target's own hex, so the range becomes 0 and the close-range rules apply.
    if (kBombers.Has(f.unitClass) && w.range < 2 && firstShot) {
        int16_t nx, ny;
        HexStep(gLoc[firer].direction0, 1, gLoc[firer].x, gLoc[firer].y, nx, ny);
        // The bombing pass flies on only over the map.
        if (IsOnMap(nx, ny)) PlaceObject(firer, nx, ny);
        BarText(2, 2, "BOMBING %.15s", t.name);
        RefreshBar();
        EndBarText();
        KeepCursorInView();
        f.fireOrder = 1004;
        ox = gLoc[target].x;
        oy = gLoc[target].y;
    }
    // The ranging count goes up once for a series, on the first shot only.
    if (firstShot) {
        f.rangingCount = uint8_t(f.rangingCount + 1);
        RecordShotsFired(firer, kAllSlots, 1, 1);
        gUnitFired = 1;
    }

    const int16_t tx = gLoc[target].x, ty = gLoc[target].y;
    const int16_t range = RangeInHexes(ox, oy, tx, ty);
    // The target's engagement range grows to one hex beyond the firer: fire from 5 hexes raises a
    // value of 5 or less to 6.
    if (t.engageRange <= range) t.engageRange = uint8_t(std::min<int>(range + 1, 255));
    AdaptOpFireFilter(target, firer, range, weapon);
    // Up close a warhead of 6 counts as 9. The larger figure is used from here on, for smoke,
    // animation and casualties as well as the hit chance.
    if (range < 4 && warhead > 5) warhead = int16_t(warhead * 3 / 2);

    int32_t hit = HitChance(firer, weapon, target, range, slot);
    if (wc == 16) {
        // With a ewValue of 5 for the target and 4 for the firer this adds 50 - 15 + 8 = 43.
        hit += 50 - 3 * t.ewValue + 2 * f.ewValue;
        if (f.unitClass == 214) hit += f.experience / 8;
    } else if (kGuidedBonus.Has(wc)) {
        // The bonuses add up: class 17 from year 100 gets 30 + 20 + 10, and 25 more against a
        // vehicle beyond twice the sabot range.
        hit += 30;
        if (wc == 17) {
            if (gScenario.year >= 80) hit += 20;
            if (gScenario.year >= 100) hit += 10;
        }
        if (t.vehicle && range > 2 * w.sabotRange) hit += 25;
    }
    if (wc == 18) {
        // Class 18 gains chance and kill only up close or in a bombardment, but the suppression
        // after this block applies at any range.
        if (range < 2 || gBombardmentShot) {
            hit += 50;
            kill = MulFactor(kill, 1.5);
            hit = std::min<int32_t>(hit, 90);
        }
        AddSuppression(target, int16_t(15 + RandomBelow(10)));
    } else if (wc == 8 || wc == 9 || gClusterShot) {
        if (range < 2 || gClusterShot) {
            kill = MulFactor(kill, 1.3);
            hit += 30;
        }
        AddSuppression(target, int16_t(8 + RandomBelow(12)));
    }
    if (kRocketLaunchers.Has(f.unitClass)) {
        if (!t.dugIn) {
            kill = MulFactor(kill, 2.5);
            hit += 20;
            AddSuppression(target, int16_t(8 + RandomBelow(6) + warhead / 2));
        } else {
            hit += 5;
            AddSuppression(target, int16_t(4 + RandomBelow(4) + warhead / 4));
            kill = MulFactor(kill, 1.25);
        }
    }
    if (wc == 3 && (warhead == 2 || warhead == 3) && w.range > 20 && w.accuracy > 10 &&
        w.kill[kAmmoHE] > 9 && kind == kAmmoHE) {
        AddSuppressionIfReady(target, 5);
        hit += 5;
    }
    // The weapon's part of the chance stops at 90. The modifiers for the crew and the situation
    // follow, and the last clamp lets them go as far as 99.
    hit = std::min<int32_t>(hit, 90);

    bool panic = false;
    if (range < 2) {
        // With morale 70 and experience 60 courage is 130, so draws from 131 to 200 mean panic.
        // The cap of 195 leaves even the best crew a small risk. Only a ready target that is not a
        // fortification can cause it.
        int32_t courage = f.morale + f.experience;
        if (f.status >= kStatusPinned) courage = MulFactor(courage, 0.75);
        courage = std::min<int32_t>(courage, 195);
        if (RandomBelow(201) > courage && t.status == kStatusReady && t.unitClass != kClassFortifications) {
            panic = true;
            AddSuppression(firer, int16_t(1 + RandomBelow(2)));
            RecordShotsFired(firer, kAllSlots, 1, 0);
            if (RandomOneTo(4) == 1) gStopFiring = 1;
        }
    }
    const bool ready = f.status == kStatusReady;
    if (range < 2 && RandomBelow(100) < f.experience && !panic) {
        if (ready)
            hit += 15 + RandomBelow(5) + RandomBelow(warhead);
        else
            hit += 5 + RandomBelow(3);
        if (range == 0) hit += 10;
        if (f.hexesMoved > 0) hit -= 10;
    } else if (range < 4 && RandomBelow(100) < f.experience && !panic) {
        hit += 1 + RandomBelow(2);
        if (wc == 1 && w.range > 1) {
            hit += 2;
            if (range < 3 && w.range < 5 && KillOfKind(w, kind) > 2) hit += 2;
        }
    }
    const int tc = classCategory[t.unitClass];
    if ((tc == kCategoryInfantry || tc == kCategoryTeam) && t.hexesMoved > 0) {
        hit += t.hexesMoved;
        if (range < 8) hit += 1;
    }
    if ((t.vehicle || kBigTargets.Has(t.unitClass)) && range <= 6 && ready) hit += t.size + 1;
    if (f.hexesMoved == 0 && ready && range < 10 && !panic) hit += 1;
    const bool hiddenFirer = gLoc[firer].hidden == 1;
    if (hiddenFirer && range < 10) hit += 2 + RandomOneTo(3);
    // An ambush: a hidden firer that has not moved gains 25 to 30 on the chance at 3 hexes or
    // less, and some extra kill.
    if (range <= 3 && f.hexesMoved == 0 && hiddenFirer && !panic) {
        hit += 25 + RandomBelow(6);
        const int16_t a = RandomOneTo(3);
        const int16_t b = RandomBelow(warhead);
        kill += a + b;
    }
    if (range < 2 * warhead + 10 - f.hexesMoved && warhead > 3 && !t.flying && !panic) {
        const int16_t a = RandomBelow(10);
        if (a < warhead && RandomBelow(10) < f.hexesMoved) {
            kill += RandomOneTo(3) * warhead;
            AddSuppression(target, int16_t(4 + warhead + RandomBelow(6)));
        }
    }
    // Panic halves the chance but leaves at least 5. It also shut off several of the bonuses
    // above.
    if (panic && range < 2) hit = std::max<int32_t>(hit / 2, 5);
    if ((f.dugIn || t.unitClass == kClassFortifications) && !panic && ready && !t.flying) {
        const int16_t a = RandomOneTo(4);
        const int16_t b = RandomBelow(2);
        hit += a + b;
    }
    if (t.dugIn && (tc == kCategoryInfantry || tc == kCategoryTeam) && range > 3 && !kMgOrSniperFirers.Has(f.unitClass))
        hit = MulFactor(hit, 0.6);
    if (f.status >= kStatusPinned) hit = MulFactor(hit, 0.8);
    hit = std::clamp<int32_t>(hit, 1, 99);

    {
        const int16_t pane = gCurrentPane;
        gCurrentPane = kHelpPane;
        gTextBackground = -1;
        SetTextInk(1);
        if (panic)
            PrintAt(320, 1, "Hit Chance %d%% * - Firer Panicked ", int(hit));
        else
            PrintAt(320, 1, "Hit Chance %d%%   ", int(hit));
        RefreshScreenForPane(kHelpPane);
        SetTextInk(kPlainInk);
        gCurrentPane = pane;
    }

    // Class 16 works only against the target's radar. It may shut down in time, which cuts the
    // chance to 1; a hit sets fireControl to 0 if it was 100 or more. The return skips animation,
    // blast and casualties.
    if (wc == 16) {
        if (RandomBelow(120) < t.experience && RandomBelow(f.ewValue) < t.ewValue) {
            hit = 1;
            t.fireSignature = 9;
            BarText(16, 16, "%.15s RADAR shuts down", t.name);
            RefreshScreen();
            Delay(1000);
            EndBarText();
        }
        if (RandomBelow(100) < hit && t.fireControl >= 100) {
            t.fireControl = 0;
            if (IsUnitSpotted(target)) {
                FillPaneRecorded(kHelpPane, 14);
                const int16_t pane = gCurrentPane;
                gCurrentPane = kHelpPane;
                SetTextInk(1);
                PrintAt(12, 14, "Radar Knocked Out");
                RefreshScreenForPane(kHelpPane);
                SetTextInk(kPlainInk);
                gCurrentPane = pane;
                Delay(250);
                PlayCombatSound(22);
                Delay(1000);
            }
        }
        return;
    }

    gShotRange = kStrikeAircraft.Has(f.unitClass) ? int16_t(99) : range;
    // Class 1 weapons in slot 0 fire a volley that depends on the men left: 10 men give 6 rounds,
    // or 2 at range 4. At range 7 the sum is negative and is raised to 1.
    if (wc == 1 && slot == 0 && !t.flying) {
        int32_t volley = MulFactor(f.men, 0.6);
        if (range > 2) volley -= range;
        if (range > 6) volley -= 1;
        volley = std::max<int32_t>(volley, 1);
        if (RandomBelow(100) < f.experience) volley += 1;
        rounds = volley;
    }
    int32_t hits = 0, effect = 0;
    const bool smallAutomatic = ((wc == 2 || wc == 3 || wc == 5) && warhead == 1) || wc == 4;
    for (int32_t r = 0; r < rounds; ++r) {
        const int16_t roll = RandomBelow(100);
        // With a chance of 40, rolls up to 40 hit and add 2 to effect. Rolls from 41 to 45 miss
        // but also add 2, and from 46 to 60 they add 1. Small automatic weapons add 1 more on such
        // near misses.
        if (roll <= hit) {
            ++hits;
            effect += 2;
        } else if (roll <= hit + 20) {
            effect += 1;
            if (roll <= hit + 5) effect += 1;
            if (smallAutomatic) effect += 1;
        }
    }
    int16_t ix = tx, iy = ty;
    bool scattered = false;
    // Only a volley without a single hit can scatter, and only beyond 4 hexes; the less accurate
    // the weapon, the likelier it is.
    if (hits == 0) {
        const int32_t v = std::max<int32_t>(AccuracyAtRange(weapon, range), 0);
        if (RandomBelow(250) > v && range > 4) {
            ScatterHex(1, tx, ty, ix, iy);
            scattered = true;
        }
    }

    const int16_t effectId = wc == 18                ? 6400
                             : (wc == 8 || wc == 9) ? 1574
                             : warhead < 2          ? 1561
                             : warhead < 5          ? 1513
                             : warhead < 8          ? 1548
                                                    : 1526;
    if (!gClusterShot && (firstShot || gPref.PREF_ANIM_LEVEL > 0)) {
        int16_t sx = ox, sy = oy;
        if (IsOffMapNow(f)) ClampToHomeEdge(firer, sx, sy);
        // The shot is drawn between hexes when it does not run from the firer's own place to the
        // target, as after a scatter, a bombing move or fire from off the map. Otherwise the two
        // unit numbers are passed, negated.
        if (scattered || IsOffMapNow(f) || sx != gLoc[firer].x || sy != gLoc[firer].y)
            AnimateShot(sx, sy, ix, iy, true, effectId, weapon);
        else
            AnimateShot(int16_t(-firer), int16_t(-target), 0, 0, hits > 0, effectId, weapon);
    }
    if (warhead > 3 || RandomBelow(3) == 1) AddHexSmoke(ix, iy, warhead);
    if (kind == kAmmoHE) ApplyBlastToHex(ix, iy, weapon, f.fireOrder == 1001 || f.fireOrder == 1006 ? 1 : 0);

    // Near misses count here too, so a soft target can be suppressed without being hit.
    if (IsSoftTarget(target) && effect > 0) {
        AddSuppression(target, 1);
        AddSuppressionIfReady(target, int16_t(effect + RandomBelow(2)));
        if (hiddenFirer) AddSuppressionIfReady(target, int16_t(1 + RandomBelow(2)));
    }
    if (hiddenFirer) {
        if (range < 3) AddSuppressionIfReady(target, int16_t(1 + RandomBelow(2)));
        AddSuppressionIfReady(target, int16_t(1 + RandomBelow(2)));
    }
    if (kStrikeAircraft.Has(f.unitClass)) AddSuppressionIfReady(target, int16_t(2 + RandomOneTo(6)));
    // Class 15 has its smoke, blast and suppression by now and causes no casualties or burst.
    if (wc == 15) return;

    if (hits > 0) {
        AddSuppression(target, int16_t(hits + 2));
        // All hits are settled in one call as hits times 100, so 3 hits pass 300. The cap of 32700
        // keeps the value within 16 bits.
        ResolveSoftTargetHit(target, int16_t(kill), warhead, int16_t(std::min<int32_t>(hits * 100, 32700)), firer);
        AwardHitExperience(firer);
        if (t.men == 0 && f.suppression > 1) AddSuppression(firer, -1);
    }
    // A scattered shot bursts in the hex where it landed. Of the other two cases, only a hit names
    // the target.
    if (scattered)
        ApplyHeBurst(ix, iy, 1004, firer, weapon, kind);
    else if (hits > 0)
        ApplyHeBurst(tx, ty, target, firer, weapon, kind);
    else
        ApplyHeBurst(tx, ty, 1004, firer, weapon, kind);
}

// Adds damage but does not turn the aircraft into a loss, whatever the total comes to.
void DamageAircraft(int16_t aircraft, int16_t weapon, int16_t firer, int16_t slot, int16_t kind) {
    if (weapon < 0 || weapon >= kWeaponSlots || !IsTableUnit(aircraft) || !IsTableUnit(firer)) return;
    const WeaponRecord& w = gWeaponTable[weapon];
    UnitRecord& a = gUnit[aircraft];
    const UnitRecord& f = gUnit[firer];
    BarText(12, 4, "%.15s hit by %.15s", a.name, f.name);
    RefreshBar();
    MessagePause();
    Delay(500);
    EndBarText();

    int32_t damage;
    // Warhead 5 with HE kill 10 gives 1 to 14, while other rounds with the same warhead give 4 to
    // 33.
    if (kind == kAmmoHE) {
        const int32_t m = RandomModulo(w.warheadSize);
        const int16_t b = RandomBelow(int16_t(w.kill[kAmmoHE]));
        damage = m + b + 1;
    } else {
        damage = RandomBelow(int16_t(w.warheadSize * 6)) + 4;
    }
    if (w.weaponClass == 12 && kind == kAmmoHE && !gStandoffAttack && kSamCrews.Has(f.unitClass)) damage += 2;
    if (RandomBelow(45) <= w.warheadSize) damage *= 2 + RandomBelow(3);
    if (RandomOneTo(5) == w.warheadSize) damage += 1;
    if (kind == kAmmoHEAT) damage += 3;
    // Rifle fire from soldiers on foot drops the result so far, multipliers included, and does 1
    // damage up to the number of men firing.
    if (f.moveClass == kMoveFoot && !f.crewed && slot == 0 && w.warheadSize == 1 && w.weaponClass != 12)
        damage = RandomOneTo(f.men);

    if (damage > 0) {
        // Suppression is drawn from the damage before armour, so a hit that the armour stops still
        // shakes the crew.
        AddSuppression(aircraft, RandomOneTo(int16_t(std::min<int32_t>(damage, 32767))));
        const int16_t armour = a.armour[kHitHullSideA][kAmmoHE];
        if (kind == kAmmoHE) {
            damage -= 1 + RandomBelow(armour);
            if (RandomBelow(int16_t(w.warheadSize + 1)) < armour) damage -= armour;
        } else if (armour > 0) {
            damage -= 1 + RandomBelow(armour);
        }
        // A stopped hit has a chance to do 1 damage after all, and a heavier one has a chance to
        // be cut to between 1 and 3.
        if (damage < 1 && RandomBelow(100) < 25) damage = 1;
        if (damage > 2 && RandomBelow(100) < 25) damage = 1 + RandomBelow(3);
    }
    if (damage > 0) {
        a.damage = uint16_t(std::min<int32_t>(a.damage + damage, 0xFFFF));
        BarText(12, 4, "%.15s damaged (%d)", a.name, int(a.damage));
        RefreshBar();
        MessagePause();
        Delay(1000);
        EndBarText();
    }
}

void TakeEvasiveAction(int16_t unit) {
    if (!IsCountedUnit(unit)) return;
    UnitRecord& u = gUnit[unit];
    if (kFixedWing.Has(u.unitClass) || gMissileInFlight) return;
    // The move counter is set to zero for the flight and afterwards restored with 3 added, so
    // evading costs 3 moves however many hexes were flown.
    const uint8_t kept = u.movesUsed;
    u.movesUsed = 0;
    BarText(16, 16, "%.15s TAKES EVASIVE ACTION !!!", u.name);
    RefreshScreen();
    EndBarText();
    const int16_t animation = gPref.PREF_ANIMATION;
    gPref.PREF_ANIMATION = 1;
    gEvading = 1;
    const uint16_t owner = gLoc[unit].owner;
    // An owner above 1 counts as the left side; testing that first keeps mapSide from being
    // indexed out of range.
    const bool leftEdge = owner > 1 || gScenario.mapSide[owner] == 0;
    const int16_t gx = leftEdge ? int16_t(5) : int16_t(gMaxX - 5);
    const int16_t gy = int16_t(2 + RandomBelow(int16_t(gMaxY - 4)));
    u.altitude = 1;
    UpdateHelicopterAltitude(unit, false);
    int16_t steps = 0;
    for (int guard = 0; guard < 64; ++guard) {
        const int16_t moved = MoveUnitOneHex(gx, gy, unit, 1, 0, 1, 0);
        KeepCursorInViewMargin();
        if (moved == 0 || u.status > kStatusRouted) break;
        ++steps;
        // The limit is drawn again after each step: the flight can end after 2 or 3 hexes and
        // always ends at 4. The guard above is only a backstop.
        if (steps >= 2 + RandomBelow(3)) break;
    }
    if (u.status < kStatusAbandoned) {
        // A unit that comes through the move is rallied: its old suppression is dropped and it is
        // ready again.
        u.suppression = 1;
        u.status = kStatusReady;
        AddSuppression(unit, 1);
    }
    u.movesUsed = uint8_t(std::min<int>(kept + 3, 255));
    // The animation was forced on for the flight; the player's own setting has to come back on the
    // way out.
    gPref.PREF_ANIMATION = animation;
    gEvading = 0;
}
