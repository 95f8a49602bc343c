// Effect animations: the projectile frames "game data/graphics/anim0000.shp" (0 a shell, 1 a
// machine-gun tracer, 2 a missile, all flying east: the player turns them to the line's bearing)
// and the explosion frames in icon sets 15 and 64, which the map plays as 14-frame runs from
// animation number a (set a / 100, first frame a % 100; 31 frames for 6415): a flash, a fireball
// and a drifting cloud in the palette's fire and smoke colours.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gfx/shape.h"
#include "sampledata/canvas.h"
#include "sampledata/generator.h"

namespace {

using sample::Canvas;
using sample::kClear;

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    return x ^ (x >> 16);
}

// Phase 0..1 of an explosion of the given size (pixels across at full size) with a seed for its
// lumps: a white-hot flash, an orange fireball, then grey smoke that thins out.
Canvas Explosion(double phase, int size, int seed) {
    Canvas c(size, size);
    const double centre = size / 2.0, maxR = size / 2.0 - 1;
    const double grow = std::min(1.0, phase * 3.0);
    const double fire = phase < 0.55 ? 1.0 - phase / 0.55 : 0.0;
    const int lumps = 9;
    for (int i = 0; i < lumps; ++i) {
        const double a = (Hash(uint32_t(seed * 31 + i)) % 360) * 3.14159265 / 180;
        const double d = maxR * 0.45 * grow * (0.4 + (Hash(uint32_t(seed + i * 7)) % 60) / 100.0);
        const double r = maxR * (0.25 + 0.35 * grow) * (0.7 + (Hash(uint32_t(i * 13 + seed)) % 30) / 100.0);
        const double lift = phase * maxR * 0.3; // smoke rises (north on the map)
        const double x = centre + d * std::cos(a), y = centre + d * std::sin(a) - lift;
        if (phase < 0.85 || (i % 2) == 0) c.Disc(x, y, r, uint8_t(phase < 0.3 ? 251 : 250 + int(phase * 4)));
        if (fire > 0) c.Disc(x, y, r * fire, uint8_t(249 - int(fire * 5)));
    }
    if (phase < 0.15) c.Disc(centre, centre, maxR * 0.5, 244);
    return c;
}

void WriteProjectiles(const sample::Context& ctx) {
    std::vector<gfx::ShapeFileImage> images;
    Canvas shell(10, 5);
    for (int x = 0; x < 10; ++x)
        shell.Set(x, 2, uint8_t(x < 6 ? 247 : 244));
    shell.Disc(8, 2, 1.2, 244);
    Canvas tracer(16, 3);
    for (int x = 0; x < 16; ++x)
        tracer.Set(x, 1, uint8_t(x < 10 ? 248 : 245));
    Canvas missile(18, 7);
    for (int x = 0; x < 5; ++x)
        missile.Disc(x, 3, 1.5 + x * 0.2, uint8_t(x < 3 ? 252 : 246)); // exhaust
    for (int x = 5; x < 17; ++x)
        for (int y = 2; y <= 4; ++y)
            missile.Set(x, y, uint8_t(x == 16 ? 80 : 68));
    missile.Set(6, 1, 66);
    missile.Set(6, 5, 66);
    for (const Canvas* c : {&shell, &tracer, &missile})
        images.push_back({c->Encode(), -1});
    ctx.Write("game data/graphics/anim0000.shp", gfx::WriteShapeFile(images));
}

void WriteExplosionSet(const sample::Context& ctx, int set, int frames) {
    std::vector<gfx::ShapeFileImage> images;
    for (int f = 0; f < frames; ++f) {
        double phase;
        int size;
        if (set == 64 && f >= 15) { // the 31-frame blast of 6415
            phase = (f - 15) / 30.0;
            size = 80;
        } else {
            phase = (f % 13) / 13.0;
            size = 40 + (f / 13) % 3 * 8; // the runs from 1500, 1513, 1526 ... differ in size
        }
        images.push_back({Explosion(phase, size, set * 100 + f / 13).Encode(), -1});
    }
    char name[64];
    std::snprintf(name, sizeof name, "game data/graphics/icon%4.4d.shp", set);
    ctx.Write(name, gfx::WriteShapeFile(images));
}

void WriteAnims(const sample::Context& ctx) {
    WriteProjectiles(ctx);
    WriteExplosionSet(ctx, 15, 100);
    WriteExplosionSet(ctx, 64, 46);
}

} // namespace

SAMPLE_STEP(anims, 32, WriteAnims);
