/*
 * Lays streams on the hex map, either along a course between two given points or as a random
 * network that starts at a map edge and may fork, form ponds and spread swamp. Both ways walk hex
 * by hex, writing the stream piece to gRiver, the ground through SetHexBaseTerrain, and height and
 * flags to gBlock, and both paint the neighbouring banks with the same helper. The battle plan in
 * gBlockPlan has to be filled before the network is generated, because ponds, swamp and turns
 * depend on it. Choices come from the shared random generator, so adding, dropping or reordering a
 * draw changes the rest of the map. The settling pass corrects heights and flags from what laying
 * left behind, so it belongs after the streams.
 */
#include "game/map/streams.h"

#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/map/fields.h"
#include "game/map/lines.h"
#include "game/map/mapgen.h"
#include "game/map/rivers.h"
#include "game/map/roadbuild.h"
#include "game/map/terrain.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

// Indexed by the heading on entering the hex, then by the turn made there: 0 straight on, 1 to
// heading - 1, 2 to heading + 1.
constexpr int16_t kStreamTurns[6][3] = {{133, 140, 138}, {134, 139, 136}, {160, 135, 140},
                                        {133, 137, 139}, {134, 138, 135}, {160, 136, 137}};
// Indexed by heading, then by the side the branch leaves on: 0 for heading - 1, 1 for heading + 1.
// A -1 means there is no piece for that side, so headings 1, 2, 4 and 5 can fork one way only.
constexpr int16_t kForks[6][2] = {{162, 161}, {-1, 165}, {166, -1}, {164, 163}, {-1, 168}, {167, -1}};

// Base terrain numbers for the ground along a stream. Painting recognises marsh and rough by
// comparing numbers, so these values also decide which hex flags are set.
struct BankSet {
    int16_t marsh, bank, rough;
};

BankSet SeasonBanks() {
    const uint8_t m = gScenario.month;
    // Winter is split by month: up to 2 and from 11 on have their own sets, while a winter
    // scenario in months 3 to 10 uses the same set as the other seasons.
    if (gScenario.season == kSeasonWinter && m <= 2) return {30, 153, 22};
    if (gScenario.season == kSeasonWinter && m >= 11) return {10, 383, 22};
    return {333, 399, 5};
}

// The generator's sector of a hex, -1 beyond the 10 x 8 grid.
int SectorIndex(int16_t x, int16_t y) {
    return BlockCell(x, y);
}

// A hex beyond the sector grid counts as outside the battle area.
bool InBattleArea(int16_t x, int16_t y) {
    const int s = SectorIndex(x, y);
    return s >= 0 && gBlockPlan[s] != 0;
}

// A hex that stops the stream: it carries a stream piece (codes 133..146 and 160..168, as the stream
// encoder stores them) or a base tile 117..120.
bool IsBlockingHex(int16_t x, int16_t y) {
    const int at = HexIndex(x, y);
    const int16_t t = gTerrain[at];
    return StreamPieceIndex(gRiver[at]) >= 0 || (t >= 117 && t <= 120);
}

void ClearTreesForStream(int at) {
    HexRecord& h = gBlock[at];
    if (!(h.flags & kHexTrees)) return;
    // The assignment drops the other flags along with the trees, and road and field go too. A hex
    // without trees is left untouched by the early return.
    h.flags = kHexStream;
    gRoad[at] = gField[at] = kNoTile;
    h.coverHeight = h.sightCost = 0;
}

// The walk of one network stream, with its fork and pond state kept across streams.
struct Network {
    // Set to 0 once a fork is made. Since the fork chance is a draw below this level, the network
    // forks at most once.
    int16_t level;
    BankSet banks;
    // The ground now being laid. It carries over from one stream to the next, as does the counter
    // that drives its changes.
    int16_t current;
    int counter = 0;
    // A fork piece has been laid but its branch has not. The next pass of the stream loop must
    // finish it, as a branch or as a pond.
    bool forkPending = false;
    int16_t forkX = 0, forkY = 0, forkHeading = 0;
    int16_t pondX = -1, pondY = -1;

