// Full-size terrain sheets: "game data/graphics/terNNz4.shp" for every sheet the terrain table
// uses, drawn as hexes seen from above in the palette's terrain colours (see gen_palette.cpp).
// A hex is 53 by 57 pixels, pointy at top and bottom, as the map view lays it at full size. On a
// ground sheet frames 0..30 are the edge pieces (the terrain spilling over the hex sides of each
// neighbour pattern) and the base tiles follow from 31; overlay sheets hold line, stream, hedgerow,
// trench, building, tree and smoke pieces at the indices the tile encoders give.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/common/resources.h"
#include "game/map/terrain.h"
#include "game/map/viewstate.h"
#include "platform/gfx/shape.h"
#include "sampledata/generator.h"

namespace {

constexpr int kW = 53, kH = 57;
constexpr int kSheets = 97;

enum class Look {
    None,      // nothing drawn
    Plain,     // ground of two or three tones with speckles
    Rough,     // ground with stones
    Stripes,   // fields: rows of crops
    Marsh,     // ground with pools
    Water,     // ripples in the water colours
    Grid,      // cobblestones
    Outline,   // the hex outline (the cursor sheet)
    Lines,     // roads, railways: pieces joining hex sides
    RiverLike, // streams, hedgerows, trenches
    Houses,    // building pieces and building sheets
    Trees,     // tree crowns
    Orchard,   // trees in rows
    Smoke,     // smoke puffs
};

struct Style {
    Look look = Look::None;
    uint8_t a = 0, b = 0; // main colour ramp a..b
    uint8_t accent = 0;   // stones, pools, outlines, second colour
    bool raised = false;  // a sheet of elevation levels 1..15: drawn a shade lighter
};

// Hex sides in direction order 0 east .. 5 north-east, as end points.
constexpr int kSide[6][4] = {{52, 13, 52, 44}, {52, 44, 26, 56}, {26, 56, 0, 44},
                             {0, 44, 0, 13},   {0, 13, 26, 0},   {26, 0, 52, 13}};

bool InHex(int x, int y) {
    if (x < 0 || x >= kW || y < 0 || y >= kH) return false;
    const double dx = std::abs(x - 26.0);
    if (y >= 13 && y <= 44) return true;
    if (y < 13) return dx <= 26.0 * (y + 0.5) / 13.0;
    return dx <= 26.0 * (56.5 - y) / 12.5;
}

double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
    const double vx = x1 - x0, vy = y1 - y0;
    const double t = std::clamp(((px - x0) * vx + (py - y0) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - (x0 + t * vx), py - (y0 + t * vy));
}

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}

uint32_t Hash3(int a, int b, int c) {
    return Hash(uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ uint32_t(c) * 83492791u);
}

