// Bulk edits of nations, names, icons and ratings.
#include "tools/scenutil/bulkedits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/shell/random.h"
#include "platform/forms/messages.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/startup.h"

namespace scenutil {

namespace {

// Both the renationalise dialog and the ratings dialog read nations here: "abc" gives 0 and "150"
// gives 99, so the result always fits the byte fields it is stored in.
int NationOf(const std::string& text) {
    int32_t v = 0;
    if (!ParseWholeNumber(text, v)) v = 0;
    return std::clamp<int32_t>(v, 0, 99);
}

// A whole number, or "0" written back into the text and 0.
int32_t NumberOrZero(std::string& text) {
    int32_t v = 0;
    if (ParseWholeNumber(text, v)) return v;
    text = "0";
    return 0;
}

// The precision stops the read after 15 characters, so a name that fills its field without a
// terminator is still read within bounds.
std::string Name15(const char* name) {
    char text[16];
    std::snprintf(text, sizeof text, "%.15s", name);
    return text;
}

// The whole field is cleared first, so a shorter name leaves no tail of the old one and the
// sixteenth byte stays zero as the terminator.
void SetName15(char (&name)[16], const std::string& text) {
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), std::min<size_t>(15, text.size()));
}

std::string IconLine(int n) {
    const UnitRecord& u = gUnit[n];
    char line[96];
    std::snprintf(line, sizeof line, "%3.3d - %.15s  - i%d d%d w%d -", n, u.name, int(u.icon),
                  int(u.desertIcon), int(u.winterIcon));
    return line;
}

// The grid holds its own text, so a change made straight in the tables shows only after this
// refill.
void RefillGrid(Fixer& fixer) {
    fixer.ClearReportGrid();
    fixer.FillReportGrid();
}

} // namespace

RenationaliseChoice ReadRenationalise(const std::string& from, const std::string& to, bool idTag,
                                      bool victoryHexes) {
    return {NationOf(from), NationOf(to), idTag, victoryHexes};
}

// Units, side nations and victory hex owners are matched separately against the old nation. Nation
// 0 is an ordinary value here, unlike in ApplyRatings. Leaders are left to RenationaliseLeaders.
void ApplyRenationalise(const RenationaliseChoice& c, Fixer& fixer) {
    for (UnitRecord& u : gUnit) {
        if (u.inUse != 1 || u.nation != c.fromNation) continue;
        u.nation = uint8_t(c.toNation);
        // The tag is set from the unit's nation match alone, whatever tag the unit had before.
        if (c.changeIdTag) u.tableNation = uint8_t(c.toNation);
    }
    if (c.changeVictoryHexes) {
        for (uint8_t& n : gScenario.nation)
            if (n == c.fromNation) n = uint8_t(c.toNation);
        for (uint8_t& owner : gScenario.vhOwner)
            if (owner == c.fromNation) owner = uint8_t(c.toNation);
    }
    RefillGrid(fixer);
}

void RenationaliseLeaders(const RenationaliseChoice& c) {
    for (LeaderRecord& l : gLeader)
        if (l.inUse == 1 && l.nation == c.fromNation) l.nation = uint8_t(c.toNation);
}

void RenameUnits(std::string& target, std::string& newName, Fixer& fixer) {
    target = Trim(target);
    newName = Trim(newName);
    // Stored names hold at most 15 characters and are compared whole, so a longer target matches
    // nothing, while an empty one matches every record without a name.
    const std::string wanted = Lower(target);
    for (UnitRecord& u : gUnit)
        if (Lower(Name15(u.name)) == wanted) SetName15(u.name, newName);
    RefillGrid(fixer);
}

std::vector<std::string> SearchIcon(std::string& findText) {
    const uint16_t n = uint16_t(NumberOrZero(findText));
    std::vector<std::string> lines;
    for (int u = 0; u < kUnits; ++u) {
        const UnitRecord& r = gUnit[u];
        // The three icons are tested together, so a unit that matches in several of them still
        // gives one line.
        if (r.inUse == 1 && (r.icon == n || r.desertIcon == n || r.winterIcon == n))
            lines.push_back(IconLine(u));
    }
    return lines;
}

std::vector<std::string> ReplaceIcons(std::string& oldText, std::string& newText, IconKinds kinds,
                                      Fixer& fixer) {
    // Both texts are read before the question, so it shows the numbers in use; a text that became
    // "0" stays so even after Cancel.
    const int32_t oldIcon = NumberOrZero(oldText), newIcon = NumberOrZero(newText);
    if (forms::ShowMessageBox(
            "Replace instances of " + std::to_string(oldIcon) + "\nwith " + std::to_string(newIcon) + " ?",
            "Confirm", forms::BoxIcon::None, forms::BoxButtons::OkCancel) != forms::BoxAnswer::Ok)
        return {};
    const uint16_t from = uint16_t(oldIcon), to = uint16_t(newIcon);
    std::vector<std::string> lines;
    int count = 0;
    for (int n = 0; n < kUnits; ++n) {
        UnitRecord& u = gUnit[n];
        if (u.inUse != 1) continue;
        bool changed = false;
        // The order standard, desert, winter must match the order of the grid's icon columns,
        // because k is also added to kColIcon below.
        const bool on[3] = {kinds.standard, kinds.desert, kinds.winter};
        for (int k = 0; k < 3; ++k) {
            // Packed fields: read and written by name, never through a pointer.
            const uint16_t icon = k == 0 ? u.icon : k == 1 ? u.desertIcon : u.winterIcon;
            if (!on[k] || icon != from) continue;
            if (k == 0) u.icon = to;
            if (k == 1) u.desertIcon = to;
            if (k == 2) u.winterIcon = to;
            // Unit n is in grid row n + 1. Only this cell is written, without a refill, so the
            // other cells keep the text they hold.
            fixer.grid.SetCell(kColIcon + k, n + 1, std::to_string(to));
            changed = true;
        }
        if (!changed) continue;
        // Counts units, not icons: a unit with all three icons replaced adds 1.
        ++count;
        lines.push_back(IconLine(n));
    }
    lines.push_back("Changed " + std::to_string(count));
    return lines;
}

