// Stands in for the parts of fire and combat resolution not built yet: their upcalls do the least
// the callers need.
#include "game/common/upcalls.h"
#include "game/standins/combat.h"

void UpdateUnitSighting(int16_t, int16_t, int16_t) {}

// The missile does not fly; the target neither reacts nor adapts its filter; no mines are laid.
void FireMissile(int16_t, int16_t, int16_t) {}
void ReactToHiddenFire(int16_t, int16_t) {}
int16_t ReactToSighting(int16_t, int16_t) {
    return 0;
}
void FireScatterableAtHex(int16_t, int16_t, int16_t, int16_t) {}
void AdaptOpFireFilter(int16_t, int16_t, int16_t, int16_t) {}
int16_t WrapDelta(int16_t a, int16_t b, int16_t n) {
    int16_t d = int16_t(b - a);
    if (d < -(n / 2))
        d = int16_t(d + n);
    else if (d > n / 2)
        d = int16_t(d - n);
    return d;
}
