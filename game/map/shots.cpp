// Fire lines and explosions.
#include "game/map/shots.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/map/viewstate.h"
#include "game/map/zoomterrain.h"
#include "game/shell/animations.h"
#include "game/shell/heap.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"
#include "game/shell/shapecache.h"
#include "game/shell/sound.h"

namespace {

constexpr int32_t kShotEvent = 2;
constexpr int kMaxTracers = 3;

gfx::Pane* MapPane() {
    return gPanes[0];
}

// A null result stands for no weapon. Callers test it instead of the index, so -1 and numbers past
// the table both take the default path.
const WeaponRecord* Weapon(int16_t weapon) {
    return weapon >= 0 && weapon < kWeaponSlots ? &gWeaponTable[weapon] : nullptr;
}

// The draw point of a unit at its stack place, in map-pane pixels.
void UnitPoint(int16_t unit, int16_t w, int16_t& px, int16_t& py) {
    // The stack is spread down the hex by dividing its height into n + 1 parts. With w 51, a lone
    // unit sits at 52 * 1 / 2 = 26, and two units sit at 52 / 3 = 17 and 104 / 3 = 34. A stack
    // count below 1 is taken as 1, which keeps the divisor at 2 or more.
    const MapObjectRecord& o = gLoc[unit];
    HexToPixel(int16_t(o.x - gViewX), int16_t(o.y - gViewY), px, py);
    const int k = o.stackIndex, n = o.stackCount < 1 ? 1 : o.stackCount;
    px = int16_t(px + (w + 1) / 2);
    py = int16_t(py + ((w + 1) * (k + 1)) / (n + 1));
}

void Scatter(int16_t w, int16_t& px, int16_t& py) {
    const int16_t h = int16_t(w / 2);
    px = int16_t(px + h - RandomBelow(w));
    py = int16_t(py + h - RandomBelow(w));
}

} // namespace

int16_t ShotExplosionCount(int16_t weapon) {
    // These defaults stand in when there is no weapon: 3 * 5 is above 1, so the test below fails
    // and the result is 1.
    int warhead = 5, heKill = 1;
    const WeaponRecord* wr = Weapon(weapon);
    if (wr) {
        warhead = wr->warheadSize;
        heKill = wr->kill[0];
    }
    const bool missile = wr && IsMissileWeaponClass(wr->weaponClass);
    return 3 * warhead <= heKill && warhead > 1 && !missile ? 4 : 1;
}

bool IsMissileWeaponClass(int c) {
    return c == 12 || c == 13 || c == 16 || c == 17 || c == 20 || c == 21;
}

