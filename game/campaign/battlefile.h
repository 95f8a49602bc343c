// A user campaign node's battle file merged with the player's force: the map, enemy and auxiliary
// troops come from the file, the core force from the game in play, all in freshly numbered tables.
// And the clean-up that takes crews and destroyed units out of a battle before it begins.
#pragma once

#include <cstdint>

// 1 for the length of the second load of a battle, which adds no auxiliaries.
extern uint8_t gAuxLoadPass;

// Reads the node's battle file and builds new unit, leader, formation and map-object tables from it:
// first the core (the kept side-0 force, or with fixedCoreStart the file's own side-0 force without
// its auxiliaries), then the file's auxiliaries (in a user campaign, on the first pass, not at node
// 0), then the file's enemy. All or nothing: when the file cannot be read or the merged force does
// not fit the tables, every table is as it was and the result is false.
bool LoadCampaignBattle(int16_t slot, int16_t node, bool fixedCoreStart);

// Every crew and every destroyed unit of the side off the map with its battle state cleared; a crew
// in good order becomes Ready. The units stay in the table.
void SidelineLostUnits(int16_t side);