    void Pond(int16_t x, int16_t y) {
        pondX = x, pondY = y;
        // The draw comes first: the battle area only replaces its result.
        const int16_t drawn = int16_t(RandomOneTo(7) + level / 2 + 3);
        // In the battle area the fixed 4 makes both distance limits below -1, which no hex can
        // meet. No bank is painted there, and only hexes already carrying a stream, within 2
        // columns and rows, turn to water. A drawn radius of 10 gives a limit of 5 and a real
        // pond.
        const int16_t r = InBattleArea(x, y) ? int16_t(4) : drawn;
        auto inside = [](int i, int j) { return i > 0 && i < gMaxX - 1 && j >= 0 && j < gMaxY - 1; };
        for (int i = x - r; i <= x + r; ++i) {
            for (int j = y - r; j <= y + r; ++j) {
                if (!inside(i, j)) continue;
                if (HexDistance(int16_t(i), int16_t(j), x, y) + RandomBelow(2) > r - 5) continue;
                SetHexBaseTerrain(int16_t(i), int16_t(j), banks.bank);
                HexRecord& h = gBlock[HexIndex(i, j)];
                h.elevation = -2;
                h.flags |= kHexSlope;
            }
        }
        // Water goes in after the bank ring and overwrites its middle. Stream hexes in this
        // smaller square are flooded whatever their distance, so no piece is left standing in the
        // pond. The plain assignment to flags removes the slope and stream flags set earlier.
        for (int i = x - (r - 2); i <= x + (r - 2); ++i) {
            for (int j = y - (r - 2); j <= y + (r - 2); ++j) {
                if (!inside(i, j)) continue;
                const int at = HexIndex(i, j);
                HexRecord& h = gBlock[at];
                if (!(h.flags & kHexStream) &&
                    HexDistance(int16_t(i), int16_t(j), x, y) + RandomBelow(4) > r - 5)
                    continue;
                SetHexBaseTerrain(int16_t(i), int16_t(j), kTerrainWater);
                gRiver[at] = kNoTile;
                h.elevation = -3;
                h.flags = kHexWater;
            }
        }
    }
};

} // namespace

// Hexes beyond the sector grid are ignored, so callers need not check the position first.
void ClaimSector(int16_t x, int16_t y) {
    const int s = SectorIndex(x, y);
    if (s >= 0) gTownBlocks[s] = 3;
}

void PaintStreamBanks(int16_t x, int16_t y, int16_t bank, int16_t marsh, int16_t rough) {
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        HexStep(d, 1, x, y, nx, ny);
        // Column 0 is left out while row 0 is allowed. Skipped neighbours, here and at the water
        // test, use up no random draw.
        if (!(nx > 0 && nx < gMaxX && ny >= 0 && ny < gMaxY) || !IsOnMap(nx, ny)) continue;
        const int at = HexIndex(nx, ny);
        HexRecord& h = gBlock[at];
        if (h.flags & kHexWater) continue;
        // The chance is gStreamLevel in 20, so a level of 5 paints about a quarter of the
        // neighbours.
        if (RandomBelow(20) >= gStreamLevel) continue;
        SetHexBaseTerrain(nx, ny, bank);
        // Marsh is tested first, so where two of the numbers coincide the hex becomes swamp. Only
        // marsh lowers the neighbour.
        if (bank == marsh) {
            h.elevation = -2;
            h.flags |= kHexSwamp;
        } else if (bank == rough) {
            h.flags |= kHexRough;
        }
        // A painted neighbour keeps its river piece only if it has the stream flag, so a newly
        // laid piece must be flagged before its banks are painted.
        if (!(h.flags & kHexStream)) gRiver[at] = kNoTile;
    }
}