int16_t AnimateShotPath(int16_t x0, int16_t y0, int16_t x1, int16_t y1, bool exact, int16_t animation,
                        int16_t weapon, int16_t& px, int16_t& py) {
    if (!gPref.PREF_ANIMATION) return 0;
    int16_t kind = 0, step = gDefaultSpeed, hold = gDefaultShotDelay;
    int tracers = 1;
    const WeaponRecord* wr = Weapon(weapon);
    // The missile class is tested before the animation number, so a missile keeps its own step
    // even with animation 1561. With gMissilesSpeed 7, classes 12 and 16 move 14 points a frame,
    // class 17 moves 10 and the others 7.
    if (wr && IsMissileWeaponClass(wr->weaponClass)) {
        const int c = wr->weaponClass;
        kind = 2;
        step = int16_t(gMissilesSpeed + ((c == 12 || c == 16 || c == 17) ? 3 : 0) +
                       ((c == 12 || c == 16) ? 4 : 0));
    } else if (animation == 1561) {
        kind = 1;
        step = gMgSpeed;
        hold = gMgShotDelay;
        tracers = 3;
    }
    // The steps come from the settings file unchecked: a step below 1 would divide by zero.
    if (step < 1) step = 1;

    const int16_t w = ZoomStepX(gZoom), c = int16_t((w + 1) / 2);
    int16_t sx, sy, ix, iy;
    // One negative value is enough to select units, so unit 0 can be an end too: x0 0 with y0 -4
    // is unit 0 firing at unit 4. In this mode x1 and y1 play no part in placing the ends.
    if (x0 < 0 || y0 < 0) {
        const int a = -x0, b = -y0;
        if (a >= gUnitCount || b >= gUnitCount || a >= kUnitSlots || b >= kUnitSlots) return 0;
        UnitPoint(int16_t(a), w, sx, sy);
        UnitPoint(int16_t(b), w, ix, iy);
        if (!exact) Scatter(w, ix, iy);
    } else {
        // x0 and y0 are known to be non-negative here. The casts give x1 and y1 the same lower
        // check, since -1 becomes 65535 and fails the upper bound.
        if (x0 >= gMaxX || y0 >= gMaxY || uint16_t(x1) >= uint32_t(gMaxX) || uint16_t(y1) >= uint32_t(gMaxY))
            return 0;
        HexToPixel(int16_t(x0 - gViewX), int16_t(y0 - gViewY), sx, sy);
        sx = int16_t(sx + c);
        sy = int16_t(sy + c);
        HexToPixel(int16_t(x1 - gViewX), int16_t(y1 - gViewY), ix, iy);
        ix = int16_t(ix + c);
        iy = int16_t(iy + c);
        if (!exact) Scatter(w, ix, iy);
    }
    // The impact point is stored before the returns of 1 below, because the caller still places an
    // explosion there when no projectile flies.
    px = ix;
    py = iy;
    if (x0 == x1 && y0 == y1) return 1;

    // The line runs from the impact back to the firer, so index 0 is the target end and counting
    // down flies the projectile toward it.
    int n = BuildLinePoints(ix, iy, sx, sy, 0);
    if (n > kLinePointCount - 1) n = kLinePointCount - 1;
    gfx::Pane* pane = MapPane();
    const int pw = pane ? gfx::PaneWidth(pane) : 0, ph = pane ? gfx::PaneHeight(pane) : 0;
    // Searching from the firer's end finds the first point inside the pane, where the flight
    // begins if the firer is out of view. A line with no point inside, or a missing pane (size 0),
    // gives 0, and the caller then shows no explosion either.
    int last = -1;
    for (int i = n - 1; i >= 0; --i)
        if (gLinePoints[i].x >= 0 && gLinePoints[i].x < pw && gLinePoints[i].y >= 0 &&
            gLinePoints[i].y < ph) {
            last = i;
            break;
        }
    if (last < 0) return 0;
    const int16_t bearing = HexBearing(sx, sy, ix, iy);
    // The last frame is kept for the blank that removes the projectile. With last 100 and step 30
    // there are 4 frames: points 100, 70 and 40, then kFrameNone. When last is below step, the
    // blank is the only frame.
    const int16_t frames = int16_t(last / step + 1);

    FrameStep* lists[kMaxTracers] = {};
    for (int t = 0; t < tracers; ++t) {
        lists[t] = MakeFrameSequence(0, hold, frames, uint32_t(gZoomScale), uint32_t(gZoomScale));
        if (!lists[t]) {
            // Running out of memory drops the projectile but not the shot: the lists made so far
            // are freed and 1 still lets the explosion play.
            for (int u = 0; u < t; ++u)
                FreeBlock(lists[u]);
            return 1;
        }
        int k = 0;
        for (int i = last; i > 0 && k <= frames - 2; i -= step, ++k) {
            FrameStep& s = lists[t][k];
            s.frame = kind;
            s.drawFlags = uint32_t(bearing * 10);
            // Offsets are relative to (sx, sy), the point the animation is started at below, even
            // when that point lies outside the pane.
            s.dx = int16_t(gLinePoints[i].x - sx);
            s.dy = int16_t(gLinePoints[i].y - sy);
        }
        lists[t][frames - 1].frame = kFrameNone;
    }
    // Animations still queued are played out first, because the stop that follows would cut them
    // off.
    if (IsAnyAnimationActive()) RunAnimations();
    StopAllAnimations();
    bool started = false;
    for (int t = 0; t < tracers; ++t) {
        // A refused start leaves the list with this function, which must free it. Started lists
        // are left to their slots, to be freed when they end. Nothing is played here: a return of
        // 2 tells the caller to run the clock.
        if (StartAnimation(pane, sx, sy, 0, lists[t], 0, 0, nullptr, nullptr) < 0)
            FreeBlock(lists[t]);
        else
            started = true;
    }
    SetAnimationFreeOnEnd(-1);
    return started ? 2 : 1;
}

