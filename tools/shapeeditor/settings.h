// The shape editor's text files: its settings file "Spritewright.cfg" and the palette text files.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/shapeeditor/shpfile.h"

namespace shapeeditor {

inline constexpr const char* kSettingsFileName = "Spritewright.cfg";
inline constexpr const char* kUserFolderName = "spritewright";

// Where the editor keeps its files. program: the folder of its program file, only read (its
// settings file and palettes there seed a first start); work: the folder of the work files, the
// palette text files and the transfer's "source" and "dest"; settings: the settings file.
struct EditorFolders {
    std::string program, work, settings;
};
// One folder for all of them, as a test or a copy of the editor of one's own has it.
EditorFolders EditorFoldersIn(const std::string& folder);
// The running editor's folders: the user's data folder for the work (made, with its "source" and
// "dest") and the user's settings file, seeded on a first start from the one beside the program.
EditorFolders UserEditorFolders(const std::string& programFolder);

struct WindowPlace {
    int left = 0, top = 0;
    bool operator==(const WindowPlace&) const = default;
};
// The windows whose places the settings file keeps, in its order.
enum SettingsWindow {
    kMainWindowPlace,
    kBitmapWindowPlace,
    kImageWindowPlace,
    kHeaderFixerPlace,
    kTransferPlace
};

struct EditorSettings {
    int flag = 0;              // 0: the file is ignored and not written at exit
    std::string startPalette;  // bare names of files in the editor's folder
    std::string secondPalette; // the transfer's second palette
    std::array<WindowPlace, 5> places{};
};

// The lines of a text file, each cut to maxChars characters and without its line end; false when the
// file cannot be read.
bool ReadTextLines(const std::string& path, size_t maxChars, std::vector<std::string>& lines);
// A name without the blanks that end it.
std::string TrimTrailingBlanks(std::string text);
// The part of a path after its last separator.
std::string BareFileName(const std::string& path);

// The settings of the file, flag 0 (and nothing else read) when the file is missing or its flag is 0.
EditorSettings ReadEditorSettings(const std::string& path);
// The file anew: the flag, the two palette names and the five places, lines ended by CR LF.
bool WriteEditorSettings(const std::string& path, const EditorSettings& settings);

// A palette text file into entries 0..n-1 of palette: lines 1 and 2 ignored, line 3 the count (more
// than 256 counts as 256), then "red green blue" per line. Entries the file does not reach, and an
// entry whose line holds no three numbers, keep their colours; components are held to 0..255.
// False, palette unchanged, when the file cannot be read.
bool ReadPaletteText(const std::string& path, std::array<Rgb, 256>& palette);

} // namespace shapeeditor
