/*
 * Lays hedgerows and trench lines into gRiver hex by hex: each step asks RouteTurn whether to keep
 * the heading or turn by one direction, stores the piece for that turn and moves on with HexStep.
 * Both builders share the turn table and the step limit, and both leave behind what they have laid
 * when they end with -1. The target's piece comes from a fitter instead, which reads the
 * neighbours' pieces and so runs after those are laid. For trench lines gEditorMode decides
 * whether build points are spent or blocking hexes stop the line.
 */
#include "game/map/hedges.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/map/lines.h"
#include "game/map/roadbuild.h"
#include "game/map/streams.h"
#include "game/map/terrain.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

// Rows are headings, columns the answers of RouteTurn: straight on, to d - 1, to d + 1. On heading
// 0 the line comes in through arm 0; a turn to heading 5 leaves through arm 2, so the piece is 140
// with arms 0 and 2.
constexpr int16_t kTurns[6][3] = {{133, 140, 138}, {134, 139, 136}, {160, 135, 140},
                                  {133, 137, 139}, {134, 138, 135}, {160, 136, 137}};

// A hex that stops the line: it carries a piece of the line's own kind (codes 133..146 and 160..168,
// in the numbering its encoder stores) or a base tile 117..120. A hedgerow runs on across a stream.
bool IsBlockingHex(int16_t x, int16_t y, int16_t (*pieceIndex)(int16_t)) {
    const int at = HexIndex(x, y);
    const int16_t t = gTerrain[at];
    return pieceIndex(gRiver[at]) >= 0 || (t >= 117 && t <= 120);
}

// Directions wrap at six, so a difference of 3 to 5 turns down and one of -5 to -3 turns up.
// Heading 5 with the target in direction 0 gives -5, hence 2, and Turned goes up from 5 to 0.
int16_t RouteTurn(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t d) {
    const int16_t t = HexDirection(x, y, x1, y1);
    if (t == d) return 0;
    const int16_t delta = int16_t(t - d);
    return ((delta >= -2 && delta <= 0) || (delta >= 3 && delta <= 5)) ? 1 : 2;
}

int16_t Turned(int16_t d, int16_t turn) {
    if (turn == 1) return WrapDirection(int16_t(d - 1));
    if (turn == 2) return WrapDirection(int16_t(d + 1));
    return d;
}

// Adds 4 or 5 to the present height, so each call raises the hex further. The flags are replaced,
// not added to: a road hex loses its road flag.
void RaiseBank(HexRecord& h) {
    h.elevation = int16_t(h.elevation + RandomOneTo(2) + 3);
    h.coverHeight = int16_t(RandomOneTo(2) + 3);
    h.sightCost = 20;
    h.flags = kHexHedgerow;
}

// Trench build points of the side whose map screen is open, or null in free mode.
int16_t* BuildPoints() {
    if (gEditorMode) return nullptr;
    const int side = gCurrentPlayer == 1 ? 1 : 0;
    return &gMineBuy2[side];
}

// Must run before the hex gets its trench flag, or a new hex would pass for an old one and cost
// nothing.
void SpendPoint(int16_t* points, const HexRecord& h) {
    if (points && *points > 0 && !(h.flags & kHexTrench)) --*points;
}

} // namespace

