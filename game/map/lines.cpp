/*
 * Chooses the overlay piece that joins a hex to the lines around it. A fitter looks at the
 * neighbours, keeps an arm for those whose piece points back, and searches the piece tables for a
 * row with fitting arms. Two shared routines do this, one for the road-like layers and one for
 * gRiver, and the public fitters pass in the tile numbering of their kind. A fit reads the tiles
 * stored at that moment, so its result depends on what was laid before. Refitting, merging and
 * marking are the steps that write to the map.
 */
#include "game/map/lines.h"

#include "game/common/mapdata.h"
#include "game/map/terrain.h"
#include "game/shell/hexgeom.h"

namespace {
// Fills unused arm places. It never equals a gathered arm, which is 0 to 5 or 99, so a search for
// more arms than a piece has fails by itself.
constexpr uint16_t N = 65535;
}

// FitRoadLike picks these rows by number, so their order is fixed: 0 to 8 plain pieces with two
// arms, 9 to 11 straight bridges, 12 and 13 second pieces for the arms of rows 6 and 7, 14 and 15
// bent bridges, 16 to 29 three arms, 30 to 40 four. Where arms repeat, as in rows 33 and 39, a
// search finds the earlier row.
const LinePiece LinePieceTable[41] = {
    {936, {0, 3, N, N}}, {937, {2, 5, N, N}}, {952, {1, 4, N, N}}, {940, {0, 2, N, N}}, {941, {0, 4, N, N}},
    {943, {1, 3, N, N}}, {945, {1, 5, N, N}}, {944, {2, 4, N, N}}, {942, {3, 5, N, N}}, {974, {0, 3, N, N}},
    {975, {2, 5, N, N}}, {976, {1, 4, N, N}}, {955, {1, 5, N, N}}, {954, {2, 4, N, N}}, {979, {1, 5, N, N}},
    {978, {2, 4, N, N}}, {946, {0, 1, 3, N}}, {947, {1, 2, 5, N}}, {948, {2, 3, 5, N}}, {949, {0, 3, 4, N}},
    {950, {1, 3, 5, N}}, {951, {0, 2, 4, N}}, {963, {1, 3, 4, N}}, {964, {0, 2, 5, N}}, {965, {0, 1, 4, N}},
    {966, {0, 3, 5, N}}, {967, {1, 2, 4, N}}, {968, {0, 2, 3, N}}, {969, {2, 4, 5, N}}, {985, {1, 4, 5, N}},
    {938, {0, 2, 3, 5}}, {939, {1, 2, 4, 5}}, {953, {0, 1, 3, 4}}, {960, {0, 2, 3, 4}}, {961, {0, 1, 3, 5}},
    {970, {1, 3, 4, 5}}, {971, {1, 2, 3, 5}}, {972, {0, 1, 2, 4}}, {973, {0, 2, 4, 5}}, {983, {0, 2, 3, 4}},
    {984, {0, 1, 3, 5}},
};

// Row order matters here as well: 0 to 2 are straight, 3 to 14 are the other pairs, and from 15 on
// there are three arms. Rows 0 to 14 hold all fifteen pairs of directions, so two joined
// neighbours always find a piece.
const RiverLayerPiece RiverLayerPieceTable[23] = {
    {133, {0, 3, N}}, {160, {2, 5, N}}, {134, {1, 4, N}}, {140, {0, 2, N}}, {138, {0, 4, N}},
    {139, {1, 3, N}}, {136, {1, 5, N}}, {135, {2, 4, N}}, {137, {3, 5, N}}, {141, {1, 2, N}},
    {142, {4, 5, N}}, {143, {2, 3, N}}, {157, {0, 1, N}}, {158, {3, 4, N}}, {159, {0, 5, N}},
    {161, {0, 3, 4}}, {162, {0, 2, 3}}, {163, {0, 1, 3}}, {164, {0, 3, 5}}, {165, {1, 4, 5}},
    {166, {2, 4, 5}}, {167, {1, 2, 5}}, {168, {1, 2, 4}},
};