// Smooth noise 0..1 over cells of the given size, varied by seed.
double Noise(int x, int y, int cell, int seed) {
    const int cx = x / cell, cy = y / cell;
    const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
    auto v = [&](int i, int j) { return (Hash3(cx + i, cy + j, seed) & 0xFFFF) / 65535.0; };
    const double top = v(0, 0) + (v(1, 0) - v(0, 0)) * fx;
    const double bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

using Tile = std::array<uint8_t, kW * kH>;

uint8_t Ramp(const Style& s, double t) {
    const int n = s.b - s.a + 1;
    return uint8_t(s.a + std::clamp(int(t * n), 0, n - 1));
}

// The ground of a sheet at a pixel: quantised noise keeps runs long, so the sheets stay small.
uint8_t Ground(const Style& s, int x, int y, int seed) {
    double t = Noise(x, y, 9, seed) * 0.7 + Noise(x, y, 4, seed + 7) * 0.3;
    t = std::floor(t * 3.0) / 3.0 + (s.raised ? 0.4 : 0.15);
    uint8_t v = Ramp(s, t);
    const uint32_t h = Hash3(x, y, seed + 3);
    switch (s.look) {
    case Look::Rough:
        if (Noise(x, y, 5, seed + 11) > 0.78) v = s.accent + uint8_t(h % 3);
        break;
    case Look::Stripes:
        v = Ramp(s, ((x + y / 2 + seed) / 4) % 2 ? 0.25 : 0.75);
        if (h % 23 == 0) v = s.accent;
        break;
    case Look::Marsh:
        if (Noise(x, y, 7, seed + 5) > 0.66) v = s.accent + uint8_t(h % 2);
        break;
    case Look::Water:
        v = Ramp(s, Noise(x * 2, y, 8, seed) * 0.9);
        break;
    case Look::Grid:
        v = (x % 6 == 0 || (y + (x / 6) * 3) % 6 == 0) ? s.accent : Ramp(s, (h % 4) / 4.0);
        break;
    default:
        if (h % 41 == 0) v = Ramp(s, 0.95);
        break;
    }
    return v;
}

std::vector<uint8_t> Encode(const Tile& t) {
    return gfx::EncodeShapeImage(t.data(), kW, kH, kW);
}

Tile Empty() {
    Tile t;
    t.fill(gfx::kShapeTransparent);
    return t;
}

Tile BaseTile(const Style& s, int seed) {
    Tile t = Empty();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (InHex(x, y)) t[size_t(y * kW + x)] = Ground(s, x, y, seed);
    return t;
}

// The ground reaching about a quarter of the way in from each side of the pattern, with a ragged
// inner edge.
Tile EdgePiece(const Style& s, uint8_t sides, int seed) {
    Tile t = Empty();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!InHex(x, y)) continue;
            for (int d = 0; d < 6; ++d) {
                if (!(sides & (1 << d))) continue;
                const double reach = 7.0 + 5.0 * Noise(x, y, 6, seed + d);
                if (SegmentDistance(x, y, kSide[d][0], kSide[d][1], kSide[d][2], kSide[d][3]) < reach) {
                    t[size_t(y * kW + x)] = Ground(s, x, y, seed);
                    break;
                }
            }
        }
    return t;
}

// Pieces that join the hex centre to the middle of each listed side.
Tile JoinPiece(const std::vector<int>& sides, double width, uint8_t edge, uint8_t fill, uint8_t mark,
               bool bridge) {
    Tile t = Empty();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!InHex(x, y)) continue;
            double best = 1e9;
            for (int d : sides) {
                const double mx = (kSide[d][0] + kSide[d][2]) / 2.0, my = (kSide[d][1] + kSide[d][3]) / 2.0;
                best = std::min(best, SegmentDistance(x, y, 26, 28, mx, my));
            }
            if (best > width / 2) continue;
            uint8_t v = best > width / 2 - 1.2 ? edge : fill;
            if (mark && (x + y) % 5 == 0 && best < width / 4) v = mark;
            if (bridge && best > width / 2 - 2.2) v = 82;
            t[size_t(y * kW + x)] = v;
        }
    return t;
}

Tile Houses(const Style& s, int seed) {
    Tile t = Empty();
    const int count = 1 + int(Hash3(seed, 1, 2) % 3);
    for (int i = 0; i < count; ++i) {
        const int w = 10 + int(Hash3(seed, i, 3) % 14), h = 9 + int(Hash3(seed, i, 4) % 12);
        const int x0 = 6 + int(Hash3(seed, i, 5) % uint32_t(kW - 12 - w + 1));
        const int y0 = 10 + int(Hash3(seed, i, 6) % uint32_t(kH - 20 - h + 1));
        const uint8_t roof = Ramp(s, (Hash3(seed, i, 7) % 100) / 100.0);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                if (!InHex(x, y)) continue;
                const bool border = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                const bool ridge = (w > h) ? y == y0 + h / 2 : x == x0 + w / 2;
                t[size_t(y * kW + x)] = border ? s.accent : ridge ? uint8_t(roof + 1) : roof;
            }
    }
    return t;
}

