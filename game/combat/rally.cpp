/*
 * Gives up to three leaders in turn a percentage roll to lower a unit's suppression. RallyUnit
 * builds the list of candidates, drops those who are absent, too far off, retreating or out of
 * points, and stops at the first success. The points spent stay in each leader's rallyStrain, so
 * one call lowers the chances of the next.
 */
#include "game/combat/rally.h"

#include "game/combat/battlebar.h"
#include "game/combat/messages.h"
#include "game/combat/unitstate.h"
#include "game/common/battlestate.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/forces/formations.h"
#include "game/forces/morale.h"
#include "game/forces/unitrules.h"
#include "game/shell/arith.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"

namespace {

constexpr uint8_t kRetreatToEdgeMark = 223;

// A percentage applied to the leader's remaining points; any side other than 1 uses PREF_ROUT0.
int32_t RoutPreference(uint16_t side) {
    return side == 1 ? gPref.PREF_ROUT1 : gPref.PREF_ROUT0;
}

// The leader slot of a unit, or -1 when the unit or its leader slot lies outside the tables.
int16_t LeaderOf(int32_t unit) {
    if (!IsTableUnit(unit)) return -1;
    const uint16_t l = gUnit[unit].leader;
    return l < kLeaderSlots ? int16_t(l) : int16_t(-1);
}

} // namespace

uint8_t RallyUnit(int16_t unit, int16_t announce) {
    if (!IsUnitInUse(unit) || gUnit[unit].status > kStatusRouted) return 0;
    UnitRecord& u = gUnit[unit];
    if (announce == 1 && u.suppression < 2) {
        BarText(8, 4, "May Not Rally if Suppression is Less than %d", 2);
        RefreshScreen();
        MessagePause();
        EndBarText();
        return 0;
    }
    const uint16_t side = gLoc[unit].owner;
    const bool formation = u.formation < kFormationSlots;
    const FormationRecord* f = formation ? &gForm[u.formation] : nullptr;
    struct Attempt {
        int16_t leader;
        int32_t near; // the unit the leader must stand by
    };
    // A missing formation, unit or leader gives -1, which the loop skips.
    const Attempt attempts[3] = {
        {f ? LeaderOf(f->commandUnit) : int16_t(-1), f ? int32_t(f->hqUnit) : -1},
        {f ? LeaderOf(f->parentHq) : int16_t(-1), f ? int32_t(f->parentHq) : -1},
        {LeaderOf(unit), unit},
    };
    uint8_t result = 0;
    for (int a = 0; a < 3; ++a) {
        const int16_t L = attempts[a].leader;
        const int32_t H = attempts[a].near;
        if (L < 0 || H < 0 || H >= gUnitCount) continue;
        // A leader elsewhere must be within 5 hexes and his unit not retreating; the unit's own
        // leader is exempt from both tests.
        if (H != unit && UnitDistance(int16_t(H), unit) >= 6) continue;
        if (H != unit && gUnit[H].status >= kStatusRetreating) continue;
        if (a == 0 && u.hqLink != 2) continue;
        LeaderRecord& l = gLeader[L];
        int32_t p = (int32_t(l.rally) - l.rallyStrain) * RoutPreference(side) / 100;
        // A leader without points is passed over before any draw. The floor of 1 below therefore
        // helps only those who still had points.
        if (p <= 0) continue;
        // Rating 60, damage 5, men 5, Routed, preference 100: 60 - 15 = 45, halved to 22, times
        // 0.7 gives 15.
        p -= 3 * u.damage;
        if (u.status == kStatusRouted)
            p /= 2;
        else if (u.status == kStatusRetreating)
            p = MulFactor(p, 0.8);
        if (u.damage >= u.men) p = MulFactor(p, 0.7);
        if (p < 1) p = 1;
        int c;
        if (RandomBelow(100) < p) {
            c = 3;
            l.rallyStrain = uint8_t(l.rallyStrain + 2);
            // Takes off half rounded up: 5 loses 3 and keeps 2.
            AddSuppression(unit, int16_t(-((u.suppression + 1) / 2)));
        } else {
            c = 1;
            // Strain equal to the rating leaves p at 0, which bars him from further attempts.
            l.rallyStrain = uint8_t(l.rally);
        }
        if (side != gCompSide && announce == 1) {
            BarText(18, 4, "%s %.15s", RankTitle(l.nation, l.rank), l.name);
            BarPrint(18, 14, "%s", c == 1 ? "Rally Attempt Fails " : "reduces suppression");
            if (c == 3) result = 1;
            RefreshScreen();
            if (gCompSide != 3) MessagePause();
            EndBarText();
        }
        if (c == 3) break;
    }
    // Runs after the attempts whether or not one succeeded; a unit still retreating or worse keeps
    // its mark.
    if (u.status < kStatusRetreating && u.retreatMark == kRetreatToEdgeMark) u.retreatMark = 0;
    return result;
}
