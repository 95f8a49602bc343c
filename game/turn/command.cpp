/*
 * Recomputes command links by trying sure conditions such as distance and sight first and random
 * draws after them. One threshold per call serves every radio check, and the leader's rating sets
 * the range of the draw that must beat it, so better leaders link more often. Formation orders are
 * set first, then the side's unit links, and a last pass overwrites the links of demolition
 * charges. Draws are made only when the conditions before them hold, so reordering conditions or
 * passes changes which draw each unit gets.
 */
#include "game/turn/command.h"

#include "game/combat/sighting.h"
#include "game/common/prefs.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
#include "game/forces/unitrules.h"
#include "game/shell/random.h"
#include "game/turn/endpass.h"

using namespace endpass;

namespace {

// Fails both nearness limits (6 and 11 hexes) yet passes the beyond-19 test of the last chance in
// UnitLink.
constexpr int16_t kFarAway = 200;

// Nations whose radios and signals were poorer: PLO, Iraq, Mujahadeen, Afghanistan, Libya, Algeria,
// Angola, Cambodia, Ethiopia, Sudan, Viet Cong, Zimbabwe, Yemen, Eritrea, Mozambique, Somalia,
// Tanzania and Uganda.
constexpr ClassSet kPoorCommunications{8, 17, 22, 26, 40, 50, 56, 58, 63, 67, 72, 75, 77, 78, 81, 88, 89, 90};

bool HasRadio(int32_t unit) {
    return IsUnitSlot(unit) && gUnit[unit].radio != 0;
}

// The headquarters leader's rating for commanding a unit of the category: armour for fighting
// vehicles, carriers and soft transport, artillery for guns, infantry otherwise; 0 without a leader.
int32_t CommandRating(int32_t hq, uint8_t category) {
    const LeaderRecord* l = LeaderOf(hq);
    if (!l) return 0;
    switch (category) {
    case kCategoryAfv:
    case kCategoryCarrier:
    case kCategorySoft:
        return l->command[2];
    case kCategoryGun:
        return l->command[1];
    default:
        return l->command[0];
    }
}

int32_t HqOfFormation(const UnitRecord& u) {
    const FormationRecord* f = FormationOf(u);
    return f && f->hqUnit < kUnitSlots ? f->hqUnit : -1;
}

void UpdateFormations(int16_t side, int16_t threshold) {
    for (FormationRecord& f : gForm) {
        if (f.inUse != 1 || f.side != uint16_t(side) || f.hqUnit >= kUnitSlots) continue;
        const int16_t hq = int16_t(f.hqUnit);
        const int16_t parent = int16_t(f.parentHq); // 65535 reads as -1, no unit
        const int32_t r = CommandRating(parent, kCategoryInfantry);
        if (hq == parent) {
            f.orders = kInCommand;
        } else if (UnitDistance(hq, parent) < 6 || gPref.PREF_COMMAND == 0) {
            // With a rating of 40 and a threshold of 5, a draw of 6 gives radio contact and 5 does
            // not.
            f.orders = kInCommand;
        } else if (HasRadio(hq) && HasRadio(parent) && RandomBelow(int16_t(r)) > threshold) {
            f.orders = kRadioContact;
        } else {
            f.orders = kOutOfContact;
        }
    }
}

uint8_t UnitLink(int16_t unit, int16_t threshold) {
    const UnitRecord& u = gUnit[unit];
    const int32_t hq = HqOfFormation(u);
    const int32_t r = CommandRating(hq, CategoryOf(u));
    const bool hqOffMap = hq >= 0 && IsOffMap(gUnit[hq]);
    const int16_t d = IsOffMap(u) || hqOffMap ? kFarAway : UnitDistance(int16_t(hq), unit);
    int16_t s = kCannotSee;
    if (hq >= 0) {
        // Sight is traced to the outermost carrier, so a carried headquarters can still be seen
        // where its own distance counts as far.
        const int16_t top = TopCarrier(int16_t(hq));
        s = IsOffMap(u) || IsOffMap(gUnit[top]) ? kFarAway : SightRange(unit, top, VisionRange(unit));
    } else if (IsOffMap(u)) {
        s = kFarAway;
    }
    uint8_t link;
    if (d < 6 || gPref.PREF_COMMAND == 0)
        link = kInCommand;
    else if (s < 11)
        link = kInCommand;
    else if (u.radio && HasRadio(hq) && RandomBelow(int16_t(r)) > threshold)
        link = kRadioContact;
    else
        link = kOutOfContact;
    // Replaces the result above even with the command rule off; any radio draw already made stays
    // spent.
    if (IsOffMap(u)) {
        link = kOutOfContact;
        if (u.radio || HasRadio(hq))
            link = u.radio && RandomBelow(200) > threshold ? kInCommand : kOutOfContact;
    }
    if (link != kOutOfContact) return link;
    if (IsCarried(u)) return kInCommand;
    if (d < 11 && RandomBelow(99) > 80) return kInCommand;
    // Experience 0 still links on a draw of 0.
    if (RandomBelow(300) <= u.experience) return kInCommand;
    // The draw comes before the distance check, so a nearer unit uses one up without gaining from
    // it.
    if (u.status < kStatusRouted && RandomBelow(99) > 90 && d > 19) return kInCommand;
    return kOutOfContact;
}

} // namespace

int16_t RadioThreshold(int16_t side) {
    int16_t t = 10;
    // Years count from 1900, and the later test overrides the earlier: nation 17 in 80 gets 5 + 5
    // = 10.
    if (gScenario.year > 69) t = 5;
    if (gScenario.year > 99) t = 3;
    const int nation = side == 0 || side == 1 ? gScenario.nation[side] : -1;
    if (kPoorCommunications.Has(nation)) t += 5;
    return t;
}

void UpdateCommandLinks(int16_t side) {
    const int16_t threshold = RadioThreshold(side);
    UpdateFormations(side, threshold);
    for (int16_t u = 0; u < ScanCount(); ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side == side) gUnit[u].hqLink = UnitLink(u, threshold);
    // Must follow the unit pass, which also sets links for this side's charges.
    for (int16_t u = 0; u < ScanCount(); ++u) {
        UnitRecord& c = gUnit[u];
        if (c.inUse != 1 || c.unitClass != kClassDemolition) continue;
        c.hqLink = kOutOfContact;
        if (c.radio && c.status < kStatusAbandoned && RandomBelow(99) > 10) c.hqLink = kInCommand;
    }
}
