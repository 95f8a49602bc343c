// The user campaign driver: the prepared battles of a campaign's nodes fought one after the other
// against the computer with a core force carried from battle to battle, the next node chosen by
// each result; and the briefing and outcome pager of a node.
#pragma once

#include <cstdint>

// Plays the campaign of the slot (0..1000) from its start or from the saved game in play; returns
// when the campaign ends, the player leaves or a battle file cannot be used.
void RunUserCampaign(int16_t slot);
// The running user campaign keeps a fixed core force (its core type 1): the purchase list then
// offers no core purchase.
extern uint8_t gUserCampaignFixedCore;

// Shows a node's text: kind 0..4 the outcome of a decisive loss .. decisive victory (the shared
// outcome texts when the node has none), 5 its briefing; kinds outside count as the nearest end.
// False only when the player chose "Exit" (offered when withExit is true).
bool ShowNodeText(int16_t slot, int16_t node, int16_t kind, const char* buttonLabel, bool withExit);
