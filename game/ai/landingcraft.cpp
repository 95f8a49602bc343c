/*
 * Gets an assaulting side ready for a beach landing and creates the craft it needs from the
 * nation's order of battle. BuyLandingCraft marks in a need table the units that cannot get ashore
 * by themselves, creates a craft for a marked unit, fills it with others of the same formation,
 * and repeats until a pass creates nothing or the unit slots run out. A final sweep offers what is
 * left to the carriers present. Units still marked are taken off the map and recorded in
 * gLeftAshore, which IsLeftAshore and the player's notice read. Outside the scenario editor this
 * last step completes the purchase.
 */
#include "game/ai/landingcraft.h"

#include "game/ai/autodeploy_rules.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/nations.h"
#include "game/common/resources.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/oobfile.h"
#include "game/forces/transport.h"
#include "game/forces/unitcreate.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace deployrules;

namespace {

constexpr uint8_t kClassHeavyAmphib = 34, kClassHovercraft = 239, kClassAmphib = 33;

// Both ends of the date range are inclusive, and months count only in the first and last year: an
// entry running from 7/80 to 12/90 is refused in 6/80 but accepted in 1/81. A radio value whose
// last digit is 3 rules the entry out at any date.
bool IsAvailable(const uint8_t* oob, int e, int month, int year) {
    const int y0 = OobByte(oob, kOobFirstYear, e), y1 = OobByte(oob, kOobLastYear, e);
    if (year < y0 || year > y1) return false;
    if (year == y0 && month < OobByte(oob, kOobFirstMonth, e)) return false;
    if (year == y1 && month > OobByte(oob, kOobLastMonth, e)) return false;
    return OobByte(oob, kOobRadioChance, e) % 10 != 3;
}

// The limit applies to the packed lift value that CarriesAlone splits, so 248 qualifies and means
// a weight of up to 48, while 247 does not.
bool IsVehicleCraftEntry(int unitClass, int capacity) {
    return (unitClass == kClassLandingBarge || unitClass == kClassHovercraft) && capacity > 247;
}

// Whether a new craft of the entry takes the unit on its own (the weight and kind tests of boarding).
bool CarriesAlone(const uint8_t* oob, int e, int16_t unit) {
    // Lift packs two limits in one number: 250 takes a weight of up to 50 and a passenger kind of
    // up to 2. A unit that has a passenger of its own is refused whatever it weighs.
    const int lift = OobByte(oob, kOobLiftCapacity, e);
    return gUnit[unit].firstPassenger == -1 && UnitLoadWeight(unit) <= lift % 100 &&
           PassengerKind(unit) <= lift / 100;
}

// A craft of the nation at the date that carries the unit when the chosen kind cannot: the last
// vehicle craft in file order that does, or for a unit on foot any landing craft; -1 when none.
int16_t CraftThatCarries(const uint8_t* oob, int month, int year, int16_t unit) {
    int16_t found = -1;
    for (int e = 0; e < kOobUnitEntries; ++e) {
        if (!IsAvailable(oob, e, month, year)) continue;
        const int c = OobByte(oob, kOobUnitClass, e), cap = OobByte(oob, kOobLiftCapacity, e);
        // The hovercraft has no upper lift limit here, whereas ChooseLandingCraftKinds takes one
        // of 13 to 40 for men on foot.
        const bool footCraft = (c == kClassHeavyAmphib && cap > 12 && OobByte(oob, kOobSwimSpeed, e) > 3) ||
                               (c == kClassHovercraft && cap >= 13) || (c == kClassLandingBarge && cap > 12);
        const bool fits = IsVehicleCraftEntry(c, cap) || (gUnit[unit].crewed == 0 && footCraft);
        if (fits && CarriesAlone(oob, e, unit)) found = int16_t(e);
    }
    return found;
}

// The units of each side that the last purchase left behind: no craft could carry them to sea.
std::bitset<kUnitSlots> gLeftAshore[2];

// Swim speed has to exceed 3, so a unit that swims at 3 still needs a craft unless its move class
// or unit class exempts it. The list contains the craft classes 33, 34 and 239, so such craft
// already on the side are not given craft themselves.
bool NeedsNoCraft(const UnitRecord& u) {
    return u.swimSpeed > 3 || u.moveClass == kMoveAir ||
           ClassIn(u.unitClass,
                   {44, 43, 46, 35, 239, 41, 42, 50, 53, 204, 205, 33, 34, 203, 222, 221, 197, 198, 199});
}

// Carried units and swimming carriers need no craft of their own.
void DropTheCarried(int16_t side, uint8_t* need) {
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.side != side) continue;
        // Any swim speed above 0 is enough for a carrier, so one swimming at 1 to 3 that
        // NeedsNoCraft let through is dropped here. The mark is cleared whether it was 1 or 2.
        if (r.carriedBy >= 0 || (r.swimSpeed > 0 && classCategory[r.unitClass] == kCategoryCarrier))
            need[u] = 0;
    }
}

