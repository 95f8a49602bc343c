#include "game/campaign/coreupdate.h"

#include <algorithm>
#include <cstring>

#include "game/combat/messages.h"
#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/formations.h"
#include "game/forces/morale.h"
#include "game/forces/typetables.h"
#include "game/map/mapdraw.h"
#include "game/setup/battleend.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/unitinfo/armourpanel.h"

namespace {

constexpr int kMapPane = 0;
constexpr int32_t kTopExperience = 140;
// The leader ratings are signed bytes elsewhere in the game: raising one past 127 would turn a
// great leader into a hopeless one, so the ratings stop at the byte's top, below the 140 of
// experience.
constexpr int32_t kTopRating = 127;

bool SpecialBattleFought() {
    return gSpecialBattle == 1 || gSpecialBattle == 2;
}

// The pools are unsigned 16 bits: points beyond the top are not wrapped into a few.
void AddToPool(uint16_t& pool, int32_t points) {
    pool = uint16_t(std::min<int32_t>(int32_t(pool) + points, 0xFFFF));
}
// Two draws below the bound, in order, into the pool.
void AddTwoDraws(uint16_t& pool, int16_t bound) {
    const int16_t a = RandomBelow(bound);
    const int16_t b = RandomBelow(bound);
    AddToPool(pool, int32_t(a) + b);
}

// A damage value beyond the draw's 16-bit bound draws up to that bound.
int16_t DamageBound(uint16_t damage) {
    return int16_t(std::min<int32_t>(int32_t(damage) + 1, INT16_MAX));
}

void RollMorale(UnitRecord& u, int16_t result) {
    int32_t m = RandomBelow(5) + result;
    if (u.damage > u.men) m -= RandomBelow(DamageBound(u.damage));
    if (u.men == 0) m -= RandomBelow(DamageBound(u.damage));
    if (u.morale >= 80 && m > 2) m = 2;
    m += u.morale;
    const int32_t floor = u.experience * 7 / 10;
    const int32_t ceiling = u.experience + 20;
    if (m < floor) m = floor;
    if (m > ceiling) m = ceiling;
    u.morale = uint8_t(std::clamp<int32_t>(m, 25, 95));
}

void GainExperience(int16_t unit) {
    UnitRecord& u = gUnit[unit];
    uint16_t& pool = gUnitExp[unit];
    AddTwoDraws(pool, 100);
    if (SpecialBattleFought()) AddTwoDraws(pool, 150);
    // The price doubles from 90 on, but only for a unit that starts the battle's raises there.
    const int32_t factor = u.experience >= 90 ? 2 : 1;
    int32_t raises = 0;
    while (u.experience < kTopExperience) {
        const int32_t price = u.experience * factor;
        if (price > pool) break;
        pool = uint16_t(pool - price);
        ++u.experience;
        ++raises;
        const bool capped = raises >= 16 - u.experience / 10;
        if (capped) pool = 0;
        if (u.experience == 50 || u.experience == 80 || u.experience == 100) ShowExperienceGain(unit);
        if (capped) break;
    }
}

void Reprice(int16_t unit) {
    UnitRecord& u = gUnit[unit];
    const uint16_t type = u.unitType;
    if (RegisterUnitType(unit, -1, -1) < 0) {
        // No room for the type in the table: the unit keeps its type and its price.
        u.unitType = type;
        return;
    }
    if (const UnitTypeRecord* t = UnitTypeOf(unit))
        u.cost =
            uint16_t(std::clamp<int32_t>(AdjustCostForQuality(u.morale, u.experience, t->cost), 0, 0xFFFF));
}

void RaiseRating(int8_t& rating, uint16_t& pool) {
    int32_t r = uint8_t(rating);
    while (r <= pool && r < kTopRating) {
        pool = uint16_t(pool - r);
        ++r;
    }
    rating = int8_t(r);
}

void GrowLeader(LeaderRecord& l, uint16_t (&pools)[4], int16_t result) {
    const bool special = SpecialBattleFought();
    AddTwoDraws(pools[0], 100);
    if (special) AddTwoDraws(pools[0], 150);
    RaiseRating(l.rally, pools[0]);
    for (int k = 0; k < 3; ++k) {
        AddTwoDraws(pools[1 + k], 100);
        if (special) AddTwoDraws(pools[1 + k], 100);
        RaiseRating(l.command[k], pools[1 + k]);
    }
    int32_t p = result == 0 ? RandomBelow(10) - 6 : RandomBelow(10) * result;
    p += l.campaignState;
    if (RandomBelow(400) < l.kills) p += 5;
    l.campaignState = uint8_t(std::clamp<int32_t>(p, 0, 110));
}

// The commanders' ranks. The rules are odd but they are the campaign's: the force commander below
// rank 5 and any other commander below rank 3 jump to rank 6 without a word, a commander at 3 is
// promoted to 4, and only then do promotion points count.
void RankCommanders(int16_t side) {
    std::memset(gFormCon, 0, sizeof gFormCon);
    const int16_t first = NextFormationOfSide(-1, side);
    const bool special = SpecialBattleFought();
    for (int16_t f = 0; f < kFormationSlots; ++f) {
        const FormationRecord& form = gForm[f];
        if (form.inUse != 1 || form.side != uint16_t(side)) continue;
        // A formation with no commanding unit, or one whose unit has no leader, has nobody to rank.
        const uint16_t commander = form.commandUnit;
        if (!IsUnitInUse(commander)) continue;
        const uint16_t leader = gUnit[commander].leader;
        if (leader >= kLeaderSlots || gLeader[leader].inUse == 0) continue;
        LeaderRecord& l = gLeader[leader];
        const uint8_t rank = l.rank;
        const bool isFirst = f == first;
        int16_t kind = 0;
        if (isFirst && rank < 5) {
            l.rank = 6;
            kind = kLeaderReplaced;
        } else if (isFirst && rank == 5) {
            l.rank = 6;
            kind = kLeaderPromoted;
        } else if (rank < 3) {
            l.rank = 6;
            kind = kLeaderReplaced;
        } else if (rank == 3) {
            l.rank = 4;
            kind = kLeaderPromoted;
        } else if (l.campaignState >= 100 && rank < 10) {
            const int16_t a = RandomBelow(100);
            const int16_t b = RandomBelow(100);
            if (a + b > rank * 25 || (isFirst && special)) {
                l.campaignState = uint8_t(l.campaignState - 100);
                l.rank = uint8_t(rank + 1);
                kind = kLeaderPromoted;
            } else {
                l.campaignState = uint8_t(l.campaignState / 2);
            }
        } else if (rank > 10) {
            l.rank = 10;
        }
        if (kind != 0) ShowLeaderChange(int16_t(leader), f, kFormationCommander, kind);
    }
}

void CountResult(int16_t result) {
    ScenarioRecord& s = gScenario;
    switch (result) {
    case 2:
        ++s.decisiveVictories[0];
        break;
    case 1:
        ++s.marginalVictories[0];
        break;
    case 0:
        ++s.draws[0];
        break;
    case -1:
        ++s.marginalDefeats[0];
        break;
    case -2:
        ++s.decisiveDefeats[0];
        break;
    default:
        break;
    }
}

void UpdateSide(int16_t side, bool tally) {
    const int16_t result = gScenario.lastResult[side == 1 ? 1 : 0];
    ApplyScreenSize();
    ResetUnitFireSettings();
    MenuClose(&gScreenMenu);
    if (tally) CountResult(result);
    for (int16_t i = 0; i < kUnitSlots; ++i) {
        UnitRecord& u = gUnit[i];
        if (u.inUse != 1 || u.side != side || u.campaignCore != 1) continue;
        RollMorale(u, result);
        if (u.status < kStatusAbandoned) GainExperience(i);
        Reprice(i);
    }
    for (int16_t l = 0; l < kLeaderSlots; ++l) {
        LeaderRecord& leader = gLeader[l];
        if (leader.inUse == 0) continue;
        // On a PBEM side's machine only that side's leaders grow.
        if (!tally && (gUnit[l].inUse != 1 || gUnit[l].side != side)) continue;
        GrowLeader(leader, gLeadExp[l], result);
    }
    RankCommanders(side);
    DrawTiledBackground(0);
}

const char* ExperienceClass(int e, int16_t& badge) {
    if (e < 50) {
        badge = 6;
        return "and is a green unit\n";
    }
    if (e < 80) {
        badge = 7;
        return "and is an average unit\n";
    }
    if (e < 100) {
        badge = 8;
        return "and is veteran unit\n";
    }
    badge = 9;
    return "and is an elite unit\n";
}

} // namespace

