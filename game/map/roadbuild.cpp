/*
 * Lays a road, paved road, railway or tramline hex by hex from a start toward a target. Each
 * public builder hands a constant Member record to a fresh Build, whose Run loop tests the limits,
 * chooses a turn, lays a piece, steps and measures again. A piece is looked up by the incoming
 * heading, so it must be laid before the turn is applied. Pieces go straight into the shared
 * layers: after a refusal those already laid stay, and the ends are not refitted.
 */
#include "game/map/roadbuild.h"

#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/map/fields.h"
#include "game/map/lines.h"
#include "game/map/mapgen.h"
#include "game/map/rivers.h"
#include "game/map/terrain.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

// Rows are the heading, columns the turn on leaving the hex: 0 straight on, 1 left, 2 right.
// Heading 0 with a left turn gives 940, and the line goes on with heading 5.
constexpr int16_t kTurnPieces[6][3] = {{936, 940, 941}, {952, 943, 945}, {937, 944, 940},
                                       {936, 942, 943}, {952, 941, 944}, {937, 945, 942}};
constexpr int16_t kStraightPieces[6] = {936, 952, 937, 936, 952, 937};
constexpr int16_t kBridgePieces[6] = {974, 976, 975, 974, 976, 975};

enum class Kind { Road, Paved, Railway, Tramline };

// What sets the four lines apart. Code offsets apply before LineTileNumber, tileOffset after it: a
// railway bridge on heading 0 is code 974 + 52 = 1026, and 8250 is added to its tile.
struct Member {
    Kind kind;
    HexTileLayer* layer;
    uint32_t flag;
    void (*mark)(int16_t, int16_t);
    int16_t (*fit)(int16_t, int16_t, int16_t&);
    int16_t codeOffset;   // added to the piece codes of the turn and straight pieces
    int16_t tileOffset;   // added to the tiles of every piece
    int16_t bridgeOffset; // added to the bridge piece codes
    uint32_t bridgeFlags;
    int16_t runOffset;    // added to the north-south run codes
    int16_t areaMargin;   // the line must stay at x <= gMaxX - margin, y <= gMaxY - margin
    int16_t treeDistance; // roadside trees need a distance above this; -1 never
    bool cityEveryStep;   // refuses city-block buildings at every step, not only at the start
};

const Member kRoad{Kind::Road, &gRoad,         kHexRoad, MarkRoadHex, FitRoadTile, 0,   0,
                   0,          kHexWoodBridge, 0,        2,           3,           true};
const Member kPaved{
    Kind::Paved, &gPaved, kHexPavedRoad, MarkPavedRoadHex, FitPavedRoadTile, 52, 0, 52, kHexStoneBridge, 52,
    1,           2,       false};
const Member kRailway{Kind::Railway,
                      &gRoad,
                      kHexRailway,
                      MarkRailwayHex,
                      FitRailwayTile,
                      0,
                      8250,
                      52,
                      kHexStoneBridge | kHexRailway,
                      0,
                      2,
                      -1,
                      true};
const Member kTramline{Kind::Tramline,
                       &gRoad,
                       kHexTramline,
                       MarkTramlineHex,
                       FitTramlineTile,
                       52,
                       8250,
                       0,
                       kHexWoodBridge | kHexTramline,
                       0,
                       2,
                       -1,
                       true};

HexRecord* OnMap(int16_t x, int16_t y) {
    return IsOnMap(x, y) ? HexAt(x, y) : nullptr;
}

bool IsCityBuilding(int16_t x, int16_t y) {
    const HexRecord* h = OnMap(x, y);
    return h && (h->flags & (kHexBuilding | kHexWoodenBuilding)) && gCityBlockLayer[HexIndex(x, y)] == 1;
}

// The sector grid covers columns 0..99 and rows 0..79; a hex beyond it reads as a free sector.
uint8_t SectorMark(int16_t x, int16_t y) {
    const int s = BlockCell(x, y);
    return s >= 0 ? gTownBlocks[s] : 0;
}

