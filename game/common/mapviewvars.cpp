/*
 * Defines the map view's shared variables; those given no value here start at zero.
 */
#include "game/common/mapviewvars.h"

int16_t gViewX, gViewY;
int16_t gViewCols, gViewRows;
int16_t gZoom = kDefaultZoom;
int32_t gZoomScale = 65536;
int16_t gScrollStep = 2;
int32_t gMapPane;
int16_t gCursorX = 1, gCursorY = 1;
int16_t gCursorTile;
uint8_t gCursorHidden;
uint8_t gViewSide;
int32_t gGridLayout = 1;