void UpdateCoreAfterBattle() {
    UpdateSide(0, true);
}

void UpdatePbemSideAfterBattle(int16_t side) {
    UpdateSide(side == 1 ? 1 : 0, false);
}

void ShowExperienceGain(int16_t unit) {
    if (!IsUnitInUse(unit)) return;
    const UnitRecord& u = gUnit[unit];
    const int e = u.experience;
    ClearScreen(0);
    DrawMapView(false, gCurrentPlayer);

    const int16_t savedPane = gCurrentPane;
    const int16_t savedMargin = gTextLeftMargin;
    const int16_t savedBackground = gTextBackground;
    const uint8_t* savedFont = gCurrentFont;
    gCurrentPane = kMapPane;
    gTextBackground = -1;
    UseFontIfLoaded(gKfFont4);
    DrawMapPaneBox(160, 30, 450, 190);
    SetTextInk(10);
    gTextLeftMargin = 168;
    PrintAt(168, 40, "%s%d> %.15s improves\n\n", FormationDesignator(int16_t(u.formation)),
            int(u.formationSlot), u.name);
    int16_t badge = 6;
    PrintAtCursor("%s", ExperienceClass(e, badge));
    PrintAtCursor("\nExperience : %d\n\n", e);
    if (u.status != kStatusDestroyed && u.offMap == 0)
        DrawUnitArmourPanel(gTextCursorX, gTextCursorY, unit, 1, kArmourSteel);
    DrawShapeFrame(PaneByNumber(kMapPane), gActMenuShapes, badge, 380, 40);
    RefreshScreen();
    DelayUntilInput(1000);
    WaitMessageDelaySteps(500);
    SetTextInk(10);
    gTextLeftMargin = savedMargin;
    gTextBackground = savedBackground;
    SetFont(savedFont);
    gCurrentPane = savedPane;
}
