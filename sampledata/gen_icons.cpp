// Unit icon sets and map marker shapes: "game data/graphics/iconNNNN.shp". Unit shape s is frame
// (s + 1) % 100 of set (s + 1) / 100, and icon n is drawn from the hull and turret shapes the icon
// table gives it (the turret transparent for units without one, and drawn on the hull for an icon of
// one shape); every other map object's shape s is frame s % 100 of set s / 100. All shapes are seen
// from above with the front facing east, since the map turns them to the unit's facing. The sets
// written:
//   0, 1, 7, 69   the icons 0..79 of the sample units, by the kind of their class (tanks, carriers,
//            guns, soldiers, teams, trucks, boats, aircraft, helicopters)
//   2..5     the same in winter whitewash (icons 100 on) and desert sand (icons 200 on)
//   10..13, 55..57   foot soldiers by number of men and gun crews, 100 shapes per side colour
//   28..32   gun crews by side colour
//   14       obstacles, pits, wrecks and damage markers (1421..1499)
//   18       planned-fire, target-point and rally markers (1800..1899)
//   95, 96   victory flags (9500 + the nation's small flag, 9524 nobody's)
//   97, 98   unit ID-tag flags (9700 + the nation's small flag)
// Colours from the palette roles of gen_palette.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "game/common/iconshapes.h"
#include "game/forces/unitclass.h"
#include "platform/gfx/shape.h"
#include "sampledata/canvas.h"
#include "sampledata/flags.h"
#include "sampledata/generator.h"
#include "sampledata/icons.h"