// An off-map hex is no water, which ends the walk in BridgeSpanTooLong at the map edge. Id 11
// counts only below elevation 0, the other three at any elevation.
bool IsSpanWater(int16_t x, int16_t y) {
    const HexRecord* h = OnMap(x, y);
    if (!h) return false;
    const int16_t id = gTerId[HexIndex(x, y)];
    return (h->elevation < 0 && id == 11) || id == 40 || id == 431 || id == 432;
}

// State of one line under way: (x, y) is the current hex, (x1, y1) the target, (sx, sy) the start.
// d is the heading; t, delta and dist hold for the hex where they were last measured and go stale
// after a Step.
struct Build {
    const Member& m;
    int16_t x, y, x1, y1, sx, sy;
    int16_t d = 0, t = 0, delta = 0, dist = 0, turn = 0;

    int16_t Piece(int16_t code) const { return int16_t(LineTileNumber(code) + m.tileOffset); }
    int16_t TurnTile() const { return Piece(int16_t(kTurnPieces[d][turn] + m.codeOffset)); }
    int16_t& Layer(int16_t hx, int16_t hy) const { return (*m.layer)[HexIndex(hx, hy)]; }
    HexRecord& Hex() const { return gBlock[HexIndex(x, y)]; }

    void Measure() {
        dist = HexDistance(x, y, x1, y1);
        t = HexDirection(x, y, x1, y1);
        delta = int16_t(t - d);
    }
    void ApplyTurn() {
        if (turn == 1) d = WrapDirection(int16_t(d - 1));
        if (turn == 2) d = WrapDirection(int16_t(d + 1));
    }
    void Step() { HexStep(d, 1, x, y, x, y); }
    // A line started on the left or top edge may not pass the target's column or row either. With
    // gMaxX 30, a margin of 2 allows columns up to 28, a margin of 1 up to 29.
    bool OutOfArea() const {
        return x < 0 || y < 0 || x > gMaxX - m.areaMargin || y > gMaxY - m.areaMargin ||
               (sx == 0 && x > x1) || (sy == 0 && y > y1);
    }
    // Picks the shorter way round the six headings: heading 0 and target direction 5 give delta 5,
    // one turn left; 5 and 0 give -5, one turn right. Delta 0 counts as left, so an aligned line
    // that wiggles veers left.
    static bool TurnsLeft(int16_t delta) { return (delta >= -2 && delta <= 0) || (delta >= 3 && delta <= 5); }

    // Fits an end hex and stores the result, -1 included, as the editor expects.
    int16_t Refit(int16_t hx, int16_t hy) {
        int16_t arm = kNoArm;
        if (!IsOnMap(hx, hy)) return arm;
        Layer(hx, hy) = m.fit(hx, hy, arm);
        return arm;
    }

    // Puts the new piece on a hex that already carries one. A paved road shifts gRoad to gField
    // and then gPaved to gRoad; in the other order the old road tile would be lost. The other
    // kinds lay into gField, and rail pieces are not merged.
    void LayCrossingPiece() {
        const int at = HexIndex(x, y);
        switch (m.kind) {
        case Kind::Paved:
            gField[at] = gRoad[at];
            gRoad[at] = gPaved[at];
            gPaved[at] = TurnTile();
            MergeCrossingTiles(x, y);
            break;
        case Kind::Road:
            gField[at] = TurnTile();
            MergeCrossingTiles(x, y);
            break;
        default:
            gField[at] = TurnTile();
            break;
        }
        HexRecord& h = Hex();
        h.coverHeight = h.sightCost = 0;
        h.flags |= m.flag;
    }

    // The run writes two rows at once, so the row below must exist and not be sunken, and the
    // target must be far enough away. With y1 = 20 a run starts at row 17 at the latest and fills
    // rows 17 and 18.
    bool NorthSouthRunApplies() const {
        if (x != x1 || y >= y1 - 2) return false;
        if (!((d == 2 && y % 2 == 0) || (d == 1 && y % 2 == 1))) return false;
        for (int16_t dy = -1; dy <= 1; ++dy) {
            const HexRecord* h = OnMap(x, int16_t(y + dy));
            if (!h || h->elevation < 0) return false;
        }
        return m.kind == Kind::Paved || gCityBlockLayer[HexIndex(x, y)] == 0;
    }