// Tree crowns (or smoke puffs): shaded discs scattered over the hex.
Tile Crowns(const Style& s, int seed, bool rows, bool puffs) {
    Tile t = Empty();
    const int count = puffs ? 3 + int(Hash3(seed, 9, 9) % 4) : 5 + int(Hash3(seed, 9, 9) % 8);
    for (int i = 0; i < count; ++i) {
        int cx, cy;
        if (rows) {
            cx = 10 + (i % 4) * 11;
            cy = 12 + (i / 4) * 12;
        } else {
            cx = 8 + int(Hash3(seed, i, 1) % 38);
            cy = 9 + int(Hash3(seed, i, 2) % 40);
        }
        const double r = puffs ? 6 + Hash3(seed, i, 3) % 7 : rows ? 4 : 3 + Hash3(seed, i, 3) % 4;
        for (int y = int(cy - r); y <= int(cy + r); ++y)
            for (int x = int(cx - r); x <= int(cx + r); ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d > r || !InHex(x, y)) continue;
                const double light = 0.5 + 0.5 * ((cx - x) + (cy - y)) / (2 * r);
                uint8_t v = d > r - 1 ? s.accent : Ramp(s, light);
                if (puffs) v = Ramp(s, std::min(0.99, d / r));
                t[size_t(y * kW + x)] = v;
            }
    }
    return t;
}

Tile Outline(uint8_t colour) {
    Tile t = Empty();
    for (int d = 0; d < 6; ++d)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (InHex(x, y) &&
                    SegmentDistance(x, y, kSide[d][0], kSide[d][1], kSide[d][2], kSide[d][3]) < 1.5)
                    t[size_t(y * kW + x)] = colour;
    return t;
}

// Sides each road-like piece joins, by index (piece code - 936); empty for unused indices.
std::vector<int> LineSides(int index) {
    static const std::vector<std::pair<int, std::vector<int>>> kPieces = {
        {936, {0, 3}},       {937, {2, 5}},       {952, {1, 4}},       {940, {3, 5}},
        {941, {1, 3}},       {943, {0, 4}},       {945, {2, 4}},       {944, {1, 5}},
        {942, {0, 2}},       {974, {0, 3}},       {975, {2, 5}},       {976, {1, 4}},
        {955, {2, 4}},       {954, {1, 5}},       {979, {2, 4}},       {978, {1, 5}},
        {946, {0, 3, 4}},    {947, {2, 4, 5}},    {948, {0, 2, 5}},    {949, {0, 1, 3}},
        {950, {0, 2, 4}},    {951, {1, 3, 5}},    {963, {0, 1, 4}},    {964, {2, 3, 5}},
        {965, {1, 3, 4}},    {966, {0, 2, 3}},    {967, {1, 4, 5}},    {968, {0, 3, 5}},
        {969, {1, 2, 5}},    {985, {1, 2, 4}},    {938, {0, 2, 3, 5}}, {939, {1, 2, 4, 5}},
        {953, {0, 1, 3, 4}}, {960, {0, 1, 3, 5}}, {961, {0, 2, 3, 4}}, {970, {0, 1, 2, 4}},
        {971, {0, 2, 4, 5}}, {972, {1, 3, 4, 5}}, {973, {1, 2, 3, 5}}, {983, {0, 1, 3, 5}},
        {984, {0, 2, 3, 4}},
    };
    for (const auto& [code, sides] : kPieces)
        if (code - 936 == index) return sides;
    return {};
}

bool IsBridgeIndex(int index) {
    return index >= 974 - 936 && index <= 979 - 936;
}

