// The scripted transfer of images between shape files: the script of up to 100 rows and its
// comma-separated file, and the copy of one source image over one destination image, its colours
// optionally re-mapped from a second palette to the base palette. Sources lie in the editor's work
// folder's "source", destinations in its "dest"; a script names files there by their bare names only.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "tools/shapeeditor/shpfile.h"

namespace shapeeditor {

// The cells of a script row, in grid order.
enum ScriptCell { kDescription, kDestFile, kDestImage, kSourceFile, kSourceImage };
using ScriptRow = std::array<std::string, 5>;
inline constexpr int kScriptRows = 100;
// Rows 1..100; row 0 is the header row and holds nothing.
using TransferScript = std::array<ScriptRow, kScriptRows + 1>;

// The cells of one line of a script file: the first four up to the next comma, the fifth up to the
// first blank, comma or control character; cells past the line's end are empty.
ScriptRow ParseScriptLine(const std::string& line);
// The file's lines (at most 127 characters each) into rows 1, 2 ... up to 100, then the rows that
// follow cleared up to the first one without a destination file. False when it cannot be read.
bool LoadScript(const std::string& path, TransferScript& script);
// Rows from 1 as "%s,%s,%s,%s,%s\n" until the first one lacking a file or an image number; false
// when the file cannot be written.
bool SaveScript(const std::string& path, const TransferScript& script);
// Whether a row has the four cells a transfer needs.
bool RowIsComplete(const ScriptRow& row);

// A file name of a script: letters, digits, '_', '-' and '.', not "." and without "..".
bool IsPlainBaseName(const std::string& name);

// The BasePalette index 0..254 nearest to a colour (sum of the three differences, the lowest index
// on a tie).
uint8_t NearestBaseIndex(uint8_t red, uint8_t green, uint8_t blue);

struct TransferSettings {
    std::string folder;             // the editor's work folder, holding "source" and "dest"
    bool twoPalettes = false;       // "Use 2 Palettes"
    std::array<Rgb, 256> palette{}; // the second palette, all black until one is loaded
};
enum class TransferResult { Done, Failed, NotANumber };
struct TransferLabels {
    std::string from, to;
};
// Image Src I# of source/<Src File>.shp over image D. I# of dest/<Dest File>.shp (both counted from
// 0): the destination is rebuilt in memory, kept as "<file>.bak" and replaced through a temporary
// file; later offsets move by the change in length, the destination image keeps its palette offset.
// Every failure shows its box and changes no file of the destination; NotANumber is an image
// number cell that holds no integer.
TransferResult TransferImage(const ScriptRow& row, const TransferSettings& settings, TransferLabels& labels);
// The current row, or with autoMode every row from 1, until a row lacks a required cell; a cell that
// is no integer ends the run. repaint is called after each row tried. Gives the number of rows done.
int RunTransfer(const TransferScript& script, int currentRow, bool autoMode, const TransferSettings& settings,
                TransferLabels& labels, const std::function<void()>& repaint = {});

} // namespace shapeeditor
