// The editor's MAP EDIT screen: the map view with the cursor hex, the tool grid of the game's map
// edit panel on two pages, a column of the editor's own commands (help, snapshot and undo, map
// loading, selection and paste, damage removal, the generator shortcuts and the quick save to map
// slot 999, which also runs every five minutes), the current tool in the message bar and the help
// line over it. Every command that changes the map first stores it in the undo ring.
#pragma once

#include <cstdint>

#include "game/mapedit/editpanel.h"

namespace mapeditor {

// The screen's state for one visit; readable by tests.
struct StandaloneEditState {
    MapEditState ed; // redraw, rebuildAfterText (repaint the bar), exit (quit), clickMode (mouse)
    int16_t citySize;
    bool clearPanel;
    uint32_t lastAutoSave; // the clock when the five minutes began
    int16_t rememberedX, rememberedY;
};
const StandaloneEditState& EditScreenState();

// Set by the first COPY or CUT of the run: Paste is offered from then on.
extern uint8_t gPasteFilled;

inline constexpr uint32_t kAutoSaveIntervalMs = 300'000;
inline constexpr int16_t kQuickSaveSlot = 999;
inline constexpr const char* kQuickSaveFailed = " *** AUTO Save to map save slot 999 - FAILED !! *** ";

// The editor's own commands.
enum : int16_t {
    kEditHelp = 333,
    kEditSnapshot = 334,
    kEditUndo = 335,
    kEditRedo = 336,
    kEditRestore = 337,
    kEditLoadMap = 338,
    kEditMark = 339,
    kEditSet = 340,
    kEditStop = 341,
    kEditCopy = 342,
    kEditCut = 343,
    kEditAll = 344,
    kEditSelect = 345,
    kEditQuickSave = 346,
    kEditMapLocation = 347,
    kEditRandomMap = 348,
    kEditPaste = 349,
    kEditClearCursor = 350,
    kEditRemoveDamage = 351,
    kEditZap = 352,
    kEditSelectionDamage = 353,
    kEditMapGenerator = 354,
};

// Writes the map and its comment to map slot 999 and says whether it worked.
void QuickSave();

void StandaloneMapEditScreen();

} // namespace mapeditor