// Sides of the stream, hedgerow and trench pieces by index (the seasonal encoders' piece index).
const std::vector<int>& RiverSides(int index) {
    static const std::vector<int> kSides[23] = {
        {0, 3},    {1, 4},    {1, 5},    {2, 4},    {0, 2},    {1, 3},    {0, 4},    {3, 5},
        {4, 5},    {1, 2},    {0, 5},    {3, 4},    {0, 1},    {2, 3},    {2, 5},    {0, 1, 3},
        {0, 3, 5}, {0, 3, 4}, {0, 2, 3}, {1, 2, 4}, {1, 2, 5}, {2, 4, 5}, {1, 4, 5},
    };
    return kSides[index];
}

struct Sheet {
    Style style;
    bool ground = false; // edge pieces 0..30 and base tiles from 31
    int frames = 0;
};

// What each sheet shows; level sheets of a kind look like their level-0 sheet, a shade lighter.
std::array<Sheet, kSheets> Sheets() {
    std::array<Sheet, kSheets> s{};
    auto set = [&](std::initializer_list<int> ids, Look look, uint8_t a, uint8_t b, uint8_t accent) {
        for (int id : ids)
            s[size_t(id)].style = {look, a, b, accent};
    };
    set({0, 1}, Look::Plain, 18, 21, 0);
    set({2, 3}, Look::Rough, 17, 21, 66);
    set({4, 39}, Look::Stripes, 24, 29, 33);
    set({5, 62}, Look::Marsh, 17, 20, 113);
    set({6}, Look::RiverLike, 112, 116, 121);
    set({7, 8}, Look::Stripes, 20, 23, 17);
    set({9}, Look::Trees, 16, 19, 80);
    set({10, 11}, Look::Plain, 74, 78, 0);
    set({12, 13}, Look::Rough, 74, 78, 66);
    set({14, 15}, Look::Plain, 52, 58, 0);
    set({16}, Look::Marsh, 75, 78, 72);
    set({17, 41}, Look::Stripes, 75, 78, 35);
    set({18, 19}, Look::Rough, 50, 56, 42);
    set({20, 21}, Look::Plain, 54, 60, 0);
    set({22}, Look::Water, 120, 127, 0);
    set({23}, Look::Outline, 0, 0, 12);
    set({24}, Look::Lines, 36, 38, 34);
    set({25}, Look::Houses, 40, 44, 82);
    set({26, 27, 29}, Look::Houses, 64, 70, 82);
    set({28}, Look::Rough, 80, 86, 88);
    set({30}, Look::Trees, 74, 78, 16);
    set({31}, Look::Trees, 24, 27, 16);
    set({32}, Look::Smoke, 250, 254, 0);
    set({33, 40}, Look::Stripes, 58, 62, 48);
    set({34}, Look::Plain, 50, 54, 0);
    // Winter grass comes in the snowy months: snow with dark grass tufts showing through.
    set({35, 36}, Look::Rough, 74, 77, 17);
    set({37, 38}, Look::Marsh, 74, 77, 79);
    set({42, 43}, Look::Stripes, 113, 115, 22);
    set({44, 45}, Look::Marsh, 32, 36, 114);
    set({46}, Look::Orchard, 17, 20, 80);
    set({47}, Look::Orchard, 33, 35, 82);
    set({48, 49}, Look::Rough, 80, 88, 64);
    set({50}, Look::RiverLike, 16, 17, 80);
    set({51}, Look::RiverLike, 80, 82, 76);
    set({52}, Look::RiverLike, 32, 34, 82);
    set({53}, Look::RiverLike, 74, 76, 82);
    set({54}, Look::RiverLike, 48, 50, 82);
    set({55, 56}, Look::Plain, 80, 88, 0);
    set({57}, Look::Lines, 66, 69, 82);
    set({58, 59}, Look::Stripes, 32, 37, 38);
    set({60, 61}, Look::Stripes, 76, 79, 74);
    set({63, 64}, Look::Plain, 40, 44, 0);
    set({65, 66}, Look::Plain, 64, 68, 0);
    set({67, 68}, Look::Rough, 64, 70, 80);
    set({69}, Look::Trees, 33, 36, 82);
    // Dry-season ground (early spring, late autumn, savannah): straw, not green.
    set({70, 71}, Look::Plain, 48, 53, 0);
    set({72, 73}, Look::Plain, 19, 23, 0);
    set({74, 75}, Look::Stripes, 56, 60, 48);
    set({76}, Look::Marsh, 76, 79, 72);
    set({77}, Look::RiverLike, 74, 77, 72);
    set({78}, Look::Plain, 75, 77, 0);
    set({79, 80}, Look::Rough, 40, 44, 46);
    set({81, 82}, Look::Plain, 34, 38, 0);
    set({83, 84}, Look::Plain, 58, 62, 0);
    set({85}, Look::Grid, 40, 43, 70);
    set({86}, Look::Grid, 66, 70, 82);
    // Short grass is the tall-grass pass's cover in several deserts and the thawed patches of a
    // winter map: sparse olive tufts on dry ground, so it never shows as lush lawn there.
    set({87, 88}, Look::Rough, 50, 55, 26);
    set({89, 90}, Look::Plain, 19, 22, 0);
    set({91}, Look::Trees, 40, 46, 82);
    set({92}, Look::Orchard, 40, 44, 82);
    set({93, 94}, Look::Marsh, 16, 19, 33);
    set({95, 96}, Look::Plain, 40, 43, 0);

    // Frame counts from the terrain table: a ground row needs its edge pieces and its base tiles.
    // A ground sheet only rows above level 0 use shows the higher ground.
    std::array<bool, kSheets> level0{};
    for (int id = 0; id < kDefinedTerrainIds; ++id) {
        const TerrainDefinition& d = gTerrainDef[size_t(id)];
        if (d.sheet >= 0 && d.sheet < kSheets && d.level <= 0) level0[size_t(d.sheet)] = true;
    }
    for (int id = 0; id < kDefinedTerrainIds; ++id) {
        const TerrainDefinition& d = gTerrainDef[size_t(id)];
        if (d.sheet < 0 || d.sheet >= kSheets) continue;
        Sheet& sh = s[size_t(d.sheet)];
        if (!level0[size_t(d.sheet)] && d.edgePriority >= 0) sh.style.raised = true;
        if (d.edgePriority >= 0 && d.tileCount > 0) sh.ground = true;
        sh.frames = std::max(sh.frames, d.tileCount > 0 ? kFirstBaseTile + d.tileCount : 0);
    }
    for (int id : {24, 57})
        s[size_t(id)].frames = 102; // road-like pieces 0..49 and the second family at 52..101
    for (int id : {6, 50, 51, 52, 53, 54, 77})
        s[size_t(id)].frames = 23;
    s[25].frames = kTilesPerSheet;
    s[23].frames = 32;
    return s;
}