    int16_t RunTile(int16_t row) const { return Piece(int16_t((row % 2 == 0 ? 954 : 955) + m.runOffset)); }

    void LayNorthSouthRun() {
        Layer(x, y) = RunTile(y);
        Hex().flags |= m.flag;
        ++y;
        const int at = HexIndex(x, y);
        // The second hex does not pass through the crossing loop, so when its usual layer is taken
        // the piece goes to the other road layer.
        if (m.kind == Kind::Paved) {
            if (gPaved[at] == kNoTile)
                gPaved[at] = RunTile(y);
            else
                gRoad[at] = RunTile(y);
            MarkPavedRoadHex(x, y);
            gBlock[at].flags |= kHexPavedRoad;
        } else {
            gBlock[at].flags |= m.flag;
            m.mark(x, y);
            if (gRoad[at] == kNoTile) {
                gRoad[at] = RunTile(y);
            } else if (gPaved[at] == kNoTile) {
                gBlock[at].flags |= m.flag;
                gPaved[at] = RunTile(y);
            }
        }
        turn = 0;
    }

    // The heading comes from the end points; direction never steers the line and is only handed
    // back at a city-block building.
    int16_t Run(int16_t direction) {
        d = HexDirection(x, y, x1, y1);
        dist = HexDistance(x, y, x1, y1);
        if (!IsOnMap(x, y)) return -1;
        // Tested before anything is marked or laid, so a refused start hex stays as it was.
        if (IsCityBuilding(x, y)) return direction;
        m.mark(x, y);
        if (IsBridgeHex(x, y)) {
            Hex().flags |= m.bridgeFlags;
            Layer(x, y) = Piece(int16_t(kBridgePieces[d] + m.bridgeOffset));
        } else {
            Hex().flags = (Hex().flags | m.flag) & ~kHexImpassable;
            Layer(x, y) = Piece(int16_t(kStraightPieces[d] + m.codeOffset));
        }
        Step();
        Measure();
        int steps = 0, crossings = 0;
        while (!(x == x1 && y == y1) && dist > 0) {
            ++steps;
            if (OutOfArea()) return -1;
            int16_t gated = 0;
            if (x >= 5 && x <= gMaxX - 6 && y >= 5 && y <= gMaxY - 6 && SectorMark(x, y) == 0 &&
                RandomBelow(9) <= 1)
                gated = dist;
            if (t == d && gated < 9)
                turn = 0;
            else
                turn = TurnsLeft(delta) ? 1 : 2;
            if (m.treeDistance >= 0 && RandomBelow(10) < gTreeLevel && gated > m.treeDistance)
                PlantRoadsideTrees(x, y);
            if (m.kind == Kind::Paved) m.mark(x, y);
            // Also called for its side effect: a low swamp hex here or on the far shore is
            // drained. The answer only steers the turns inside the crossing loop.
            const bool longSpan = BridgeSpanTooLong(d, x, y);
            if (m.kind != Kind::Paved) {
                if (IsCityBuilding(x, y)) return direction;
                m.mark(x, y);
            }
            // The count runs over the whole line. After ten crossings an occupied hex falls
            // through and its tile is overwritten.
            while (Layer(x, y) != kNoTile && crossings < 10) {
                ++crossings;
                LayCrossingPiece();
                if (x == x1 && y == y1) {
                    if (m.kind == Kind::Paved) {
                        Refit(sx, sy);
                        Refit(x1, y1);
                    } else {
                        Refit(x1, y1);
                        Refit(sx, sy);
                    }
                    return d;
                }
                ApplyTurn();
                Step();
                // A crossing run may not carry the line off the allowed area.
                if (OutOfArea()) return -1;
                Measure();
                // After a crossing, even an aligned line turns while 9 or more hexes away. A span
                // that is too long turns it right instead of left.
                if (t == d && dist < 9)
                    turn = 0;
                else if (TurnsLeft(delta) && !longSpan)
                    turn = 1;
                else
                    turn = 2;
            }
            m.mark(x, y);
            if (IsBridgeHex(x, y)) {
                Layer(x, y) = Piece(int16_t(kBridgePieces[d] + m.bridgeOffset));
                Hex().flags |= m.bridgeFlags;
                // A bridge keeps its heading. For all but paved roads t and delta stay as measured
                // before the bridge, and the next round picks its turn from them.
                Step();
                if (m.kind == Kind::Paved)
                    Measure();
                else
                    dist = HexDistance(x, y, x1, y1);
            } else {
                if (NorthSouthRunApplies()) {
                    LayNorthSouthRun();
                } else if (m.kind == Kind::Paved && x == x1 && y < y1 - 2) {
                    Layer(x, y) = Piece(int16_t(kStraightPieces[d] + m.codeOffset));
                    Hex().flags |= m.flag;
                    turn = 0;
                } else {
                    m.mark(x, y);
                    Layer(x, y) = TurnTile();
                    Hex().flags |= m.flag;
                }
                ApplyTurn();
                Step();
                Measure();
                if (m.cityEveryStep && IsCityBuilding(x, y)) return direction;
            }
            if (steps > kLineStepLimit) break;
        }
        if (!IsOnMap(x1, y1)) return -1;
        m.mark(x1, y1);
        const int16_t arm = Refit(x1, y1);
        // The end hex that shows a piece is a hex of the line, like every hex before it.
        if (Layer(x1, y1) != kNoTile) gBlock[HexIndex(x1, y1)].flags |= m.flag;
        // The start got a plain straight piece before the line had left it, so it is fitted once
        // the rest is laid.
        Refit(sx, sy);
        return arm;
    }
};