namespace {

// Two crossing pieces and the piece with the arms of both: 936 with arms 0 and 3 and 937 with 2
// and 5 make 938 with 0, 2, 3 and 5.
constexpr int16_t kRoadJunctions[22][3] = {
    {936, 937, 938}, {936, 952, 953}, {937, 952, 939}, {936, 954, 960}, {936, 955, 961}, {940, 941, 951},
    {942, 943, 950}, {944, 945, 939}, {936, 940, 968}, {936, 941, 949}, {937, 944, 969}, {937, 945, 947},
    {944, 952, 967}, {937, 942, 948}, {941, 952, 965}, {942, 952, 970}, {937, 943, 971}, {940, 952, 972},
    {937, 941, 973}, {936, 944, 983}, {936, 945, 984}, {945, 952, 985},
};

// Road rows in groups of 5, 5, 5 and 7, each group followed by its paved copy (codes + 52).
constexpr auto BuildJunctions() {
    struct Table {
        int16_t rows[44][3];
    } t{};
    const int groups[4][2] = {{0, 5}, {5, 5}, {10, 5}, {15, 7}};
    int out = 0;
    for (const auto& g : groups) {
        // The first group fills rows 0 to 4 and its paved copy rows 5 to 9, so row 5 reads 988,
        // 989, 990.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = g[0]; i < g[0] + g[1]; ++i, ++out)
                for (int k = 0; k < 3; ++k)
                    t.rows[out][k] = int16_t(kRoadJunctions[i][k] + (pass ? 52 : 0));
    }
    return t;
}
constexpr auto kJunctions = BuildJunctions();

} // namespace

// A built-in array cannot be initialised from another array, so each row is spelled out. A row
// left off the list would be all zeros.
const int16_t JunctionTable[44][3] = {
#define ROW(i)                                                                                               \
    { kJunctions.rows[i][0], kJunctions.rows[i][1], kJunctions.rows[i][2] }
    ROW(0),  ROW(1),  ROW(2),  ROW(3),  ROW(4),  ROW(5),  ROW(6),  ROW(7),  ROW(8),  ROW(9),  ROW(10),
    ROW(11), ROW(12), ROW(13), ROW(14), ROW(15), ROW(16), ROW(17), ROW(18), ROW(19), ROW(20), ROW(21),
    ROW(22), ROW(23), ROW(24), ROW(25), ROW(26), ROW(27), ROW(28), ROW(29), ROW(30), ROW(31), ROW(32),
    ROW(33), ROW(34), ROW(35), ROW(36), ROW(37), ROW(38), ROW(39), ROW(40), ROW(41), ROW(42), ROW(43),
#undef ROW
};

