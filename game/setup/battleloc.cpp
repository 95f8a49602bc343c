/*
 * Turns the nations, date and missions in gScenario into a place to fight: it settles on a row of
 * the location table, derives season, region, visibility, name and water from it, shows the result
 * in a box and works out the extra turns. The order in SetUpBattleLocation matters, since the row
 * feeds the later steps and the box reads the final water flags. Results pass through gScenario
 * and globals such as gBeach and gWideRiver. A row's water can raise those flags but not lower
 * them, so ResetBattleLocation has to clear them between battles. ComputeExtraTurns reads the same
 * flags and the map size, so both must be set first.
 */
#include "game/setup/battleloc.h"

#include <algorithm>
#include <cstring>

#include "game/ai/landingcraft.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/nations.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapgen.h"
#include "game/setup/locationpicker.h"
#include "game/setup/locationtable.h"
#include "game/setup/mapsides.h"
#include "game/setup/newbattle.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"

uint8_t gWaterChoice = 0;

namespace {

// Caps the extra turns by themselves and also the length with the extra turns added.
constexpr int kMaxBattleLength = 85;
constexpr uint16_t kNoCampaignLocation = 999;

// The location row of each nation code when nothing more fitting is found.
constexpr int16_t kDefaultLocation[kNationCodes] = {
    0,   12,  1,   12,  58,  10,  63,  0,   12,  70, // 0..9
    12,  39,  0,   0,   13,  5,   71,  12,  177, 18, // 10..19
    18,  0,   12,  116, 116, 177, 59,  0,   0,   7,  // 20..29
    84,  107, 67,  16,  2,   15,  9,   51,  55,  1,  // 30..39
    3,   18,  3,   1,   9,   65,  231, 2,   65,  65, // 40..49
    155, 18,  77,  201, 116, 18,  77,  18,  6,   65, // 50..59
    18,  78,  72,  145, 69,  15,  17,  153, 12,  78, // 60..69
    156, 80,  116, 2,   76,  77,  75,  75,  198, 19, // 70..79
    77,  77,  65,  65,  65,  65,  77,  1,   197, 78, // 80..89
    78,  1,   1,   1,   1,   1,   1,   1,   1,   1,  // 90..99
};

// Lowest visibility for each light level. The draw adds up to twice the base, so NOON gives 32 to
// 96 and NO MOON 1 to 3.
constexpr uint8_t kLightBase[6] = {1, 2, 4, 8, 16, 32}; // NO MOON .. NOON

const char* const kMissionNames[4] = {"Assault", "Advance", "Delay", "Defend"};

bool IsTableRow(int row) {
    return row >= 0 && row < kLocationRowCount;
}

bool InCampaign() {
    return gCamp != 0;
}

// The campaign's location index (0..4), kept in the scenario; 999 none.
uint16_t CampaignLocationIndex() {
    return gScenario.locationRow;
}

// The chance in percent of winter terrain at a row of the terrain code in the month.
int WinterChance(int code, int month) {
    // Codes 0 to 2 are their own chance in every month. A code of 12 gives 36 from December to
    // February, 12 in March and November, and 0 in the other months.
    if (code <= 2) return code;
    if (month == 3 || month == 11) return code;
    if (month == 12 || month == 1 || month == 2) return 3 * code;
    return 0;
}

bool IsAttacking(uint8_t mission) {
    return mission == kMissionAssault || mission == kMissionAdvance;
}

} // namespace

int16_t DefaultLocationRow(int16_t nation) {
    return nation >= 0 && nation < kNationCodes ? kDefaultLocation[nation] : 0;
}