int16_t BuildLine(const Member& m, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction) {
    Build b{m, x0, y0, x1, y1, x0, y0};
    return b.Run(direction);
}

} // namespace

int16_t BuildRoad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction) {
    return BuildLine(kRoad, x0, y0, x1, y1, direction);
}
int16_t BuildPavedRoad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction) {
    return BuildLine(kPaved, x0, y0, x1, y1, direction);
}
int16_t BuildRailway(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction) {
    return BuildLine(kRailway, x0, y0, x1, y1, direction);
}
int16_t BuildTramline(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction) {
    return BuildLine(kTramline, x0, y0, x1, y1, direction);
}

// Walks along the heading to the first hex that is not span water, adding up a score. A hex costs
// 1, open water of a wide river 2, other stream hexes 6, and 99 more if the next hex has a bridge.
// Thus 22 plain hexes pass, while four stream hexes score 24 and do not.
bool BridgeSpanTooLong(int16_t direction, int16_t x, int16_t y) {
    int score = 0;
    while (IsSpanWater(x, y)) {
        const int at = HexIndex(x, y);
        ++score;
        if (gTerId[at] == kTerrainWater && gWideRiver == 1)
            score += 1;
        else if (gBlock[at].flags & kHexStream)
            score += 5;
        HexStep(direction, 1, x, y, x, y);
        const HexRecord* n = OnMap(x, y);
        if (n && (n->flags & (kHexWoodBridge | kHexStoneBridge))) score += 99;
    }
    // If (x, y) itself is not water, this is that very hex. The draining does not depend on the
    // score.
    HexRecord* landing = OnMap(x, y);
    if (landing && landing->elevation < 0 && (landing->flags & kHexSwamp) &&
        !(landing->flags & (kHexBuilding | kHexWoodenBuilding | kHexStream))) {
        landing->flags &= ~kHexSwamp;
        SetHexBaseTerrain(x, y, int16_t(gBaseTerrainKind + 1));
        landing->elevation = 4;
        landing->coverHeight = 0;
        BuildEdgeTiles();
    }
    return score > 22;
}
