#include "game/map/roadgen.h"

#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/map/mapgen.h"
#include "game/map/roadbuild.h"
#include "game/shell/arith.h"
#include "game/shell/random.h"

namespace {

int16_t R(int n) {
    return RandomBelow(int16_t(n));
}
int16_t O(int n) {
    return RandomOneTo(int16_t(n));
}

// A sector cell by block column and row; a cell outside the 10 x 8 grid reads as 0 and is never marked.
int CellIndex(int cx, int cy) {
    return BlockGridCell(cx, cy);
}
int CellValue(int cx, int cy) {
    const int i = CellIndex(cx, cy);
    return i < 0 ? 0 : gTownBlocks[i];
}
void AddToCell(int cx, int cy, int n) {
    const int i = CellIndex(cx, cy);
    if (i >= 0) gTownBlocks[i] = uint8_t(gTownBlocks[i] + n);
}
bool Rejected(int cx, int cy, int kind) {
    const int v = CellValue(cx, cy);
    return v > 2 || v == kind;
}

struct Line {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int kind = 2;
};

// A start or an end: the cell and its two neighbours across the line's run.
void MarkEnd(const Line& l, int cx, int cy) {
    const int n = l.y0 == 0 ? 1 : 2;
    AddToCell(cx, cy, n);
    if (l.kind == 1) {
        AddToCell(cx - 1, cy, n);
        AddToCell(cx + 1, cy, n);
    } else {
        AddToCell(cx, cy - 1, n);
        AddToCell(cx, cy + 1, n);
    }
}
void MarkMiddle(const Line& l, int cx, int cy) {
    const int n = l.y0 == 0 ? 1 : 2;
    AddToCell(cx, cy, n);
    AddToCell(cx - 1, cy, n);
    AddToCell(cx + 1, cy, n);
    AddToCell(cx, cy - 1, n);
    AddToCell(cx, cy + 1, n);
}

// The chain of three draws shared by the picks: 1, 2 or 3 for the row that hit, 0 for none.
int DrawRow() {
    if (O(3) == 1) return 1;
    if (O(3) == 2) return 2;
    if (O(3) == 3) return 3;
    return 0;
}

// A fraction of the map's width or height is the exact product, truncated; a draw plus a fraction
// is truncated after the adding.
int Part(int value, double fraction) {
    return MulFactor(value, fraction);
}
int PlusPart(int drawn, int value, double fraction) {
    return int(drawn + FactorProduct(value, fraction));
}

// Candidate point; returns whether a row hit (only a hit counts as a try).
bool PickCandidate(bool paved, int& x, int& y, int& cx, int& cy) {
    const int W = gMaxX, H = gMaxY;
    int div;
    switch (DrawRow()) {
    case 1:
        x = PlusPart(R(Part(W, 0.75)), W, 0.15);
        y = PlusPart(R(Part(H, 0.75)), H, 0.15);
        div = 10;
        break;
    case 2:
        if (paved) {
            x = PlusPart(R(Part(W, 0.65)), W, 0.2);
            y = PlusPart(R(Part(H, 0.75)), H, 0.25);
        } else {
            x = PlusPart(R(Part(W, 0.75)), W, 0.2);
            y = PlusPart(R(Part(H, 0.65)), H, 0.25);
        }
        div = 15;
        break;
    case 3:
        x = PlusPart(R(Part(W, 0.75)), W, 0.25);
        y = PlusPart(R(Part(H, 0.85)), H, 0.2);
        div = 20;
        break;
    default:
        return false;
    }
    cx = x / div;
    cy = y / div;
    return true;
}

// End offset from the start; returns whether the first chain hit (only a hit counts as a try). The
// chain that picks the cell is drawn either way, also when the offset kept its last value.
bool PickEndOffset(int x0, int y0, int& x, int& y, int& cx, int& cy) {
    const int W = gMaxX, H = gMaxY;
    const int row = DrawRow();
    switch (row) {
    case 1:
        x = R(W / 3) + x0 - W / 6;
        y = R(H / 2) + y0 - H / 4;
        break;
    case 2:
        x = R(W / 5) + x0 + W;
        y = R(H / 4) + y0 + H;
        break;
    case 3:
        x = R(W / 4) + x0 - W;
        y = R(H / 3) + y0 - H;
        break;
    default:
        break;
    }
    switch (DrawRow()) {
    case 1:
        cx = x / 10;
        cy = y / 10;
        break;
    case 2:
        cx = x / 5;
        cy = y / 5;
        break;
    case 3:
        cx = x / 15;
        cy = y / 15;
        break;
    default:
        break;
    }
    return row != 0;
}

int Vh0X() {
    return gScenario.vhX[0];
}
int Vh0Y() {
    return gScenario.vhY[0];
}
bool Waterside() {
    return gWideRiver == 1 || gBeach == 1;
}

// The first road's rows by the first objective's row and the level.
int FirstRoadRow(int level) {
    const bool north = Vh0Y() < 40;
    if (level < 3) return R(20) + (north ? 10 : 50);
    return R(20) + (north ? 50 : 10);
}

// The tall-map spread of the first road's start or end row.
int SpreadRow(int y) {
    const int H = gMaxY;
    y += R(H - y);
    if (O(3) == 1)
        y += H / 5;
    else if (O(3) == 1)
        y += R(15) + H / 4;
    if (y > H) y = H - O(6);
    return y;
}

void LayLines(bool paved, int n, int level) {
    const int W = gMaxX, H = gMaxY;
    int px = 0, py = 0, pcx = 0, pcy = 0; // the candidate keeps its value when no draw hits
    for (int i = 0; i < n; ++i) {
        Line l;
        int cx = 0, cy = 0;
        for (int tries = 0;;) {
            if (PickCandidate(paved, px, py, pcx, pcy)) ++tries;
            cx = pcx;
            cy = pcy;
            if (i % 2 == 0) {
                l.x0 = 0;
                l.y0 = py;
                cx = 0;
                l.kind = 2;
                if (i == 0) {
                    if (paved)
                        l.y0 = Vh0Y() < H / 2 ? R(H / 4) + 10 : R(H / 3) + H / 2 + 10;
                    else {
                        l.y0 = FirstRoadRow(level);
                        if (H > 80) l.y0 = SpreadRow(l.y0);
                    }
                }
            } else {
                l.x0 = px;
                l.y0 = 0;
                cy = 0;
                l.kind = 1;
                if (!paved && Waterside()) l.x0 = R(10) + Vh0X() - 5;
            }
            if (!(Rejected(cx, cy, l.kind) && tries < 99)) break;
        }
        MarkEnd(l, cx, cy);

        int ex = 0, ey = 0;
        const bool leftEdge = paved ? l.x0 == 0 : l.x0 < 2;
        for (int tries = 0;;) {
            if (PickEndOffset(l.x0, l.y0, ex, ey, cx, cy)) ++tries;
            l.x1 = ex;
            l.y1 = ey;
            if (leftEdge) {
                l.x1 = W - 1;
                cx = l.x1 / 10;
                if (i == 0) {
                    if (paved)
                        l.y1 = Vh0Y() < H / 2 ? R(H / 4) + H / 8 : PlusPart(R(H / 4), H, 0.6);
                    else {
                        l.y1 = FirstRoadRow(level);
                        if (H > 80) {
                            if (O(2) == 1) {
                                const int south = O(24);
                                const int north = O(24);
                                l.y1 = l.y0 + south - north;
                                if (l.y1 < 1) l.y1 += O(4);
                                if (l.y1 > H - 2) l.y1 -= O(4);
                            } else {
                                l.y1 = SpreadRow(l.y1);
                            }
                        }
                    }
                }
            } else {
                l.y1 = H - 1;
                cy = l.y1 / 10;
                if (!paved && Waterside()) l.x1 = R(10) + Vh0X() - 5;
            }
            if (!(Rejected(cx, cy, l.kind) && tries < 99)) break;
        }
        MarkEnd(l, cx, cy);

        for (int tries = 0;;) {
            ++tries;
            int xm, ym;
            if (paved) {
                xm = (l.x0 + l.x1) / 2 + W / 6 - R(W / 3);
                ym = (l.y0 + l.y1) / 2 + H / 6 - R(H / 3);
                if (xm > W - 4)
                    xm -= 2;
                else if (xm < 3)
                    xm += 2;
                if (ym > H - 4)
                    ym -= 2;
                else if (ym < 3)
                    ym += 2;
                if (level > 3 && tries < 9) {
                    if (l.kind == 2)
                        ym = (ym / 6) * 6;
                    else
                        xm = (xm / 6) * 6 + 3;
                }
                if (i == 0) {
                    xm = Vh0X();
                    ym = Vh0Y();
                }
            } else {
                xm = (l.x0 + l.x1) / 2 + 20 - R(40);
                ym = (l.y0 + l.y1) / 2 + 15 - R(30);
                if (Waterside()) xm = R(16) + Vh0X() - 8;
                if (xm > W - 2)
                    xm -= 2;
                else if (xm < 1)
                    xm += 2;
                if (ym > H - 2)
                    ym -= 2;
                else if (ym < 1)
                    ym += 2;
                if (level > 3 && tries < 9 && l.kind == 2) {
                    xm = (xm / 6) * 6;
                    ym = (ym / 6) * 6;
                }
                if (i == 0 && level < 3) {
                    xm = Vh0X();
                    ym = Vh0Y();
                }
            }
            cx = xm / 10;
            cy = ym / 10;
            const bool again = Rejected(cx, cy, l.kind) || (CellValue(cx, cy) != 0 && tries < 9);
            if (!(again && tries < 99)) break;
        }
        MarkMiddle(l, cx, cy);

        if (paved)
            BuildPavedRoad(int16_t(l.x0), int16_t(l.y0), int16_t(l.x1), int16_t(l.y1), -1);
        else
            BuildRoad(int16_t(l.x0), int16_t(l.y0), int16_t(l.x1), int16_t(l.y1), -1);
    }
}

} // namespace