bool AskTheDesigner(int16_t side) {
    FillPaneRecorded(4, 12);
    gTextBackground = -1;
    gCurrentPane = 4;
    PrintAt(8, 4, "Buy Landing Craft for %s (Y/N)?", NationName(gScenario.nation[side]));
    RefreshScreen();
    gKeyCode = 0;
    WaitForKeyOrClick();
    int16_t key = gKeyCode;
    gKeyCode = 0;
    if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
    // Any answer but n or N lets the purchase go ahead, since capitals are folded to small letters
    // first.
    return key != 'n';
}

// Tells the player which units stay behind and why, in a framed box, until a key or a click.
void ShowLeftAshore(int16_t side, bool anyCraft) {
    struct Line {
        std::string name;
        int count;
    };
    std::vector<Line> lines;
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        if (!gLeftAshore[side].test(size_t(u))) continue;
        // The length limit of 15 keeps the copy inside the name even if no terminator is found.
        // Units are then grouped by this text, so different units with one name share a row.
        const std::string name(gUnit[u].name, strnlen(gUnit[u].name, 15));
        auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.name == name; });
        if (it == lines.end())
            lines.push_back({name, 1});
        else
            ++it->count;
    }
    if (lines.empty()) return;
    // The notice's lines: a head, a line per kind of unit (the first twelve), the reason, the key.
    constexpr size_t kShown = 12;
    std::vector<std::string> text{"These units stay behind:"};
    char line[96];
    int more = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i >= kShown) {
            // The remainder counts units, not kinds: with 14 kinds, the last two having 3 units
            // and 1 unit, the row reads "and 4 more".
            more += lines[i].count;
            continue;
        }
        std::snprintf(line, sizeof line, "  %d x %s", lines[i].count, lines[i].name.c_str());
        text.push_back(line);
    }
    if (more > 0) {
        std::snprintf(line, sizeof line, "  and %d more", more);
        text.push_back(line);
    }
    const char* nation = NationName(gScenario.nation[side]);
    if (anyCraft)
        std::snprintf(line, sizeof line, "No landing craft of %s can carry them.", nation);
    else
        std::snprintf(line, sizeof line, "%s has no landing craft at this date.", nation);
    text.push_back(line);
    text.push_back("Press any key to continue");

    const KeptTextSettings keptText;
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    const uint8_t* savedFont = gCurrentFont;
    UseFontIfLoaded(gKfFont4);
    const int step = std::max<int>(10, FontLineHeight(gCurrentFont) + 2);
    int widest = 0;
    for (const std::string& t : text)
        widest = std::max<int>(widest, TextWidth(t.c_str()));
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    // The two extra steps of height make room for the gaps before the last two rows, which take
    // one and a half steps. With a step of 10 and four rows the box is 84 high and the last row
    // starts at 57.
    const int w = std::clamp(widest + 32, 261, 620), h = 24 + step * (int(text.size()) + 2);
    const int x0 = int(ox) + 320 - w / 2, y0 = int(oy) + 240 - h / 2;
    const int pane = OpenTempPane(x0, y0, x0 + w, y0 + h);
    // Without a pane there is nothing to wait for; the font has already been changed and must be
    // put back before leaving.
    if (pane < 0) {
        SetFont(savedFont);
        return;
    }
    FramePane(pane, 1, 8);
    const int16_t savedPane = gCurrentPane, savedBackground = gTextBackground;
    gCurrentPane = int16_t(pane);
    gTextBackground = -1;
    SetTextInk(13);
    int y = 12;
    for (size_t i = 0; i < text.size(); ++i) {
        // A blank line sets the reason and the key apart from the list.
        if (i + 2 == text.size()) y += step / 2;
        if (i + 1 == text.size()) y += step;
        PrintAt(16, int16_t(y), "%s", text[i].c_str());
        y += step;
    }
    SetFont(savedFont);
    gCurrentPane = savedPane;
    gTextBackground = savedBackground;
    PresentFrame();
    // Clearing the key first keeps an earlier key press from lingering in gKeyCode, and clearing
    // it again afterwards keeps the dismissing key from being read as a later command.
    gKeyCode = 0;
    WaitForKeyOrClick();
    gKeyCode = 0;
    CloseTempPane(pane);
    ClearMouseButtons();
}