namespace {

struct RowRule {
    const char* lowMessage;
    const char* highMessage;
};
// Indexed by the dialog's row number, so the order must stay that of RatingsDialog::rows and of
// the enum below.
constexpr RowRule kRatingRows[6] = {
    {"Morale Min Value is not an integer", "Morale Max Value is not an integer"},
    {"Experience Min Value is not an integer", "Experience Max Value is not an integer"},
    {"Rally Min Value is not an integer", "Rally Max Value is not an integer"},
    {"InfCommand Min Value is not an integer", "InfCommand Max Value is not an integer"},
    {"ArmCommand Min Value is not an integer", "ArmCommand Max Value is not an integer"},
    {"ArtCommand Min Value is not an integer", "ArtCommand Max Value is not an integer"},
};
// Armour comes before artillery here, but LeaderRecord::command holds infantry, artillery, armour;
// the assignments in ApplyRatings cross the two over.
enum { kMorale, kExperience, kRally, kInfantry, kArmour, kArtillery };

struct RowValue {
    int32_t low = 0, spread = 0; // spread 0: the low value alone
};

// low, plus a draw below the spread when the row has a range; a negative low counts as 0.
int32_t Rated(const RowValue& v, int32_t lowCap) {
    // The low value is held to the cap before the draw is added; the caller caps the sum again.
    int32_t value = std::clamp<int32_t>(v.low, 0, lowCap);
    // A fixed row makes no draw, so it does not advance the random sequence or ask for a number
    // below 0 spread.
    if (v.spread > 0) value += RandomModulo(v.spread);
    return value;
}

} // namespace

// Works in two passes: all rows are parsed into values first, then the tables are written, so a
// bad text in the last row leaves units and leaders untouched. The dialog's own rows may already
// have been adjusted by then.
bool ApplyRatings(RatingsDialog& d) {
    const int nation = NationOf(d.nation);
    std::array<RowValue, 6> values;
    for (size_t r = 0; r < d.rows.size(); ++r) {
        RatingRow& row = d.rows[r];
        // The texts of a row that is off are not read, so they may hold anything.
        if (!row.on) continue;
        int32_t low, high;
        if (!ParseWholeNumber(row.low, low)) {
            Tell(kRatingRows[r].lowMessage);
            return false;
        }
        values[r].low = low;
        if (row.range) {
            if (!ParseWholeNumber(row.high, high)) {
                Tell(kRatingRows[r].highMessage);
                return false;
            }
            if (low < high) {
                // With 50 and 65 the spread is 15, and each record draws its own value from 50 to
                // 64.
                values[r].spread = high - low;
                continue;
            }
            // A high value not above the low one is no range: 60 and 60 unticks the box, and the
            // row becomes the fixed value 60.
            row.range = false;
        }
        // Reached by fixed rows only, since a real range has continued above; the high text then
        // repeats the low one.
        row.high = std::to_string(low);
    }
    // Tested after the parsing, so bad texts are still reported and the rows still adjusted for
    // nation 0.
    if (nation == 0) return true;
    for (UnitRecord& u : gUnit) {
        if (u.inUse != 1 || u.nation != nation) continue;
        // The second cap matters for ranges: 90 to 99 can draw 98, which is stored as 95.
        if (d.rows[kMorale].on) u.morale = uint8_t(std::min(95, Rated(values[kMorale], 95)));
        if (d.rows[kExperience].on) u.experience = uint8_t(std::min(140, Rated(values[kExperience], 140)));
    }
    // Command ratings have no cap of their own; the game reads them as signed bytes, so they stop
    // at 127 rather than turning negative.
    constexpr int32_t kRatingTop = 127;
    for (LeaderRecord& l : gLeader) {
        if (l.inUse != 1 || l.nation != nation) continue;
        if (d.rows[kRally].on) l.rally = int8_t(std::min(100, Rated(values[kRally], 100)));
        if (d.rows[kInfantry].on)
            l.command[0] = int8_t(std::min(kRatingTop, Rated(values[kInfantry], kRatingTop)));
        if (d.rows[kArtillery].on)
            l.command[1] = int8_t(std::min(kRatingTop, Rated(values[kArtillery], kRatingTop)));
        if (d.rows[kArmour].on)
            l.command[2] = int8_t(std::min(kRatingTop, Rated(values[kArmour], kRatingTop)));
    }
    return true;
}

} // namespace scenutil