void GeneratePavedRoads(int16_t level) {
    int n = level - 2;
    if (n < 1) return;
    if (n > 2) n = (gMaxY > 80 && n > 3) ? 3 : 2;
    LayLines(true, n, level);
}

void GenerateRoads(int16_t level) {
    if (level == 0) return;
    int n = level + 1;
    if (n > 3) n = 3;
    if (gMaxY > 80 && n > 0) ++n;
    if (gMaxY > 50 && n > 2) n = 2;
    LayLines(false, n, level);
}

void GenerateRailways(int16_t level) {
    const int W = gMaxX, H = gMaxY;
    if (gRailwayChance < 1 || gBeach == 1) return;
    if (R(99) > gRailwayChance + level) return;
    int v = O(3);
    // Each position is a sum of draws: named in the order they are written.
    const int across = R(W / 3);
    const int back = R(H / 3);
    int x0 = across + W / 2 - back;
    int x1;
    if (R(99) > 50) {
        x1 = W / 2 - R(H / 3) - 3;
    } else {
        x1 = R(H / 3) + W / 2 + 3;
    }
    if (gWideRiver == 1 && v < 2) v = 2;
    if (v == 2 || v == 3) {
        const int fromA = R(W / 8);
        const int fromB = R(H / 8);
        const int toA = R(W / 8);
        const int toB = R(H / 8);
        // v = 2 runs from the left quarter of the top edge to the right quarter of the bottom edge;
        // v = 3 is its mirror image.
        const double fromQuarter = v == 2 ? 0.25 : 0.75, toQuarter = v == 2 ? 0.75 : 0.25;
        x0 = PlusPart(fromA, W, fromQuarter) - fromB;
        x1 = PlusPart(toA, W, toQuarter) - toB;
    }
    BuildRailway(int16_t(x0), 0, int16_t(x1), int16_t(H - 1), -1);
}