bool OnDryLand(int16_t u) {
    const MapObjectRecord& o = gLoc[u];
    // A unit off the map, at -1, counts as not on land and can therefore be held back. The test
    // also has to come before the hex lookup, which needs coordinates inside the map.
    if (o.x < 0 || o.y < 0 || o.x >= gMaxX || o.y >= gMaxY) return false;
    const HexRecord& h = gBlock[HexIndex(o.x, o.y)];
    // Water at elevation -1 or higher still counts as land here; the sea begins below that.
    return !((h.flags & kHexWater) && h.elevation < -1);
}

// The units no craft took on board are not put to sea: each is held off the map for the battle, as
// a unit kept back is, and a human player is told. A unit already standing on dry land stays there.
void KeepBehind(int16_t side, const uint8_t* need, bool anyCraft) {
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        UnitRecord& r = gUnit[u];
        if (need[u] == 0 || r.inUse != 1 || r.side != side || r.carriedBy >= 0 || OnDryLand(u)) continue;
        PlaceObject(u, -1, -1);
        r.offMap = 1;
        r.heldOffMap = 1;
        r.finished = 1;
        r.status = kStatusReady;
        gLoc[u].owner = uint16_t(side);
        gLeftAshore[side].set(size_t(u));
    }
    // A gCompSide of 3 silences the notice for both sides. The record made above stands whether or
    // not anyone is told.
    if (gLeftAshore[side].any() && gCompSide != uint16_t(side) && gCompSide != 3)
        ShowLeftAshore(side, anyCraft);
}

} // namespace

// Later entries replace earlier ones, so the last match in the file wins. A barge with a lift of
// 13 to 247 can serve men on foot as the fallback but never becomes the vehicle craft. A null
// image skips the loop and gives -1 for both kinds.
LandingCraftKinds ChooseLandingCraftKinds(const uint8_t* oob, int month, int year) {
    int16_t footCraft = -1, footHover = -1, vehicleCraft = -1, vehicleHover = -1, fallback = -1;
    for (int e = 0; e < kOobUnitEntries && oob; ++e) {
        if (!IsAvailable(oob, e, month, year)) continue;
        const int c = OobByte(oob, kOobUnitClass, e);
        const int cap = OobByte(oob, kOobLiftCapacity, e);
        const int swim = OobByte(oob, kOobSwimSpeed, e);
        if (c == kClassHeavyAmphib && cap > 12 && swim > 3) footCraft = int16_t(e);
        if (c == kClassHovercraft && cap >= 13 && cap <= 40) footHover = int16_t(e);
        if (c == kClassLandingBarge && cap > 247) vehicleCraft = int16_t(e);
        if (c == kClassHovercraft && cap > 247) vehicleHover = int16_t(e);
        if (c == kClassLandingBarge && cap > 12) fallback = int16_t(e);
    }
    LandingCraftKinds k;
    k.foot = footCraft >= 0 ? footCraft : fallback;
    // The draw is made only when a suitable hovercraft exists, so the file's contents affect how
    // many random numbers are used up. Foot and vehicle craft are drawn for separately.
    if (footHover >= 0 && RandomBelow(99) > 60) k.foot = footHover;
    k.vehicle = vehicleCraft;
    if (vehicleHover >= 0 && RandomBelow(99) > 60) k.vehicle = vehicleHover;
    return k;
}

