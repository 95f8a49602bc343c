// The MAP EDIT screen: the in-game map editor. The map view on the left, two pages of tool buttons
// in the right panel, the current tool's name and the prompts in the message bar. A left click on
// the map applies the tool there, a right click to the hex and its six neighbours; the line tools
// take a start and an end hex. It edits the running game's hex tables in place and returns when
// the user quits.
#pragma once

#include <cstdint>

// The eight pending generator options the editor keeps across its generator runs.
struct EditorGeneratorSettings {
    uint8_t frozenRiver;
    uint8_t arid;
    uint8_t savannah;
    uint8_t fieldsA;
    uint8_t fieldsB;
    int16_t climateCode;
    int16_t roadsideCode;
    int16_t townLevel;
};

// The screen's state for one call; readable by tests.
struct MapEditState {
    int16_t tool;
    int16_t page;
    int16_t fillRange;
    uint16_t topHillLevel;
    bool lineStarted[7]; // secondary road, paved road, stream, hedgerow, trench, railway, tramline
    int16_t startX, startY;
    int16_t lastDirection;
    bool redraw;
    bool rebuildAfterText;
    bool exit;
    bool clickMode;
    uint8_t savedRegion;
    EditorGeneratorSettings generator;
};

const MapEditState& MapEditScreenState();

void MapEditScreen();
// The house type last drawn becomes the type every new house takes (nothing when none was drawn).
void LockHouseType();