void PlayExplosionAnimation(int16_t px, int16_t py, int16_t animation, int16_t count, int16_t spread,
                            bool wait) {
    if (!gPref.PREF_ANIMATION || animation < 0) return;
    const int16_t frames = animation == 6415 ? 31 : 14;
    if (count > 9) count = 9;
    // Animation 1561 splits into icon set 15 and first frame 61.
    const int set = animation / 100, first = animation % 100;
    if (set >= kIconRunSlots || gIconRun < 0) return;
    if (!AdhLoad(uint32_t(gIconRun), uint32_t(set)) || !gIconRunTable[set]) return;
    AdhLock(uint32_t(gIconRun), uint32_t(set));
    const uint8_t* shapes = static_cast<const uint8_t*>(gIconRunTable[set]);

    if (!wait) {
        // Without wait, a sound is only noted, and the first queued explosion decides it: a later
        // one finds gShotSound already set and leaves it.
        if (gShotSound == 0) gShotSound = animation == 1561 ? 9 : animation == 1526 ? 4 : 2;
    } else {
        // A noted sound takes precedence over the one that belongs to this animation.
        uint16_t sound = gShotSound;
        if (sound == 0)
            sound = (animation == 1574 || animation == 6400) ? 10
                    : animation == 1561                      ? 9
                    : animation == 1526                      ? 4
                                                             : 2;
        PlaySoundEffect(sound);
        StopAllAnimations();
    }

    const int16_t w = ZoomStepX(gZoom);
    int16_t hold = 1;
    // The scatter radius is half a hex for spread 1 and grows by a hex for each further one: with
    // w 51, spread 1 gives 25 and spread 2 gives 76. It is used only when count is above 1.
    const int16_t r = spread >= 1 ? int16_t((spread - 1) * w + w / 2) : 0;
    bool started = false;
    for (int i = 0; i < count; ++i) {
        FrameStep* list =
            MakeFrameSequence(int16_t(first), hold, frames, uint32_t(gZoomScale), uint32_t(gZoomScale));
        // A failed list or slot skips just this explosion, and the others still play.
        if (!list) continue;
        list[frames - 1].frame = kFrameNone;
        int16_t x = px, y = py, delay = 0;
        if (count > 1) {
            x = int16_t(px - r + RandomBelow(int16_t(2 * r)));
            y = int16_t(py - r + RandomBelow(int16_t(2 * r)));
            delay = animation == 6415 ? 1 : gShellExpDelayMulti;
            if (delay < 0) delay = 0; // a negative setting would wait for ever
        }
        const int16_t slot = StartAnimation(MapPane(), x, y, 0, list, uint32_t(delay), 0, nullptr, shapes);
        if (slot < 0) {
            FreeBlock(list);
            continue;
        }
        // The slot keeps the set locked until it ends, so queued explosions never draw from a set
        // the cache may have evicted.
        SetAnimationIconSetLock(slot, int16_t(set));
        started = true;
        hold = delay;
    }
    SetAnimationFreeOnEnd(-1);
    if (wait) {
        ResetAnimationClock();
        ResumeAnimations();
        RunAnimations();
    }
    // With no explosion started, no slot took over the lock from above, so it is released here.
    if (!started) AdhUnlock(uint32_t(gIconRun), uint32_t(set));
}

void AnimateShot(int16_t x0, int16_t y0, int16_t x1, int16_t y1, bool exact, int16_t animation,
                 int16_t weapon) {
    if (!gPref.PREF_ANIMATION) return;
    int16_t px = 0, py = 0;
    const int16_t r = AnimateShotPath(x0, y0, x1, y1, exact, animation, weapon, px, py);
    // The event holds the original arguments rather than the impact pixel, and is recorded even
    // when the path gave 0. With animation switched off nothing is recorded.
    RecordEvent(kShotEvent, int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1), int32_t(exact),
                int32_t(animation), int32_t(weapon));
    // The flight is played to its end before the explosion begins. A result of 1 skips the flight
    // and goes straight to the explosion.
    if (r == 2) {
        ResetAnimationClock();
        ResumeAnimations();
        RunAnimations();
    }
    if (r > 0) {
        if (ShotExplosionCount(weapon) == 4)
            PlayExplosionAnimation(px, py, animation, 4, 1, true);
        else
            PlayExplosionAnimation(px, py, animation, 1, 0, true);
    }
}