void SetUpBattleLocation() {
    ScenarioRecord& s = gScenario;
    const int16_t year = s.year, month = s.month, a = s.nation[0], b = s.nation[1];
    // The higher default row is both the fallback and the point after which the table search
    // starts.
    int best = std::max(DefaultLocationRow(a), DefaultLocationRow(b));
    gAltBuildings = 0;

    if (InCampaign() && (gCampNum == kModeGeneratedCampaign || gCampNum == kModePbemCampaign)) {
        // k picks one of three blocks of five rows, starting at 126, 131 and 136. It stays 0 in 60
        // of 100 cases, becomes 1 in 24, and in the other 16 is 2 if side 0 defends, else 0. With
        // index 2 and k = 1 the row is 133.
        int k = 0;
        if (RandomBelow(100) >= 60) {
            if (RandomBelow(100) < 60)
                k = 1;
            else
                k = s.mission[0] == kMissionDefend ? 2 : 0;
        }
        if (CampaignLocationIndex() != kNoCampaignLocation)
            s.location = uint16_t(126 + 5 * k + CampaignLocationIndex());
    }
    // A campaign's own location, when it names a row of the table (a damaged file may not).
    if (InCampaign() && CampaignLocationIndex() != kNoCampaignLocation && s.location != kNoLocation &&
        IsTableRow(s.location))
        best = s.location;

    bool first = true;
    // Rows up to the starting one are not looked at: with nations 1 and 2 the defaults are 12 and
    // 1, so the search begins at 13. The nations match in either order, and a row with month 0
    // fits the whole year.
    for (int r = best + 1; r < kLocationRowCount; ++r) {
        const LocationRowFields t = LocationRow(r);
        const bool pair = (t.nationA == a && t.nationB == b) || (t.nationA == b && t.nationB == a);
        if (!pair || t.year != year || (t.month != month && t.month != 0)) continue;
        if (first) {
            best = r;
            first = false;
        } else {
            // The first match is taken outright; a later one replaces it on a draw of 0 to 14. The
            // draw comes before the campaign test, so a campaign uses up the same random numbers
            // although it keeps the first match.
            const bool replace = RandomBelow(99) < 15;
            if (replace && !InCampaign()) best = r;
        }
    }

    if (!InCampaign() || CampaignLocationIndex() == kNoCampaignLocation || s.location == kNoLocation) {
        gTownDensity = 0;
        const int16_t picked = PickLocationForBattle(year, month, a, b);
        // A picked row outside the table leaves the default or matched row in place.
        if (IsTableRow(picked)) best = picked;
        s.location = uint16_t(best);
        if (!InCampaign()) {
            // A request of 0 or more overrides the density that stands after the picker; a
            // negative one means no request.
            if (gTownDensityRequest >= 0) gTownDensity = gTownDensityRequest;
        } else {
            gTownDensityRequest = -1;
        }
    }

    const LocationRowFields row = LocationRow(best);
    const int code = row.terrainCode;
    int winter = WinterChance(code, month);
    // In editor mode 1 the season, visibility and name stay as they are, while the region is still
    // set from the row.
    if (gEditorMode != 1) {
        if (gAridTerrain == 1) {
            s.season = kSeasonSummer;
            // Clearing the chance also prevents the halving of the visibility below.
            winter = 0;
        } else if (code == 0) {
            s.season = kSeasonDesert;
        } else {
            // Codes 1 and 2 take this draw too but stay summer, because their chance is not above
            // 2.
            const bool cold = RandomBelow(100) < winter;
            s.season = cold && winter > 2 ? kSeasonWinter : kSeasonSummer;
        }
    }
    // Region 3, for code 1, later earns extra turns in ComputeExtraTurns.
    s.region = uint8_t(code == 1 ? 3 : code == 0 ? 0 : 2);
    SetSideColours();

    if (gEditorMode != 1) {
        // The limit keeps a light level above 5 inside the table.
        const int base = kLightBase[std::min<int>(gLight, 5)];
        int v = base + RandomBelow(int16_t(2 * base + 1));
        // With a winter chance of 36 the visibility is halved on a draw below 86 of 200, so 43
        // becomes 21. The draw is taken even when the chance is too low to allow halving.
        const bool halve = RandomBelow(200) < winter + 50;
        if (halve && winter > 4) v /= 2;
        s.visibility = uint8_t(v);
        s.location = uint16_t(best);
        std::memset(s.locationName, 0, sizeof s.locationName);
        // A picked name is used once and then cleared, so the next battle does not inherit it. A
        // name that fills the whole field has no closing zero, hence the length limit where the
        // summary prints it.
        if (gPickedLocationName[0] != 0) {
            std::memcpy(s.locationName, gPickedLocationName, sizeof s.locationName);
            std::memset(gPickedLocationName, 0, sizeof gPickedLocationName);
        } else {
            std::strncpy(s.locationName, LocationDefaultName(best), sizeof s.locationName);
        }
    }

    const int water = row.water;
    for (int side = 0; side < 2; ++side)
        if (water == 1 && s.mission[side] == kMissionAssault) {
            // The result is not used, but the call advances the random sequence: without it the
            // later draws would change.
            RandomBelow(99);
            gWideRiver = 1;
        }
    for (int side = 0; side < 2; ++side)
        if (water == 2 && s.mission[side] == kMissionAssault) {
            RandomBelow(99);
            gBeach = 1;
        }

    // The set-up screen's choice overrides the row's water, whatever the missions, but not where a
    // campaign names the location. Each choice sets all three flags, so none is left from the row;
    // 0 keeps them as they are.
    if (!InCampaign() || CampaignLocationIndex() == kNoCampaignLocation) {
        switch (gWaterChoice) {
        case 1:
            gWideRiver = 1;
            gRiverRandom = 0;
            gBeach = 0;
            break;
        case 2:
            gWideRiver = 0;
            gRiverRandom = 0;
            gBeach = 1;
            break;
        case 3:
            gWideRiver = 1;
            gRiverRandom = 1;
            gBeach = 0;
            break;
        default:
            break;
        }
    }
    // A side that assaults from the sea without landing craft at the date would be left on the sea
    // to drown before it fired: such a battle is fought on the coast without the landing. The
    // scenario editor leaves the landing to its designer, who is asked about the craft.
    if (gBeach == 1 && gEditorMode != 1)
        for (int side = 0; side < 2; ++side)
            if (s.mission[side] == kMissionAssault &&
                !NationHasLandingCraft(int16_t(s.nation[side]), s.month, s.year))
                gBeach = 0;
    // The summary comes once the water is known, so it can tell a river crossing or a landing.
    if (gEditorMode != 1) ShowBattleSummary(0);
}