namespace {

using TileOf = int16_t (*)(int16_t code);

struct RoadFamily {
    TileOf neighbourTile; // how the family's pieces look on a neighbour
    TileOf tile;          // the tile the fitter returns
    TileOf bridgeTile;    // the tile of a bridge piece
    bool paved;           // the paved fitter's wider scan and extra north-south test
};

int16_t TramBridgeTile(int16_t code) {
    return RailwayPieceTile(code); // tramlines cross water on the railway's bridge pieces
}

const RoadFamily kRoad{RoadPieceTile, RoadPieceTile, RoadPieceTile, false};
const RoadFamily kPaved{PavedPieceTile, PavedPieceTile, PavedPieceTile, true};
const RoadFamily kRailway{RailwayPieceTile, RailwayPieceTile, RailwayPieceTile, false};
const RoadFamily kTramline{TramlinePieceTile, TramlinePieceTile, TramBridgeTile, false};

// A neighbour counts only when it is a hex of the map: its layers are read from the tables.
bool Neighbour(int16_t x, int16_t y, int16_t d, int16_t& nx, int16_t& ny) {
    HexStep(d, 1, x, y, nx, ny);
    return IsOnMap(nx, ny);
}

bool HasArm(const uint16_t* arms, int count, int d) {
    for (int i = 0; i < count; ++i)
        if (arms[i] == d) return true;
    return false;
}

bool InSet(const int16_t* a, int count, uint16_t v) {
    for (int i = 0; i < count; ++i)
        if (a[i] != kNoArm && a[i] == v) return true;
    return false;
}

bool AllInSet(const uint16_t* arms, int n, const int16_t* a, int count) {
    for (int i = 0; i < n; ++i)
        if (!InSet(a, count, arms[i])) return false;
    return true;
}

// Compares only the first two slots, in either order; a third or fourth arm does not prevent the
// match.
bool SameTwo(const LinePiece& p, const int16_t* a) {
    return (p.arms[0] == a[0] && p.arms[1] == a[1]) || (p.arms[0] == a[1] && p.arms[1] == a[0]);
}

// Gathers up to four arms, then tries bridges, four arms, three, two and at last one. The larger
// pieces come first because a smaller one would fit as well and drop a branch: arms 0, 2 and 3
// must give 968, not 936.
int16_t FitRoadLike(int16_t x, int16_t y, int16_t& arm, const RoadFamily& f) {
    arm = kNoArm;
    int16_t a[4] = {kNoArm, kNoArm, kNoArm, kNoArm};
    const int lastRow = f.paved ? 40 : 39;
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        if (!Neighbour(x, y, d, nx, ny)) continue;
        const int at = HexIndex(nx, ny);
        for (int r = 0; r <= lastRow; ++r) {
            const LinePiece& p = LinePieceTable[r];
            const int16_t t = f.neighbourTile(p.code);
            // A neighbour's piece counts on whichever of the three layers it lies, but only in
            // this family's own numbering.
            if (t != gRoad[at] && t != gPaved[at] && t != gField[at]) continue;
            if (!HasArm(p.arms, 4, d)) continue;
            for (int16_t& slot : a) {
                if (slot == kNoArm) {
                    // A neighbour in direction 2 whose piece has arm 2 is joined through arm 5 of
                    // this hex.
                    slot = int16_t((d + 3) % 6);
                    break;
                }
            }
            break;
        }
    }
    // The first and last rows replace the gathered arms by a fixed pair. On a bridge hex both
    // pairs lead to the bridge 976; elsewhere no piece holds either pair and the result is -1.
    if (y == 0) {
        a[0] = 4, a[1] = 5, a[2] = a[3] = kNoArm;
    } else if (y > gMaxY - 2) {
        a[0] = 1, a[1] = 2, a[2] = a[3] = kNoArm;
    }
    if (IsBridgeHex(x, y)) {
        for (int r = 14; r <= 15; ++r) {
            if (SameTwo(LinePieceTable[r], a)) {
                arm = a[0];
                return f.bridgeTile(LinePieceTable[r].code);
            }
        }
        // Each direction occurs in exactly one of these rows, so a bridge hex with a joined
        // neighbour gets its bridge here at the latest. First arm 2 gives 975.
        for (int r = 9; r <= 11; ++r) {
            const LinePiece& p = LinePieceTable[r];
            if (p.arms[0] == a[0] || p.arms[1] == a[0]) {
                arm = a[0];
                return f.bridgeTile(p.code);
            }
        }
    }
    for (int r = 30; r <= lastRow; ++r)
        if (AllInSet(LinePieceTable[r].arms, 4, a, 4)) return f.tile(LinePieceTable[r].code);
    // For paved roads the search runs on into the four-arm rows, matched by their first three
    // arms. Arms 1, 2 and 3 have no piece of their own: a paved road gets 971, the other families
    // end at 943 below.
    for (int r = 16; r <= (f.paved ? 40 : 29); ++r)
        if (AllInSet(LinePieceTable[r].arms, 3, a, 4)) return f.tile(LinePieceTable[r].code);
    // Rows 12 and 13 come before rows 6 and 7, which have the same arms, so the pair 5 and 1 gives
    // 955 rather than 945.
    for (int r = 12; r <= 13; ++r)
        if (SameTwo(LinePieceTable[r], a)) return f.tile(LinePieceTable[r].code);
    // Here the pair may sit in any slots: arms 5, 0 and 1 give a paved road 955, the other
    // families 945.
    if (f.paved) {
        for (int r = 12; r <= 13; ++r)
            if (AllInSet(LinePieceTable[r].arms, 2, a, 4)) return f.tile(LinePieceTable[r].code);
    }
    for (int r = 0; r <= 8; ++r)
        if (AllInSet(LinePieceTable[r].arms, 2, a, 4)) return f.tile(LinePieceTable[r].code);
    // One joined neighbour gets a straight piece through it, and arm tells the caller so. Arm 5
    // alone gives 937.
    if (a[1] == kNoArm) {
        for (int r = 0; r <= 2; ++r) {
            const LinePiece& p = LinePieceTable[r];
            if (p.arms[0] == a[0] || p.arms[1] == a[0]) {
                arm = a[0];
                return f.tile(p.code);
            }
        }
    }
    return -1;
}

