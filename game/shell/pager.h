// Long texts a page at a time: the word-wrapping page drawer, the help screen with its six topics,
// the formation text screen; the large picture box and the briefing-extra hooks.
#pragma once

#include <cstdint>

// Button ids of the pagers.
inline constexpr int16_t kPagerBeginning = 700;
inline constexpr int16_t kPagerMore = 701;
inline constexpr int16_t kPagerPrevious = 702;
inline constexpr int16_t kPagerExit = 999;
inline constexpr int32_t kTextFileEnd = 999999;
inline constexpr int kPageHistorySize = 2000;
inline constexpr int kHelpTopicCount = 6;

// "game data/text/help%.3d.txt" of a topic 0..5.
const char* HelpTextFile(int topic);
// "game data/text/ft%-.3d%-.3d.txt" of a nation and formation slot.
const char* FormationTextFile(int nation, int slot);

// Draws one page of the file from byte offset into the screen box (x0, y0)-(x1, y1) in the current
// font; returns where the next page starts, kTextFileEnd after the last page, -1 when the file
// cannot be read.
int32_t ShowTextFilePage(const char* file, int16_t x0, int16_t y0, int16_t x1, int16_t y1, bool present,
                         int32_t offset);
void ShowHelpScreen(int topic);
void ShowFormationText(int nation, int slot);
// Shows picture "game data/pictures/pm%5.5d.lbm" in a 180 by 100 box at (x, y); nothing for a
// number of 0 or less or a missing file.
void ShowPictureLarge(int32_t picture, int16_t x, int16_t y);

// The briefing screens' extra content: there is none, so they keep to their menus.
int32_t OpenBriefingExtra(int32_t number, int32_t a, int32_t b, int16_t x, int16_t y);
int32_t PollBriefingExtra(int32_t number, int32_t* handle);
void CloseBriefingExtra();
