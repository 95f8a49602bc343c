// The main window's other commands without the window: find with its history, search and replace
// of whole names, resetting every unit's season icons, the icon bitmap dump, the CSV dumps, save
// as, and the question before closing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace oobeditor {

// Find next (the Find button, F11, F3 and Enter in the find box): the next record of the current
// page after the current one whose name contains the box's text in any letter case, wrapping round
// to the first; the text joins the history, lower-cased, once.
void SpeedButtonFindClick();

// Every record of the current page's table whose whole name equals search (trimmed, any letter
// case) is renamed replace (trimmed, at most 15 characters); the list and the record are shown
// again. An empty search text renames nothing (it would match every unused slot).
void SearchAndReplace(const std::string& search, const std::string& replace);

// Asks, then gives every unit its summer icon as winter and desert icon.
void ResetAllIcons1Click();

// The hull, turret and big previews that are shown, as 24-bit bitmaps "hullimage.bmp",
// "TurretImage.bmp" and "BigImage.bmp" in folder (the OOB folder from the window), the picture's
// background (its bottom-left pixel's colour) written as RGB 255, 225, 225. The status bar names the
// folder; the number of bitmaps written is returned.
int DumpIconBitmaps(const std::string& folder);
// An 8-bit BMP file as a 24-bit BMP file with every pixel of the background colour replaced.
std::vector<uint8_t> IconBitmap24(const std::vector<uint8_t>& bmp8);

// Dump CSV: the loaded nation's three files, or on Yes those of every nation of the OOB folder.
// The dump of all nations reads each file into tables of its own: the nation loaded and its edits
// stay as they were. pump runs after each nation so the window can repaint.
void ExportBtnClick(const std::function<void()>& pump = {});

// Save As: false, after the box "Load an Obat to overwrite first!", without a loaded file.
bool SaveAsAllowed();
// Writes the tables to the path chosen in the save dialog and rescans the nation list; the loaded
// nation and the OOB folder stay.
void SaveAsPath(const std::string& path);

// Asked before the window closes: true on Yes.
bool FormCloseQuery();

} // namespace oobeditor
