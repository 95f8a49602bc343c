// The help line (pane 4): a short text per button id shown for the button under the mouse, and on
// the map screens what lies under the mouse with the pointer that fits it; the temporary panes.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx.h"

inline constexpr int kHelpTextCount = 999;
inline constexpr int kHelpTextLength = 99;
inline constexpr int kFirstTempPane = 10;
inline constexpr int kLastTempPane = 29;

struct HelpTextEntry {
    int16_t id; // 0 = free
    char text[100];
};
extern HelpTextEntry gHelpTexts[kHelpTextCount];
extern int16_t gHelpTextCount;
extern int16_t gHelpShownId, gHelpShownUnit;
extern int16_t gHelpMouseX, gHelpMouseY;
extern uint8_t gMouseOverMap;

extern uint8_t gMapHelpInfo;
extern uint8_t gHoverPictureMode;
extern uint8_t gHoverUnitPanel;
extern uint8_t gUnitPanelLayout;
extern uint8_t gHoverPanelInk;
extern int16_t gUnitPanelX, gUnitPanelY;
// Indexed by button id; ids 2..1000 carry pictures and entries.
extern int16_t gButtonPictures[1001];
extern int16_t gButtonUnitEntries[1001];

void SetHelpText(int16_t id, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ClearHelpTexts();
void UpdateHelpLine(int colour, bool mapInfo);
void SetHelpLineArea(int x0, int y0, int x1, int y1);
int OpenTempPane(int x0, int y0, int x1, int y1);
// Fills an open pane and draws a frame along its outermost pixels; returns the pane.
gfx::Pane* FramePane(int pane, int fill, int frame);
void CloseTempPane(int pane);
int FindPaneSlot(const gfx::Pane* pane);