int16_t BuildHedgerow(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t) {
    if (!IsOnMap(x0, y0)) return -1;
    ClaimSector(x0, y0);
    int16_t d = HexDirection(x0, y0, x1, y1);
    int at = HexIndex(x0, y0);
    // A straight piece for now; finish fits it again once the next hex has its own.
    gRiver[at] = HedgerowTileNumber(kTurns[d][0]);
    gBlock[at].flags = kHexHedgerow;
    gBlock[at].elevation = int16_t(gBlock[at].elevation + RandomOneTo(2) + 3);
    int16_t x = x0, y = y0;
    HexStep(d, 1, x, y, x, y);
    auto finish = [&]() {
        int16_t arm;
        if (IsOnMap(x1, y1)) gRiver[HexIndex(x1, y1)] = FitHedgerowTile(x1, y1, arm);
        gRiver[HexIndex(x0, y0)] = FitHedgerowTile(x0, y0, arm);
        return d;
    };
    if (IsEdgeHex(x, y)) return finish();
    // With the target one step away the loop never runs: that hex gets its piece from finish, but
    // neither bank nor flag.
    for (int steps = 0; !(x == x1 && y == y1); ++steps) {
        if (!IsOnMap(x, y)) return -1;
        if (steps > kLineStepLimit) return finish();
        const int16_t turn = RouteTurn(x, y, x1, y1, d);
        at = HexIndex(x, y);
        HexRecord& h = gBlock[at];
        if (h.flags & kHexTrees) {
            RaiseBank(h);
            gRoad[at] = gField[at] = kNoTile;
        }
        // Ground below level keeps its tile and flags, yet the heading still turns there, so the
        // hedge can go on beyond it.
        if (h.elevation >= 0) {
            gRiver[at] = HedgerowTileNumber(kTurns[d][turn]);
            RaiseBank(h);
        }
        d = Turned(d, turn);
        HexStep(d, 1, x, y, x, y);
        if (IsEdgeHex(x, y)) continue;
        ClaimSector(x, y);
        if (IsBlockingHex(x, y, HedgerowPieceIndex)) return -1;
        if (x == x1 && y == y1) {
            at = HexIndex(x, y);
            if (gBlock[at].elevation < 0) return d;
            int16_t arm;
            gRiver[at] = FitHedgerowTile(x, y, arm);
            RaiseBank(gBlock[at]);
            // An arm below 99 means that a single neighbour joins the target; the start then keeps
            // the piece it has.
            if (arm < kNoArm) return d;
            break;
        }
    }
    return finish();
}

int16_t BuildTrenchLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t) {
    int16_t* points = BuildPoints();
    if (points && *points <= 0) return -1;
    if (!IsOnMap(x0, y0)) return -1;
    ClaimSector(x0, y0);
    int at = HexIndex(x0, y0);
    SpendPoint(points, gBlock[at]);
    int16_t d = HexDirection(x0, y0, x1, y1);
    gRiver[at] = TrenchTileNumber(kTurns[d][0]);
    gBlock[at].flags = kHexTrench;
    gBlock[at].coverHeight = RandomBelow(2);
    int16_t x = x0, y = y0;
    HexStep(d, 1, x, y, x, y);
    if (IsEdgeHex(x, y)) return d;
    for (int steps = 0; !(x == x1 && y == y1); ++steps) {
        if (!IsOnMap(x, y)) return -1;
        // An endless route would only leave the map in the end; stop it like one.
        if (steps > kLineStepLimit) return -1;
        const int16_t turn = RouteTurn(x, y, x1, y1, d);
        at = HexIndex(x, y);
        HexRecord& h = gBlock[at];
        // Hexes laid so far stay. Three points from x 5 toward x 11 dig 5, 6 and 7, then the line
        // ends with -1.
        if (points && *points <= 0) return -1;
        if (!points && (h.flags & kHexTrees)) {
            h.flags = kHexTrench;
            gRoad[at] = gField[at] = kNoTile;
            h.coverHeight = RandomBelow(2);
            h.sightCost = 0;
        }
        // Ground below level is crossed without a trench and without cost.
        if (h.elevation >= 0) {
            SpendPoint(points, h);
            gRoad[at] = gField[at] = kNoTile;
            gRiver[at] = TrenchTileNumber(kTurns[d][turn]);
            h.coverHeight = RandomBelow(2);
            h.sightCost = 20;
            h.flags = kHexTrench;
        }
        d = Turned(d, turn);
        HexStep(d, 1, x, y, x, y);
        if (IsEdgeHex(x, y)) continue;
        ClaimSector(x, y);
        if (points && *points <= 0) return -1;
        // In deployment no such test is made, so trench lines may cross each other there.
        if (!points && IsBlockingHex(x, y, TrenchPieceIndex)) return -1;
    }
    at = HexIndex(x1, y1);
    HexRecord& end = gBlock[at];
    if (end.elevation >= 0) {
        if (points && *points <= 0) return -1;
        SpendPoint(points, end);
        gRoad[at] = gField[at] = kNoTile;
        int16_t arm;
        gRiver[at] = FitTrenchTile(x1, y1, arm);
        end.coverHeight = RandomBelow(2);
        end.sightCost = 0;
        end.flags = kHexTrench;
    }
    // Only a tree target below ground still has the flag here, since the block above replaces the
    // flags.
    if (end.flags & kHexTrees) {
        gRoad[at] = gField[at] = kNoTile;
        end.sightCost = 0;
    }
    return d;
}
