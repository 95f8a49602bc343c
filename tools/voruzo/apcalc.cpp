/*
 * Estimates what a weapon penetrates by making the game's own roll thousands of times and leaving
 * averages and bests as text in a grid. A nation and slot are first turned into an entry of the
 * game's weapon table, the trials roll against that entry, and the totals go into the grid columns
 * that match the list of ranges. The nation's file has to load before the weapon is registered,
 * and registration has to succeed before a roll is made. The weapon table, the bombardment flag
 * and the random sequence are global game state, so a caller who wants repeatable results seeds
 * the generator before each run.
 */
#include "tools/voruzo/apcalc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/combat/penetration.h"
#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "platform/winsys/files.h"

namespace voruzo {

namespace {

// The order is relied on by number: the trials write averages into rows 1, 3, 5 and 7 and the
// matching best into the row below each.
constexpr const char* kRowCaptions[kGridRows] = {"Range", "AP",        "best AP", "Sabot",  "best Sabot",
                                                 "HEAT",  "best HEAT", "HE",      "best HE"};

// Nation n is at index n - 1 and the number selects the nation's file, so entries must not be
// reordered or removed.
constexpr const char* kNationNames[92] = {"Egypt",
                                          "Poland",
                                          "Syria",
                                          "Israel",
                                          "Japan",
                                          "France",
                                          "GB",
                                          "PLO",
                                          "Jordan",
                                          "Iran",
                                          "Russia",
                                          "U.S.Army",
                                          "U.S.M.C.",
                                          "China",
                                          "Australia",
                                          "Gulf States",
                                          "Iraq",
                                          "India",
                                          "N.Korea",
                                          "S.Korea",
                                          "Taiwan",
                                          "Mujahadeen",
                                          "N.Vietnam",
                                          "S.Vietnam",
                                          "Pakistan",
                                          "Afghanistan",
                                          "Belgium",
                                          "Netherlands",
                                          "Norway",
                                          "Canada",
                                          "Greece",
                                          "Turkey",
                                          "Spain",
                                          "Italy",
                                          "Denmark",
                                          "DDR",
                                          "Czechoslovakia",
                                          "Hungary",
                                          "Romania",
                                          "Libya",
                                          "Yugoslavia",
                                          "Green",
                                          "Red",
                                          "West Germany",
                                          "Argentina",
                                          "Austria",
                                          "Cyprus",
                                          "Brazil",
                                          "Cuba",
                                          "Algeria",
                                          "Slovakia",
                                          "South Africa",
                                          "Switzerland",
                                          "Thailand",
                                          "Albania",
                                          "Angola",
                                          "Bosnia-Herzegovina ",
                                          "Cambodia",
                                          "Chile",
                                          "Croatia",
                                          "Nigeria",
                                          "Chad",
                                          "Ethiopia",
                                          "Saudi Arabia",
                                          "Finland",
                                          "Sweden",
                                          "Sudan",
                                          "Lebanon",
                                          "Kenya",
                                          "Chechnya",
                                          "Indonesia",
                                          "Viet Cong",
                                          "Portugal",
                                          "Malaysia",
                                          "Zimbabwe",
                                          "South Yemen",
                                          "Yemen",
                                          "Eritrea",
                                          "Ukraine",
                                          "United Nations",
                                          "Mozambique",
                                          "Ecuador",
                                          "El Salvador",
                                          "Nicaragua",
                                          "Peru",
                                          "Rhodesia",
                                          "Bulgaria",
                                          "Somalia",
                                          "Tanzania",
                                          "Uganda",
                                          "Uruguay",
                                          "Paraguay"};

// The three steps give 40 + 12 + 10 = 62 entries, exactly kRangeCount. A change to any step needs
// the same change there, or the writes run past the array or leave zero ranges at its end.
std::array<int16_t, kRangeCount> MakeRanges() {
    std::array<int16_t, kRangeCount> r{};
    int i = 0;
    for (int16_t v = 1; v <= 40; ++v)
        r[size_t(i++)] = v;
    for (int16_t v = 45; v <= 100; v += 5)
        r[size_t(i++)] = v;
    for (int16_t v = 110; v <= 200; v += 10)
        r[size_t(i++)] = v;
    return r;
}

// Pads to at least two digits without cutting longer numbers: 5 becomes "05" and 249 stays "249".
std::string Two(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2.2d", n);
    return buf;
}

} // namespace

// The list is built once, on first use, and lives until the program ends, so callers may keep the
// reference.
const std::array<int16_t, kRangeCount>& PenetrationRanges() {
    static const std::array<int16_t, kRangeCount> ranges = MakeRanges();
    return ranges;
}

std::vector<std::string> NationEntries() {
    std::vector<std::string> out;
    // The name table ends at 92, so higher nations show their number in place of a name: the entry
    // for 93 is "93 93".
    for (int n = 1; n <= kNationCount; ++n)
        out.push_back(Two(n) + " " + (n <= 92 ? std::string(kNationNames[n - 1]) : std::to_string(n)));
    return out;
}

// Range i belongs to column i + 1 because column 0 holds the row captions. Column 41 therefore
// stands for 45 hexes and reads "2250". The 62 ranges end at column 62, which leaves the last
// three columns blank.
ResultGrid::ResultGrid() : cells_(size_t(kGridColumns) * kGridRows) {
    for (int row = 0; row < kGridRows; ++row)
        Set(0, row, kRowCaptions[row]);
    for (int i = 0; i < kRangeCount; ++i)
        Set(i + 1, 0, std::to_string(PenetrationRanges()[size_t(i)] * 50)); // 50 metres a hex
}

const std::string& ResultGrid::Cell(int column, int row) const {
    // Static, so that the reference returned for a position outside the grid stays valid after the
    // call.
    static const std::string kEmpty;
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows) return kEmpty;
    // Cells are stored row by row: column 2 of row 1 is element 1 * 66 + 2 = 68. Set has to use
    // the same formula.
    return cells_[size_t(row) * kGridColumns + size_t(column)];
}