bool NationHasLandingCraft(int16_t nation, int month, int year) {
    std::vector<uint8_t> oob(kOobFileSize);
    // A nation number outside 0 to 999 or a file that cannot be read gives false before any entry
    // is looked at.
    if (nation < 0 || nation > 999 || !ReadOobFile(OobFilePath(nation), oob.data())) return false;
    for (int e = 0; e < kOobUnitEntries; ++e)
        if (IsAvailable(oob.data(), e, month, year) &&
            IsVehicleCraftEntry(OobByte(oob.data(), kOobUnitClass, e), OobByte(oob.data(), kOobLiftCapacity, e)))
            return true;
    return false;
}

bool IsLeftAshore(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return false;
    const UnitRecord& r = gUnit[unit];
    // The recorded bit is not enough by itself: once the unit is back on the map or its slot is no
    // longer in use, the answer turns false without the record being cleared.
    return (gLeftAshore[0].test(size_t(unit)) || gLeftAshore[1].test(size_t(unit))) && r.inUse == 1 &&
           r.offMap == 1 && gLoc[unit].x < 0;
}

void ForgetLeftAshore() {
    gLeftAshore[0].reset();
    gLeftAshore[1].reset();
}

void BuyLandingCraft(int16_t side) {
    if (side < 0 || side > 1) return;
    // Clearing comes before the early returns, so a call that buys nothing also leaves this side
    // without a record.
    gLeftAshore[side].reset();
    if (gScenario.mission[side] != kMissionAssault || gBeach == 0) return;
    if (gEditorMode == 1 && !AskTheDesigner(side)) return;
    // Units boarded here have carriedBy set and so get no mark in the loop below.
    AutoLoadSide(side, 0, false);
    static uint8_t need[kUnitSlots]; // 1 needs a craft, 2 no craft took it on board
    std::fill(std::begin(need), std::end(need), uint8_t(0));
    const int16_t facing = int16_t(gScenario.mapSide[side] == 1 ? 3 : 0);
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.side != side || r.inUse != 1) continue;
        if (r.carriedBy < 0 && r.status <= kStatusRouted && r.offMap == 0 && !NeedsNoCraft(r)) {
            need[u] = 1;
            r.finished = 0;
            r.status = kStatusReady;
        }
        // This test is wider than the one above: units already carried are turned to the landing
        // direction too.
        if (r.status < kStatusAbandoned) {
            gLoc[u].direction0 = facing;
            gLoc[u].direction1 = facing;
            r.hullBearing = r.turretBearing = uint16_t(DirectionBearing(facing));
            SetUnitIconShapes(side, u);
            UpdateUnitIcon(u);
        }
    }
    AutoLoadSide(side, 0, false);
    DropTheCarried(side, need);
    // A copy: creating the craft and their leaders may read other files.
    const uint8_t* loaded = LoadOobFile(gScenario.nation[side]);
    std::vector<uint8_t> oob(kOobFileSize, 0);
    if (loaded) std::memcpy(oob.data(), loaded, kOobFileSize);
    const int month = gScenario.month, year = gScenario.year;
    // When the file did not load, null is passed so that both kinds become -1, and the search
    // further down is skipped as well.
    const LandingCraftKinds kinds = ChooseLandingCraftKinds(loaded ? oob.data() : nullptr, month, year);
    int footHandled = 0;
    bool slotsLeft = true;
    // The loop ends because each craft created changes its first passenger's mark from 1 to 0 or
    // 2, and a pass that creates none is the last.
    for (bool created = true; created && slotsLeft;) {
        created = false;
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            if (need[u] != 1) continue;
            const UnitRecord& passenger = gUnit[u];
            int16_t kind = kinds.vehicle;
            if (passenger.crewed == 0) {
                // The count covers foot units that reach this line, not those taken aboard as
                // companions below. The 21st gets the vehicle kind, and a unit left without a
                // craft is counted again on the next pass.
                kind = ++footHandled > 20 ? kinds.vehicle : kinds.foot;
            }
            const int16_t craft = NewUnitSlot(side);
            if (craft < 0) {
                // Units not yet reached keep their mark of 1, so KeepBehind can still find them.
                slotsLeft = false;
                break;
            }
            // A craft too small for the unit would put to sea empty and leave it on the sea edge.
            if (kind >= 0 && !CarriesAlone(oob.data(), kind, u)) kind = -1;
            if (kind < 0 && loaded) kind = CraftThatCarries(oob.data(), month, year, u);
            if (kind < 0) continue;
            CreateUnitFromOob(craft, kind, side, true);
            UnitRecord& c = gUnit[craft];
            c.campaignCore = 0;
            c.formation = passenger.formation;
            c.formationSlot = uint8_t(passenger.formationSlot + 60);
            // A mark of 2 keeps this loop from creating a second craft for the unit, while the
            // final sweep may still find it a place.
            need[u] = LoadUnit(craft, u) >= 0 ? 0 : 2;
            created = true;
            const bool vehicleCraft =
                kind == kinds.vehicle ||
                IsVehicleCraftEntry(OobByte(oob.data(), kOobUnitClass, kind), OobByte(oob.data(), kOobLiftCapacity, kind));
            for (int16_t v = int16_t(u + 1); v < kUnitSlots; ++v) {
                const UnitRecord& other = gUnit[v];
                if (need[v] != 1 || other.formation != passenger.formation ||
                    other.moveClass == kMoveAmphibious)
                    continue;
                if (!vehicleCraft && other.crewed != 0) continue;
                // The first refusal closes this craft. The rest of the formation lies above u, so
                // the same pass reaches it and can start another craft for it.
                if (LoadUnit(craft, v) < 0) break;
                need[v] = 0;
            }
        }
    }
    if (slotsLeft) {
        AutoLoadSide(side, 0, false);
        DropTheCarried(side, need);
        for (int16_t c = 0; c < UnitTableEnd(); ++c) {
            const UnitRecord& carrier = gUnit[c];
            if (carrier.side != side || carrier.inUse != 1 || carrier.status >= kStatusAbandoned ||
                !ClassIn(carrier.unitClass,
                         {kClassAmphib, kClassHeavyAmphib, kClassLandingBarge, kClassHovercraft}))
                continue;
            for (int16_t v = int16_t(c + 1); v < kUnitSlots; ++v) {
                const UnitRecord& other = gUnit[v];
                // Marks 1 and 2 are both offered a place. Crewed units are tried on landing barges
                // alone, and a refusal does not end the search for this carrier, so a later unit
                // may still fit.
                if (need[v] == 0 || other.moveClass == kMoveAmphibious) continue;
                if (carrier.unitClass != kClassLandingBarge && other.crewed != 0) continue;
                if (LoadUnit(c, v) >= 0) need[v] = 0;
            }
        }
    }
    // The designer places by hand what no craft carries.
    if (gEditorMode != 1) KeepBehind(side, need, kinds.vehicle >= 0 || kinds.foot >= 0);
}
