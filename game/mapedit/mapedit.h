// The MAP EDIT screen: the in-game map editor. The map view on the left, two pages of tool buttons
// in the right panel, the current tool's name and the prompts in the message bar. A left click on
// the map applies the tool there, a right click to the hex and its six neighbours; the line tools
// take a start and an end hex. It edits the running game's hex tables in place and returns when
// the user quits.
#pragma once

#include "game/mapedit/editpanel.h"

const MapEditState& MapEditScreenState();

void MapEditScreen();