Tile DrawFrame(const Sheet& sh, int sheet, int frame) {
    const Style& st = sh.style;
    const int seed = sheet * 1000 + frame;
    switch (st.look) {
    case Look::Outline:
        return Outline(frame == 1 ? 240 : st.accent);
    case Look::Lines: {
        const bool second = frame >= 52;
        const int index = second ? frame - 52 : frame;
        std::vector<int> sides = LineSides(index);
        if (sides.empty()) return Empty();
        const bool bridge = IsBridgeIndex(index);
        if (sheet == 57) // railway, then tramline
            return JoinPiece(sides, 7, 82, second ? 68 : 34, 82, bridge);
        return second ? JoinPiece(sides, 10, 64, 67, 0, bridge) : JoinPiece(sides, 8, 34, 37, 0, bridge);
    }
    case Look::RiverLike:
        return JoinPiece(RiverSides(frame), sheet == 6 || sheet == 77 ? 7 : 5, st.accent, Ramp(st, 0.5), 0,
                         false);
    case Look::Houses:
        return frame < kFirstBaseTile && sheet != 25 ? Empty() : Houses(st, seed);
    // Tree, orchard and smoke pieces are laid from index 0 of their sheet (the editor's tools,
    // the generator's woods, bursts and smoke shells) and from 31 (the random base tile rule):
    // every frame shows them.
    case Look::Trees:
        return Crowns(st, seed, false, false);
    case Look::Orchard:
        return Crowns(st, seed, true, false);
    case Look::Smoke:
        return Crowns(st, seed, false, true);
    case Look::None:
        return Empty();
    default:
        break;
    }
    if (frame < kEdgePieceCount)
        return sh.ground ? EdgePiece(st, gEdgePattern[size_t(frame)], seed) : Empty();
    return BaseTile(st, seed);
}