namespace {

using sample::Canvas;
using sample::kClear;

constexpr uint8_t kBlack = 80, kDark = 82, kShadow = 83;

// A set of 100 frames; unfilled frames stay one transparent pixel.
struct Set {
    std::vector<std::vector<uint8_t>> frames = std::vector<std::vector<uint8_t>>(100, Canvas(1, 1).Encode());
    void Put(int frame, const Canvas& c) {
        if (frame >= 0 && frame < 100) frames[size_t(frame)] = c.Encode();
    }
    void Write(const sample::Context& ctx, int number) const {
        std::vector<gfx::ShapeFileImage> images;
        for (const auto& f : frames)
            images.push_back({f, -1});
        char name[64];
        std::snprintf(name, sizeof name, "game data/graphics/icon%4.4d.shp", number);
        ctx.Write(name, gfx::WriteShapeFile(images));
    }
};

// Vehicle paint and uniforms, the same for both sides (the map never recolours): olive drab with
// darker detail for the unit's own icon, whitewash for its winter icon and sand for its desert icon.
struct Paint {
    uint8_t hull, light, dark, canvas; // the last the covers of the trucks' load beds
    uint8_t body, helmet;              // the soldiers' smocks and helmets
};
constexpr Paint kOlive = {99, 101, 97, 51, 98, 96};
constexpr Paint kWhitewash = {76, 78, 70, 75, 77, 71};
constexpr Paint kSand = {53, 56, 50, 58, 55, 42};

enum class Kind { Crate, Tank, Carrier, Gun, Infantry, Team, Truck, Boat, Plane, Helicopter };

Kind KindOfClass(int cls) {
    if (IsHelicopterClass(uint16_t(cls))) return Kind::Helicopter;
    if (classMoveClass[cls] == kMoveAir) return Kind::Plane;
    if (classMoveClass[cls] == kMoveBoat || classMoveClass[cls] == kMoveAssaultBoat) return Kind::Boat;
    switch (classCategory[cls]) {
    case kCategoryAfv:
        return Kind::Tank;
    case kCategoryCarrier:
        return Kind::Carrier;
    case kCategoryGun:
        return Kind::Gun;
    case kCategoryInfantry:
        return Kind::Infantry;
    case kCategoryTeam:
        return Kind::Team;
    case kCategorySoft:
        return Kind::Truck;
    case kCategoryOffMapNaval:
        return classMoveClass[cls] == kMoveNone ? Kind::Gun : Kind::Boat;
    default:
        return Kind::Crate;
    }
}

using sample::IconOfClass;
using sample::kDesertIconOffset;
using sample::kOwnIcons;
using sample::kWinterIconOffset;

// Classes of the sample units first, so that an icon shared by several classes looks like theirs.
constexpr int kSampleClasses[] = {68, 69, 55, 63, 20, 45,  4,  2,   206, 29, 5,  13, 59, 24,
                                  25, 11, 26, 27, 21, 155, 22, 203, 204, 44, 41, 54, 42};

std::array<Kind, kOwnIcons> IconKinds() {
    std::array<Kind, kOwnIcons> kinds;
    std::array<bool, kOwnIcons> set{};
    kinds.fill(Kind::Crate);
    auto take = [&](int cls) {
        const int icon = IconOfClass(cls);
        if (icon >= 0 && icon < kOwnIcons && !set[size_t(icon)]) {
            kinds[size_t(icon)] = KindOfClass(cls);
            set[size_t(icon)] = true;
        }
    };
    for (int cls : kSampleClasses)
        take(cls);
    for (int cls = 0; cls < kUnitClasses; ++cls)
        if (cls != kClassNoUnit) take(cls);
    return kinds;
}

void Soldier(Canvas& c, double x, double y, uint8_t body, uint8_t helmet, bool rifle) {
    c.Disc(x, y, 3.2, kBlack);
    c.Disc(x, y, 2.4, body);
    c.Disc(x + 0.5, y, 1.4, helmet);
    if (rifle) c.Line(x + 1, y + 1.5, x + 6, y + 1.5, 1, kBlack);
}

// n soldiers in a loose group, facing east.
Canvas Squad(int n, uint8_t body, uint8_t helmet, int variant) {
    Canvas c(28, 28);
    static const double kSpots[13][2] = {{14, 14}, {8, 8},   {8, 20}, {20, 9}, {20, 19}, {3, 14}, {14, 4},
                                         {14, 24}, {25, 14}, {3, 4},  {3, 24}, {25, 3},  {25, 25}};
    for (int i = 0; i < n && i < 13; ++i) {
        const double jx = ((i * 7 + variant * 3) % 3) - 1, jy = ((i * 5 + variant) % 3) - 1;
        Soldier(c, kSpots[i][0] + jx, kSpots[i][1] + jy, body, helmet, true);
    }
    return c;
}

Canvas Tank(bool hullOnly, const Paint& p) {
    Canvas c(38, 24);
    c.Box(2, 3, 35, 20, p.hull, kBlack);
    c.RectInclusive(2, 3, 35, 5, kDark); // tracks
    c.RectInclusive(2, 18, 35, 20, kDark);
    c.RectInclusive(30, 7, 33, 16, p.light); // glacis
    if (!hullOnly) c.RectInclusive(4, 8, 8, 15, p.dark);
    return c;
}

Canvas Turret(double barrel, const Paint& p) {
    Canvas c(48, 24);
    c.Disc(22, 12, 7.5, kBlack);
    c.Disc(22, 12, 6.5, p.light);
    c.Line(28, 12, 28 + barrel, 12, 2.5, kBlack);
    c.Disc(20, 10, 1.5, p.dark); // hatch
    return c;
}

Canvas Carrier(const Paint& p) {
    Canvas c(36, 22);
    c.Box(2, 2, 33, 19, p.light, kBlack);
    c.RectInclusive(2, 2, 33, 3, kDark);
    c.RectInclusive(2, 18, 33, 19, kDark);
    c.RectInclusive(27, 5, 31, 16, p.hull);
    c.RectInclusive(6, 7, 14, 14, p.dark); // troop hatch
    return c;
}

Canvas SmallTurret() {
    Canvas c(30, 20);
    c.Disc(16, 10, 3.5, kBlack);
    c.Line(18, 10, 26, 10, 1.5, kBlack);
    return c;
}

Canvas Gun(const Paint& p = kOlive) {
    Canvas c(40, 26);
    c.Line(4, 4, 18, 13, 2, kDark); // trails
    c.Line(4, 22, 18, 13, 2, kDark);
    c.Box(14, 7, 22, 19, p.hull, kBlack); // shield
    c.Line(20, 13, 37, 13, 2.5, kBlack);
    c.RectInclusive(15, 4, 19, 6, kBlack); // wheels
    c.RectInclusive(15, 20, 19, 22, kBlack);
    return c;
}

Canvas Truck(int variant, const Paint& p) {
    const int len = variant % 2 ? 26 : 34;
    Canvas c(36, 20);
    c.Box(1, 3, len - 10, 16, variant % 2 ? p.light : p.canvas, kBlack); // load bed (canvas cover)
    c.Box(len - 9, 4, len, 15, p.hull, kBlack);                          // cab
    c.RectInclusive(len - 4, 6, len - 2, 13, 72);                        // windscreen
    for (int x : {4, len - 14, len - 6}) {
        c.RectInclusive(x, 1, x + 3, 2, kBlack);
        c.RectInclusive(x, 17, x + 3, 18, kBlack);
    }
    return c;
}

Canvas Boat() {
    Canvas c(44, 22);
    for (int x = 2; x <= 41; ++x) {
        const int half = x < 32 ? 8 : 8 - (x - 32);
        c.RectInclusive(x, 11 - half, x, 11 + half, x < 6 ? kBlack : 68);
    }
    c.Box(8, 6, 28, 16, 66, kBlack);
    c.RectInclusive(10, 8, 26, 14, 69);
    return c;
}

Canvas Plane() {
    Canvas c(44, 44);
    c.Line(4, 22, 40, 22, 5, kBlack); // fuselage
    c.Line(5, 22, 39, 22, 3, 66);
    c.Line(24, 4, 24, 40, 6, kBlack); // wings
    c.Line(24, 5, 24, 39, 4, 67);
    c.Line(6, 14, 6, 30, 3, kBlack); // tail
    c.Disc(36, 22, 1.5, 72);         // canopy
    return c;
}

Canvas HeliBody(const Paint& p) {
    Canvas c(44, 24);
    c.Disc(28, 12, 6, kBlack);
    c.Disc(28, 12, 5, p.hull);
    c.Line(4, 12, 24, 12, 3, kBlack);
    c.Line(3, 8, 3, 16, 2, kBlack);
    c.Disc(32, 12, 2, 72);
    return c;
}

Canvas Rotor() {
    Canvas c(44, 44);
    c.Line(6, 22, 38, 22, 1.5, kShadow);
    c.Line(22, 6, 22, 38, 1.5, kShadow);
    c.Disc(22, 22, 2, kBlack);
    return c;
}

Canvas Crate() {
    Canvas c(16, 16);
    c.Box(2, 2, 13, 13, 54, kBlack);
    c.Line(2, 2, 13, 13, 1, kDark);
    return c;
}

// The turret drawn on the hull, both centred, for an icon the table gives one shape.
Canvas WithTurret(const Canvas& hull, const Canvas& turret) {
    Canvas c(std::max(hull.w, turret.w), std::max(hull.h, turret.h));
    for (const Canvas* layer : {&hull, &turret}) {
        const int dx = (c.w - layer->w) / 2, dy = (c.h - layer->h) / 2;
        for (int y = 0; y < layer->h; ++y)
            for (int x = 0; x < layer->w; ++x)
                if (const uint8_t v = layer->px[size_t(y * layer->w + x)]; v != kClear)
                    c.Set(x + dx, y + dy, v);
    }
    return c;
}

void WriteUnitIcons(const sample::Context& ctx) {
    const auto kinds = IconKinds();
    // The own icons fill sets 0 and 1 (and the sets of the icons the table gives own shapes), the
    // winter icons sets 2 and 3, the desert icons 4 and 5.
    std::map<int, Set> sets;
    auto put = [&](int shape, const Canvas& c) {
        const int s = shape + 1;
        sets[s / 100].Put(s % 100, c);
    };
    const struct {
        int offset;
        const Paint& paint;
    } kSeasons[] = {{0, kOlive}, {kWinterIconOffset, kWhitewash}, {kDesertIconOffset, kSand}};
    for (const auto& season : kSeasons) {
        const Paint& p = season.paint;
        for (int icon = 0; icon < kOwnIcons; ++icon) {
            Canvas hull(1, 1), turret(1, 1);
            switch (kinds[size_t(icon)]) {
            case Kind::Tank:
                hull = Tank(false, p), turret = Turret(10 + icon % 4 * 2, p);
                break;
            case Kind::Carrier:
                hull = Carrier(p), turret = SmallTurret();
                break;
            case Kind::Gun:
                hull = Gun(p);
                break;
            case Kind::Infantry:
                hull = Squad(7 + icon % 3, p.body, p.helmet, icon);
                break;
            case Kind::Team:
                hull = Squad(2 + icon % 2, p.body, p.helmet, icon);
                break;
            case Kind::Truck:
                hull = Truck(icon, p);
                break;
            case Kind::Boat:
                hull = Boat();
                break;
            case Kind::Plane:
                hull = Plane();
                break;
            case Kind::Helicopter:
                hull = HeliBody(p), turret = Rotor();
                break;
            case Kind::Crate:
                hull = Crate();
                break;
            }
            const IconShapePair& shapes = kUnitIconShapes[size_t(season.offset + icon)];
            if (shapes.turret < 0) {
                put(shapes.hull, WithTurret(hull, turret));
            } else {
                put(shapes.hull, hull);
                put(shapes.turret, turret);
            }
        }
    }
    for (const auto& [number, set] : sets)
        set.Write(ctx, number);
}

// Foot and gun-crew shapes by side colour: base shapes as the icon rule lays them out, 39 - 3 x men
// on from the base for a squad, anti-tank teams from 42, cavalry from 57, machine-gun teams from 60.
struct SideInk {
    uint8_t body, helmet;
};
constexpr SideInk kSideInks[5] = {{99, 96}, {107, 104}, {53, 49}, {20, 17}, {36, 33}};
constexpr int kFootBase[5] = {1000, 1100, 1200, 1300, 5500};
constexpr int kCrewBase[5] = {2812, 2912, 3012, 3112, 5612};

Canvas FootShape(int offset, const SideInk& ink) {
    if (offset < 39) return Squad(13 - offset / 3, ink.body, ink.helmet, offset % 3);
    if (offset >= 42 && offset < 57) {
        Canvas c = Squad(std::max(1, 3 - (offset - 42) / 5), ink.body, ink.helmet, offset);
        c.Line(10, 20, 22, 20, 2.5, kBlack); // launcher tube
        return c;
    }
    if (offset >= 57 && offset < 60) {
        Canvas c(28, 28);
        for (int i = 0; i < 3; ++i) {
            c.Line(4 + i * 8, 6 + i * 7, 12 + i * 8, 6 + i * 7, 4, 35); // horse
            Soldier(c, 8 + i * 8, 6 + i * 7, ink.body, ink.helmet, false);
        }
        return c;
    }
    Canvas c = Squad(std::max(1, 3 - (offset - 60) / 13), ink.body, ink.helmet, offset);
    c.Line(12, 8, 24, 8, 2, kBlack); // machine gun with bipod
    c.Line(13, 6, 13, 10, 1, kBlack);
    return c;
}

Canvas CrewShape(int offset, const SideInk& ink) {
    Canvas c = Gun();
    const int men = std::max(1, 5 - offset % 5);
    for (int i = 0; i < men; ++i)
        Soldier(c, 6 + (i % 3) * 4, 8 + (i / 3) * 10 + i % 2 * 4, ink.body, ink.helmet, false);
    return c;
}

void WriteFootIcons(const sample::Context& ctx) {
    std::vector<Set> sets(100);
    std::vector<bool> used(100, false);
    auto put = [&](int shape, const Canvas& c) {
        const int s = shape + 1;
        if (s / 100 >= 100) return;
        sets[size_t(s / 100)].Put(s % 100, c);
        used[size_t(s / 100)] = true;
    };
    for (int colour = 0; colour < 5; ++colour) {
        for (int k = 0; k < 100; ++k)
            put(kFootBase[colour] + k, FootShape(k, kSideInks[colour]));
        for (int k = 0; k < 100; ++k)
            put(kCrewBase[colour] + k, CrewShape(k, kSideInks[colour]));
    }
    for (int s = 0; s < 100; ++s)
        if (used[size_t(s)]) sets[size_t(s)].Write(ctx, s);
}

Canvas Teeth(int n) {
    Canvas c(36, 36);
    for (int i = 0; i < n; ++i) {
        const double x = 6 + (i % 4) * 8, y = 8 + (i / 4) * 9 + (i % 2) * 3;
        for (int k = 0; k < 4; ++k)
            c.Line(x - 3 + k, y + 3 - k, x + 3 - k, y + 3 - k, 1, k < 2 ? 66 : 70);
    }
    return c;
}

Canvas MineMarker(int strength) {
    Canvas c(30, 30);
    c.Line(3, 27, 27, 27, 1, kBlack);
    for (int i = 0; i <= strength; ++i) {
        c.Disc(6 + i * 6, 22 - (i % 2) * 8, 2.5, kBlack);
        c.Disc(6 + i * 6, 22 - (i % 2) * 8, 1.5, 40);
    }
    c.Box(11, 2, 19, 9, 14, kBlack); // a warning sign in the hover red
    return c;
}

Canvas Pit(bool vehicle) {
    Canvas c(vehicle ? 44 : 30, vehicle ? 30 : 30);
    const int x1 = c.w - 3, y1 = c.h - 3;
    c.RectInclusive(2, 2, x1, y1, 34);
    c.RectInclusive(5, 5, x1 - 3, y1 - 3, kShadow);
    if (!vehicle) c.RectInclusive(5, 5, x1 - 3, 7, 37);
    return c;
}

Canvas Wreck(int variant, bool burning) {
    Canvas c(40, 28);
    c.Box(3, 4, 34, 22, 85 + variant, kBlack);
    c.Line(6, 8, 30, 19, 2, kBlack);
    c.Disc(20 + variant * 3, 12, 5, burning ? 117 : 86);
    if (burning) c.Disc(20 + variant * 3, 12, 2.5, 119);
    return c;
}

Canvas Wire() {
    Canvas c(44, 20);
    for (int x = 2; x < 42; x += 4) {
        c.Line(x, 4, x + 4, 16, 1, 66);
        c.Line(x, 16, x + 4, 4, 1, 68);
    }
    c.Line(2, 10, 42, 10, 1, 64);
    return c;
}

Canvas Rubble(int variant) {
    Canvas c(40, 36);
    for (int i = 0; i < 14; ++i) {
        const int x = 4 + (i * 11 + variant * 5) % 32, y = 4 + (i * 7 + variant * 3) % 28;
        c.RectInclusive(x, y, x + 3 + i % 3, y + 2 + i % 2, uint8_t(64 + i % 5));
    }
    return c;
}

Canvas Immobilised() {
    Canvas c(18, 18);
    c.Line(3, 3, 14, 14, 3, 14);
    c.Line(3, 14, 14, 3, 3, 14);
    return c;
}

void WriteObstacleMarkers(const sample::Context& ctx) {
    Set set;
    for (int f = 0; f < 100; ++f) {
        const int shape = 1400 + f;
        if (shape >= 1421 && shape <= 1425)
            set.Put(f, Teeth(shape < 1423 ? 4 : 8));
        else if (shape >= 1426 && shape <= 1429)
            set.Put(f, MineMarker(shape - 1426));
        else if (shape >= 1430 && shape <= 1440)
            set.Put(f, Pit(true));
        else if (shape >= 1446 && shape <= 1452)
            set.Put(f, Rubble(f));
        else if (shape >= 1462 && shape <= 1466)
            set.Put(f, Pit(false));
        else if (shape >= 1467 && shape <= 1475)
            set.Put(f, Wreck(f % 3, true));
        else if (shape >= 1478 && shape <= 1482)
            set.Put(f, Wreck(1, false));
        else if (shape >= 1483 && shape <= 1489)
            set.Put(f, Immobilised());
        else if (shape == 1490 || shape == 1492)
            set.Put(f, Wreck(2, false));
        else if (shape == 1491 || shape == 1493)
            set.Put(f, Wire());
        else
            set.Put(f, Rubble(f));
    }
    set.Write(ctx, 14);
}

// Planned fire (crosshairs), target points (numbered rings), rally (a pennant), observation (an eye).
Canvas Crosshair(uint8_t colour) {
    Canvas c(40, 40);
    for (int a = 0; a < 360; a += 3) {
        const double r = a * 3.14159265 / 180;
        c.Set(int(20 + 14 * std::cos(r)), int(20 + 14 * std::sin(r)), colour);
        c.Set(int(20 + 13 * std::cos(r)), int(20 + 13 * std::sin(r)), colour);
    }
    c.Line(20, 2, 20, 14, 1.5, colour);
    c.Line(20, 26, 20, 38, 1.5, colour);
    c.Line(2, 20, 14, 20, 1.5, colour);
    c.Line(26, 20, 38, 20, 1.5, colour);
    return c;
}

Canvas Pennant(uint8_t colour) {
    Canvas c(24, 32);
    c.Line(6, 2, 6, 30, 1.5, kBlack);
    for (int y = 3; y < 15; ++y)
        c.RectInclusive(7, y, 7 + (15 - std::abs(y - 9) * 2), y, colour);
    return c;
}

void WriteFireMarkers(const sample::Context& ctx) {
    Set set;
    for (int f = 0; f < 100; ++f) {
        const int shape = 1800 + f;
        if (shape >= 1805 && shape <= 1815) {
            Canvas c = Crosshair(241);
            const int k = shape - 1805; // a dot per target point number
            for (int i = 0; i <= k && i < 10; ++i)
                c.Disc(12 + (i % 5) * 4, 16 + (i / 5) * 8, 1.2, 243);
            set.Put(f, c);
        } else if (shape >= 1803 && shape <= 1804) {
            set.Put(f, Crosshair(252));
        } else if (shape >= 1816 && shape <= 1817) {
            set.Put(f, Crosshair(shape == 1816 ? 13 : 10));
        } else if (shape >= 1818 && shape <= 1820) {
            set.Put(f, Pennant(240));
        } else {
            set.Put(f, Crosshair(14));
        }
    }
    set.Write(ctx, 18);
}

// Small flags: three stripes from a few palette colours chosen by the flag number.
// The small flag of flag number n; the sample nations fly their own flags.
Canvas Flag(int n, bool tag) {
    static const std::pair<int, std::pair<int, int>> kOwners[] = {
        {0, {44, 0}},  {4, {4, 0}},   {7, {7, 0}},   {11, {11, 0}}, {49, {11, 1}},
        {12, {12, 0}}, {17, {17, 0}}, {29, {29, 0}}, {30, {30, 0}}, {104, {30, 1}}};
    Canvas c(tag ? 16 : 24, tag ? 12 : 30);
    const int fw = tag ? 13 : 18, fh = tag ? 9 : 12;
    if (!tag) c.Line(2, 2, 2, 28, 1.5, kBlack);
    const int x0 = tag ? 1 : 3;
    int nation = n + 100, variant = 0; // a nation code with no flag of its own: three plain bands
    for (const auto& [flag, who] : kOwners)
        if (flag == n) {
            nation = who.first;
            variant = who.second;
        }
    sample::PaintFlag(c, x0, 1, fw, fh, nation, variant);
    c.RectInclusive(x0, 1, x0 + fw - 1, 1, kBlack);
    c.RectInclusive(x0, fh, x0 + fw - 1, fh, kBlack);
    return c;
}

void WriteFlags(const sample::Context& ctx) {
    for (int base : {9500, 9700}) {
        Set sets[2];
        for (int k = 0; k < 200; ++k) {
            Canvas c = Flag(k, base == 9700);
            if (base == 9500 && k == 24) { // nobody's victory hex: a white flag
                c = Canvas(24, 30);
                c.Line(2, 2, 2, 28, 1.5, kBlack);
                c.Box(3, 1, 20, 12, 10, kBlack);
            }
            sets[k / 100].Put(k % 100, c);
        }
        sets[0].Write(ctx, base / 100);
        sets[1].Write(ctx, base / 100 + 1);
    }
}

void WriteIcons(const sample::Context& ctx) {
    WriteUnitIcons(ctx);
    WriteFootIcons(ctx);
    WriteObstacleMarkers(ctx);
    WriteFireMarkers(ctx);
    WriteFlags(ctx);
}

} // namespace

SAMPLE_STEP(icons, 31, WriteIcons);
