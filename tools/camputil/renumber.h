// Moving a user campaign to a free campaign number: its header, description and node texts, and
// the battle files of its nodes, whose scenario records take the new number. The game's save code
// reads and writes battles in the game's campaigns folder only, so the whole move happens there:
// the renumber folder must be that folder, and nothing outside it is ever deleted.
#pragma once

#include <string>

#include "tools/camputil/slots.h"

namespace camputil {

// A chosen row of a slot list (row -1: none) and its text.
struct SlotChoice {
    int row = -1;
    std::string text;
};

// The game's campaigns folder under the working folder.
std::string GameCampaignsFolder();
// True when the folder is the game's campaigns folder.
bool IsGameCampaignsFolder(const std::string& folder);

// The Renumber button: checks the two rows, asks, and moves campaign source.row to target.row,
// writing a line per step. Returns true when the slot lists are to be rebuilt (after a cancel, a
// target found taken, and at the end), false after the other early stops.
bool RenumberCampaign(const std::string& folder, const SlotChoice& source, const SlotChoice& target,
                      const LogLine& log);

} // namespace camputil