// Returns the heading at the end of the walk, or -1 when the start is off the map, the walk leaves
// the map or it meets a blocking hex. Hexes laid before a -1 stay laid. The last parameter is
// ignored.
int16_t BuildStream(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t) {
    BankSet b = SeasonBanks();
    const uint8_t region = gScenario.region;
    if (region == 3 || gJungle == 1) {
        if (RandomBelow(99) > 50) b.marsh = 333;
    } else if (region == 2) {
        if (RandomBelow(99) > 66) b.marsh = 333;
    } else {
        bool hit = false;
        // Each desert test makes a fresh draw, reached only when the ones before it failed. If all
        // fail, the desert gets marsh 10 like the other seasons in these regions.
        if (gScenario.season == kSeasonDesert) {
            hit = true;
            if (RandomBelow(99) < 25)
                b.marsh = 333;
            else if (RandomBelow(99) < 25)
                b.bank = 350;
            else if (RandomBelow(99) < 60)
                b.bank = 1;
            else if (RandomBelow(99) < 50)
                b.bank = 12;
            else
                hit = false;
        }
        if (!hit) b.marsh = 10;
    }
    // One ground is chosen for the whole course: marsh about a third of the time, otherwise rough
    // or bank about equally.
    int16_t ground = b.bank;
    if (RandomBelow(99) < 33)
        ground = b.marsh;
    else if (RandomBelow(99) < 50)
        ground = b.rough;

    if (!IsOnMap(x0, y0)) return -1;
    ClaimSector(x0, y0);
    int16_t d = HexDirection(x0, y0, x1, y1);
    int at = HexIndex(x0, y0);
    // The start gets a straight piece for now; finish replaces it once its neighbours are laid.
    gRiver[at] = StreamTileNumber(kStreamTurns[d][0]);
    gBlock[at].flags |= kHexStream;
    ClearTreesForStream(at);
    PaintStreamBanks(x0, y0, ground, b.marsh, b.rough);
    int16_t x = x0, y = y0;
    HexStep(d, 1, x, y, x, y);
    auto finish = [&]() {
        int16_t arm;
        if (IsOnMap(x1, y1)) gRiver[HexIndex(x1, y1)] = FitStreamTile(x1, y1, arm);
        gRiver[HexIndex(x0, y0)] = FitStreamTile(x0, y0, arm);
        return d;
    };
    if (IsEdgeHex(x, y)) return finish();
    for (int steps = 0; !(x == x1 && y == y1); ++steps) {
        if (!IsOnMap(x, y)) return -1;
        // Every line ends: a route that has not arrived by the limit is finished where it stands.
        if (steps > kLineStepLimit) return finish();
        const int16_t t = HexDirection(x, y, x1, y1);
        int16_t turn = 0;
        if (t != d) {
            // The heading changes by one step a hex, the shorter way round. From heading 1 to
            // target direction 5, delta is 4, so turn 1 goes by way of 0; from 5 to 1, delta is -4
            // and turn 2 also goes by way of 0.
            const int16_t delta = int16_t(t - d);
            turn = ((delta >= -2 && delta <= 0) || (delta >= 3 && delta <= 5)) ? 1 : 2;
        }
        at = HexIndex(x, y);
        ClearTreesForStream(at);
        // A hex that is plain water gets no piece, but the walk and its turn carry on through it.
        if (gBlock[at].flags != kHexWater) {
            gRiver[at] = StreamTileNumber(kStreamTurns[d][turn]);
            gBlock[at].elevation = -2;
            gBlock[at].flags = kHexStream;
            SetHexBaseTerrain(x, y, ground);
            PaintStreamBanks(x, y, ground, b.marsh, b.rough);
        }
        // The heading changes only after the piece is chosen, because the table is indexed by the
        // heading on entry.
        if (turn == 1) d = WrapDirection(int16_t(d - 1));
        if (turn == 2) d = WrapDirection(int16_t(d + 1));
        HexStep(d, 1, x, y, x, y);
        // Edge hexes skip the blocking and arrival checks. If this one is the target, the loop
        // condition ends the walk and finish fits its piece; otherwise the next pass lays it.
        if (IsEdgeHex(x, y)) continue;
        ClaimSector(x, y);
        // This also covers a target inside the map: if it already has a stream, the result is -1.
        if (IsBlockingHex(x, y)) return -1;
        if (x == x1 && y == y1) {
            at = HexIndex(x, y);
            if (gBlock[at].flags == kHexWater) {
                PaintStreamBanks(x, y, ground, b.marsh, b.rough);
                return d;
            }
            int16_t arm;
            gRiver[at] = FitStreamTile(x, y, arm);
            gBlock[at].elevation = -2;
            gBlock[at].flags |= kHexStream;
            ClearTreesForStream(at);
            PaintStreamBanks(x, y, ground, b.marsh, b.rough);
            if (arm < kNoArm) return d;
            break;
        }
    }
    return finish();
}