// noFallback: a fit that finds nothing gives no tile instead of the last neighbour's.
int16_t FitRiverLayer(int16_t x, int16_t y, int16_t& arm, TileOf encode, bool noFallback = false) {
    arm = kNoArm;
    int16_t a[3] = {kNoArm, kNoArm, kNoArm};
    int16_t fallback = 0;
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        HexStep(d, 1, x, y, nx, ny);
        // Edge hexes are passed over here, although the road-like fitter reads them.
        if (IsEdgeHex(nx, ny) || !IsOnMap(nx, ny)) continue;
        const int16_t river = gRiver[HexIndex(nx, ny)];
        // Kept before the piece is recognised, so it may be a tile of another kind. Without an
        // inner neighbour it stays 0.
        fallback = river;
        for (const RiverLayerPiece& p : RiverLayerPieceTable) {
            if (encode(p.code) != river || !HasArm(p.arms, 3, d)) continue;
            const int16_t v = int16_t((d + 3) % 6);
            // There are three slots; a fourth joined neighbour and those after it overwrite the
            // last.
            if (a[0] == kNoArm)
                a[0] = v;
            else if (a[1] == kNoArm)
                a[1] = v;
            else
                a[2] = v;
            break;
        }
    }
    if (a[1] == kNoArm) {
        for (int r = 0; r <= 2; ++r) {
            const RiverLayerPiece& p = RiverLayerPieceTable[r];
            if (p.arms[0] == a[0] || p.arms[1] == a[0]) {
                arm = a[0];
                return encode(p.code);
            }
        }
    }
    for (int r = 15; r <= 22; ++r)
        if (AllInSet(RiverLayerPieceTable[r].arms, 3, a, 3)) return encode(RiverLayerPieceTable[r].code);
    for (int r = 0; r <= 14; ++r)
        if (AllInSet(RiverLayerPieceTable[r].arms, 2, a, 3)) return encode(RiverLayerPieceTable[r].code);
    // Reached only when no neighbour joins, since one, two or three arms have found a piece above.
    return noFallback ? kNoTile : fallback;
}

// Refits the hex first and its neighbours after it, so that they already see its new piece. If the
// hex itself is not of the family, its neighbours are not touched either.
void RefitFamily(int16_t x, int16_t y, uint32_t flag, uint32_t without, HexTileLayer& layer,
                 int16_t (*fit)(int16_t, int16_t, int16_t&)) {
    auto wants = [&](int16_t hx, int16_t hy) {
        const uint32_t f = gBlock[HexIndex(hx, hy)].flags;
        return (f & flag) && !(f & without);
    };
    auto refit = [&](int16_t hx, int16_t hy) {
        int16_t arm;
        const int16_t t = fit(hx, hy, arm);
        // With -1 the old tile stays.
        if (t != -1) layer[HexIndex(hx, hy)] = t;
    };
    if (!wants(x, y)) return;
    refit(x, y);
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        if (Neighbour(x, y, d, nx, ny) && wants(nx, ny)) refit(nx, ny);
    }
}

// Has three outcomes: a hex with a partner line keeps its flags and gains the family's, a tree or
// building hex is emptied and gets the family flag alone, and any other hex stays unchanged,
// without the family flag.
void PrepareHex(int16_t x, int16_t y, uint32_t partnerA, uint32_t partnerB, uint32_t family) {
    HexRecord* h = IsOnMap(x, y) ? HexAt(x, y) : nullptr;
    if (!h) return;
    // Tested before trees and buildings, so a crossing hex keeps the tiles of the line already
    // there.
    if ((h->flags & partnerA) || (partnerB && (h->flags & partnerB))) {
        h->flags |= family;
        h->coverHeight = h->sightCost = 0;
    } else if (h->flags & (kHexTrees | kHexBuilding | kHexWoodenBuilding)) {
        h->flags = family;
        gRoad[HexIndex(x, y)] = gField[HexIndex(x, y)] = kNoTile;
        h->coverHeight = h->sightCost = 0;
    }
}

} // namespace

bool IsBridgeHex(int16_t x, int16_t y) {
    if (!IsOnMap(x, y)) return false;
    const int at = HexIndex(x, y);
    // Height decides before terrain: a stream bed at -2 takes a bridge on any ground.
    if (gBlock[at].elevation < 0) return true;
    switch (gTerId[at]) {
    case 10:
    case 11:
    case 30:
    case 40:
    case 333:
    case 431:
    case 432:
        return true;
    default:
        return false;
    }
}

