/*
 * Spends a computer side's points on formations whose numbers come from its nation's pick list.
 * BuyForceFromPickLists builds one Purchase and runs it: Prepare loads and adjusts the list,
 * Opening makes the first purchases, and Pass repeats its numbered steps until points, unit room
 * or passes run out. A step usually sets a candidate f, lets later tests overwrite it so that the
 * last match wins, and hands it to Buy, which recomputes the balance P. Counters kept across
 * passes hold back kinds already bought.
 */
#include "game/ai/purchase.h"

#include <algorithm>

#include "game/ai/picklist.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
#include "game/forces/formations.h"
#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapgen.h"
#include "game/map/rivers.h"
#include "game/shell/random.h"

namespace {

// Nation numbers fit the class sets' 0..255 bit table.
using NationSet = ClassSet;
// Most of these sets are tested against the enemy's nation. kSetL is tested against the buyer's
// own, and kSetE against either, depending on the step.
constexpr NationSet kSetA{17, 19, 22, 26, 41, 50, 55, 58, 63, 67, 68, 70, 72, 78, 88, 90};
constexpr NationSet kSetB{17, 22, 26, 50, 58, 63, 67, 70, 72, 75, 76, 77, 88};
constexpr NationSet kSetC{8, 22, 26, 50, 58, 67, 70, 72, 75, 88};
constexpr NationSet kSetD{17, 19, 22, 26, 41, 50, 55, 58, 63, 67, 68, 70, 72, 78, 88, 90, 8, 75};
constexpr NationSet kSetE{17, 22, 26, 50, 58, 67, 70, 72, 78, 88, 90};
constexpr NationSet kSetG{22, 23, 50, 58, 67, 70, 72, 86, 88};
constexpr NationSet kSetH{17, 22, 50, 58, 67, 70, 72, 88};
constexpr NationSet kSetI{22, 56, 58, 67, 70, 72, 88};
constexpr NationSet kSetJ{17, 22, 23, 50, 57, 58, 60, 67, 70, 72, 88};
constexpr NationSet kSetK{22, 50, 58, 67, 70, 72, 88};
constexpr NationSet kSetL{1, 2, 3, 11, 14, 36, 37, 38, 39, 49, 79};

constexpr int32_t kMaxBudget = 65000;

// Clamps instead of cutting off the high bits: 70000 becomes 32767, where a plain cast would give
// 4464.
int16_t Bound16(int32_t n) {
    return int16_t(std::clamp<int32_t>(n, INT16_MIN, INT16_MAX));
}
// The draws are 64-bit, so that a sum with a pick-list value (any 32-bit number from a file) never
// overflows and compares as written.
int64_t R(int32_t n) {
    return RandomBelow(Bound16(n));
}
int64_t D(int32_t n) {
    return RandomOneTo(Bound16(n));
}
int32_t Saturated(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
// Adds in 64 bits and saturates, since a list value may already be close to the 32-bit limit.
void Raise(int32_t& v, int32_t by) {
    v = Saturated(int64_t(v) + by);
}

// Holds one side's whole buying run. The counters and the adjusted list live as long as the
// object, so a second run needs a new one.
class Purchase {
  public:
    Purchase(int16_t side, int16_t nation) : side_(side), n_(nation) {}
    void Run();

  private:
    // The range test comes first because the cast to 16 bits could turn a large list value into a
    // valid formation number.
    bool Avail(int32_t f) const { return f >= 1 && f <= 999 && IsFormationAvailable(int16_t(f), side_); }
    // Recomputes the balance from the global totals. The casts make the subtraction signed, so
    // overspending gives a negative P, which ends the run, and not a huge positive one.
    void Refresh() { P = int32_t(gAllowed) - int32_t(gSpent); }
    // Pick-list numbers outside 1..999 buy nothing; the points are refreshed all the same.
    void BuyNoRefresh(int32_t f) {
        if (f < 1 || f > 999) return;
        // Planning comes before buying here for every formation, since both calls work on the same
        // number and side.
        PlanFormationPurchase(int16_t(f), side_);
        BuyFormation(side_, int16_t(f));
    }
    void Buy(int32_t f) {
        BuyNoRefresh(f);
        Refresh();
    }
    // The mark is a global that stays set until cleared, so a step that sets it must clear it on
    // each way out unless the next purchases are meant to be marked too.
    static void Mark() { gPickMark = 1; }
    static void Unmark() { gPickMark = 0; }
    void AddMines() {
        gMineBuy = int16_t(std::min<int32_t>(gMineBuy + 40, INT16_MAX));
        P -= 20;
    }
    int32_t Air() const { return gAirControl[side_]; }
    // Starts from the caller's f and lets each available option replace the one before. With the
    // default list, 1600 points and a draw of 12, p[3] = 7 replaces p[2] = 6; p[6] = 0 shuts off
    // the last option. If nothing is available, f comes back unchanged.
    int32_t LineChoice(int32_t f) const {
        if (Avail(p[2])) f = p[2];
        if (P >= p[4] && R(100) < p[5] && p[3] > 0 && Avail(p[3])) f = p[3];
        if (P >= p[7] && R(100) < p[8] && p[6] > 0 && Avail(p[6])) f = p[6];
        return f;
    }
    int32_t FirstAvail(int32_t a, int32_t b, int32_t c) const {
        return Avail(a) ? a : Avail(b) ? b : Avail(c) ? c : 0;
    }
    // Picks from a run of consecutive formation numbers starting at p[58]: with p[58] = 200 and
    // p[59] = 10, a draw of 4 gives 204. When p[58] is 0, p[91] stands in.
    int32_t LandingChoice() const {
        if (p[58] == 0) return p[91] > 0 ? p[91] : 0;
        const int32_t range = std::clamp<int32_t>(p[59], 0, 999);
        if (range < 1) return p[58];
        return Saturated(p[58] + R(range));
    }
    void Bridging() {
        int32_t g = p[89];
        if (P > 1500 && D(3) > 1 && p[90] > 0) g = p[90];
        // Leaves P as it was; the balance catches up at the next Buy or Refresh.
        BuyNoRefresh(g);
    }
    // Nation 17 joins this group only after year 100, that is after 2000, and the next group only
    // after 2003. Years count from 1900.
    bool InC(int32_t e) const { return kSetC.Has(e) || (e == 17 && y_ > 100); }
    bool InG(int32_t e) const { return kSetG.Has(e) || (e == 17 && y_ > 103); }

    void Prepare();
    void Opening();
    void Pass();
    void Step5();
    void Step6();
    void Step8();
    void Step10();
    void Step11();
    void Step12();
    void Step13();
    void Step13Cycle();
    void Step14();
    void Step16();
    void Step18();
    void Step21();
    void Step26();
    void Step28();

    const int16_t side_;
    const int16_t n_;
    // A private copy of the list, which Prepare alters for the mission, the terrain and the
    // preferences.
    PickList p;
    // P is the balance left to spend and k the number of finished passes. Steps test k for
    // remainders by 2 or 3 to run only in some passes.
    int32_t P = 0, k = 0, m_ = 0, e_ = 0, y_ = 0, thousands = 0;
    bool meeting = false, beachAssault = false, urban = false, tankHeavy = false, light = false;
    int32_t supportQuota = 4, mineLimit = 0, unitLimit = kUnitsPerSide;
    // Besides limiting repeats, these counts open later steps: bridging waits for armourCount to
    // pass 2, and several choices need a certain set38.
    int32_t lineCount = 0, airGated = 0, supportCount = 0, airCount = 0, armourCount = 0, heavyCount = 0;
    int32_t set38 = 0, set20 = 0, set35 = 0, set82 = 0, set91 = 0, set118 = 0, set128 = 0, set141 = 0,
            set144 = 0;
};

void Purchase::Prepare() {
    // The force headquarters: OOB formation 1, which leaves the nation's file loaded.
    PlanFormationPurchase(1, side_);
    BuyFormation(side_, 1);
    m_ = gScenario.mission[side_];
    e_ = gScenario.nation[1 - side_];
    y_ = gScenario.year;
    meeting = gScenario.mission[0] == gScenario.mission[1];
    beachAssault = gBeach == 1 && m_ == kMissionAssault;
    urban = gLargeTowns == 1;

    thousands = gAllowed / 1000;
    // An allowance of 5000 on a map with gMaxY 130 gives 100 + 50 + 10 + 10 = 170.
    mineLimit =
        100 + 10 * thousands + (gMaxY > 80 ? 10 : 0) + (gMaxY > 120 ? 10 : 0) + (gMaxY > 160 ? 10 : 0);
    // Reset after the headquarters purchase, so that the headquarters costs the side nothing.
    gSpent = 0;
    P = gAllowed;
    tankHeavy = gPref.PREF_AITKHVY == 1;
    const int32_t air = Air();
    // The stronger the side's air control, the fewer support purchases Step8 makes without relying
    // on its small extra chance.
    supportQuota = air <= 1 ? 4 : air == 2 ? 3 : air == 3 ? 2 : 1;
    bool builtIn = false;
    p = EffectivePickList(side_, n_, builtIn);
    if (builtIn) supportQuota = 1;
    if (gMaxY < 60 && mineLimit > 80 && R(99) > 50) mineLimit = 80;

    // This percentage gates the p[50] and p[52] choices in Step13Cycle. Defending with the default
    // 0 gives 10, and tank-heavy play raises that to 25. An assault sets it to 0, which also keeps
    // the tank-heavy bonus away. The ceiling is 70.
    int32_t& p54 = p.p[54];
    if (m_ == kMissionAdvance)
        p54 = meeting ? p54 / 2 : 0;
    else if (m_ == kMissionAssault)
        p54 = 0;
    else if (m_ == kMissionDefend)
        Raise(p54, 10);
    if (tankHeavy && p54 > 0) Raise(p54, 15);
    p54 = std::min<int32_t>(p54, 70);

    if (m_ == kMissionAssault && (gBeach || gWideRiver)) {
        unitLimit = gWideRiver ? 400 : 350;
        // The air-gated purchase of Step6 becomes likelier for a beach or river assault, but only
        // if the side has air control and the formation can be had at this date.
        if (Air() != 0 && p[27] > 0 && p[23] > 0 && Avail(p[23])) {
            if (gBeach) {
                Raise(p[26], 35);
                Raise(p[27], 2);
            } else {
                Raise(p[26], 15);
            }
        }
    }
    // A small allowance or a beach makes the force light, which steers several steps to other
    // entries. An 80 in p[75] is halved to 40 and then capped at 30, so Step16 picks its p[73]
    // group less often.
    light = gBeach == 1 || R(250) + 400 > int32_t(gAllowed);
    if (light && !tankHeavy) p[75] = std::min<int32_t>(p[75] / 2, 30);
}

void Purchase::Opening() {
    // O1: the first line formation, marked.
    Mark();
    if (Avail(p[9])) {
        int32_t f = p[9];
        // The other line options come into play only from 1500 points, and more rarely for
        // attacking missions than for the rest.
        if (P >= 1500 && (m_ <= kMissionAdvance ? R(99) > 80 : R(99) > 50)) f = LineChoice(f);
        Buy(f);
    }
    Unmark();
    // O2
    if (p[91] > 0 && P > 900 && Avail(p[91])) {
        Buy(p[91]);
        if (P > 6000 && m_ >= kMissionDelay) {
            BuyFormation(side_, int16_t(p[91]));
            Refresh();
        }
    }
    // O3
    if ((p[28] > 0 || p[29] > 0) && R(1400) + 600 < P) {
        Mark();
        int32_t f = 0;
        // Written in this order so that p[28] wins when both are available. Against kSetA nations
        // most draws then turn to p[9] while points are below 6000.
        if (p[29] > 0 && Avail(p[29])) f = p[29];
        if (p[28] > 0 && Avail(p[28])) f = p[28];
        if (kSetA.Has(e_) && R(99) > 10 && P < 6000) f = p[9];
        if (f > 0 && Avail(f)) Buy(f);
    }
    Unmark();
    // O4
    if (P > 10000 && R(99) > 45 && p[65] > 0 && p[65] <= 999) {
        const int32_t cost = PlanFormationPurchase(int16_t(p[65]), side_);
        // Planned first only to learn the cost; the purchase goes ahead if more than 8000 points
        // remain. From 10500, a cost of 2400 passes and 2600 does not.
        if (P - cost > 8000) {
            BuyFormation(side_, int16_t(p[65]));
            Refresh();
        }
    }
    // O5
    if ((m_ == kMissionAssault || (m_ == kMissionAdvance && !meeting) || kSetB.Has(e_)) && P > 4500) {
        int32_t f = p[38] > 0 && R(250) + 600 < P ? p[38] : 0;
        // On a beach assault the landing formation replaces p[38] whatever the earlier test gave.
        if (beachAssault) f = LandingChoice();
        if (f > 0) {
            Buy(f);
            ++set38;
        }
    }
}

// Runs before the first line purchase. Since Step6 raises lineCount from 0 whenever it runs, this
// happens in the first pass only.
void Purchase::Step5() {
    const bool small = R(200) + p[61] <= P && P > 1500;
    if (!small && P <= 3000) return;
    int32_t f = 0;
    if (p[60] > 0 && Avail(p[60])) {
        f = p[60];
        if (P >= p[63] && p[62] > 0 && Avail(p[62]) && R(99) < p[64]) f = p[62];
    }
    if (p[65] > 0 && Avail(p[65]) && R(p[66]) + p[66] + 1500 < P && R(99) > 70) {
        // A richer balance moves the choice from the p[60] group to the p[65] group, where p[67]
        // and then p[70] can still replace it.
        f = p[65];
        if (p[67] > 0 && Avail(p[67]) && P >= p[68] && R(99) > 50) f = p[67];
        if (p[70] > 0 && Avail(p[70]) && P >= p[71] && R(99) > 50) f = p[70];
    }
    if (beachAssault && f == p[60]) f = p[65];
    if (f > 0 && Avail(f)) Buy(f);
}

void Purchase::Step6() {
    // Until a first line round is done the step is certain to run; after that it needs a draw, or
    // a count already above p[1].
    if (!(lineCount == 0 || R(100) < 60 || lineCount > p[1])) return;
    for (;;) {
        // a
        int32_t f = 0;
        // The very first round skips this branch, so the force starts from the p[2] or p[9] line
        // and turns to the p[10] group later.
        if ((m_ <= kMissionAdvance || lineCount > 2) && P > 349 && lineCount != 0) {
            if (R(500) + 250 < P && !light) {
                if (Avail(p[17])) f = p[17];
                if (R(400) + p[10] < P) {
                    if (!(tankHeavy && R(99) <= 33)) {
                        if (Avail(p[10])) f = p[10];
                        if (P >= p[12] && R(100) < p[13] && p[11] > 0 && Avail(p[11])) f = p[11];
                        if (P >= p[15] && R(100) < p[16] && p[14] > 0 && Avail(p[14])) f = p[14];
                    }
                    if (f == 0) f = FirstAvail(p[10], p[11], p[14]);
                }
            } else if (P < 151) {
                f = Avail(p[9]) ? p[9] : 0;
            } else {
                f = LineChoice(0);
                if (f == 0) f = FirstAvail(p[2], p[3], p[6]);
            }
        } else if (P < 351 || !Avail(p[2])) {
            f = Avail(p[9]) ? p[9] : 0;
        } else {
            f = LineChoice(0);
        }
        // b
        Unmark();
        if (f < 1 || !Avail(f)) break;
        Buy(f);
        // c
        if (urban && D(3) == 1 && R(200) + 100 < P && lineCount < 3) {
            Mark();
            // This additional purchase in towns is not counted in lineCount, so it does not use up
            // a line round.
            if (Avail(p[2])) Buy(p[2]);
            Unmark();
        }
        ++lineCount; // d
        // e
        if (tankHeavy && R(500) + p[66] < P && D(3) > 1 && lineCount < 3 && !urban) {
            int32_t g = 0;
            if (p[60] > 0 && Avail(p[60])) g = p[60];
            if (P >= p[63] && p[62] > 0 && Avail(p[62]) && R(99) < p[64]) g = p[62];
            if (p[65] > 0 && Avail(p[65]) && R(250) + p[66] <= P) {
                g = p[65];
                if (p[67] > 0 && Avail(p[67]) && P >= p[68] && R(99) < 55) g = p[67];
                if (p[70] > 0 && Avail(p[70]) && P >= p[71] && R(99) < 20) g = p[70];
            }
            if (g > 0 && Avail(g)) Buy(g);
        }
        // f
        if (!(lineCount == 1 && ((P > 7000 && R(99) >= 71) || (P > 1000 && m_ >= kMissionDelay)))) break;
    }
    // g: the air-gated purchase
    if (Air() > 2 && airGated < p[27] && P >= p[25] && R(100) < p[26] && lineCount < 4 && p[23] > 0 &&
        Avail(p[23])) {
        for (int cycle = 0; cycle < 2; ++cycle) {
            int32_t f = p[23];
            // Multiplied in 64 bits because p[25] can be any 32-bit value. With the default 2500,
            // the better formation needs more than 7500 points.
            if (int64_t(P) > 3 * int64_t(p[25]) && p[24] > 0 && Avail(p[24])) f = p[24];
            if (m_ >= kMissionDelay && R(99) > 33) f = 0;
            if (f < 1) break;
            Buy(f);
            ++airGated;
            if (f != p[24]) {
                // The p[23] formation gets a line formation to go with it; p[24] comes alone.
                const int32_t g = P > 500 ? p[2] : p[9];
                if (g > 0) Buy(g);
            }
            if (!(cycle == 0 && m_ <= kMissionAdvance && (gWideRiver == 1 || gBeach == 1) && P > 3000 &&
                  R(99) >= 34))
                break;
        }
    }
    // h: the mission's extra
    int32_t f = 0;
    if (m_ == kMissionAssault && lineCount < 6 && P > 300) f = p[19];
    if (m_ == kMissionDefend && lineCount > 2 && P > 1000) f = p[18];
    if (m_ == kMissionDefend && P < 1000 && f == 0) f = p[9];
    if (f > 0 && Avail(f)) Buy(f);
    // Counts the step itself, even if nothing was bought, so lineCount moves on in every pass that
    // gets this far.
    ++lineCount;
}

void Purchase::Step8() {
    // Support is bought in even passes only. Once the quota is reached, a 15 percent style draw
    // can still let one more through.
    if (!((supportCount < supportQuota || R(100) < 15) && k % 2 == 0)) return;
    if ((Air() < 2 || supportCount < 2 || k == 0) && (!kSetA.Has(e_) || supportCount < 2)) {
        // Declared outside the loop because the follow-up after it buys the last choice again on a
        // beach assault.
        int32_t f = 0;
        for (int cycle = 0; cycle < 2; ++cycle) {
            Mark(); // a
            if (p[28] > 0 && R(300) + 200 < P) {
                f = p[28];
                if (P > 500 && p[29] > 0 && R(99) < 45) f = p[29];
            }
            // b
            if ((p[30] > 0 || p[32] > 0) && P > 500 && R(99) > 40) {
                if (p[30] > 0) {
                    f = p[30];
                    if (P > 2500 && p[31] > 0 && R(99) < 40 && armourCount > 2)
                        f = y_ < 81 || P > 3999 ? p[31] : p[30];
                    // In the first four passes this purchase comes on top of whatever step g buys.
                    if (k < 4 && P > 1500) Buy(f);
                }
                if (cycle == 0 && p[32] > 0 && P > 1500 && (R(99) < 50 || supportCount == 0)) {
                    f = p[32];
                    if (P > 5000 && p[33] > 0 && R(99) < 40 && armourCount > 2 && p[32] <= 999 &&
                        PlanFormationPurchase(int16_t(p[32]), side_) > P && R(99) > 66)
                        f = p[33];
                }
            }
            // c
            if (f == 0 && P > 350 && p[28] > 0) f = p[28];
            if (f == 0 && P > 250 && p[29] > 0) f = p[29];
            if (cycle == 1 && p[28] > 0) f = p[28];
            // d
            if (InC(e_) && R(99) > 20 && !((f == p[30] || f == p[31]) && supportCount < 2)) f = 0;
            // e
            if (f > 0 && f != p[28] && p[28] > 0 && e_ == 17 && y_ > 100) f = p[28];
            if (f < 1) break; // f: to the follow-up, still marked
            Buy(f);           // g
            ++supportCount;
            if (kSetD.Has(e_)) { // h
                // Against these nations one purchase is enough: the loop ends, and clearing f
                // keeps the beach follow-up from repeating it.
                f = 0;
                Unmark();
                break;
            }
            // i
            const bool again =
                cycle == 0 && ((R(5000) + 5000 < P && k < 6) ||
                               (P > R(5000) + 2500 && (e_ == 4 || e_ == 12 || e_ == 13) && supportCount < 3));
            if (!again) {
                Unmark();
                break;
            }
        }
        // The follow-up
        if (supportCount > 0 && R(1000) + 2000 < P && p[34] > 0 && R(99) > 75) {
            if (beachAssault) {
                if (f > 0) {
                    Buy(f);
                    ++supportCount;
                }
            } else {
                f = p[34];
                if (kSetE.Has(e_) && R(99) < 80) f = 0;
                if (f > 0) {
                    Buy(f);
                    ++supportCount;
                }
            }
        }
    }
    Unmark();
}

void Purchase::Step10() {
    if (!(R(350) < P && (k % 2 == 0 || armourCount == 0) && P >= p[122] &&
          (R(100) < p[123] || set118 < 2 || tankHeavy) && p[118] > 0 && set118 < p[127]))
        return;
    int32_t f = p[118];
    // A light force mostly goes straight to p[121]. Otherwise the three percentages are tried in
    // turn and the last hit stands: by default p[118] = 8 gives way to p[119] = 16 when the draw
    // is under 60.
    if (light && R(99) >= 41 && p[121] >= 1) {
        f = p[121];
    } else {
        if (p[119] > 0 && R(100) < p[124]) f = p[119];
        if (p[120] > 0 && R(100) < p[125]) f = p[120];
        if (p[121] > 0 && R(100) < p[126]) f = p[121];
    }
    if (f > 0) {
        Buy(f);
        ++set118;
    }
}

void Purchase::Step11() {
    // The bound grows with the allowance: 5000 points give thousands = 5 and a draw from R(8),
    // which the count so far must stay below.
    if (!(set35 < R(thousands + 3) && set35 < thousands + 4 && (k % 2 == 0 || light || tankHeavy))) return;
    Mark();
    int32_t f = p[35] > 0 ? p[35] : 0;
    if (p[36] > 0 && R(100) + 100 < P) f = p[36];
    // The year serves as a percentage: in 1985 a draw under 85 passes, and from 2000 on the chance
    // is full, so later battles lean to p[36].
    if (p[36] > 0 && R(100) < y_ && R(400) + 100 < P) f = p[36];
    if (p[88] >= 1 || (p[36] > 0 && R(200) + 400 < P)) {
        if (R(99) > 20) f = p[36];
        if (p[88] > 0 && P > 250 && D(3) == 1) f = p[88];
    }
    if (InG(e_)) {
        if ((f == p[88] || f == p[36]) && R(99) > 20) {
            f = 0;
            if (p[35] > 0 && R(99) > 40) f = p[35];
        }
        if (e_ == 22 || e_ == 72 || (e_ == 17 && y_ > 100)) f = 0;
    }
    if (f > 0) {
        Buy(f);
        ++set35;
    }
    Unmark();
}

void Purchase::Step12() {
    // Limited to the first two passes, and the balance has to beat a draw plus 500.
    if (!((p[28] > 0 || p[29] > 0) && R(1000) + 500 < P && k < 2)) return;
    Mark();
    int32_t f = p[29] > 0 ? p[29] : 0;
    if (p[28] > 0) f = p[28];
    if (kSetH.Has(e_)) {
        if (R(99) > 20 || e_ == 22 || e_ == 72) f = 0;
        if (e_ == 17 && y_ > 100 && R(500) + 2250 < P && p[17] > 0 && m_ <= kMissionAdvance) {
            // The substitute p[17] is bought unmarked, unlike the formations this step normally
            // buys.
            Unmark();
            f = p[17];
        }
    }
    if (f > 0) Buy(f);
    Unmark();
}

// Goes up a ladder of dearer options, whose fixed floors are 600, 1000, 1300 and 1800 points plus
// a draw. Each rung that passes overwrites the one before, so a rich side tends to end on the
// upper ones.
void Purchase::Step13Cycle() {
    int32_t f = 0;
    if (p[38] > 0 && R(250) + 600 < P) { // a
        f = p[38];
        if ((m_ == kMissionAssault || D(3) == 1) && P > p[40] && p[39] > 0 && R(99) < 40 && set38 > 2)
            f = p[39];
    }
    if (p[41] > 0 && R(500) + 1000 < P && R(99) < 40) { // b
        f = p[41];
        if ((m_ == kMissionAssault || D(4) == 1) && P > p[43] && p[42] > 0 && R(99) < 40) f = p[42];
    }
    if (p[44] > 0 && R(500) + 1300 < P && R(99) < 20 && m_ != kMissionAdvance && set38 > 3) { // c
        f = p[44];
        if ((m_ == kMissionAssault || D(4) == 1) && P > p[46] && p[45] > 0 && R(99) < 40) f = p[45];
    }
    if (p[47] > 0 && R(500) + 1800 < P && R(99) < 30 && set38 > 1) { // d
        f = p[47];
        if ((m_ == kMissionAssault || D(4) == 1) && P > p[49] && p[48] > 0 && R(99) < 40) f = p[48];
    }
    if (p[55] > 0 && P > p[56] && R(100) < p[57] && heavyCount < 4) f = p[55];       // e
    if ((p[50] > 0 || p[52] > 0) && p[54] > 0 && heavyCount < 3 && R(100) < p[54]) { // f
        if (p[50] > 0 && P > p[51]) f = p[50];
        if (p[52] > 0 && P > p[53]) f = p[52];
        if (f == p[52] && p[50] > 0 && P > p[51] && R(99) < 40) f = p[50];
    }
    // g
    if (tankHeavy && R(99) > 66 && f != p[50] && f != p[52] && f != p[55] && gWideRiver == 0 && gBeach == 0)
        f = 0;
    if (beachAssault) f = LandingChoice(); // h
    if (f > 0) {                           // i
        Buy(f);
        ++set38;
        if (f == p[55] || f == p[50] || f == p[52]) ++heavyCount;
    }
    // j: the attachment
    if (set38 >= 1 && set38 <= 3 && R(200) + 200 < P && (R(100) < p[111] || set38 == 1)) {
        int32_t g = p[109];
        if (p[110] > 0 && D(4) == 1) g = p[110];
        if (g > 0) Buy(g);
    }
}

void Purchase::Step13() {
    const bool gate =
        m_ == kMissionAssault || m_ == kMissionDefend || R(100) < p[37] || (set38 < 2 && R(500) + 1000 < P);
    if (!gate) return;
    if (!((!meeting && (!tankHeavy || m_ == kMissionAssault) && m_ != kMissionDelay && P > 749) ||
          set38 < 3 || R(99) < 51))
        return;
    // An assault gets a second cycle while set38 is at most 3. A further one has to be won again
    // each time, with over 3500 points, a good draw and k below 2, so a cycle that buys nothing
    // cannot loop forever.
    bool repeatAvailable = true, repeated = false;
    for (;;) {
        Step13Cycle();
        // k
        if (m_ == kMissionAssault && P > 1600 && set38 <= 3 && repeatAvailable) {
            repeatAvailable = false;
            repeated = true;
            if (P > 3500 && R(99) > 66 && k < 2) repeatAvailable = true;
            continue;
        }
        break;
    }
    // l
    if (m_ == kMissionAdvance && P > 2600 && !repeated && k == 0 &&
        !(gScenario.mission[0] == kMissionAdvance && gScenario.mission[1] == kMissionAdvance))
        Step13Cycle();
}

void Purchase::Step14() {
    for (int cycle = 0; cycle < 2; ++cycle) {
        if (!(Air() != 0 && R(500) + 750 < P)) break;
        int32_t f = 0;
        if (cycle == 0 && airCount == 0 && p[114] > 0 && R(99) < 33 && R(3000) + 1750 < P && Air() > 3) { // a
            f = p[114];
            if (kSetI.Has(e_)) {
                f = p[112];
                if (p[113] > 0 && R(99) > 25) f = p[113];
            }
        } else if (p[112] < 1 || R(1000) + 2000 >= P) { // b
            if (p[113] > 0 && R(1000) + 1750 < P) f = p[113];
        } else { // c
            f = p[112];
            if (R(100) < p[115] && airCount > 0 && p[113] > 0)
                f = p[113];
            else if (airCount % 3 == 0 && p[113] > 0 && R(99) > 20 && airCount > 0 && y_ > 65)
                f = p[113];
            if (f != p[113] && p[113] > 0 && y_ > 70 && gScenario.visibility <= R(10) + 10 && R(99) > 40)
                f = p[113];
            if (f != p[113] && p[113] > 0 && y_ > 70 && urban && (R(100) < p[115] || R(99) > 80)) f = p[113];
            if (kSetJ.Has(e_)) {
                if (p[113] > 0 && y_ > 67 && R(99) > 66) f = p[113];
                if (e_ == 17 && y_ > 100 && R(99) > 40) f = p[113];
            }
        }
        if (f > 0) { // d
            Buy(f);
            // An air purchase counts as three support purchases, so even one can use up most of
            // the quota Step8 works with. The package below adds 12 for its four.
            supportCount += 3;
            ++airCount;
        }
        // e: the air package
        if (cycle == 0 && Air() > 4 && R(2500) + 6000 <= P && gScenario.visibility > 39 && R(99) < 26) {
            f = p[112];
            if (p[114] >= 1) {
                f = p[114];
                if (kSetI.Has(e_)) {
                    f = p[112];
                    if (p[113] > 0 && R(99) > 25) f = p[113];
                }
            }
            Buy(f);
            for (int i = 0; i < 3; ++i)
                Buy(p[112]);
            supportCount += 12;
            airCount += 4;
            return;
        }
        // f
        if (!(Air() != 0 && ((P > 1500 && R(99) >= 34) || P > 2500))) break;
    }
}

void Purchase::Step16() {
    if (!(R(200) + p[61] <= P)) return;
    bool repeated = false;
    for (;;) {
        // The balance must reach p[66], unless it is above 6000, where that floor no longer
        // matters.
        if (p[65] < 1 || (P < p[66] && P <= 6000)) return; // a
        int32_t f = p[65];                                 // b
        if (p[67] > 0 && P >= p[68] && R(99) < p[69]) f = p[67];
        if (p[70] > 0 && P >= p[71] && R(99) < p[72]) f = p[70];
        if (p[73] > 0 && P >= p[74] && R(100) < p[75] && P > 2500) { // c
            // In towns the p[73] group needs a low draw and more than twice its floor: with the
            // default p[74] = 850, over 1700 points.
            const bool heavy = !urban || (R(99) <= 20 && int64_t(P) > 2 * int64_t(p[74]));
            if (heavy) {
                f = p[73];
                if (p[76] > 0 && P >= p[77] && R(99) < p[78]) f = p[76];
                if (p[79] > 0 && P >= p[80] && R(99) < p[81]) f = p[79];
            }
        }
        if (f < 1) return; // d
        Buy(f);
        ++armourCount;
        if (gWideRiver == 1 && m_ <= kMissionAdvance && !IsRiverFrozen()) Bridging(); // e
        if (tankHeavy && P > p[66] && D(3) > 1 && !repeated) {                        // f
            repeated = true;
            continue;
        }
        // g
        if (p[65] < 1 || (int64_t(P) < 2 * int64_t(p[66]) + 1250 && P <= 3750) || armourCount > 3 ||
            armourCount < 2 || R(99) < 34 || repeated)
            return;
        repeated = true;
    }
}

void Purchase::Step18() {
    if (!(set82 < R(6) + thousands + 1 && (k % 3 == 0 || (tankHeavy && set82 < 2 && R(99) > 66)) &&
          R(750) < P))
        return;
    int32_t f = 0;
    for (int cycle = 0; cycle < 2; ++cycle) {
        if (m_ >= kMissionDelay) Mark();                                  // a
        // A light force, low points or a town push the choice to the p[36] and p[88] entries in
        // the other branch.
        if ((!light || D(3) < 2) && P > 1499 && (!urban || R(99) < 26)) { // b
            f = p[82];
            if (p[83] > 0 && R(99) < p[84]) f = p[83];
            if (set82 < 2 && P >= p[86] && p[85] > 0 && R(99) < p[87] && m_ >= kMissionDelay && !urban)
                f = p[85];
        } else {
            f = p[36];
            if (D(3) > 2 && P > 200 && p[88] > 0) f = p[88];
        }
        if (f == 0 && p[35] > 0 && P > 250 && R(99) > 50) f = p[35]; // c
        if (f > 0) {                                                 // d
            Buy(f);
            ++set82;
        }
        if (!(cycle == 0 && tankHeavy && P > R(2000) + 1000 && D(3) == 1)) break; // e
    }
    Unmark();
}

void Purchase::Step21() {
    // The count is compared with a fresh draw, so the more has been bought, the less often the
    // step opens.
    if (!(set91 < R(12) && (m_ >= kMissionAdvance || R(100) > 50) && k % 3 == 0 && P > 75)) return;
    int32_t f = p[91];
    // The costlier entries wait until two set-91 purchases are made and at least 500 points are
    // left; before that the step stays with p[91] and its near alternatives.
    if (!light && P >= 500 && R(99) <= 50 && set91 >= 2) {
        if (p[101] >= 1 && P >= p[102] && R(99) >= 61) {
            f = p[101];
            if (p[103] > 0 && R(100) < p[104]) f = p[103];
        } else if (p[95] < 1 || P < 501) {
            if (p[99] > 0 && P > 400 && D(3) == 1) {
                f = p[99];
                if (P > 1500 && p[100] > 0 && D(3) == 1 && set38 < 4) f = p[100];
            }
        } else {
            f = p[95];
            if (p[97] > 0 && D(3) == 1) f = p[97];
        }
    } else {
        if (P > 200 && D(2) == 1 && p[93] > 0) f = p[93];
        if (P > 600 && R(99) > 75 && p[99] > 0) f = p[99];
        if (P > 800 && D(4) == 1 && set91 < 3) {
            if (p[92] > 0 && R(99) > 40) f = p[92];
            if (p[94] > 0 && R(99) > 60) f = p[94];
            if (p[100] > 0 && R(99) > 70) f = p[100];
        }
    }
    if (tankHeavy && R(99) > 66 && gWideRiver == 0 && gBeach == 0) f = 0;
    if (f > 0) {
        Buy(f);
        ++set91;
    }
}

void Purchase::Step26() {
    // Only for attacking missions on open ground, and no more than p[140] times, which is 2 by
    // default.
    if (!(m_ <= kMissionAdvance && gBeach == 0 && gWideRiver == 0 && set128 < p[140] && k % 2 == 0)) return;
    int32_t f = 0;
    if (!light) {
        if (P >= p[130]) {
            f = p[128];
            if (R(99) > 66 && p[129] > 0) f = p[129];
        }
        if (P >= p[133] && set128 < 2 && p[131] > 0) {
            f = p[131];
            if (R(99) < 66) f = p[132];
            if (p[136] > 0 && P >= p[137] && p[138] < Air() && R(99) > 50 && p[139] <= Air()) f = p[136];
        }
    } else {
        Mark();
        f = p[134];
        if (P > 500 && p[135] > 0 && R(99) > 60) {
            // The p[134] choice is bought marked, but p[135] is not, so the mark has to go before
            // Buy runs.
            Unmark();
            f = p[135];
        }
    }
    if (f > 0) {
        Buy(f);
        ++set128;
    }
    Unmark();
}

void Purchase::Step28() {
    // Spends the remainder once points are low. Later tests overwrite earlier ones, so with 100
    // points and high draws the default p[143] = 42 ends as p[9] = 39.
    if (!(P <= R(250) + 200)) return;
    int32_t f = p[143];
    if (p[134] > 0 && R(99) > 50) f = p[134];
    if (p[35] > 0 && (R(99) > 66 || tankHeavy) && P > 10) f = p[35];
    if (P > 40 && R(99) > 25) f = p[9];
    if (f > 0) Buy(f);
}

void Purchase::Pass() {
    // 1: mines
    if (P > 60 && m_ == kMissionDefend && gMineBuy < mineLimit && R(99) < 50) {
        // Up to 60 the mines are added at once, above that only on a second draw. Steps of 40 take
        // the count from 0 to 40 to 80, so two additions pass easily.
        if (gMineBuy <= 60)
            AddMines();
        else if (R(99) < 30)
            AddMines();
    }
    // 2: the assault formation; the mark stays set after it
    if (P > 150 && m_ == kMissionAssault && (R(99) > 33 || lineCount < 2) && p[19] > 0) {
        Unmark();
        Buy(p[19]);
        // In the first pass Step5 therefore buys with the mark set; Step6 clears it before its own
        // first purchase.
        Mark();
    }
    // 3: the defence line
    if (m_ == kMissionDefend) {
        if (gWideRiver == 1 || (gBeach == 1 && gMaxY > 55 && gMineBuy <= 100 && P >= 2500 && R(99) < 60))
            AddMines();
        if (gMineBuy < 80 && P > 50) AddMines();
        Mark();
        const int32_t f = P <= 250 ? (Avail(p[9]) ? p[9] : 0) : LineChoice(0);
        if (f > 0 && Avail(f)) Buy(f);
        Unmark();
        // 4: more mines
        if (gMineBuy < mineLimit && P > 999 && gMaxY > 79 && R(99) < 70) AddMines();
        if (gMineBuy < mineLimit && P > 999 && gMaxY > 119 && R(99) < 70) AddMines();
        if (gMineBuy < mineLimit && P > 4999 && gMaxY > 98 && R(99) < 50) AddMines();
        if (gMineBuy < mineLimit && P > 9999 && gMaxY > 79 && R(99) < 50) AddMines();
    }
    if (lineCount == 0) Step5();
    Step6();
    // 7: Delay and Defend extra
    if (m_ >= kMissionDelay && set141 < lineCount / 2 && P > 300 && R(99) > 33) {
        int32_t f = p[141];
        if (p[142] > 0 && P > 750 && R(99) > 66) f = p[142];
        if (f > 0) {
            Buy(f);
            ++set141;
        }
    }
    Step8();
    // 9: second support
    if (p[30] > 0 && P > 2000 && Air() < 2 && k < 2) {
        int32_t f = p[30];
        if (kSetE.Has(n_)) f = p[29];
        if (kSetD.Has(e_)) f = p[9];
        if (f > 0) {
            Buy(f);
            ++supportCount;
        }
    }
    Step10();
    Step11();
    Step12();
    Step13();
    Step14();
    // 15: the extra line
    if ((P > 100 && lineCount < 3 && ((R(99) > 20 && P < 2000) || urban)) || kSetK.Has(e_)) {
        Mark();
        int32_t f = p[9];
        if (P > 500 && (R(99) > 50 || urban)) f = p[2];
        if (tankHeavy) f = p[9];
        Buy(f);
        Unmark();
    }
    Step16();
    // 17: beach extra
    if (beachAssault && P > 2500 && k % 2 == 0 && set144 < 4) {
        int32_t f = p[144];
        if (p[145] > 0 && R(99) > 50) f = p[145];
        if (f > 0) {
            Buy(f);
            ++set144;
        }
    }
    Step18();
    // 19: bridging
    if (gWideRiver == 1 && m_ <= kMissionAdvance && armourCount > 2 && P > 300 && !light && !IsRiverFrozen())
        Bridging();
    // 20: the assault set
    if (m_ == kMissionAssault && (!light || gBeach == 1) && set20 < p[22] && R(250) + 750 < P) {
        int32_t f = p[20] > 0 ? p[20] : 0;
        if (p[21] > 0 && R(99) < 50) f = p[21];
        if (f > 0) {
            Buy(f);
            ++set20;
        }
        if (p[146] > 0 && R(99) < 20 && k % 2 == 0 && P > 1000) Buy(p[146]);
    }
    Step21();
    // 22: the set-91 fallback
    if (set91 < 1 && P > 250 && p[91] > 0) {
        Buy(p[91]);
        ++set91;
    }
    // 23: low points
    if (P < 500) {
        Mark();
        Buy(p[9]);
        Unmark();
    }
    // 24
    if (R(99) < 15 && (m_ > kMissionDelay || R(99) > 70) && (light || P < 126) && k % 3 == 0) {
        int32_t f = p[116];
        if (p[117] > 0 && D(2) == 1) f = p[117];
        if (tankHeavy && R(99) > 40) f = 0;
        if (f > 0) Buy(f);
    }
    // 25: own-nation extra
    if (kSetL.Has(n_) && gBeach == 0 && set38 < 6 &&
        (m_ == kMissionAssault || (m_ == kMissionAdvance && !meeting)) && P > 4500) {
        if (p[38] > 0 && R(250) + 600 < P) {
            Buy(p[38]);
            ++set38;
        }
    }
    Step26();
    // 27: bridging again
    if (gWideRiver == 1 && m_ <= kMissionAdvance && !IsRiverFrozen() && R(100) + 300 < P) Bridging();
    Step28();
}

void Purchase::Run() {
    Prepare();
    Opening();
    for (;;) {
        Pass();
        // Charges one point for each pass, so the balance falls and the loop ends even when no
        // formation can be bought. The cap keeps the sum inside 16 bits.
        gSpent = uint16_t(std::min<int32_t>(int32_t(gSpent) + 1, kMaxBudget));
        Refresh();
        ++k;
        // Checked after a whole pass, so the unit limit can be exceeded by what that pass bought.
        if (P < 1 || CountUnits(side_) >= unitLimit || gUnitCount > 999 || k > 599) break;
    }
    Unmark();
}

} // namespace

PickList EffectivePickList(int16_t side, int16_t nation, bool& builtIn) {
    const int16_t enemy = gScenario.nation[side == 0 ? 1 : 0];
    PickList p = ReadPickList(nation, LookUpPickListId(nation, enemy));
    // Holds only for side 1 when both nations are 40, from February to October 2011. The caller
    // also learns of it through builtIn and lowers the support quota to 1.
    builtIn = enemy == 40 && nation == 40 && side == 1 && IsDateInRange(2, 111, 10, 111);
    if (builtIn) {
        p = BuiltInPickList();
    } else if (nation == 40 && IsDateInRange(11, 111, 3, 113)) {
        // Replaces p[10] to p[16], which Step6 reads as three formations with floors and chances.
        // With 1800 points and draws of 60 and 30, formation 36 misses its 50 percent, 40 passes
        // its 40 percent, and 40 is chosen if available.
        const int32_t values[7] = {520, 36, 1250, 50, 40, 1750, 40};
        for (int i = 0; i < 7; ++i)
            p[10 + i] = values[i];
    }
    return p;
}

bool IsFormationAvailable(int16_t formation, int16_t side) {
    if (formation < 0 || formation > 999) return false;
    const uint8_t* image = LoadOobFile(SideNation(side));
    // Without the nation's file no formation counts as available, so the steps that ask first buy
    // nothing.
    if (!image) return false;
    const OobFormationEntry f = GetOobFormation(image, formation);
    return IsDateInRange(f.fromMonth, f.fromYear, f.toMonth, f.toYear);
}

void BuyForceFromPickLists(int16_t side, int16_t nation) {
    // The side indexes two-entry arrays and 1 - side names the enemy, so any other value is turned
    // away here.
    if (side < 0 || side > 1) return;
    Purchase(side, nation).Run();
}