// Runs from the top row to the bottom row in two legs that meet at a random middle point, which
// puts a bend in the course. The second leg starts where the first ended, so it is laid only if
// the first arrived.
void LayRiverCourse() {
    int16_t x0 = int16_t(gMaxX / 2);
    if (gMaxX > 40) x0 = int16_t(x0 + 4 - RandomBelow(8));
    const int16_t x1 = gMaxX <= 40 ? int16_t(x0 - 2 + RandomBelow(2)) : int16_t(x0 - 6 + RandomBelow(12));
    int16_t xm = int16_t((x0 + x1) / 2 + 5 - RandomBelow(10));
    int16_t ym = int16_t((gMaxY - 1) / 2 + 10 - RandomBelow(20));
    if (xm > gMaxX - 2) xm = int16_t(xm - 2);
    if (xm < 1) xm = int16_t(xm + 2);
    if (ym > gMaxY - 2) ym = int16_t(ym - 2);
    if (ym < 1) ym = int16_t(ym + 2);
    if (BuildStream(x0, 0, xm, ym, -1) != -1) BuildStream(xm, ym, x1, int16_t(gMaxY - 1), -1);
}

void GenerateStreams(int16_t level) {
    const BankSet banks = SeasonBanks();
    const bool desert = gScenario.season == kSeasonDesert;
    // The chance of no streams is drawn before the level is looked at, also at level 0.
    if (gScenario.region != 3) {
        // Below level 3, one draw in three gives no streams. From 3 up the chance is one in level,
        // doubled in the desert: at level 4, one in four or two in four. Region 3 skips this draw.
        if (level < 3) {
            if (RandomOneTo(3) == 1) return;
        } else if (desert ? RandomBelow(level) <= 1 : RandomBelow(level) == 1) {
            return;
        }
    }
    if (level < 1) return;
    Network net{level, banks, banks.marsh};
    int streams = level * 4;
    const int side = gScenario.mission[0] > 1 ? 1 : 0;
    int mapSide = gScenario.mapSide[side];
    const int vhColumn = gScenario.vhX[0];
    const int16_t middle = int16_t(gMaxX / 2);
    const int16_t half = int16_t(gMaxY / 2);
    for (int laid = 0; streams > 0 && laid < 100; ++laid) {
        if (RandomBelow(2) >= streams && !net.forkPending) break;
        // Except on the first pass of the map-side mode, the count drops to 0 and this stream is
        // the last unless it forks, since a fork sets the count back to 1. In map-side mode the
        // first stream starts from the given side and the second from the opposite one.
        if (!(gRiverRandom == 1 && (mapSide == 0 || mapSide == 1))) streams = 0;
        int16_t x = 0, y = 0;
        // Looks for a start outside the battle area. After 1000 failed tries the last position is
        // used as it is.
        for (int tries = 0; tries < 1000; ++tries) {
            x = int16_t(5 + RandomBelow(int16_t(gMaxX - 10)));
            y = int16_t(5 + RandomBelow(int16_t(gMaxY - 10)));
            if (y % 6 == 0) ++y;
            if (!InBattleArea(x, y)) break;
        }
        int edge = RandomBelow(4);
        if (edge == 0 && vhColumn < 50) edge = 2;
        if (edge == 1 && vhColumn > 50) edge = 3;
        if (gRiverRandom == 1) {
            if (mapSide == 0 || mapSide == 1) {
                edge = mapSide;
                mapSide += 10;
            } else if (mapSide == 10 || mapSide == 11) {
                edge = 1 - (mapSide - 10);
                mapSide = 2;
            }
        }
        int16_t heading = 0;
        // Moves the start to the other half when it shares a half with vhColumn. With middle 30
        // and vhColumn 45, x 40 becomes 20; with vhColumn 10, x 20 becomes 40.
        auto columnRule = [&]() {
            if (x > middle && vhColumn > middle)
                x = int16_t(x / 2);
            else if (x < middle && vhColumn < middle)
                x = int16_t(x * 2);
        };
        // Streams from the right and bottom edges start on the first hex inside, so that they are laid.
        switch (edge) {
        case 0:
            x = 0;
            // Gives 5, 0 or 1, all leading away from the left edge. The two slanting headings are
            // straightened to 0 when they would soon run off the nearer top or bottom edge; the
            // other cases do the same for their edges.
            heading = WrapDirection(int16_t(RandomBelow(3) + 5));
            if (heading == 5 && y < half) heading = 0;
            if (heading == 1 && y > half) heading = 0;
            break;
        case 1:
            x = int16_t(gMaxX - 2);
            heading = int16_t(2 + RandomBelow(3));
            if (heading == 4 && y < half) heading = 3;
            if (heading == 2 && y > half) heading = 3;
            break;
        case 2:
            y = 0;
            heading = int16_t(1 + RandomBelow(2));
            columnRule();
            if (heading == 1 && x > middle) heading = 2;
            if (heading == 2 && x < middle) heading = 1;
            break;
        default:
            y = int16_t(gMaxY - 2);
            heading = int16_t(4 + RandomBelow(2));
            columnRule();
            if (heading == 5 && x > middle) heading = 4;
            if (heading == 4 && x < middle) heading = 5;
            break;
        }
        int16_t startHeading = heading, turn = 0;
        int bias = 0;
        // Drawn for each stream, though used only when a fork is pending, so the sequence of draws
        // does not depend on it.
        const int16_t draw = RandomBelow(99);
        if (net.forkPending) {
            if (draw < 50) {
                net.forkPending = false;
                net.Pond(net.forkX, net.forkY);
                continue;
            }
            // The branch discards the edge start chosen above and begins one hex out from the fork
            // piece, along the heading stored with it.
            x = net.forkX, y = net.forkY;
            heading = startHeading = net.forkHeading;
            HexStep(heading, 1, x, y, x, y);
            streams = 0;
            net.forkPending = false;
        }
        for (int steps = 0; x >= 0 && x < gMaxX - 1 && y >= 0 && y < gMaxY - 1 && steps <= kLineStepLimit;
             ++steps) {
            ClaimSector(x, y);
            const int at = HexIndex(x, y);
            // Running into a laid stream ends this one in a pond. A hex in the same column or row
            // as the last pond does not count.
            if (gRiver[at] != kNoTile && x != net.pondX && y != net.pondY) {
                net.Pond(x, y);
                break;
            }
            bool forked = false;
            // A fork needs a position at least 10 hexes in from the left and top, and a walk whose
            // turns balance out.
            if (RandomBelow(10) < net.level && bias == 0 && !net.forkPending && x > 9 && x < gMaxX - 9 &&
                y > 9 && y < gMaxY - 9) {
                if (RandomBelow(2) == 0 && kForks[heading][0] >= 0) {
                    gRiver[at] = StreamTileNumber(kForks[heading][0]);
                    net.forkHeading = WrapDirection(int16_t(heading - 1));
                    // The bias makes the main stream lean away from its branch: after a branch to
                    // heading - 1 it is -2, which lets only turns to heading + 1 through below
                    // until it recovers or is reset.
                    bias -= 2;
                    forked = true;
                } else if (kForks[heading][1] >= 0) {
                    gRiver[at] = StreamTileNumber(kForks[heading][1]);
                    net.forkHeading = WrapDirection(int16_t(heading + 1));
                    bias += 2;
                    forked = true;
                }
                if (forked) {
                    // The fork piece runs straight on, so a turn chosen on the previous hex is
                    // dropped.
                    turn = 0;
                    net.forkPending = true;
                    net.forkX = x, net.forkY = y;
                    net.level = 0;
                    streams = 1;
                }
            }
            // The turn was chosen at the end of the previous step. It is drawn on this hex and
            // only then applied to the heading below.
            if (!forked) gRiver[at] = StreamTileNumber(kStreamTurns[heading][turn]);
            HexRecord& h = gBlock[at];
            h.elevation = -2;
            h.flags |= kHexStream;
            ++net.counter;
            // The longer the walk since the last reset, the likelier a change: at counter 10 the
            // chance is 10 in 1000. Marsh and rough always go back to bank; from bank, rough is
            // tried before marsh. The counter restarts even when neither is drawn.
            if (RandomBelow(1000) < net.counter) {
                if (net.current == banks.marsh || net.current == banks.rough)
                    net.current = banks.bank;
                else if (RandomBelow(20) < net.counter)
                    net.current = banks.rough;
                else if (RandomBelow(100) < net.counter)
                    net.current = banks.marsh;
                net.counter = 0;
            }
            SetHexBaseTerrain(x, y, net.current);
            if (net.current == banks.marsh) h.flags |= kHexSwamp;
            if (turn == 1) heading = WrapDirection(int16_t(heading - 1));
            if (turn == 2) heading = WrapDirection(int16_t(heading + 1));
            PaintStreamBanks(x, y, net.current, banks.marsh, banks.rough);
            if (RandomBelow(250) < gStreamLevel && !InBattleArea(x, y)) {
                const int16_t r = int16_t(RandomOneTo(4) + net.level / 3);
                for (int i = x - r; i <= x + r; ++i) {
                    for (int j = y - r; j <= y + r; ++j) {
                        if (!IsOnMap(i, j)) continue;
                        if (HexDistance(int16_t(i), int16_t(j), x, y) + RandomBelow(3) > r) continue;
                        SetHexBaseTerrain(int16_t(i), int16_t(j), banks.marsh);
                        HexRecord& m = gBlock[HexIndex(i, j)];
                        m.elevation = -2;
                        m.flags |= kHexSwamp;
                    }
                }
            }
            // 0 goes straight, 2 always tries a turn, and 3 tries one about half the time. The
            // first stream of the map-side mode always uses 2 and so winds the most.
            int choice;
            if (gRiverRandom == 1 && (mapSide == 10 || mapSide == 11))
                choice = 2;
            else if (gRiverRandom == 0 && (heading == 0 || heading == 3) &&
                     (InBattleArea(x, y) || y % 6 == 0))
                choice = 2;
            else if (heading == startHeading && RandomBelow(99) < 50) {
                bias = 0;
                choice = 0;
            } else
                choice = 3;
            turn = 0;
            if (choice == 2 || (choice > 0 && RandomBelow(2) == 0)) {
                const int16_t k = RandomBelow(int16_t(choice));
                // A turn is refused if it would push the bias further the same way, so left and
                // right turns tend to alternate and the stream keeps its general direction.
                if (k == 0 && bias <= 0) {
                    turn = 2;
                    ++bias;
                } else if (k == 1 && bias >= 0) {
                    turn = 1;
                    --bias;
                } else if (k == 2) {
                    turn = bias > 0 ? 1 : bias < 0 ? 2 : 0;
                }
            }
            HexStep(heading, 1, x, y, x, y);
        }
    }
}

