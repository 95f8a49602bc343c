/*
 * Turns shots, hits and kills into points in gUnitExp and gLeadExp. Shot and hit awards are fixed
 * amounts picked by the unit's experience, while a kill's is scaled by the victim's cost and drawn
 * at random; each passes a share to leaders through AwardLeaderExperience. Indices outside the
 * tables are skipped silently, and the tests pin the order of the random draws.
 */
#include "game/combat/experience.h"

#include <algorithm>

#include "game/common/records.h"
#include "game/forces/morale.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/shell/random.h"

namespace {

constexpr uint16_t kMaxKills = 50000;

bool IsCounted(int16_t unit) {
    return unit >= 0 && unit < gUnitCount && unit < kUnitSlots;
}

// The leader slot of a unit as a signed index; a slot outside the table gives -1.
int16_t LeaderSlot(uint16_t leader) {
    return leader < kLeaderSlots ? int16_t(leader) : int16_t(-1);
}

// The unit whose leader commands the unit's formation, or -1.
int16_t FormationCommander(const UnitRecord& u) {
    if (u.formation >= kFormationSlots) return -1;
    const uint16_t c = gForm[u.formation].commandUnit;
    return c < kUnitSlots ? int16_t(c) : int16_t(-1);
}

// Arm by class category: 0 infantry, 1 artillery (guns and mortars), 2 armour (AFVs and carriers).
int Arm(const UnitRecord& u) {
    const int category = classCategory[u.unitClass];
    if (category == kCategoryGun) return 1;
    if (category == kCategoryAfv || category == kCategoryCarrier) return 2;
    return 0;
}

// The limits are exclusive: for a hit, experience 74 earns 5, 75 earns 2 and 100 earns 1. The
// unit's sum wraps, so 65535 + 2 gives 1.
void Award(int16_t unit, uint16_t below75, uint16_t below100, uint16_t veteran) {
    if (!IsCounted(unit)) return;
    const UnitRecord& u = gUnit[unit];
    const uint16_t a = u.experience < 75 ? below75 : (u.experience < 100 ? below100 : veteran);
    gUnitExp[unit] = uint16_t(gUnitExp[unit] + a);
    AwardLeaderExperience(LeaderSlot(u.leader), uint8_t(a), unit);
}

} // namespace

void AwardShotExperience(int16_t unit) {
    Award(unit, 2, 1, 0);
}

void AwardHitExperience(int16_t unit) {
    Award(unit, 5, 2, 1);
}

void AwardKillExperience(int16_t firer, int16_t victim) {
    if (!IsCounted(firer) || !IsCounted(victim)) return;
    const UnitRecord& f = gUnit[firer];
    const UnitTypeRecord* type = UnitTypeOf(victim);
    const int16_t cost = type ? int16_t(std::min<int>(type->cost, 10)) : 0;
    const int16_t v = cost;
    const int16_t e = f.experience;
    const int16_t m = e <= 70 ? 20 : (e <= 89 ? 10 : (e <= 124 ? 6 : 3));
    // Cost 3 and experience 80 give 3 x 10 = 30: the firer's leader draws from 60, the unit twice
    // from 30, for 58 at most, and the commander from 15.
    const int16_t a = int16_t(v * m);
    // The leader's share is taken whole and held to a byte, not wrapped: a = 200 gives 255.
    AwardLeaderExperience(LeaderSlot(f.leader), uint8_t(std::min<int16_t>(int16_t(2 * a), 255)), firer);
    const int16_t first = RandomBelow(a);
    const int16_t second = RandomBelow(a);
    gUnitExp[firer] = uint16_t(gUnitExp[firer] + first + second);
    AwardLeaderExperience(FormationCommander(f), uint8_t(a / 2), firer);
    const int16_t leader = LeaderSlot(f.leader);
    if (leader >= 0 && gLeader[leader].kills < kMaxKills) ++gLeader[leader].kills;
    if (f.suppression > 0) AddSuppression(firer, -1);
}

void AwardLeaderExperience(int16_t leader, uint8_t amount, int16_t unit) {
    if (!IsCounted(leader) || unit < 0 || unit >= kUnitSlots) return;
    const int k = Arm(gUnit[unit]);
    uint16_t* points = gLeadExp[leader];
    points[0] = uint16_t(points[0] + RandomBelow(amount)); // rally
    for (int j = 0; j < 3; ++j) {
        // RandomBelow stops at amount - 1, so an amount of 1 yields nothing. Each arm has its own
        // draw, and halving rounds down: a draw of 1 gives another arm 0.
        const int16_t draw = RandomBelow(amount);
        points[1 + j] = uint16_t(points[1 + j] + (j == k ? draw : draw / 2));
    }
}
