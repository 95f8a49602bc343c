// The cost of entering each hex for a kind of mover, kept between path searches. A search asks the
// cost of nearly every hex of the map, and most searches of a turn are made by units of a few
// kinds on a map that hardly changes; what a hex costs such a unit is worked out once, the first
// time a search of that kind asks, and kept.
//
// Kept apart from the cost: the unit counts of the hexes (read afresh at every ask, since units move
// between searches), the known charges (their hexes are asked of the rules at every search) and
// slopes (their cost depends on the unit's own hex). A kept cost is one of the rule book's answers:
// either a fixed value or a base plus the crowding term. Every search first forgets the costs of
// every hex the map's writers noted as changed since the search before (mapdata.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/turn/movecost.h"

// Lower bounds of the cost of the cheapest route between two hexes for a kind of mover, from the
// cheapest costs to and from four hexes near the map's corners: a route from a to b costs at least
// from[k][b] - from[k][a] and to[k][a] - to[k][b]. Worked out over entry costs no search of the kind
// can undercut (a kept cost without its crowding term, 0 where the rules are asked at every search),
// so the bound holds whatever the unit counts and charges, and it is consistent: it falls by at most
// the cost of any step.
struct RouteBound {
    static constexpr int kMarks = 4;
    static constexpr uint16_t kNone = 0xFFFF; // no route; also an entry cost that cannot be paid
    // A hex's cheapest costs from each mark and to each mark (the mark itself entered free), side by
    // side: a search reads them all at once.
    struct Cell {
        uint16_t from[kMarks], to[kMarks];
    };
    Cell cell[kHexCount];
    uint16_t lower[kHexCount]; // the entry costs the tables were worked out with
    uint32_t serial = 0;       // new every time the tables are worked out

    // The bound of the cost from every hex to one goal.
    struct ToGoal {
        const Cell* cell;
        int32_t from[kMarks], to[kMarks];
        ToGoal(const RouteBound& bound, int goal) : cell(bound.cell) {
            for (int k = 0; k < kMarks; ++k) {
                const Cell& g = bound.cell[goal];
                from[k] = g.from[k] == kNone ? 0 : g.from[k];
                to[k] = g.to[k];
            }
        }
        void Prefetch(int idx) const { __builtin_prefetch(cell + idx); }
        // A hex with no route to a mark the goal reaches has none to the goal: its bound exceeds
        // every finite one, which keeps it consistent.
        int32_t At(int idx) const {
            const Cell& c = cell[idx];
            int32_t h = 0;
            for (int k = 0; k < kMarks; ++k) {
                const int32_t a = from[k] - int32_t(c.from[k]);
                const int32_t b = int32_t(c.to[k]) - to[k];
                h = a > h ? a : h;
                h = b > h ? b : h;
            }
            return h;
        }
    };
};

// The planning cost (actualMove 0) of every hex for one search's unit: the same values as
// MoveCostFor(mover, x, y, 0). While one lives nothing may change the map, the unit counts
// (gHexOccupancy), the charges or the unit's record; the searcher holds the known-charge map of a
// computer side for it. At most one lives at a time.
class PlannedCosts {
  public:
    explicit PlannedCosts(const MoveCostUnit& mover);
    ~PlannedCosts();
    PlannedCosts(const PlannedCosts&) = delete;
    PlannedCosts& operator=(const PlannedCosts&) = delete;

    // The cost of entering hex idx (x * 200 + y).
    int16_t At(int idx) {
        const uint16_t e = plane_[idx];
        if (e >= kAskRules) return Slow(idx, e);
        int32_t occ = gHexOccupancy[idx];
        if (computer_ && occ >= 4) occ = 4 * occ + 6;
        const int32_t c = int32_t(e & ~kCrowded) + (e & kCrowded ? occ : 0);
        const int16_t cost = int16_t(c >= kImpassable ? kImpassable : c);
#ifndef NDEBUG
        Check(idx, cost);
#endif
        return cost;
    }

    // The route bound of the kind, when it holds for this search; worked out first when build is
    // set and it is missing or a change of the map may have made a cost cheaper. Null when the
    // search asks every cost of the rules or the bound does not hold.
    const RouteBound* Bound(bool build);

    // Entry values: below kCrowded a fixed cost; kCrowded + base, the base plus the crowding term;
    // kAskRules, asked of the rules at every search; kUnknown, not worked out yet.
    static constexpr uint16_t kCrowded = 0x8000;
    static constexpr uint16_t kAskRules = 0xFFFE;
    static constexpr uint16_t kUnknown = 0xFFFF;

  private:
    int16_t Slow(int idx, uint16_t e);
    void Check(int idx, int16_t cost) const;

    MoveCostUnit mover_;
    bool computer_;
    uint16_t* plane_ = nullptr;
    std::vector<uint32_t>* slopes_ = nullptr; // the plane's slope entries
    int planeIndex_ = -1;                     // the kept plane, -1 none
};

// Forgets every kept cost; the tests use it to start from nothing.
void ForgetPlannedCosts();
