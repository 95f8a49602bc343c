// The game's resource handles: the fonts, interface shapes, remap tables and shape-cache runs that
// start-up loads and every screen and the map drawing use, with their sizes and the start-up exit
// codes.
#pragma once

#include <cstdint>

inline constexpr uint32_t kHeapArenaSize = 40'000'000;
inline constexpr uint32_t kHeapArenaStep = 100'000;
inline constexpr uint32_t kHeapArenaMinimum = 4'000'000;
inline constexpr uint32_t kRecorderArenaMinimum = 7'500'000;
inline constexpr int32_t kShapeCacheSlots = 4550;
inline constexpr int kIconRunSlots = 300;
inline constexpr int kTerrainRunSlots = 700;
inline constexpr int kTerrainZoomLevels = 6;
inline constexpr int kFullSizeZoom = 4;

// Start-up exit codes.
inline constexpr int kExitNoHeapOrCache = 1;
inline constexpr int kExitNoScreenCopy = 2;
inline constexpr int kExitNoFont = 3;
inline constexpr int kExitNoInterfaceShape = 4;
inline constexpr int kExitNoPalette = 5;
inline constexpr int kExitGameFolderPath = 6; // the current folder's path cannot be kept whole (as
                                              // forms::kExitFolderPathRefused)
inline constexpr int kExitNoScalingBuffer = 77;

extern uint8_t gRecorderEnabled; // 0 when the arena is too small for the battle event recorder
extern uint32_t gHeapArenaBytes; // the size the arena was created with
extern uint8_t* gScreenCopy;     // gScreenWidth x gScreenHeight bytes

// Font images (whole files in heap blocks).
extern uint8_t* gFont1;   // lists, data and setup screens; fixes the colour maps' key entry
extern uint8_t* gFont2;   // map-view labels
extern uint8_t* gKfFont4; // default font, buttons and most screens
extern uint8_t* gKfFont6; // unit data screens
extern uint8_t* gKfFont1; // setup, data and menu screens
extern uint8_t* gKfFont7; // closing quote text
extern uint8_t* gKfFont8; // closing quote title

// Interface shape files (whole files in heap blocks).
extern uint8_t* gMouseShapes;
extern uint8_t* gMbmuzShapes;
extern uint8_t* gPzButShapes; // map-screen buttons
extern uint8_t* gMenuBut1Shapes;
extern uint8_t* gMenuBut2Shapes;
extern uint8_t* gMenuBut3Shapes;
extern uint8_t* gActMenuShapes; // action-menu set

extern uint8_t gHighlightRemap[256]; // colours 16..127 raised by 112, the rest unchanged
extern uint8_t gShadowRemap[256];    // every colour becomes 83

// Shape-cache runs: the icon sets and the terrain sets of each zoom level. A cell is null while
// its set is not loaded.
extern void* gIconRunTable[kIconRunSlots];
extern void* gTerrainRunTable[kTerrainZoomLevels][kTerrainRunSlots];
extern int32_t gIconRun;
extern int32_t gTerrainRun[kTerrainZoomLevels];
// The full-size set last used as a source by BuildZoomTerrainShapes.
extern void* gCurrentTerrainSet;
// Side of the square area a scaled tile is drawn in, per zoom level.
extern const int16_t kZoomTileSize[kTerrainZoomLevels];