int16_t ComputeExtraTurns(int16_t location) {
    const ScenarioRecord& s = gScenario;
    const int length = s.length;
    const int w = gMaxX, h = gMaxY;
    // Fills a short battle up to 21 turns. With length 16, a 160 by 200 map and two advancing
    // sides the sum is 5 + (17 + 19) / 2 = 23.
    int extra = length < 21 ? 21 - length : 0;
    int size = 0;
    if (w > 80) size += 2 * ((w - 80) / 10) + 1;
    // A side of 70 to 80 changes nothing; a smaller one costs 2 or 3 turns.
    if (w < 70) size -= 2 + RandomBelow(2);
    if (h > 80) {
        const int q = (h - 80) / 10;
        // Height adds less than width: 120 gives 4 + 2 + 1 = 7 here, against 9 for the width.
        size += q + q / 2 + 1;
    }
    if (h < 70) size -= 2 + RandomBelow(2);

    const auto either = [&s](uint8_t m) { return s.mission[0] == m || s.mission[1] == m; };
    // Defend is tested before Delay, so it decides when both occur. These two take the full map
    // size, and other battles half of it.
    if (either(kMissionDefend))
        extra += size + RandomOneTo(8) + 8;
    else if (either(kMissionDelay))
        extra += size + RandomOneTo(6) + 2;
    else
        extra += size / 2;
    // One bonus of 7 to 14 turns, however many of these conditions hold.
    if (gWideRiver == 1 || gBeach == 1 || s.region == 3 || s.season == kSeasonWinter)
        extra += RandomOneTo(8) + 6;
    extra = std::min(extra, kMaxBattleLength);
    if (IsTableRow(location)) extra += LocationRow(location).extraTurns;
    // The row's own turns come after the first cap, so the total is checked again. The result can
    // be negative: a length of 90 gives -5.
    if (length + extra > kMaxBattleLength) extra = kMaxBattleLength - length;
    return int16_t(extra);
}

void ShowBattleSummary(int16_t side) {
    const KeptTextSettings keptText;
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    const ScenarioRecord& s = gScenario;
    const int me = side == 1 ? 1 : 0, other = 1 - me;
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    constexpr int kW = 261, kH = 81;
    const int pane = OpenTempPane(ox + 200, oy + 200, ox + 200 + kW, oy + 200 + kH);
    // Without a pane the box is skipped, but the pause below still runs.
    if (pane >= 0) {
        FramePane(pane, 1, 8);
        const int16_t savedPane = gCurrentPane, savedBackground = gTextBackground;
        const uint8_t* savedFont = gCurrentFont;
        gCurrentPane = int16_t(pane);
        gTextBackground = -1;
        UseFontIfLoaded(gKfFont4);
        SetTextInk(13);
        PrintAt(16, 16, "%s vs %s\n", NationName(s.nation[me]), NationName(s.nation[other]));
        // Years count from 1900, so 121 is printed as 2021.
        if (s.year < 100)
            PrintAt(16, 26, "Date: %d/19%.2d\n", s.month, s.year);
        else
            PrintAt(16, 26, "Date: %d/20%.2d\n", s.month, s.year - 100);
        PrintAt(16, 46, "Battle Location: %d", s.location);
        PrintAt(120, 46, "%.30s ", s.locationName);
        PrintAt(16, 56, "Mission:");
        const uint8_t mine = s.mission[me];
        const char* mission = "";
        // A landing or crossing replaces the usual mission names, so the side that does not attack
        // gets an empty mission. Otherwise equal missions of whatever kind read as a meeting
        // engagement, and the test against 4 keeps an odd code out of the name table.
        if (gBeach != 1 && gWideRiver != 1) {
            if (s.mission[0] == s.mission[1])
                mission = "Meeting Engagement";
            else if (mine < 4)
                mission = kMissionNames[mine];
        } else if (gBeach == 1 && IsAttacking(mine)) {
            mission = "Amphibious Landing";
        } else if (gWideRiver == 1 && IsAttacking(mine)) {
            mission = "River Crossing";
        }
        PrintAt(120, 56, "%s", mission);
        SetFont(savedFont);
        gCurrentPane = savedPane;
        gTextBackground = savedBackground;
        CloseTempPane(pane);
    }
    PresentFrame();
    Delay(3000);
    // Drops clicks made during the pause, so they do not act on the next screen.
    ClearMouseButtons();
}

// gWaterChoice and gTownDensityRequest are not cleared here, so the choices made for the coming
// battle survive the reset.
void ResetBattleLocation() {
    gLandingRequested = 0;
    gTownDensity = 0;
    gBeach = 0;
    gWideRiver = 0;
    gRiverRandom = 0;
    std::memset(gPickedLocationName, 0, sizeof gPickedLocationName);
}
