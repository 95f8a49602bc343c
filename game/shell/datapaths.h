// Data paths and loaders: whole files into heap blocks, graphics files by name, the current screen
// shape set, numbered pictures in the picture pane and full-screen backgrounds.
#pragma once

#include <cstdint>
#include <cstdio>

extern void* gScreenShapes; // the current screen shape set, null when none
extern char gScreenShapesName[120];
struct PicturePos {
    int16_t x, y;
};
extern PicturePos gUnitPicturePos; // top-left of the unit picture box; 240, 40 at start

// The whole file into buffer, or into a new heap block when buffer is null; null when the file is
// missing or cannot be read. A given buffer must be a heap block large enough for the file.
void* LoadWholeFile(const char* path, void* buffer);
// "game data/graphics/" + name.
void* LoadGraphicsFile(const char* name);
// True when a shape file image is well formed: its version, count and every table entry inside.
bool IsValidShapeImage(const void* image, uint32_t size);
// Makes the named graphics file gScreenShapes (kept when the same name, case-blind, is loaded).
bool LoadShapeFile(const char* name);
// Frees gScreenShapes (teardown).
void FreeScreenShapes();
int32_t GetDataFileSize(const char* path);
FILE* OpenDataFile(const char* format, ...) __attribute__((format(printf, 1, 2)));
void EnableShiftKeyTest();
bool IsShiftKeyDown();
void ShowPicture(int32_t picture, int16_t x, int16_t y);
void ShowUnitPicture(int32_t picture);
void ShowPictureFramed(int32_t picture, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void DrawGraphicsFile(const char* name);
// Says across the whole-screen pane that a screen's shape set (a file of the graphics folder) is
// missing or damaged and that Escape leaves the screen, which then has no buttons.
void TellMissingScreenShapes(const char* name);
void ClearMessageBar();
