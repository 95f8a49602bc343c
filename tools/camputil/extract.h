// Copying the battles of a user campaign into scenario slots: node j goes to slot start + j with
// the node's name as the slot's comment. Slots run to 999, and a slot that holds a scenario is
// overwritten only when the user says so.
#pragma once

#include <string>

#include "tools/camputil/renumber.h"

namespace camputil {

inline constexpr int kScenarioCommentSize = 200;
inline constexpr int kHighestScenarioSlot = 999;
extern char gExtractComment[kScenarioCommentSize]; // the comment of the slot being written

// The Extract button for the chosen row of the extract list, with the header read from the folder.
void ExtractCampaign(const std::string& folder, const SlotChoice& campaign, int start, const LogLine& log);

} // namespace camputil
