// The map edit panel that the game's MAP EDIT screen and the stand-alone map editor share: the grid
// of tool buttons over the two pages, the tool each button picks, the line tools and the map clicks
// that apply a tool, the whole-map commands behind their questions, the keys without buttons, and
// the message bar they talk through. Each screen keeps its own loop and its own text buttons.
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

// A screen's state for one call; readable by tests.
struct MapEditState {
    int16_t tool;
    int16_t page;
    int16_t fillRange;
    uint16_t topHillLevel;
    bool lineStarted[7];    // secondary road, paved road, stream, hedgerow, trench, railway, tramline
    int16_t startX, startY; // the line's start: the hex of its last click
    int16_t lastDirection;
    bool redraw;
    bool rebuildAfterText;
    bool exit;
    bool clickMode;
    uint8_t savedRegion;
    EditorGeneratorSettings generator;
};

// Where the two screens' panels part.
struct MapEditPanel {
    int16_t levelTwoHillKey;        // hot key of the level 2 hill button
    bool palmFrameShowsState;       // the palm-tree button shows whether palms are on, not the switch to come
    bool fillOnBothPages;           // page 1 keeps Fill and its range instead of the generator buttons
    bool singlePieceTakesDirection; // a single line piece is fitted with the line's last direction
    bool layingRailTakesNoBrush;    // tool 60 is refused by the right-click brush like the line tools
    void (*beforeChange)();         // run before a command changes the map; null for none
};
extern const MapEditPanel kGameMapEditPanel;

// ---- climate and generator ----

// The base terrain of blank ground for the battle's season, with its regional variant.
void ChooseBaseTerrainBySeason();
// January and February of a winter without palm trees: the ice buttons replace stream and water.
bool IsEditorIceSeason();
void TakeLastGeneration(EditorGeneratorSettings& g);
void LoadPendingOptions(const EditorGeneratorSettings& g);
void StorePendingOptions(EditorGeneratorSettings& g);

// ---- message bar (pane 3) ----

// Fills the bar and makes it the text pane.
void EditBarFill(int colour);
// Fills the bar black, resets the text state and refreshes.
void EditBarClear();
// The editor's standard font and plain ink.
void EditBarStandardText();
// Waits for the answer to a question already shown: the key in lower case, 0 for a click.
int16_t EditBarAnswerKey();
// Prints the question (on a bar filled with the colour unless it is negative) and waits for it.
int16_t EditBarAsk(const char* prompt, int16_t x, int16_t y, int fill);
// Prints the text at (5, 5) on a black bar and waits the time.
void EditBarMessage(const char* text, uint32_t ms);
// "<lead> KF Vask map location ID #<code> -> <name>" at (3, 3) on a bar filled with colour 12; a code
// without a name shows none.
void EditBarLocation(const char* lead);

// ---- the tool grid ----

inline int16_t EditGridX(int column) {
    return int16_t(4 + 32 * (column - 1));
}
inline int16_t EditGridY(int row) {
    return int16_t(20 + 30 * (row - 1));
}
// Rows 1 to 12 of the grid for the page, season and date: added to gScreenMenu with their hot keys
// (add) or only their help texts registered.
void LayOutToolGrid(const MapEditState& ed, const MapEditPanel& panel, bool add);
// The tool buttons of the grid and the page button: true when the id is one of them (its tool is
// chosen, the page turned or palm trees switched).
bool ChooseToolButton(MapEditState& ed, int16_t id);
// Zoom in (2) or out (3) by one level within 0..5, centred on the cursor.
void ZoomEditView(MapEditState& ed, int16_t id);

// ---- map clicks ----

// -1 for a tool that is no line tool, else its place in lineStarted.
int LineToolIndex(int16_t tool);
// A left click with the current tool, or the right-click brush, when one is pending.
void EditMapClickStep(MapEditState& ed, const MapEditPanel& panel);

// ---- commands behind questions and prompts ----

void EraseMapCommand(const MapEditPanel& panel);
void ConvertStreamsCommand(const MapEditPanel& panel);
void BeachStripCommand(const MapEditPanel& panel);
// A city grid round the cursor of the size asked on the help line, kept to 1..99 (Escape gives 1).
// The size placed.
int16_t CityGridCommand(MapEditState& ed, const MapEditPanel& panel);
// The current tool over the fill range round the cursor; nothing with the road and stream tools.
void FillCommand(const MapEditState& ed, const MapEditPanel& panel);
// The generator screen on the screen's copy of the pending options.
void RunGeneratorOnCopy(MapEditState& ed, bool clearScreen);

// ---- keys without buttons ----

// The house type last drawn becomes the type every new house takes (nothing when none was drawn).
void LockHouseType();
// Locks houses to the last type drawn, or unlocks them, and says which.
void HouseLockKey();
void ClearMapTextKey(const MapEditPanel& panel);
void ToggleMapTextKey();
void ToggleVictoryHexDisplayKey();
void ToggleHexSidesKey();
