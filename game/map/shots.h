// Fire lines and explosions: a projectile travelling along a straight line of pane pixels from the
// firer to the point of impact, then the explosion there with its sound. Display only.
#pragma once

#include <cstdint>

bool IsMissileWeaponClass(int weaponClass);
// 4 for a heavy blast (HE kill at least three times a warhead above 1, not a missile), else 1: the
// explosions a shot of the weapon (-1 none) ends in.
int16_t ShotExplosionCount(int16_t weapon);
// Ends are hexes, or when x0 or y0 is negative units (-x0 fires at -y0). animation is the explosion
// animation number (icon set animation / 100, first frame animation % 100); weapon an index or -1.
void AnimateShot(int16_t x0, int16_t y0, int16_t x1, int16_t y1, bool exact, int16_t animation,
                 int16_t weapon);
// 0 nothing to show, 1 no projectile, 2 projectile started; the impact pixel goes to px, py.
int16_t AnimateShotPath(int16_t x0, int16_t y0, int16_t x1, int16_t y1, bool exact, int16_t animation,
                        int16_t weapon, int16_t& px, int16_t& py);
// count (at most 9) explosions around map-pane pixel (px, py), scattered over spread hexes when
// more than one; with wait they are played to the end, otherwise they stay queued.
void PlayExplosionAnimation(int16_t px, int16_t py, int16_t animation, int16_t count, int16_t spread,
                            bool wait);
