/*
 * Walks the carriers of one side in unit order and lets each spend its budget on the units within
 * its reach, also in unit order. The carrier's type and load fix its budget, reach and rounding
 * rules. The budget is passed by reference through every slot and ammunition kind, so whatever is
 * served first leaves less for the rest.
 */
#include "game/turn/resupply.h"

#include <algorithm>

#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/turn/endpass.h"

using namespace endpass;

namespace {

constexpr uint8_t kBombletWeaponClass = 14;

enum class CarrierKind { OneManImmobile, LargeImmobile, Standard };

struct Carrier {
    CarrierKind kind;
    int32_t budget;
    int16_t reach;
};

Carrier CarrierOf(const UnitRecord& c) {
    const UnitTypeRecord* t = TypeOf(c);
    // Both special kinds need a type record with speed 0; a carrier without a type record falls
    // through to Standard.
    if (t && t->crew == 1 && t->speed == 0 && c.loadWeight == 0) return {CarrierKind::OneManImmobile, 20, 1};
    if (t && t->crew >= 6 && t->speed == 0 && c.loadWeight >= 50) return {CarrierKind::LargeImmobile, 60, 2};
    return {CarrierKind::Standard, 40, 1};
}

bool IsCarrier(int16_t c, int16_t side) {
    const UnitRecord& u = gUnit[c];
    return u.inUse == 1 && u.side == side && u.status == kStatusReady && u.unitClass == kClassAmmoCarrier &&
           u.carriedBy < 0 && u.hexesMoved < 3 && gLoc[c].x >= 0;
}

bool TakesSupply(int16_t u, int16_t side) {
    const UnitRecord& r = gUnit[u];
    return r.inUse == 1 && r.side == side && r.status == kStatusReady && r.hexesMoved < 3 && r.altitude < 1;
}

// The rounds a full load of the slot holds of the kind; sabot and HEAT only in slot 0.
int32_t FullLoad(const UnitRecord& u, int slot, int kind) {
    const UnitTypeRecord* t = TypeOf(u);
    if (!t) return 0;
    if (kind == kAmmoHE || kind == kAmmoAP) return t->rounds[slot][kind];
    if (slot != 0) return 0;
    return kind == kAmmoSabot ? t->sabotRounds : t->heatRounds;
}

// Rounds of size z the carrier gives from budget b.
int32_t RoundsFor(const Carrier& c, int32_t budget, int32_t z) {
    int32_t n;
    if (budget >= z)
        n = budget / z;
    else
        // Below one round's worth the others still give one; the one-man carrier never gives more
        // than its budget covers, so it gives none.
        n = c.kind == CarrierKind::OneManImmobile ? 0 : 1;
    if (c.kind == CarrierKind::OneManImmobile) {
        // The one-man carrier handles sizes up to 5: 20 / 5 gives 4 rounds, while size 6 gives
        // none.
        if (z > 5) n = 0;
    } else if (z < 5) {
        // Small rounds earn one extra: a budget of 40 at size 3 gives 13 + 1 = 14.
        ++n;
    }
    return n;
}

void Supply(const Carrier& c, int32_t& budget, int16_t distance, UnitRecord& u) {
    for (int s = 0; s < 4; ++s) {
        const WeaponRecord* w = SlotWeapon(u, s);
        if (u.slotHit[s] != 0 || !w) continue;
        for (int k = 0; k < kAmmoKinds; ++k) {
            const int32_t full = FullLoad(u, s, k);
            const int32_t have = u.ammo[s][k];
            if (full == 0 || have >= full || budget <= 0) continue;
            // The count is worked out from nine tenths of the warhead, cut to a whole number, so
            // warhead 4 counts as size 3. The lower bound of 1 below prevents a division by zero
            // for warhead 1.
            int32_t z = MulFactor(w->warheadSize, 0.9);
            if (w->weaponClass == kBombletWeaponClass) z = std::max<int32_t>(z, 10);
            z = std::max<int32_t>(z, 1);
            int32_t n = RoundsFor(c, budget, z);
            // Beyond one hex the count is halved downwards, so a single round becomes none.
            if (distance > 1 && c.reach > 1 && n > 0) n /= 2;
            if (n <= 0) continue;
            // Capping at the missing rounds keeps the slot from passing its full load, and the
            // budget then pays just for rounds delivered.
            n = std::min(n, full - have);
            u.ammo[s][k] = uint8_t(have + n);
            // The cost uses the full warhead size, so 14 rounds of warhead 4 come to 56 against a
            // budget of 40; the floor stops it at 0.
            budget = std::max<int32_t>(budget - n * w->warheadSize, 0);
        }
    }
}

} // namespace

void ResupplyAmmunition(int16_t side) {
    for (int16_t c = 0; c < ScanCount(); ++c) {
        if (!IsCarrier(c, side)) continue;
        const Carrier carrier = CarrierOf(gUnit[c]);
        int32_t budget = carrier.budget;
        for (int16_t u = 0; u < ScanCount(); ++u) {
            // The carrier is not left out: at distance 0 it can fill its own weapons, in its turn
            // by unit number.
            if (!TakesSupply(u, side)) continue;
            const int16_t d = HexDistance(gLoc[c].x, gLoc[c].y, gLoc[u].x, gLoc[u].y);
            if (d > carrier.reach) continue;
            Supply(carrier, budget, d, gUnit[u]);
        }
    }
}