void SettleStreamHexes() {
    const int columns = gMaxX < kMapColumns ? int(gMaxX) : kMapColumns;
    const int rows = gMaxY < kMapRows ? int(gMaxY) : kMapRows;
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) {
            const int at = HexIndex(x, y);
            HexRecord& h = gBlock[at];
            // Lowers only stream hexes still at or above level 0; those laid at -2 keep their
            // depth.
            if ((h.flags & kHexStream) && h.elevation >= 0) {
                h.elevation = -1;
                h.coverHeight = 0;
            }
            // Ponds flag their banks as slope and a later stream may cross them, so the flag is
            // removed wherever stream, water or thick ice ended up.
            if ((h.flags & (kHexStream | kHexWater)) || gTerId[at] == kTerrainThickIce) h.flags &= ~kHexSlope;
            if (h.flags & (kHexWoodenBuilding | kHexBuilding)) {
                // Wooden wins if both building flags are set, giving 15 rather than 20. The sight
                // cost is only ever raised, to at least 100.
                h.coverHeight = (h.flags & kHexWoodenBuilding) ? 15 : 20;
                if (h.sightCost < 100) h.sightCost = 100;
            }
        }
    }
    // A second pass sets about one stream hex in ten to -1, passing over stone bridges and the
    // first row and column. It draws only for stream hexes without such a bridge.
    for (int x = 1; x < columns; ++x) {
        for (int y = 1; y < rows; ++y) {
            HexRecord& h = gBlock[HexIndex(x, y)];
            if ((h.flags & kHexStream) && !(h.flags & kHexStoneBridge) && RandomBelow(100) < 10)
                h.elevation = -1;
        }
    }
}