void WriteTerrain(const sample::Context& ctx) {
    const std::array<Sheet, kSheets> sheets = Sheets();
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        const Sheet& sh = sheets[size_t(sheet)];
        if (sh.frames == 0 || sh.style.look == Look::None) continue;
        std::vector<gfx::ShapeFileImage> images(size_t(sh.frames));
        for (int f = 0; f < sh.frames; ++f)
            images[size_t(f)].record = Encode(DrawFrame(sh, sheet, f));
        char name[64];
        std::snprintf(name, sizeof name, "game data/graphics/ter%2.2dz4.shp", sheet);
        ctx.Write(name, gfx::WriteShapeFile(images));
    }
}

// A frame scaled as the game scales a full-size tile for a zoom level (nearest pixel from the
// top-left corner, the extent clamped to the zoom's tile area), so a prebuilt set is the one the
// game would build.
std::vector<uint8_t> ScaledRecord(const Tile& t, int32_t factor, int area) {
    const int sw = std::clamp(int((int64_t(kW) * factor) >> 16), 0, area);
    const int sh = std::clamp(int((int64_t(kH) * factor) >> 16), 0, area);
    const int w = std::max(sw, 1), h = std::max(sh, 1);
    std::vector<uint8_t> px(size_t(w) * size_t(h), gfx::kShapeTransparent);
    for (int y = 0; y < sh; ++y) {
        const int sy = std::min(kH - 1, int((int64_t(y) << 16) / factor));
        for (int x = 0; x < sw; ++x)
            px[size_t(y * w + x)] = t[size_t(sy * kW + std::min(kW - 1, int((int64_t(x) << 16) / factor)))];
    }
    return gfx::EncodeShapeImage(px.data(), w, h, size_t(w));
}

// The other zoom levels' sets, "terNNzK.shp": without them the game builds each set the first
// time the map shows it at that zoom, showing every scaled tile in a box at the top-left corner.
void WriteZoomedTerrain(const sample::Context& ctx) {
    const std::array<Sheet, kSheets> sheets = Sheets();
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        const Sheet& sh = sheets[size_t(sheet)];
        if (sh.frames == 0 || sh.style.look == Look::None) continue;
        std::vector<Tile> tiles(size_t(sh.frames));
        for (int f = 0; f < sh.frames; ++f)
            tiles[size_t(f)] = DrawFrame(sh, sheet, f);
        for (int z = 0; z < kZoomLevels; ++z) {
            if (z == kFullSizeZoom) continue;
            std::vector<std::vector<uint8_t>> records(tiles.size());
            for (size_t f = 0; f < tiles.size(); ++f)
                records[f] = ScaledRecord(tiles[f], gZoomTable[z].scale, kZoomTileSize[z]);
            char name[64];
            std::snprintf(name, sizeof name, "game data/graphics/ter%2.2dz%d.shp", sheet, z);
            ctx.Write(name, gfx::WriteZoomedShapeFile(records));
        }
    }
}

} // namespace

SAMPLE_STEP(terrain, 30, WriteTerrain);
SAMPLE_STEP(zoomterrain, 31, WriteZoomedTerrain);