int16_t RoadPieceTile(int16_t code) {
    return LineTileNumber(code);
}
// BuildJunctions adds the same 52 to the codes of its paved rows, so the two must change together.
int16_t PavedPieceTile(int16_t code) {
    return int16_t(LineTileNumber(code) + 52);
}
int16_t RailwayPieceTile(int16_t code) {
    return int16_t(LineTileNumber(code) + 8250);
}
int16_t TramlinePieceTile(int16_t code) {
    return int16_t(LineTileNumber(code) + 8302);
}

int16_t FitRoadTile(int16_t x, int16_t y, int16_t& arm) {
    return FitRoadLike(x, y, arm, kRoad);
}
int16_t FitPavedRoadTile(int16_t x, int16_t y, int16_t& arm) {
    return FitRoadLike(x, y, arm, kPaved);
}
int16_t FitRailwayTile(int16_t x, int16_t y, int16_t& arm) {
    return FitRoadLike(x, y, arm, kRailway);
}
int16_t FitTramlineTile(int16_t x, int16_t y, int16_t& arm) {
    return FitRoadLike(x, y, arm, kTramline);
}

int16_t FitStreamTile(int16_t x, int16_t y, int16_t& arm) {
    return FitRiverLayer(x, y, arm, StreamTileNumber);
}
int16_t FitHedgerowTile(int16_t x, int16_t y, int16_t& arm) {
    const HexRecord* h = HexAt(x, y);
    // On a hex below ground a hedge that joins nothing gives no tile, where streams and trenches
    // would take over a neighbour's.
    return FitRiverLayer(x, y, arm, HedgerowTileNumber, h && h->elevation < 0);
}
int16_t FitTrenchTile(int16_t x, int16_t y, int16_t& arm) {
    return FitRiverLayer(x, y, arm, TrenchTileNumber);
}

// Makes at most one merge a call, and the first row that matches wins. With the tiles of 936 in
// gPaved and 937 in gRoad, gPaved gets that of 938 and gRoad is emptied.
void MergeCrossingTiles(int16_t x, int16_t y) {
    if (!IsOnMap(x, y)) return;
    const int at = HexIndex(x, y);
    const uint32_t flags = gBlock[at].flags;
    for (const auto& row : JunctionTable) {
        const int16_t ta = LineTileNumber(row[0]), tb = LineTileNumber(row[1]), tm = LineTileNumber(row[2]);
        // Either piece may lie on either layer. A hex flagged as a secondary road keeps its gRoad
        // piece apart from the paved one.
        if (!(flags & kHexRoad) &&
            ((gPaved[at] == ta && gRoad[at] == tb) || (gPaved[at] == tb && gRoad[at] == ta))) {
            gPaved[at] = tm;
            gRoad[at] = kNoTile;
            return;
        }
        if (!(flags & kHexPavedRoad) &&
            ((gField[at] == ta && gRoad[at] == tb) || (gField[at] == tb && gRoad[at] == ta))) {
            gRoad[at] = tm;
            gField[at] = kNoTile;
            return;
        }
    }
}

// Tiles are stored as the scan goes, so later hexes are fitted to pieces already renewed, and a
// hex can be refitted several times, once for itself and again as a neighbour.
void RefitLineTiles() {
    for (int16_t x = 1; x <= gMaxX - 2; ++x) {
        for (int16_t y = 1; y <= gMaxY - 2; ++y) {
            RefitFamily(x, y, kHexPavedRoad, 0, gPaved, FitPavedRoadTile);
            RefitFamily(x, y, kHexRoad, 0, gRoad, FitRoadTile);
            // Railways share gRoad with secondary roads; leaving out hexes with a road flag keeps
            // the rail piece from replacing the road's.
            RefitFamily(x, y, kHexRailway, kHexRoad, gRoad, FitRailwayTile);
        }
    }
}

void MarkRoadHex(int16_t x, int16_t y) {
    PrepareHex(x, y, kHexPavedRoad, 0, kHexRoad);
}
void MarkPavedRoadHex(int16_t x, int16_t y) {
    PrepareHex(x, y, kHexRoad, 0, kHexPavedRoad);
}
// Rails may share a hex with either kind of road, while each kind of road accepts only the other
// as its partner.
void MarkRailwayHex(int16_t x, int16_t y) {
    PrepareHex(x, y, kHexPavedRoad, kHexRoad, kHexRailway);
}
void MarkTramlineHex(int16_t x, int16_t y) {
    PrepareHex(x, y, kHexPavedRoad, kHexRoad, kHexTramline);
}
