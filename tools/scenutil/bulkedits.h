// Bulk edits of the loaded scenario: nations of units (with their id tags, side nations and victory
// hexes), names, icons, and the ratings of one nation's units and leaders. Each works on the game's
// tables; the fixer grid shows the result when refilled.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace scenutil {

class Fixer;

// "Change Nation Number": the values kept after OK.
struct RenationaliseChoice {
    int fromNation = 0, toNation = 16;
    bool changeIdTag = true, changeVictoryHexes = true;
};
// The two edits' texts read as nations: 0 for a text that is not a whole number, held to 0..99.
RenationaliseChoice ReadRenationalise(const std::string& from, const std::string& to, bool idTag,
                                      bool victoryHexes);
// Units in use of the one nation get the other (and the id tag with it); the side nations and the
// victory hex owners too when asked. Refills the grid.
void ApplyRenationalise(const RenationaliseChoice& choice, Fixer& fixer);
// Leaders in use of the one nation get the other.
void RenationaliseLeaders(const RenationaliseChoice& choice);

// Every unit record, in use or not, whose name is target (case ignored) is renamed; both texts are
// trimmed first and written back. Refills the grid.
void RenameUnits(std::string& target, std::string& newName, Fixer& fixer);

// "Search For Icon": the lines of the units in use with any icon n; a text that is not a whole
// number becomes "0".
std::vector<std::string> SearchIcon(std::string& findText);
// "Replace": after the confirmation, each checked icon equal to old becomes new, in the units and
// in the grid's icon cells (so the next Save marks the units changed). The lines of the changed
// units and "Changed <count>"; nothing when the question is cancelled.
struct IconKinds {
    bool standard = true, desert = true, winter = true;
};
std::vector<std::string> ReplaceIcons(std::string& oldText, std::string& newText, IconKinds kinds,
                                      Fixer& fixer);

// "Adjust Leader Ratings": six rows (unit morale, unit experience, leader rally, infantry, armour and
// artillery command), each on or off, with a low and a high text and the range box.
struct RatingRow {
    bool on = true;
    std::string low = "50", high = "65";
    bool range = true;
};
struct RatingsDialog {
    std::string nation = "0";
    std::array<RatingRow, 6> rows;
};
// Reads every row (a row's high text and range box change as the rule says) and applies the
// ratings to the nation's units in use and leaders in use. A text that is not a whole number shows
// its row's message and changes nothing in the tables; false then.
bool ApplyRatings(RatingsDialog& dialog);

} // namespace scenutil