// Positions outside the grid are ignored, matching Cell, which reads them as empty. Writing a cell
// also changes the text behind a reference that Cell returned earlier for it.
void ResultGrid::Set(int column, int row, std::string text) {
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows) return;
    cells_[size_t(row) * kGridColumns + size_t(column)] = std::move(text);
}

std::string NationFilePath(int16_t nation) {
    return OobFilePath(nation);
}

// Line w always stands for slot w, even when the slot is unnamed or the file unreadable, so a
// position in the list can be used directly as a slot number.
std::vector<std::string> WeaponListLines(int16_t nation, bool& readable) {
    const uint8_t* image = LoadOobFile(nation);
    readable = image != nullptr;
    std::vector<std::string> lines;
    for (int w = 0; w < kWeaponLines; ++w) {
        const char* name = image ? OobName(image, kOobWeaponName, w) : nullptr;
        // strnlen stops after 15 characters, so a name that fills its field without a closing zero
        // is not read beyond it.
        if (name && name[0] != 0)
            lines.push_back(Two(w) + " " + std::string(name, strnlen(name, 15)));
        else
            lines.push_back(Two(w) + " -----");
    }
    return lines;
}

// Works in three stages: resolve the weapon, roll all trials into local totals, then write the
// totals out. Both failure returns come before the first grid or file write, which is what keeps
// the old results intact on failure.
bool RunPenetrationTrials(int16_t nation, int16_t slot, const std::string& dumpPath, ResultGrid& grid,
                          std::string& message) {
    // The game's table answers -1 both for a file it cannot read and for a full table; which one
    // it was decides what the user can do about it.
    if (!LoadOobFile(nation)) {
        message = "Could not read " + NationFilePath(nation) + ": nothing calculated";
        return false;
    }
    // The returned index, not the nation and slot, identifies the weapon in all the rolls below.
    const int16_t w = RegisterWeapon(nation, slot);
    if (w < 0) {
        message = "The weapon table is full (" + std::to_string(kWeaponSlots) +
                  " weapons): restart the program to calculate further weapons";
        return false;
    }
    const WeaponRecord& weapon = gWeaponTable[w];
    const int hePen = weapon.penetration[kAmmoHE], apPen = weapon.penetration[kAmmoAP];
    const int sabotPen = weapon.penetration[kAmmoSabot], heatPen = weapon.penetration[kAmmoHEAT];
    const int range = weapon.range, sabotRange = weapon.sabotRange;
    // Direct fire, as the roll sees it in a freshly started game.
    gBombardmentShot = 0;

    std::string dump;
    // The int32 sums cannot overflow: a roll is an int16_t, so 5000 of them stay below 164
    // million.
    int32_t heatSum = 0, heatBest = 0, heSum = 0, heBest = 0;
    // Bests start at 0, so the -1 used for a round that cannot be fired never becomes a best. Such
    // a column ends up with average -1 and best 0.
    std::array<int32_t, kRangeCount> apSum{}, apBest{}, sabotSum{}, sabotBest{};
    const auto& ranges = PenetrationRanges();
    for (int t = 0; t < kTrials; ++t) {
        // HEAT and HE are rolled at range 1 only, and only when the weapon has such a round;
        // otherwise their sum and best stay 0.
        if (heatPen > 0) {
            const int16_t q = PenetrationAtRange(w, 1, kAmmoHEAT);
            heatSum += q;
            // Each HEAT result goes on its own line, ended by carriage return and line feed, in
            // the order it was rolled.
            dump += std::to_string(q) + "\r\n";
            heatBest = std::max<int32_t>(heatBest, q);
        }
        if (hePen > 0) {
            const int16_t q = PenetrationAtRange(w, 1, kAmmoHE);
            heSum += q;
            heBest = std::max<int32_t>(heBest, q);
        }
        for (int i = 0; i < kRangeCount; ++i) {
            const int16_t r = ranges[size_t(i)];
            // Every roll is made, used or not, so the random sequence does not depend on the limits.
            int32_t q = PenetrationAtRange(w, r, kAmmoAP);
            // Replaces the roll after it was made. With range 10 the columns from 11 hexes on get
            // -1, as do all columns for a weapon whose AP value is the HEAT mark.
            if (range < r || apPen < 1 || apPen == kHeatRoundMark) q = -1;
            apSum[size_t(i)] += q;
            apBest[size_t(i)] = std::max(apBest[size_t(i)], q);
            q = PenetrationAtRange(w, r, kAmmoSabot);
            if (sabotRange < r || sabotPen < 1) q = -1;
            sabotSum[size_t(i)] += q;
            sabotBest[size_t(i)] = std::max(sabotBest[size_t(i)], q);
        }
    }
    // The division truncates towards zero, so a sum of 27499 over 5000 trials shows as 5. A column
    // of nothing but -1 sums to -5000 and shows exactly -1.
    for (int i = 0; i < kRangeCount; ++i) {
        grid.Set(i + 1, 1, std::to_string(apSum[size_t(i)] / kTrials));
        grid.Set(i + 1, 2, std::to_string(apBest[size_t(i)]));
        grid.Set(i + 1, 3, std::to_string(sabotSum[size_t(i)] / kTrials));
        grid.Set(i + 1, 4, std::to_string(sabotBest[size_t(i)]));
    }
    // These four cells are written even without HEAT or HE rounds, so a weapon without them shows
    // 0 instead of the previous weapon's figures.
    grid.Set(1, 5, std::to_string(heatSum / kTrials));
    grid.Set(1, 6, std::to_string(heatBest));
    grid.Set(1, 7, std::to_string(heSum / kTrials));
    grid.Set(1, 8, std::to_string(heBest));
    // The grid is already complete here, so a failed dump only sets the message and the call still
    // returns true. Callers should look at the message on success too.
    if (!winsys::WriteFileAtomic(dumpPath, dump.data(), dump.size()))
        message = "Could not write " + dumpPath;
    else
        message.clear();
    return true;
}

} // namespace voruzo
